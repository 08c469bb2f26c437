/*
 * Shows ArenaManager's data through one list host that showTab points at a different array and row
 * kind for each tab. Construction comes first (observers, sprite sheet), then init builds the
 * award rows and the host and asks for the ranking, and the notifications do the rest. onArenaData
 * is the main path: it renews the award states, picks the tab to draw, puts the scroll position
 * back and then updates the rank bar, the points and the red dot. Row presses travel from
 * cellCallBack to the player pop-up and return through subInfoCallBack. The rank bar and points
 * label have no member pointers; they are found by tag under the list head, which may be absent.
 */
#include "Classes/ui/panel/jingjichang/PKPanel.h"

#include <cstdlib>
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/jingjichang/ArenaAwards.h"
#include "Classes/ui/panel/jingjichang/ArenaPlayers.h"
#include "Classes/ui/panel/jingjichang/PKSubInfo.h"
#include "Classes/ui/panel/messagebox/MessageCenter.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/controls/CCScale9Sprite.h"

using engine::CCArray;
using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;
using engine::CCPoint;
using engine::CCSize;

const char* const PKPanel::kSheet = "image/ui/jingjichang/jingjichang.plist";
// The destructor drops the texture by this name, so it has to stay the image that belongs to
// kSheet.
const char* const PKPanel::kSheetTexture = "image/ui/jingjichang/jingjichang.png";

namespace {

const char* const kArenaTabImages[PKPanel::kTabCount] = {"ft_jingji_006.png", "ft_jingji_007.png", "ft_jingji_008.png"};
const char* const kArenaBarBack = "image/ui/common/disable/bg_055.png";
constexpr float kArenaCellWidth = 640;
constexpr float kArenaCellHeight = 146;
// The rank bar takes this much of tab 0's list.
constexpr float kRankBarHeight = 65;

// The constructor pairs these with the handlers by position: 0 with onArenaData, 1 with
// onUpdateArenaUI, 2 with onArenaPointsUpdated. Reordering the names means reordering the
// addObserver calls too.
const char* const kArenaObserved[3] = {"uiArenaData", "UI_UpdateArenaUI", "UIUpdataArenna_Points"};

// Orders rows by falling state, so a row in state 2 stands above one in state 1. The unchecked
// casts rely on m_pRankAwards holding nothing but RankAwardRow objects, which init guarantees.
bool compareAwardState(CCObject* first, CCObject* second) {
    auto* a = static_cast<arena::RankAwardRow*>(first);
    auto* b = static_cast<arena::RankAwardRow*>(second);
    return a->state > b->state;
}

// The pointer must have been a CCObject* when it became void*, because it is turned back into
// exactly that before the class check. A null or a record of another class gives null.
ArenaData* arenaRowOf(void* record) {
    return dynamic_cast<ArenaData*>(static_cast<CCObject*>(record));
}

}  // namespace

PKPanel* PKPanel::create() {
    return panelCreate<PKPanel>();
}

// Registered here rather than in init, so the observers already listen when init sends its
// command. Each one is undone by the single removeAllObservers in the destructor.
PKPanel::PKPanel() {
    auto* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(PKPanel::onArenaData), kArenaObserved[0], nullptr);
    centre->addObserver(this, callfuncO_selector(PKPanel::onUpdateArenaUI), kArenaObserved[1], nullptr);
    centre->addObserver(this, callfuncO_selector(PKPanel::onArenaPointsUpdated), kArenaObserved[2], nullptr);
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
}

PKPanel::~PKPanel() {
    CCLog("PKPanel进入析构");
    // Comes before the members are released, so no notification can reach a panel whose arrays are
    // already gone.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    if (m_pRankAwards != nullptr) m_pRankAwards->release();
    if (m_messageCenter != nullptr) m_messageCenter->release();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
}

