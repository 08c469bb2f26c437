/*
 * Sorts the current player's mails into four retained arrays and shows one of them at a time in a
 * single table. init creates the arrays, fills them and builds the table; entering the screen then
 * shows tab 0 and sends ReadMail. A "MailUpdateUI" notice refills the arrays before it reloads the
 * shown tab, because the table draws from what the arrays hold. A row's button comes back through
 * cellCallBack, which posts a notice, sends a command or changes the screen by the mail's type.
 */
#include "Classes/ui/panel/mail/MailPanel.h"

#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/mail/SocialAssets.h"
#include "Classes/ui/panel/mail/SocialCommands.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"

using engine::CCArray;
using engine::CCObject;

namespace {

// One caption per tab, in tab order. Raising kTabCount without adding a name here leaves a null
// entry at the end.
const char* const kMailTabImages[MailPanel::kTabCount] = {"ft_youjian_002.png", "ft_youjian_003.png",
                                                       "ft_youjian_004.png", "ft_youjian_005.png"};
const engine::CCSize kMailCellSize(624, 178);

// The tab a mail of `kind` is listed under besides tab 0, or -1.
int mailTabOfKind(int kind) {
    switch (kind) {
        case 1:
        case 2: return 1;
        case 0:
        case 3:
        case 4:
        case 5: return 2;
        case 6: return 3;
        // Kinds 7 to 9 and any unknown kind come here; refreshMailArrays skips -1, so such a mail
        // is listed under tab 0 alone.
        default: return -1;
    }
}

}  // namespace

MailPanel* MailPanel::create() {
    return panelCreate<MailPanel>();
}

MailPanel::~MailPanel() {
    CCLog("MailPanel进入析沟");
    // The center holds a plain pointer to this panel, so a registration left behind would be
    // called on a destroyed object.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    for (CCArray*& tab : m_pTabs) {
        if (tab != nullptr) tab->release();
        tab = nullptr;
    }
    social::dropSheet();
}

bool MailPanel::init() {
    // The panel is built whether or not its header could be read.
    CCPanel::init();
    // showTab takes this mode as its upper bound, so it must be 4 before a tab can be shown.
    setPanelMode(kTabCount);
    setPanelType(PanelType_Mail);
    m_nCurrentTab = -1;
    social::loadSheet();
    if (ListHeadLayer* head = getListHead()) {
        head->setTabs(kMailTabImages, kTabCount, this, menu_selector(MailPanel::tabCallBack), false);
    }
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(MailPanel::updateMailUI), "MailUpdateUI", nullptr);

    // create() gives an autoreleased array that would go with the pool if it were not retained.
    // refreshMailArrays calls through these pointers unchecked, so this loop has to run before it.
    for (CCArray*& tab : m_pTabs) {
        tab = CCArray::create();
        tab->retain();
    }
    refreshMailArrays();

    m_pTable = CCTableViewLayer::create();
    if (m_pTable != nullptr) {
        m_pTable->setTouchPriority(touchprio::kListHost);
        const float offsetY = SmartRes::getInstance()->positionOffsetY();
        // The left edge at -624 / 2 = -312 centres a row on the panel's origin.
        m_pTable->setTableInfo(engine::CCSize(kMailCellSize.width, 705 + offsetY),
                               engine::CCPoint(-kMailCellSize.width / 2, toolkit::bottomBarHeight() - 480), kMailCellSize,
                               kCellKind);
        addChild(m_pTable);
    }
    return true;
}

// Empties the arrays first, so without a player or a list the tabs end up empty rather than stale.
// Tab 0 takes the list as it stands; the others pick by type, so a kind 6 mail sits in arrays 0
// and 3 as the same object.
void MailPanel::refreshMailArrays() {
    for (CCArray* tab : m_pTabs) tab->removeAllObjects();
    Person* person = controllers::currentPerson();
    CCArray* mails = person != nullptr ? person->getMailList() : nullptr;
    if (mails == nullptr) return;
    m_pTabs[0]->addObjectsFromArray(mails);
    for (unsigned int i = 0; i < mails->count(); ++i) {
        auto* mail = dynamic_cast<MailInfo*>(mails->objectAtIndex(i));
        const int tab = mail != nullptr ? mailTabOfKind(mail->type) : -1;
        if (tab > 0) m_pTabs[tab]->addObject(mail);
    }
}

void MailPanel::onEnter() {
    CCPanel::onEnter();
    // Observed from init; a panel entered again observes again (a second registration of the
    // same observer is ignored).
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(MailPanel::updateMailUI), "MailUpdateUI", nullptr);
    // Nothing ever chooses another mail tab: the screen opens on the first.
    selectTab(0);
    social::readMail().send();
}

void MailPanel::onExit() {
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MailUpdateUI");
    CCPanel::onExit();
}

