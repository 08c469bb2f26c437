#pragma once
// The chat screen (screen type 10): the messages received since login (the model keeps the
// newest 20, oldest first) under two tabs, every message or only channel 1, one ChatCell a
// message; the table is rebuilt on every new message ("uiSpeak") and ends at one of its edges.
// A player of level 45 or VIP 3 speaks through the chat input alert; anyone else is asked
// whether to top up (OK posts "UIChangeToRecharge").  Only the text confirmed in the alert
// this screen opened is sent ("Speak" with each blank as "|"), once; texts of other dialogs
// that post under the same name are ignored.  A tap on another speaker's head opens the
// player pop-up (ChatSubInfo), whose buttons write a mail, view the line-up, or follow (or
// remove) the speaker.
//
// The channel-1 array and the rows keep references to their messages, so the message the
// model drops at the 21st stays valid while shown.  No message text reaches a log.
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/ui/kit/QuestionMap.h"

namespace engine {
class CCArray;
class CCMenuItemSprite;
class CCNode;
}  // namespace engine
class CCTableViewLayer;
class ChatSubInfo;

class ChatPanel : public CCPanel {
public:
    static constexpr int kTabCount = 2;
    static constexpr int kCellKind = 31;
    static constexpr int kWorldChannel = 1;
    // The question code of the top-up box.
    static constexpr int kTopUpQuestion = 0;

    static ChatPanel* create();
    static CCPanel* createPanel() { return create(); }
    ChatPanel() = default;
    ~ChatPanel() override;

    // The shown tab, -1 before the first.
    virtual int getCurrentTab() { return m_nTabIndex; }
    // Shows tab 0 (every message) or 1 (channel 1); 2 or more is ignored.
    virtual void showTab(int tab);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // A row's head button: opens the player pop-up for the message.
    void subInfoCallBack(int index, void* record) override;
    // The player pop-up's buttons: 0 write, 1 view the line-up, 2 follow or remove.
    void cellCallBack(int tag, void* record) override;
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}

    void onTab(engine::CCObject* sender);
    void onSpeakBtn(engine::CCObject* sender);
    // "uiSpeak": a new message.
    void onSpeakUpdate(engine::CCObject* object);
    // "Data_FromUIAlertView": a confirmed alert text.
    void onAlertText(engine::CCObject* object);

    CCTableViewLayer* getTable() const { return m_pTableLayer; }
    engine::CCArray* getChannelArray() const { return m_pSpeakArray; }
    engine::CCMenuItemSprite* getSpeakButton() const { return m_pSpeakButton; }
    engine::CCNode* getButtonNode() const { return m_pBtnNode; }
    // The alert request a confirmed text is awaited for (0: none).
    int getPendingRequest() const { return m_nAlertRequest; }
    ChatSubInfo* getOpenPopup() const { return m_pSubInfo; }

private:
    void closePopup();

    int m_nTabIndex = -1;
    CCTableViewLayer* m_pTableLayer = nullptr;  // a child
    engine::CCArray* m_pSpeakArray = nullptr;   // retained
    engine::CCNode* m_pBtnNode = nullptr;       // a child
    engine::CCMenuItemSprite* m_pSpeakButton = nullptr;  // under m_pBtnNode
    int m_nAlertRequest = 0;
    ChatSubInfo* m_pSubInfo = nullptr;  // retained while open
    screenkit::QuestionMap m_questions{this};
};