bool PKPanel::init() {
    if (!CCPanel::init()) return false;
    setPanelType(PanelType_PK);
    setPanelMode(kTabCount);
    if (ListHeadLayer* head = getListHead()) {
        head->setTabs(kArenaTabImages, kTabCount, this, menu_selector(PKPanel::tabCallBack), true);
    }

    m_pRankAwards = CCArray::create();
    m_pRankAwards->retain();
    ArenaManager* arenas = ArenaManager::getInstance();
    // Borrowed and not retained, unlike the rank awards beside it; the destructor must not release
    // it.
    m_pPointAwards = arenas->getIntegralRewards();
    // Rows 0 to 2 have no record from the reward table. Row 0 later takes its state from the top
    // award, rows 1 and 2 from the same rule as the table's rows.
    for (int rowIndex = 0; rowIndex < 3; ++rowIndex) m_pRankAwards->addObject(arena::RankAwardRow::create(rowIndex, nullptr));
    if (CCArray* table = arenas->getRankRewards()) {
        for (unsigned int k = 0; k < table->count(); ++k) {
            auto* award = dynamic_cast<RewardRankData*>(table->objectAtIndex(k));
            if (award == nullptr) continue;
            // The index follows the table position, not the number of rows added. If entry 0 were
            // skipped for its class, entry 1 would still become row 4, so the index keeps matching
            // the award it stands for.
            m_pRankAwards->addObject(arena::RankAwardRow::create(3 + static_cast<int>(k), award));
        }
    }

    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer != nullptr) {
        // Starting values; showTab sets size, position and row kind again for the tab it shows.
        m_pTableLayer->setTableInfo(CCSize(640, 630), CCPoint(-310, -390), CCSize(612, 140), kListKind);
        addChild(m_pTableLayer, kListZ, kListTag);
        m_pTableLayer->setTouchPriority(-512);
    }
    // Sent last, when the award rows and the host that the reply handler works on exist.
    screenkit::Command("GetRanks").send();
    return true;
}

void PKPanel::onEnter() {
    CCPanel::onEnter();
    // onExit clears the pointer, so entering again after leaving passes this check and gets a
    // fresh centre.
    CC_ASSERT(m_messageCenter == nullptr, "m_messageCenter == NULL");
    m_messageCenter = MessageCenter::create();
    if (m_messageCenter != nullptr) m_messageCenter->retain();
}

void PKPanel::onExit() {
    if (m_messageCenter != nullptr) {
        m_messageCenter->release();
        m_messageCenter = nullptr;
    }
    CCPanel::onExit();
}

void PKPanel::showTab(int tab) {
    if (tab >= kTabCount) return;
    m_nCurTab = tab;
    // A negative tab has been recorded above but has no list to show. This is what makes a redraw
    // harmless while the current tab is still -1.
    if (tab < 0 || m_pTableLayer == nullptr) return;
    // The height grows with the screen's offset. With an offset of 0, tabs 1 and 2 get a list 680
    // high, and tab 0 gets 680 - 65 = 615 to leave room for the rank bar.
    const float height = SmartRes::getInstance()->positionOffsetY() + 680;
    const CCPoint position(-320, toolkit::bottomBarHeight() - 460);
    ArenaManager* arenas = ArenaManager::getInstance();
    if (tab == 0) {
        showMyRankBar(true);
        m_pTableLayer->setTableInfo(CCSize(kArenaCellWidth, height - kRankBarHeight), position,
                                    CCSize(kArenaCellWidth, kArenaCellHeight), kListKind);
        // The array is fetched from the manager on each showing and the host reloaded from it,
        // then the list moves to the player's own row. Callers that want another position must set
        // it after showTab.
        m_pTableLayer->reloadTable(arenas->getArenaList(), kListKind, true);
        m_pTableLayer->scrollToCell(arenas->getMyArenaIndex());
        return;
    }
    showMyRankBar(false);
    const int kind = tab == 1 ? kExchangeKind : kAwardKind;
    m_pTableLayer->setTableInfo(CCSize(kArenaCellWidth, height), position, CCSize(kArenaCellWidth, kArenaCellHeight), kind);
    m_pTableLayer->reloadTable(tab == 1 ? m_pPointAwards : m_pRankAwards, kind, true);
    m_pTableLayer->scrollToEdge(false);
}

void PKPanel::onTabClicked(int tab) {
    // Pressing the tab already shown neither reloads its list nor loses the scroll position.
    if (tab == getCurrentTab()) return;
    showTab(tab);
}

void PKPanel::tabCallBack(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item != nullptr) onTabClicked(item->getTag());
}

bool PKPanel::restoreOffset() {
    return m_keeper.restore(m_pTableLayer);
}

