/*
 * Shows one mail as a list row and passes a press of its button to the panel. Once the scene
 * reader has bound the labels and the button, updateCell takes a record, keeps a reference to it
 * and lets the mail's type choose the button, its caption and the subject's colour. A row can be
 * given one mail after another, so each mail sets the button's visibility and the colour anew. A
 * press hands the kept mail to m_pPanel and does nothing when either is null.
 */
#include "Classes/ui/panel/mail/MailCell.h"

#include <cstring>
#include <ctime>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ControllerRecords.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

using engine::CCLabelTTF;
using engine::CCMenuItemImage;
using engine::CCNode;
using engine::CCObject;

namespace {

// One literal serves as both the scene name and the end of the place text, because the members are
// named as in the scene file.
#define MAIL_CELL_MEMBER(text) text, "Classes/ui/panel/mail/MailCell " text

// The subject's colours: answerable mails, arena mails, and the rest.
const engine::ccColor3B kMailPlayerColour{101, 243, 0};
const engine::ccColor3B kMailArenaColour{250, 91, 52};
const engine::ccColor3B kMailPlainColour{254, 172, 44};

}  // namespace

MailCell* MailCell::create() {
    return panelCreate<MailCell>();
}

MailCell::~MailCell() {
    CCLog("MailCell进入析构");
    // m_pMail belongs in this list because updateCell holds a reference to the last record.
    toolkit::releaseMembers({m_pTitleLabel, m_pContentLabel, m_pSender, m_pResBtn, m_sRightBtnFont, m_pTimeLabel, m_pMail});
}

bool MailCell::init() {
    if (!TableCell::init()) return false;
    setCellIndex(-1);
    return true;
}

bool MailCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, MAIL_CELL_MEMBER("m_pTitleLabel"), node, m_pTitleLabel) ||
           bindMember(name, MAIL_CELL_MEMBER("m_pContentLabel"), node, m_pContentLabel) ||
           bindMember(name, MAIL_CELL_MEMBER("m_pSender"), node, m_pSender) ||
           bindMember(name, MAIL_CELL_MEMBER("m_pResBtn"), node, m_pResBtn) ||
           bindMember(name, MAIL_CELL_MEMBER("m_sRightBtnFont"), node, m_sRightBtnFont) ||
           bindMember(name, MAIL_CELL_MEMBER("m_pTimeLabel"), node, m_pTimeLabel);
}

engine::SEL_MenuHandler MailCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtnMail") == 0) return menu_selector(MailCell::callBackBtnMail);
    return nullptr;
}

engine::extension::SEL_CCControlHandler MailCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void MailCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    // The host puts the row at the centre of its slot.
    setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
}

// Reads decimal seconds since 1970 and writes local time: "86400" on a device set to UTC gives
// "1970/01/02 00:00:00". A failed conversion gives an empty text, which blanks the time label.
std::string MailCell::sendTimeText(const std::string& sendtime) {
    const time_t seconds = static_cast<time_t>(engine::c_atoi(sendtime.c_str()));
    struct tm local = {};
    char text[100] = {};
    if (localtime_r(&seconds, &local) == nullptr) return std::string();
    // The C locale's "%X" is "%H:%M:%S"; written out so the program's locale cannot change it.
    if (std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local) == 0) return std::string();
    return text;
}

// The caption is a node of its own, so both are switched together; otherwise it would stay behind
// without its button.
void MailCell::showButton(bool shown) {
    if (m_pResBtn != nullptr) m_pResBtn->setVisible(shown);
    if (m_sRightBtnFont != nullptr) m_sRightBtnFont->setVisible(shown);
}

// A null record, or one that is no MailInfo, clears m_pMail and leaves the labels as they were; a
// press then has no mail to pass on.
void MailCell::updateCell(CCObject* record) {
    auto* mail = dynamic_cast<MailInfo*>(record);
    // Retained before the old record is released, because the same mail may come in again and
    // could otherwise be destroyed between the two calls.
    if (mail != nullptr) mail->retain();
    if (m_pMail != nullptr) m_pMail->release();
    m_pMail = mail;
    if (mail == nullptr) return;

    // Server texts are shown as they are, never used as a format.
    if (m_pSender != nullptr) GameHelper::setServerText(m_pSender, mail->subject);
    if (m_pContentLabel != nullptr) GameHelper::setServerText(m_pContentLabel, mail->content);
    const std::string when = sendTimeText(mail->sendtime);
    CCLog("strTime1==%s", when.c_str());
    if (m_pTimeLabel != nullptr) m_pTimeLabel->setString(when.c_str());

    LangMgr* lang = LangMgr::getInstance();
    // Each branch below that shows the button must also set its caption, since a reused row still
    // holds the last text. Branches that hide the button may leave the old text.
    auto caption = [this](const std::string& text) {
        if (m_sRightBtnFont != nullptr) m_sRightBtnFont->setString(text.c_str());
    };
    engine::ccColor3B colour = kMailPlainColour;
    switch (mail->type) {
        case 0:
            showButton(true);
            caption(lang->getText(436));
            colour = kMailPlayerColour;
            break;
        case 1:
        case 2:
            showButton(true);
            caption(lang->getText(497));
            colour = kMailArenaColour;
            break;
        case 3:
            showButton(true);
            // The button is shown either way; friendadded only picks the caption.
            caption(mail->friendadded ? lang->getText(189) : lang->getText(30));
            colour = kMailPlayerColour;
            break;
        case 4:
            showButton(false);
            caption(lang->getText(30));
            colour = kMailPlayerColour;
            break;
        case 5:
            showButton(false);
            break;
        case 6:
            // Without an attachment the row offers no action, so the caption is left alone.
            showButton(mail->hasattachment);
            if (mail->hasattachment) caption(lang->getText(520));
            break;
        case 9:
            showButton(true);
            caption(lang->getText(497));
            colour = kMailPlayerColour;
            break;
        default:
            // Kinds 7 and 8 (and any kind a newer server sends) have no action: no button, so
            // a reused row does not keep another mail's.
            showButton(false);
            break;
    }
    // The m_pSender label carries the subject, so the type's colour goes there. Setting it after
    // the switch covers the branches that keep the plain colour and replaces what an earlier mail
    // left.
    if (m_pSender != nullptr) m_pSender->setColor(colour);
}

void MailCell::callBackBtnMail(CCObject*) {
    if (isClickValid()) return;
    if (m_pMail == nullptr || m_pPanel == nullptr) return;
    // The panel may switch screens or reload the list from here: the row and its mail stay
    // until the handler is done.
    retain();
    // A local pointer, because the handler may lead to updateCell and replace m_pMail; the release
    // below must reach the same object that is retained here.
    MailInfo* mail = m_pMail;
    mail->retain();
    m_pPanel->cellCallBack(0, static_cast<CCObject*>(mail));
    mail->release();
    // Must stay last: it may destroy the row, so no member can be touched after it.
    release();
}
