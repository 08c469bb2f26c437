#pragma once
// The item details: one item's icon in its quality frame, its name and description, the
// number the player holds, and a button row by its operation column: 1 and 3 open it (the
// opening pop-up), 2 uses it, 4 renames the player; any other operation only closes.  An item
// whose panelType is above 0 jumps to that screen instead (the pop-up stays open).  In the
// template mode (an item shown from the tables) one button closes it.
//
// Read from "ccb/ItemInfo" in the common frame by the bag and shop screens, and by the pop-up
// host on "UIShowTemplateItemInfo" through ItemInfoPort.  It retains the record it shows, so
// a record used up by another path while it is open (or the host's template copy, released
// right after the fill) stays valid for its buttons.
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/framework/uiControl/ToolkitPorts.h"
#include "Classes/ui/kit/Popups.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
namespace sClient {
class Item;
}  // namespace sClient
class CommonInfo;

class ItemInfo : public TipLayer,
                 public ItemInfoPort,
                 public engine::CCBMemberVariableAssigner,
                 public engine::CCBSelectorResolver,
                 public engine::CCNodeLoaderListener {
public:
    static ItemInfo* create();
    ~ItemInfo() override;

    bool init() override;
    using TipLayer::init;
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The item with the buttons of its operation (none when `buttons` is false).  A held
    // record of the same template takes its place and marks the item owned.
    virtual void setItem(sClient::Item* item, bool buttons);
    // The item from the tables, with one closing button.
    virtual void setTemplateItem(sClient::Item* item);
    void showTemplate(sClient::Item* item) override { setTemplateItem(item); }

    void onOperation(engine::CCObject* sender);
    void onCancel(engine::CCObject* sender);
    void onClose(engine::CCObject* sender);

    sClient::Item* getItem() const { return m_pItem; }
    bool isOwned() const { return m_bOwned; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getDescriptionLabel() const { return des; }
    engine::CCSprite* getIcon() const { return m_sIcon; }
    engine::CCSprite* getIconBackground() const { return m_sIconBg; }
    engine::extension::CCScale9Sprite* getCountBackground() const { return m_sCountBG; }
    engine::CCLabelTTF* getCountLabel() const { return m_lCountLabel; }

private:
    ItemInfo() = default;
    void fillItem(sClient::Item* item);
    void keep(sClient::Item* item);
    void openItem();
    void useItem();
    void rename();

    CommonInfo* m_pInfo = nullptr;
    engine::CCNode* middleNode = nullptr;
    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* des = nullptr;
    engine::CCSprite* m_sIconBg = nullptr;
    engine::CCSprite* m_sIcon = nullptr;
    engine::extension::CCScale9Sprite* m_sCountBG = nullptr;
    engine::CCLabelTTF* m_lCountLabel = nullptr;
    sClient::Item* m_pItem = nullptr;  // retained
    bool m_bOwned = false;
    screenkit::PriorityChain m_chain;
};

class ItemInfoLoader : public engine::CCNodeLoaderFor<ItemInfoLoader, ItemInfo> {};