void PKPanel::onArenaData(CCObject*) {
    // Runs before any showTab, because tab 2 draws m_pRankAwards in the order this call leaves it.
    refreshRankAwardStates();
    if (m_bRefreshOnArenaData) {
        // The request covers one reply: it is cleared here and the player stays on the current
        // tab. Without it, a reply that arrives on tab 1 or 2 leads back to tab 0.
        m_bRefreshOnArenaData = false;
        showTab(getCurrentTab());
    } else if (getCurrentTab() == 0) {
        // The list was refilled in place: the host is rebuilt over it, never left counting the
        // rows of the previous list.
        showTab(0);
    } else if (ListHeadLayer* head = getListHead()) {
        head->selectTab(0, true);
        // Selecting the tab may already have come back through tabCallBack and shown the list. The
        // check shows it when that did not happen and avoids a second reload when it did.
        if (getCurrentTab() != 0) showTab(0);
    } else {
        showTab(0);
    }
    // showTab has just moved the list, so the remembered offset can only be put back afterwards.
    if (!restoreOffset() && m_pTableLayer != nullptr) {
        m_pTableLayer->scrollToCell(ArenaManager::getInstance()->getMyArenaIndex());
    }
    showMyRankBar(getCurrentTab() == 0);
    updatePoints();
    updateAwardNotice();
}

// Redraws the current tab without ever switching it, unlike onArenaData. The offset is restored
// after the reload, which would otherwise override it.
void PKPanel::onUpdateArenaUI(CCObject*) {
    showTab(getCurrentTab());
    restoreOffset();
    updateAwardNotice();
    updatePoints();
}

void PKPanel::onArenaPointsUpdated(CCObject* object) {
    updateAwardNotice();
    onUpdateArenaUI(object);
}

void PKPanel::refreshRankAwardStates() {
    if (m_pRankAwards == nullptr) return;
    ArenaManager* arenas = ArenaManager::getInstance();
    // Without a current person the top award counts as not takeable.
    Person* person = controllers::currentPerson();
    const bool canTakeTop = person != nullptr && person->getcantakearenatopaward();
    for (unsigned int i = 0; i < m_pRankAwards->count(); ++i) {
        auto* row = static_cast<arena::RankAwardRow*>(m_pRankAwards->objectAtIndex(i));
        // Tests the row's own index, not i: the sort below moves rows, so after the first pass
        // position 0 may hold a different award.
        if (row->rowIndex() == 0) {
            row->state = arena::topAwardState(arenas->yesterdayarenarank, canTakeTop, row->state);
        } else {
            row->state = arena::rankAwardState(arenas->arenaawardactivated, arenas->arenaawardtookstatus,
                                               row->rowIndex(), row->state);
        }
    }
    // The sort changes the array in place. A host already showing it needs a reload before its
    // rows match, which showTab does.
    GameHelper::sortArray(m_pRankAwards, compareAwardState);
}

void PKPanel::updateAwardNotice() {
    ArenaManager* arenas = ArenaManager::getInstance();
    Person* person = controllers::currentPerson();
    const bool canTakeTop = person != nullptr && person->getcantakearenatopaward();
    CCArray* table = arenas->getRankRewards();
    const int tableRows = table != nullptr ? static_cast<int>(table->count()) : 0;
    // Worked out from the manager's fields and the table's size, not from the award rows, so it
    // does not depend on refreshRankAwardStates having run first.
    m_bAwardNotice =
        arena::hasPendingArenaAward(arenas->arenaawardactivated, arenas->arenaawardtookstatus, tableRows, canTakeTop);
    if (ListHeadLayer* head = getListHead()) head->setNoticeIconVisible(2, m_bAwardNotice);
}

CCNode* PKPanel::getRankBar() const {
    ListHeadLayer* head = getListHead();
    return head != nullptr ? head->getChildByTag(kRankBarTag) : nullptr;
}

CCLabelTTF* PKPanel::getRankLabel() const {
    CCNode* bar = getRankBar();
    return bar != nullptr ? dynamic_cast<CCLabelTTF*>(bar->getChildByTag(kRankLabelTag)) : nullptr;
}

CCLabelTTF* PKPanel::getPointsLabel() const {
    ListHeadLayer* head = getListHead();
    return head != nullptr ? dynamic_cast<CCLabelTTF*>(head->getChildByTag(kPointsLabelTag)) : nullptr;
}

