#pragma once
// One row of the mail list (cell kind 7, read from "ccb/MailCell"): the mail's subject in the
// colour of its kind, its content, its send date and one action button whose caption and
// visibility follow the kind.  The button hands the row's mail to the panel that shows the
// list (MailPanel::cellCallBack), which decides what it does.
//
// The row keeps a reference to the mail it shows, so a mail the model drops while the row is
// on screen stays valid until the row shows another.
#include <string>

#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/PanelFactory.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine
class MailInfo;

class MailCell : public TableCell {
public:
    static MailCell* create();
    ~MailCell() override;

    // The row index the host keeps: -1 until the host gives one.
    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows `record` when it is a MailInfo; anything else clears the row's mail.
    void updateCell(engine::CCObject* record) override;

    // The button: a tap (not a drag, inside the list) hands the mail to the panel.
    void callBackBtnMail(engine::CCObject* sender);

    // "%Y/%m/%d %X" of the send time (seconds since 1970 as decimal text; anything else reads
    // 0) in local time, the time of day as the C locale writes it.
    static std::string sendTimeText(const std::string& sendtime);

    MailInfo* getMail() const { return m_pMail; }
    engine::CCLabelTTF* getTitleLabel() const { return m_pTitleLabel; }
    engine::CCLabelTTF* getContentLabel() const { return m_pContentLabel; }
    engine::CCLabelTTF* getSenderLabel() const { return m_pSender; }
    engine::CCMenuItemImage* getButton() const { return m_pResBtn; }
    engine::CCLabelTTF* getCaption() const { return m_sRightBtnFont; }
    engine::CCLabelTTF* getTimeLabel() const { return m_pTimeLabel; }

private:
    void showButton(bool shown);

    engine::CCLabelTTF* m_pTitleLabel = nullptr;
    engine::CCLabelTTF* m_pContentLabel = nullptr;
    engine::CCLabelTTF* m_pSender = nullptr;
    engine::CCMenuItemImage* m_pResBtn = nullptr;
    engine::CCLabelTTF* m_sRightBtnFont = nullptr;
    engine::CCLabelTTF* m_pTimeLabel = nullptr;
    MailInfo* m_pMail = nullptr;  // retained
};

class MailCellLoader : public PanelLoader<MailCellLoader, MailCell> {};
