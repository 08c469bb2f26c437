#pragma once
// A row of the bag: one held item with its icon in its quality frame, name, description,
// count badge and a use button captioned by its operation column.  The icon opens the
// details (or the award list) on the bag screen; the use button jumps to the item's screen
// (panelType above 0), opens it (1 and 3), uses it (2, "UseItem <id>") or asks for the rename
// pop-up (4).  Operation 0 hides the button; 5 to 8 show their caption and do nothing; above 8
// the caption is empty.
//
// Read from "ccb/BagCell" by the list host as cell kind 3.  Every fill and the row's end take
// the texture its icon showed out of the texture cache.  The record is retained until the next
// fill or the row's end.
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
namespace sClient {
class Item;
}  // namespace sClient

class BagCell : public TableCell {
public:
    // The operations the caption table covers.
    static constexpr int kCaptionedOperations = 9;

    static BagCell* create();
    ~BagCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    void updateCell(engine::CCObject* record) override;

    void callBackIconBtn(engine::CCObject* sender);
    void onUse(engine::CCObject* sender);

    // The caption of an operation ("" for one the table does not cover).
    static std::string useCaption(int operation);

    sClient::Item* getItem() const { return m_pItem; }
    engine::CCLabelTTF* getNameLabel() const { return m_nameLabel; }
    engine::CCLabelTTF* getDescriptionLabel() const { return m_desLabel; }
    engine::CCLabelTTF* getCountLabel() const { return m_numLabel; }
    engine::CCSprite* getIcon() const { return m_pic; }
    engine::CCSprite* getIconBackground() const { return m_iconBG; }
    engine::CCNode* getUseNode() const { return m_useNode; }
    engine::CCMenu* getMenu() const { return m_funMenu; }
    engine::CCLabelTTF* getUseCaption() const { return btnFont; }
    engine::extension::CCScale9Sprite* getCountBackground() const { return m_NumLableBack; }

protected:
    // For create() and the rows that draw as a bag row without its fill (the list benchmark).
    BagCell() = default;

private:
    void dropIconTexture();
    void setUseButton(const std::string& operation);
    void openItem();
    void useItem();
    void showChangeName();

    engine::CCLabelTTF* m_nameLabel = nullptr;
    engine::CCLabelTTF* m_desLabel = nullptr;
    engine::CCLabelTTF* m_numLabel = nullptr;
    engine::CCSprite* m_pic = nullptr;
    engine::CCSprite* m_iconBG = nullptr;
    engine::CCNode* m_useNode = nullptr;
    engine::CCMenu* m_funMenu = nullptr;
    engine::CCLabelTTF* btnFont = nullptr;
    sClient::Item* m_pItem = nullptr;  // retained
    engine::extension::CCScale9Sprite* m_NumLableBack = nullptr;
};

class BagCellLoader : public engine::CCNodeLoaderFor<BagCellLoader, BagCell> {};
