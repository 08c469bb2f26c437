/*
 * Shows the followed players and the fans as two tabs over one table, and carries out the actions
 * of the rows and of the player pop-up. Data arrives indirectly: a command is sent, the model
 * changes, and the "UIUpdataAllFriend" notification leads to refresh(), which fetches the arrays
 * again and redraws through showList(). Row buttons come in through cellCallBack() and pop-up
 * buttons through subInfoCallBack(); both choose an action by the entry's relationType. Follow and
 * removal have the offset keeper remember the table's place before sending, and the next
 * showList() reads that mark to decide whether to scroll back to the top.
 */
#include "Classes/ui/panel/friends/FriendPanel.h"

#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include <algorithm>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/friends/FriendSubInfo.h"
#include "Classes/ui/panel/mail/SocialAssets.h"
#include "Classes/ui/panel/mail/SocialCommands.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/controls/CCScale9Sprite.h"

using engine::CCArray;
using engine::CCLabelTTF;
using engine::CCObject;

namespace {

const char* const kFriendTabImages[2] = {"ft_haoyou_002.png", "ft_haoyou_003.png"};
const char* const kFriendBadgeImage = "image/ui/common/disable/bg_042.png";
const engine::ccColor3B kFriendCountColour{255, 233, 155};
const engine::ccColor3B kFriendCountOutline{101, 55, 55};
const char* const kFriendCountFont = "Helvetica-Bold";
constexpr float kFriendCountFontSize = 26;
// The count's line under the list, lifted clear of the bottom menu: its picture stands 24
// points above the bar's content height, and the badge reaches 20 below its centre.
constexpr float kFriendCountX = 80;
constexpr float kFriendBadgeX = 220;
constexpr float kFriendCountY = -365;
constexpr float kFriendCountClearance = 24 + 20;
const engine::CCSize kFriendBadgeSize(110, 40);
// The removal question's text keeps what fits this.
constexpr size_t kFriendQuestionBytes = 200;

// The pointer must have been made from a CCObject*, since a void* can only be cast back to the
// type it came from. The dynamic_cast then gives null for an object of another class, and for a
// null record.
FriendArena* friendEntryOf(void* record) {
    return dynamic_cast<FriendArena*>(static_cast<CCObject*>(record));
}

}  // namespace

FriendPanel* FriendPanel::create() {
    return panelCreate<FriendPanel>();
}

// The sheet dropped here is the one init() loads, so the two calls must stay paired.
FriendPanel::~FriendPanel() {
    CCLog("FriendPanel进入析构");
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    social::dropSheet();
}

bool FriendPanel::init() {
    if (!CCPanel::init()) return false;
    social::loadSheet();
    setPanelType(PanelType_Friend);
    // showList() uses this number as its bound: it ignores a tab of 4 or more.
    setPanelMode(4);
    if (ListHeadLayer* head = getListHead()) {
        head->setTabs(kFriendTabImages, 2, this, menu_selector(FriendPanel::tabCallBack), true);
        // Tab 0 is the one shown: marked, without running its handler.
        head->selectTab(0, false);
    }
    m_fTableWidth = 606;
    m_fCellHeight = 116;
    m_nCurrentTab = 0;
    fetchLists();
    m_nListCount = m_pFollowed != nullptr ? static_cast<int>(m_pFollowed->count()) : 0;
    m_nFriendMode = 0;

    m_pTable = CCTableViewLayer::create();
    if (m_pTable != nullptr) {
        // Tall screens add their extra height to the list. The x of minus half the width, -303 for
        // 606, centres the table on the panel's origin.
        const float offsetY = SmartRes::getInstance()->positionOffsetY();
        m_pTable->setTableInfo(engine::CCSize(m_fTableWidth, 680 + offsetY), engine::CCPoint(-m_fTableWidth / 2, -355),
                               engine::CCSize(m_fTableWidth, m_fCellHeight), kCellKind);
        m_pTable->setTouchPriority(touchprio::kListHost);
        addChild(m_pTable);
    }
    // Binds the removal's code to its action once; askDelete() then only has to name the code.
    m_questions.on(kDeleteQuestion, [this] { confirmDelete(); });
    return true;
}

// Without a player all three pointers become null, and the code that counts them takes null as an
// empty list.
void FriendPanel::fetchLists() {
    Person* person = controllers::currentPerson();
    if (person == nullptr) {
        m_pFollowed = m_pFans = m_pEnemies = nullptr;
        return;
    }
    m_pFollowed = person->getFriendsByKind(0);
    m_pFans = person->getFriendsByKind(1);
    m_pEnemies = person->getFriendsByKind(2);
}

// A tab other than 0 or 1 has no list here; showList() then shows a count of 0 and hands the
// keeper a null list.
CCArray* FriendPanel::listOf(int tab) const {
    return tab == 0 ? m_pFollowed : tab == 1 ? m_pFans : nullptr;
}

