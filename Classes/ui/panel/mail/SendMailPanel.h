#pragma once
// The mail-writing pop-up the hub opens for "MailResponse" (pop-up kind MailWriter, read from
// "ccb/SendMailPanel" in the common frame): a line naming the addressee and the subject over a
// text area, a send button and a close button.  The record it is handed names the addressee:
// an arena opponent or a friend (text 163 with name and level), a mail (text 229 with its
// subject) or a chat speaker (text 113 with the name).  Receiver and title are copied when the
// record is handed over; the pop-up keeps no record.
//
// Send refuses an empty text (logged "不能发空邮件", the pop-up stays).  A command that cannot
// go out as typed (no addressee, a control byte, more than 299 bytes) toasts text 446 and keeps
// the pop-up open with the text; the typed text never reaches a log, only its length.
#include <string>

#include "Classes/HubPorts.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "engine/text_input/CCTextFieldTTF.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
}  // namespace engine
class CommonInfo;
class KeTextFieldTTF;

class SendMailPanel : public TipLayer,
                      public engine::CCBMemberVariableAssigner,
                      public engine::CCBSelectorResolver,
                      public engine::CCNodeLoaderListener,
                      public engine::CCTextFieldDelegate,
                      public MailWriterPort {
public:
    static constexpr int kTitleBytes = 100;
    static constexpr int kFieldZ = 1;
    static constexpr int kFieldPriorityOffset = -10;

    static SendMailPanel* create();
    ~SendMailPanel() override;

    virtual std::string getReceiver() { return m_receiver; }
    virtual void setReceiver(const std::string& receiver) { m_receiver = receiver; }
    virtual std::string getSendTitle() { return m_title; }
    virtual void setSendTitle(const std::string& title) { m_title = title; }
    virtual std::string getContent() { return m_content; }
    virtual void setContent(const std::string& content) { m_content = content; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Takes receiver and title from an ArenaData, FriendArena, MailInfo or Speaks; anything
    // else (or null) changes nothing.
    virtual void setData(engine::CCObject* record);
    void setReplyTarget(engine::CCObject* target) override { setData(target); }

    bool onTextFieldAttachWithIME(engine::CCTextFieldTTF*) override { return false; }
    bool onTextFieldDetachWithIME(engine::CCTextFieldTTF*) override { return false; }
    bool onTextFieldInsertText(engine::CCTextFieldTTF*, const char*, int) override { return false; }
    bool onTextFieldDeleteBackward(engine::CCTextFieldTTF*, const char*, int) override { return false; }

    // No dim of its own (the frame has one).
    bool init() override;
    using TipLayer::init;
    // The frame at `priority` (its menu one in front), the text area ten in front, added again
    // so that it registers at its new priority.
    void setLayerPriority(int priority) override;

    // The frame's middle button.
    void onSend(engine::CCObject* sender);
    // The frame's close button: closes, sends nothing.
    void onClose(engine::CCObject* sender);

    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getTitleLabel() const { return m_pSendToTitle; }
    KeTextFieldTTF* getField() const { return m_pField; }

private:
    // Off the host; alive to the frame's end, so the handler that closed it may go on.
    void close();

    std::string m_receiver;
    std::string m_title;
    std::string m_content;
    engine::CCLabelTTF* m_pSendToTitle = nullptr;
    CommonInfo* m_pInfo = nullptr;
    KeTextFieldTTF* m_pField = nullptr;  // a child
    screenkit::PriorityChain m_chain;
};

class SendMailPanelLoader : public PanelLoader<SendMailPanelLoader, SendMailPanel> {};