// Builds the bar on first use, even for a call that hides it, and rewrites the rank on each call.
// Calling it again with the same visibility is therefore how a changed rank reaches the screen.
void PKPanel::showMyRankBar(bool visible) {
    ListHeadLayer* head = getListHead();
    if (head == nullptr) return;
    CCNode* bar = head->getChildByTag(kRankBarTag);
    if (bar == nullptr) {
        bar = engine::CCLayer::create();
        if (bar == nullptr) return;
        head->addChild(bar, 0, kRankBarTag);
        if (auto* back = engine::extension::CCScale9Sprite::create(kArenaBarBack)) {
            back->setPreferredSize(CCSize(640, 64));
            back->setPosition(CCPoint(0, -90));
            bar->addChild(back, 0, kBarBackTag);
        }
        if (auto* caption = engine::CCSprite::createWithSpriteFrameName("ft_jingji_005.png")) {
            // Anchored at its right edge on x 0, while the rank label starts from its left edge at
            // x 10. The two keep a gap of 10 however wide the caption or the number is.
            caption->setAnchorPoint(CCPoint(1, 0));
            caption->setPosition(CCPoint(0, -120));
            bar->addChild(caption, 0);
        }
        if (CCLabelTTF* rank = CCLabelTTF::create(" ", "Arial", 26)) {
            rank->setAnchorPoint(CCPoint(0, 0));
            rank->setPosition(CCPoint(10, -120));
            bar->addChild(rank, 0, kRankLabelTag);
        }
        const std::string hintText = LangMgr::getInstance()->formatText(409, "d", 200, 100);
        if (CCLabelTTF* hint = CCLabelTTF::create(hintText.c_str(), "Helvetica-Bold", 22)) {
            hint->setColor(engine::ccColor3B{255, 255, 255});
            hint->setPosition(CCPoint(0, -75));
            bar->addChild(hint, 0, kHintTag);
        }
    }
    if (CCLabelTTF* rank = getRankLabel()) {
        // The label is just a holder for the digit sprites, which are its children. The old digits
        // are removed first, or the new rank would be drawn over them.
        rank->setString(" ");
        rank->removeAllChildren();
        if (CCNode* digits =
                GameHelper::createNumberNode(ArenaManager::getInstance()->myrank, 1, 0, false, -3)) {
            rank->addChild(digits);
            GameHelper::placeLeftMiddle(rank, digits);
        }
    }
    bar->setVisible(visible);
}

void PKPanel::updatePoints() {
    ListHeadLayer* head = getListHead();
    if (head == nullptr) return;
    // Icon and label are checked separately, so one that could not be created is tried again at
    // the next update without doubling the other.
    if (head->getChildByTag(kPointsIconTag) == nullptr) {
        if (auto* icon = engine::CCSprite::createWithSpriteFrameName("ft_jingji_004.png")) {
            icon->setPosition(CCPoint(130, -32));
            head->addChild(icon, 10, kPointsIconTag);
        }
    }
    CCLabelTTF* points = getPointsLabel();
    if (points == nullptr) {
        points = CCLabelTTF::create("1000", "Helvetica", 24);
        if (points == nullptr) return;
        points->setColor(engine::ccColor3B{109, 66, 43});
        points->setPosition(CCPoint(230, -32));
        head->addChild(points, 10, kPointsLabelTag);
    }
    points->setString(GameHelper::formatBigNumber(ArenaManager::getInstance()->arenapoints, 0).c_str());
}

void PKPanel::cellCallBack(int, void* record) {
    // Rows of the other two tabs and the player's own row open no pop-up.
    if (m_nCurTab != 0) return;
    ArenaData* row = arenaRowOf(record);
    if (row == nullptr || row->isMe) return;
    PKSubInfo::open(this, row);
}

// Does not look at the current tab: the pop-up carries its own row, so its action does not depend
// on what the list shows by now.
void PKPanel::subInfoCallBack(int button, void* record) {
    ArenaData* row = arenaRowOf(record);
    if (row == nullptr) return;
    switch (button) {
        case 0:
            arena::writeMailTo(row);
            break;
        case 1:
            arena::addFriendByName(row->name);
            break;
        case 2:
            arena::viewArenaTeam(*row);
            break;
        default:
            break;
    }
}

void PKPanel::saveTableOffset() {
    m_keeper.remember(m_pTableLayer);
}