void FriendPanel::onEnter() {
    CCPanel::onEnter();
    // Observing starts before the request below goes out, so its answer can't be missed. onExit()
    // removes the observer, so a panel off the stage isn't redrawn.
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(FriendPanel::refresh), "UIUpdataAllFriend", nullptr);
    Person* person = controllers::currentPerson();
    if (person != nullptr && person->getFriendsLoaded()) {
        showList();
    } else {
        // Nothing is drawn on this path; the first rows appear when the notification calls
        // refresh().
        social::getFriends().send();
    }
}

void FriendPanel::onExit() {
    CCPanel::onExit();
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UIUpdataAllFriend");
}

void FriendPanel::tabCallBack(CCObject* sender) {
    auto* item = dynamic_cast<engine::CCNode*>(sender);
    if (item == nullptr) return;
    const int tab = item->getTag();
    if (tab == m_nCurrentTab) {
        CCLog("目前点击的第%d个checkBos,不改变当前checkBox", tab + 1);
        return;
    }
    CCLog("目前点击的第%d个checkBos,进行改变", tab + 1);
    // Set before the request below, because refresh() picks the list by this field when the fans
    // arrive. Until then the previous tab's rows and count stay on screen.
    m_nCurrentTab = tab;
    Person* person = controllers::currentPerson();
    if (tab == 1 && (person == nullptr || !person->getFansLoaded())) {
        social::getMyFans().send();
        return;
    }
    showList();
}

// Fetches the arrays again because the player object, and so its arrays, may differ from the ones
// held. A frozen panel keeps its old rows and count.
void FriendPanel::refresh(CCObject*) {
    if (m_nFriendMode == kFrozenMode) return;
    fetchLists();
    CCArray* list = listOf(m_nCurrentTab);
    m_nListCount = list != nullptr ? static_cast<int>(list->count()) : 0;
    showList();
}

void FriendPanel::showList() {
    const int tab = m_nCurrentTab;
    if (tab >= getPanelMode()) return;
    CCArray* list = listOf(tab);
    m_nListCount = list != nullptr ? static_cast<int>(list->count()) : 0;
    showCount(tab, m_nListCount);
    if (m_pTable == nullptr) return;
    // A follow or a removal remembered the list's place; any other showing starts at the top.
    const bool remembered = GameInfo::getInstance()->isOffsetRemembered();
    // The remembered mark is read before this call, so the scroll below depends on what the follow
    // or removal left behind and not on what reloading does to the mark.
    m_keeper.reload(m_pTable, list, kCellKind);
    if (!remembered) m_pTable->scrollToEdge(false);
}

// Found by tag on each call, so no pointer can go stale; null until showCount() has made the
// label.
CCLabelTTF* FriendPanel::getCaption() {
    return dynamic_cast<CCLabelTTF*>(getChildByTag(kCaptionTag));
}

CCLabelTTF* FriendPanel::getBadgeLabel() {
    engine::CCNode* badge = getChildByTag(kBadgeTag);
    return badge != nullptr ? dynamic_cast<CCLabelTTF*>(badge->getChildByTag(kBadgeLabelTag)) : nullptr;
}

// The higher of two lines wins. With a bar height of 100 the second is 100 - 480 + 44 = -336,
// which beats -365; up to a height of 71 the fixed -365 holds.
float FriendPanel::countLineY() {
    return std::max(kFriendCountY, toolkit::bottomBarHeight() - 480 + kFriendCountClearance);
}

// Caption and badge are made on the first call and found by tag afterwards, so later calls only
// change texts and the badge's place. If one of them can't be created, the call ends there and the
// next call tries again.
void FriendPanel::showCount(int tab, int count) {
    CCLabelTTF* caption = getCaption();
    if (caption == nullptr) {
        caption = CCLabelTTF::create("", kFriendCountFont, kFriendCountFontSize);
        if (caption == nullptr) return;
        caption->setColor(kFriendCountColour);
        caption->enableStroke(kFriendCountOutline, 3);
        caption->setPosition(engine::CCPoint(kFriendCountX, countLineY()));
        addChild(caption, 0, kCaptionTag);
    }
    LangMgr* lang = LangMgr::getInstance();
    caption->setString(tab == 0 ? lang->getText(18).c_str() : lang->getText(467).c_str());

    engine::CCNode* badge = getChildByTag(kBadgeTag);
    if (badge == nullptr) {
        auto* plate = engine::extension::CCScale9Sprite::createWithCapInsets(engine::CCRect(10, 10, 10, 10), kFriendBadgeImage);
        if (plate == nullptr) return;
        plate->setPreferredSize(kFriendBadgeSize);
        addChild(plate, 1, kBadgeTag);
        CCLabelTTF* number = CCLabelTTF::create(" ", kFriendCountFont, kFriendCountFontSize);
        if (number != nullptr) {
            number->setColor(kFriendCountColour);
            number->enableStroke(kFriendCountOutline, 3);
            // The number is a child of the plate, so this is in the plate's own coordinates: (55,
            // 20), the middle of 110 by 40.
            number->setPosition(engine::CCPoint(kFriendBadgeSize.width / 2, kFriendBadgeSize.height / 2));
            plate->addChild(number, 1, kBadgeLabelTag);
        }
        badge = plate;
    }
    badge->setPosition(engine::CCPoint(kFriendBadgeX, countLineY()));
    if (CCLabelTTF* number = getBadgeLabel()) number->setString(std::to_string(count).c_str());
}

