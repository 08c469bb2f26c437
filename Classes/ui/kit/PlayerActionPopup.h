#pragma once
// The base of the pop-ups that offer actions on another player (the friend list's, the chat's,
// the arena's): the player's name and four buttons in the common frame, read from a scene file
// with the player pop-up's members.  A press routes by the button's tag (0 to 3) to onAction;
// what each button means, its caption and whether the pop-up closes belong to the subclass.
//
// Members bound from the file (each must be present and of its class; see ToolkitBinding.h):
// "m_pMenu" (CCMenu), "m_pBtnFirst" … "m_pBtnFourth" (CCMenuItemImage, tags 0 to 3, selector
// "callBackBtn"), "m_sBtnFirstFont" … "m_sBtnFourthFont" (CCSprite captions), "m_pInfo"
// (CommonInfo, the frame) and "name" (CCLabelTTF).
//
// In the scene the pop-up swallows every touch at its priority p (the plain pop-up priority,
// or the host's), its frame takes p - 1 (the frame's menu p - 2) and its own menu p - 3, so its
// buttons are served first.
#include <string>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class CommonInfo;

namespace screenkit {

// The player a PlayerActionPopup shows: a record of the model (a friend entry, a chat line's
// sender, an arena rival) offers it beside its CCObject base.
class PlayerActionSource {
public:
    virtual ~PlayerActionSource() = default;
    // The player's id: the decimal text of a 64-bit number.
    virtual std::string playerId() const = 0;
    virtual std::string playerName() const = 0;
};

class PlayerActionPopup : public TipLayer,
                          public MessageBoxCallBack,
                          public engine::CCBMemberVariableAssigner,
                          public engine::CCBSelectorResolver,
                          public engine::CCNodeLoaderListener {
public:
    static constexpr int kButtonCount = 4;

    ~PlayerActionPopup() override;

    // Touch on, no dim layer of its own (the frame has one).
    bool init() override;
    using TipLayer::init;
    // Enters at the plain pop-up priority with the frame and the menu in front of it, also
    // when a panel adds it as its own child rather than through the pop-up host.
    void onEnter() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Its own touch at `priority`, then the frame and the menu in front of it.
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The player shown: `record` must offer PlayerActionSource (otherwise logged, nothing
    // changes and false comes back).  The record is retained while shown, so a list replaced
    // under the open pop-up cannot free it; the name label shows the player's name.
    bool setData(engine::CCObject* record);
    // The player shown, or null before an accepted setData.
    PlayerActionSource* getSource() const { return m_pSource; }

    // Every button's selector: routes the pressed item's tag 0 to 3 to onAction; any other tag,
    // or a sender that is no node, does nothing (logged).
    void callBackBtn(engine::CCObject* sender);
    // Removes the pop-up from its parent with clean-up; it stays alive to the end of the frame,
    // so a handler that closes it may go on.
    void close();

    // No question is asked by the base.
    void msgBoxCallBackOK(engine::CCObject*) override {}
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}

    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCMenuItemImage* getButton(int tag) const;
    engine::CCSprite* getCaption(int tag) const;
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }

protected:
    PlayerActionPopup();
    // A press of button `tag` (0 to 3), with a player shown or not.
    virtual void onAction(int tag) = 0;

    PriorityChain m_chain;

private:
    CommonInfo* m_pInfo = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pButtons[kButtonCount] = {};
    engine::CCSprite* m_pCaptions[kButtonCount] = {};
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCObject* m_pRecord = nullptr;  // retained
    PlayerActionSource* m_pSource = nullptr;  // the record's view
};

}  // namespace screenkit
