#pragma once
// The rename pop-up, in the common frame: an edit box (child tag 250), a random-name button,
// the count of held rename items, and the frame's cancel and confirm buttons.  The pop-up host
// reads it from "ccb/BaseInfoChangeName" on "UIShowChangeNameInfo"; it closes itself on the
// server's reply ("UIUpdateChangeName").
//
// Confirm checks the typed text: white space of any kind, control characters (C0, DEL, C1)
// and text that is not UTF-8 are refused with text 399 (the name goes into a text command,
// where such characters would split or add arguments), an empty text with 265, more than 18
// bytes with 384.  A passing name is sent as "ChangeName <name>" when the player holds a
// rename item or at least 100 of the premium currency; otherwise a box offers the top-up.
#include <string>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
namespace extension {
class CCEditBox;
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class CommonInfo;

class BaseInfoChangeName : public TipLayer,
                           public engine::CCBMemberVariableAssigner,
                           public engine::CCBSelectorResolver,
                           public engine::CCNodeLoaderListener,
                           public MessageBoxCallBack {
public:
    static constexpr int kEditBoxTag = 250;
    static constexpr int kEditBoxZ = 100;
    static constexpr size_t kMaxNameBytes = 18;

    static BaseInfoChangeName* create();
    ~BaseInfoChangeName() override;

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    // Its own touch at p, the frame at p - 1 (its menu p - 2), its menu at p - 3.
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The top-up box: OK asks the hub for the shop's top-up page.
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // The random-name button: a name from the list of the player's sex into the box.
    void onFresh(engine::CCObject* sender);
    std::string getRandomName();
    // The frame's right button: checks and sends (see above).
    void onSure(engine::CCObject* sender);
    void onCancel(engine::CCObject* sender);

    // The language text that refuses `text` (399, 265 or 384), or 0 when it may be sent.
    static int nameRefusal(const std::string& text);

    engine::extension::CCEditBox* getEditBox();
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCMenu* getMenu() const { return m_menu; }
    engine::CCLabelTTF* getItemCountLabel() const { return itemCount; }
    int getSex() const { return m_nSex; }
    int getItemCount() const { return m_nItemCount; }

private:
    // The server's reply: the pop-up's work is done.
    void onNameChanged(engine::CCObject* object);

    CommonInfo* m_pInfo = nullptr;
    engine::CCMenu* m_menu = nullptr;
    engine::extension::CCScale9Sprite* m_editBack = nullptr;
    engine::CCNode* nameNode = nullptr;
    engine::CCLabelTTF* itemCount = nullptr;
    int m_nSex = 0;
    int m_nItemCount = 0;
};

class BaseInfoChangeNameLoader
    : public engine::CCNodeLoaderFor<BaseInfoChangeNameLoader, BaseInfoChangeName> {};