// What a button does depends on the entry's kind: the left one shows the line-up for kind 0 and
// follows for kind 1, the right one writes a mail for kinds 0 and 1. A pair not listed does
// nothing.
void FriendPanel::cellCallBack(int button, void* record) {
    FriendArena* entry = friendEntryOf(record);
    if (entry == nullptr) {
        CCLog("friend panel: a row handed no entry");
        return;
    }
    // Copied once, so the tests that follow an action don't read the entry again after the action
    // may have changed the lists or the panel.
    const int kind = entry->relationType;
    switch (button) {
        case 0:
            if (kind == 0) viewLineup(entry);
            if (kind == 1) follow(entry);
            break;
        case 1:
            if (kind == 0 || kind == 1) writeMail(entry);
            if (kind == 3) switchTo(PanelType_PK);
            if (kind == 4) follow(entry);
            break;
        case 2:
            openPopup(entry);
            break;
        default:
            break;
    }
}

// The numbering differs from the row's: here 0 is always the mail. Button 1 shows the line-up for
// kind 0 and follows for any other kind, and button 2 asks about removal only for kind 0.
void FriendPanel::subInfoCallBack(int button, void* record) {
    static const char* const kLines[] = {"第一个按钮的回调", "第二个按钮的回调", "第三个按钮的回调", "第四个按钮的回调"};
    if (button >= 0 && button < 4) CCLog("%s", kLines[button]);
    FriendArena* entry = friendEntryOf(record);
    if (entry == nullptr) return;
    const int kind = entry->relationType;
    switch (button) {
        case 0:
            writeMail(entry);
            break;
        case 1:
            if (kind == 0) {
                viewLineup(entry);
            } else {
                follow(entry);
            }
            break;
        case 2:
            if (kind == 0) askDelete(entry);
            if (kind == 1 || kind == 3) switchTo(PanelType_PK);
            if (kind == 2) switchTo(PanelType_Lilian);
            break;
        default:
            break;
    }
}

void FriendPanel::viewLineup(FriendArena* entry) {
    CCLog("查看阵容");
    social::viewTeam(entry->id).send();
}

// Following goes by the player's name, while removal goes by id.
void FriendPanel::follow(FriendArena* entry) {
    const social::SocialCommand command = social::addFriendByName(entry->name);
    // Only a command that goes out earns a kept place: its reply rebuilds the list.
    if (command.ok()) m_keeper.remember(m_pTable);
    command.send();
    CCLog("发送加好友数据");
}

void FriendPanel::writeMail(FriendArena* entry) {
    controllers::post("MailResponse", entry);
}

// Asks for another screen in place of this one, so callers leave it as their last action and touch
// no member afterwards.
void FriendPanel::switchTo(int type) {
    screenkit::changePanel(type, this);
}

void FriendPanel::openPopup(FriendArena* entry) {
    if (m_nFriendMode == kFrozenMode) return;
    engine::CCNode* node = GameHelper::createNodeFromCCB("ccb/", "FriendSubInfo", FriendSubInfoLoader::loader(), nullptr,
                                                        "CommonInfo", CommonInfoLoader::loader());
    auto* popup = dynamic_cast<FriendSubInfo*>(node);
    if (popup == nullptr) {
        CCLog("friend panel: no player pop-up");
        return;
    }
    // Host and entry are both set before the pop-up joins the tree. If it refuses the entry it
    // still opens, but its buttons then only close it.
    popup->setPosition(engine::CCPoint(0, 0));
    popup->setPanel(this);
    popup->setData(entry);
    addChild(popup, kPopupZ);
}

// Keeps the id and not the entry, because the lists may be refilled while the question is open. A
// later question overwrites the id.
void FriendPanel::askDelete(FriendArena* entry) {
    const std::string text = LangMgr::getInstance()->formatText(184, "s", kFriendQuestionBytes, entry->name.c_str());
    m_questions.ask(kDeleteQuestion, text.c_str(), 1, true, false);
    m_pendingDeleteId = entry->id;
}

// The command is built from the pending id before that is cleared. As with a follow, the list's
// place is remembered only for a command that goes out.
void FriendPanel::confirmDelete() {
    const social::SocialCommand command = social::deleteFriend(m_pendingDeleteId);
    if (command.ok()) m_keeper.remember(m_pTable);
    command.send();
    m_pendingDeleteId.clear();
}

// The question map finds the handler registered in init(), so a confirmed removal continues in
// confirmDelete().
void FriendPanel::msgBoxCallBackOK(CCObject*) {
    CCLog("FriendPanel::msgBoxCallBackOK");
    m_questions.answerOk();
}

// Nothing is sent. The pending id stays set until the next askDelete() replaces it.
void FriendPanel::msgBoxCallBackCancel(CCObject*) {
    CCLog("FriendPanel::msgBoxCallBackCancel");
}

void FriendPanel::msgBoxCallBackClose(CCObject*) {
    CCLog("FriendPanel::msgBoxCallBackClose");
}