void MailPanel::selectTab(int tab) {
    if (ListHeadLayer* head = getListHead()) {
        head->selectTab(tab, true);
    } else {
        showTab(tab);
    }
    // The reload in showTab keeps the offset, so going to the first mail takes a scroll of its own
    // afterwards.
    if (m_pTable != nullptr) m_pTable->scrollToEdge(false);
    refreshNoticeIcon();
}

// The sender's tag is the tab index, counted from 0, while the log counts from 1. A press on the
// shown tab returns early, so the list stays where the player scrolled it.
void MailPanel::tabCallBack(CCObject* sender) {
    auto* item = dynamic_cast<engine::CCNode*>(sender);
    if (item == nullptr) return;
    const int tab = item->getTag();
    if (tab == m_nCurrentTab) {
        CCLog("目前点击的第%d个checkBos,不改变当前checkBox", tab + 1);
        return;
    }
    CCLog("目前点击的第%d个checkBos,进行改变", tab + 1);
    showTab(tab);
    if (m_pTable != nullptr) m_pTable->scrollToEdge(false);
}

void MailPanel::showTab(int tab) {
    if (tab < 0 || tab >= getPanelMode()) return;
    // Set even when there is no table, since tabCallBack and updateMailUI both go by it.
    m_nCurrentTab = tab;
    if (m_pTable != nullptr) m_pTable->reloadTable(getMailByType(tab), kCellKind, true);
}

CCArray* MailPanel::getMailByType(int tab) {
    if (tab < 0 || tab >= kTabCount) {
        CCLog("getMailByType error");
        return nullptr;
    }
    return m_pTabs[tab];
}

void MailPanel::updateMailUI(CCObject*) {
    refreshMailArrays();
    // Before the first tab is shown there is no list to redraw: the arrays are ready for it.
    if (m_nCurrentTab >= 0) {
        showTab(m_nCurrentTab);
        CCArray* shown = getMailByType(m_nCurrentTab);
        // Counted after the refill: when 6 mails drop to 4 the list goes back to its start, while
        // with 5 or more the kept offset stands. Four rows are 4 * 178 = 712 high against a view
        // of 705 plus the screen's offset, so there is little place to keep.
        if (m_pTable != nullptr && (shown == nullptr || shown->count() < kKeepPlaceCount)) m_pTable->scrollToEdge(false);
    }
    refreshNoticeIcon();
}

// Looks through the player's whole list, whatever the kind or the shown tab, and uses the count
// only as none or some. One attachment is enough to light the dot of tab 3.
void MailPanel::refreshNoticeIcon() {
    ListHeadLayer* head = getListHead();
    if (head == nullptr) return;
    Person* person = controllers::currentPerson();
    CCArray* mails = person != nullptr ? person->getMailList() : nullptr;
    unsigned int attached = 0;
    for (unsigned int i = 0; mails != nullptr && i < mails->count(); ++i) {
        auto* mail = dynamic_cast<MailInfo*>(mails->objectAtIndex(i));
        if (mail != nullptr && mail->hasattachment) ++attached;
    }
    if (attached > 0) {
        head->setNoticeIconVisible(3, true);
    } else {
        head->setNoticeIconVisible(-1, false);
    }
}

// The cast back from void* is valid only if the row's pointer was a CCObject* when it was handed
// over; dynamic_cast then turns away null and other records. Types 5, 7 and 8 match no case and do
// nothing, while type 9 can be answered although it has no tab besides tab 0.
void MailPanel::cellCallBack(int, void* record) {
    auto* mail = dynamic_cast<MailInfo*>(static_cast<CCObject*>(record));
    if (mail == nullptr) {
        CCLog("mail panel: a row handed no mail");
        return;
    }
    switch (mail->type) {
        case 0:
        case 4:
        case 9:
            controllers::post("MailResponse", mail);
            break;
        case 1:
        case 2:
            changeToPKPanel(PanelType_PK);
            break;
        case 3:
            // The flag is read here and not set, so the button goes from following to answering
            // only once the model's record changes.
            if (mail->friendadded) {
                controllers::post("MailResponse", mail);
            } else {
                addFriend(mail);
            }
            break;
        case 6:
            if (mail->hasattachment) {
                CCLog("发送领奖协议");
                social::getAttach(mail->id).send();
            }
            break;
        default:
            break;
    }
}

void MailPanel::addFriend(MailInfo* mail) {
    // Takes the sender's id, not the mail's. An id that is not decimal makes the command refuse
    // itself: it logs and sends nothing.
    social::addFriend(mail->senderid).send();
}

void MailPanel::changeToPKPanel(int type) {
    CCLog("changeToPKPanel");
    screenkit::changePanel(type, this);
}
