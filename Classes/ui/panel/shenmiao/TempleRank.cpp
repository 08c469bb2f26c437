/*
 * Shows the temple's believer ranking as a pop-up with a table of player rows. A "TempleRanks"
 * message, heard while the pop-up is on stage, is parsed and drives everything else: the row
 * records, the award icon and claim button, the believer line and a one-second countdown. The
 * pop-up keeps the award's type and id and two believer totals from the latest message, and the
 * button and icon callbacks work from those kept values. A row draws itself from the record given
 * to updateCell and remembers its player id for the friend request.
 */
#include "Classes/ui/panel/shenmiao/TempleRank.h"

#include <cmath>
#include <ctime>

#include "Classes/framework/net/Msg.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/shenmiao/TempleAssets.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"

using engine::CCNode;
using engine::CCObject;

namespace {

// Expands to two arguments, the short member name and the same name behind the path prefix, joined
// as adjacent string literals. RANK_MEMBER("rank") gives "rank" and
// "Classes/ui/panel/shenmiao/TempleRank rank", so the argument must be a literal, not a variable.
#define RANK_MEMBER(text) text, "Classes/ui/panel/shenmiao/TempleRank " text

// A new sprite of the frame `name`, or null (logged) when no loaded sheet has it.
engine::CCSprite* frameSprite(const std::string& name) {
    engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrameName(name.c_str());
    if (sprite == nullptr) CCLog("temple: no frame %s", name.c_str());
    return sprite;
}

}  // namespace

// ---- The pop-up ----

TempleRun_rank* TempleRun_rank::create() { return panelCreate<TempleRun_rank>(); }

TempleRun_rank::TempleRun_rank() {
    // Created empty, so setLayerPriority has a list to hand to the table before the first ranking
    // arrives. The reference from new belongs to this object and is given back in the destructor.
    m_pRankList = new engine::CCArray();
}

TempleRun_rank::~TempleRun_rank() {
    // m_pTableLayer is not in this list: it comes from create() and is held as a child through
    // addChild, so it goes with the node tree.
    toolkit::releaseMembers({m_pInfo, believerLabel, rankLabel, m_pMenu, m_pBtn, m_pIconBg, m_sIcon, countLabel,
                             believerNode, btnLabel, timeLabel, hasTakenSprite});
    // Touches just the schedule and its flag, no label, so it can run after the members above are
    // released.
    stopCountdown();
    m_pRankList->removeAllObjects();
    m_pRankList->release();
}

bool TempleRun_rank::init() {
    if (!TipLayer::init(0)) return false;
    // The frames used later are looked up by name among loaded sheets, so the sheet has to be in
    // place before a message or a row asks for one.
    temple::loadSheet();
    setTouchEnabled(true);
    return true;
}

bool TempleRun_rank::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    // The chain stops at the first name that matches; a name that matches none returns false to
    // the loader.
    return bindMember(name, RANK_MEMBER("m_pInfo"), node, m_pInfo) ||
           bindMember(name, RANK_MEMBER("believerLabel"), node, believerLabel) ||
           bindMember(name, RANK_MEMBER("rankLabel"), node, rankLabel) ||
           bindMember(name, RANK_MEMBER("m_pMenu"), node, m_pMenu) ||
           bindMember(name, RANK_MEMBER("m_pBtn"), node, m_pBtn) ||
           bindMember(name, RANK_MEMBER("m_pIconBg"), node, m_pIconBg) ||
           bindMember(name, RANK_MEMBER("m_sIcon"), node, m_sIcon) ||
           bindMember(name, RANK_MEMBER("countLabel"), node, countLabel) ||
           bindMember(name, RANK_MEMBER("believerNode"), node, believerNode) ||
           bindMember(name, RANK_MEMBER("btnLabel"), node, btnLabel) ||
           bindMember(name, RANK_MEMBER("timeLabel"), node, timeLabel) ||
           bindMember(name, RANK_MEMBER("hasTakenSprite"), node, hasTakenSprite);
}

engine::SEL_MenuHandler TempleRun_rank::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this) return nullptr;
    const std::string selector = name;
    if (selector == "callBackBtn") return menu_selector(TempleRun_rank::callBackBtn);
    if (selector == "callBackIcon") return menu_selector(TempleRun_rank::callBackIcon);
    return nullptr;
}

void TempleRun_rank::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = engine::CCSize(620, 924);
    frame.buttonMode = 0;
    frame.titleFrame = "ft_shendian_010.png";
    frame.close = {this, menu_selector(TempleRun_rank::close)};
    screenkit::applyFrame(m_pInfo, frame);
    if (hasTakenSprite != nullptr) hasTakenSprite->setVisible(false);
    // The table is built in code rather than bound from the layout, so until this point it is
    // null, which is why its users check it. The view is three rows high and starts half a cell
    // width left of the origin, which centres it; further rows are reached by scrolling.
    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer == nullptr) return;
    m_pTableLayer->setTableInfo(engine::CCSize(kCellWidth, 3 * kCellHeight), engine::CCPoint(-kCellWidth / 2, -375),
                                engine::CCSize(kCellWidth, kCellHeight), kCellKind);
    addChild(m_pTableLayer, kTableZ);
}

void TempleRun_rank::onEnter() {
    CCLog("神殿创建TempleRun_rank");
    TipLayer::onEnter();
    // Paired with the removal in onExit, so the pop-up hears rankings from entering the stage to
    // leaving it and is not called after it is gone.
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(TempleRun_rank::onTempleRanks), "TempleRanks", nullptr);
}

void TempleRun_rank::onExit() {
    TipLayer::onExit();
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "TempleRanks");
}

// A lower number gets a touch earlier. With priority -500 the frame gets -501, this layer and its
// menu -502 and the table -510, so the table is asked first. The table is then reloaded from the
// present list, which may still be empty.
void TempleRun_rank::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority - 2);
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority - 1, false);
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority - 2);
    if (m_pTableLayer != nullptr) {
        m_pTableLayer->setTouchPriority(priority - 10);
        m_pTableLayer->reloadTable(m_pRankList, kCellKind, true);
    }
}

// Removal with cleanup also stops the countdown's schedule and runs onExit, which drops the
// observer.
void TempleRun_rank::close(CCObject*) { removeFromParentAndCleanup(true); }

// Splits a span by reading it as a moment just after the 1970 epoch in UTC; local time would add
// the zone's offset to the hours. The month starts at day 1, hence the minus one. 93784 seconds
// reads as day 2, 02:03:04 and yields 1, 2, 3, 4. Negative input counts as 0, and the day figure
// is meant for spans under 31 days.
std::string TempleRun_rank::remainingText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const time_t at = static_cast<time_t>(seconds);
    struct tm parts = {};
    gmtime_r(&at, &parts);
    return LangMgr::getInstance()->formatText(638, "dddd", 100, parts.tm_mday - 1, parts.tm_hour, parts.tm_min,
                                              parts.tm_sec);
}

void TempleRun_rank::showRemainingTime() {
    if (timeLabel != nullptr) timeLabel->setString(remainingText(m_remainingSeconds).c_str());
}

void TempleRun_rank::stopCountdown() {
    if (!m_countdownOn) return;
    unschedule(schedule_selector(TempleRun_rank::countdownTick));
    m_countdownOn = false;
}

// Runs once a second. From 1 the first tick shows 0; the next goes to -1, is put back to 0 and
// stops the timer, leaving the zero text on the label.
void TempleRun_rank::countdownTick(float) {
    --m_remainingSeconds;
    if (m_remainingSeconds < 0) {
        m_remainingSeconds = 0;
        stopCountdown();
        return;
    }
    showRemainingTime();
}

// Sets three children, tagged 0, 1 and 2, side by side: text, number holder, text. The number's
// width is passed in separately because the holder's own text is a blank and the digits are its
// child. With widths 100, 40 and 60.5 the holder sits at x 102, the last text at 142, and the line
// becomes 204 wide (204.5 cut). A null number counts as width 0; a missing child leaves the line
// as it was.
void TempleRun_rank::layOutBelieverLine(CCNode* line, CCNode* number) {
    if (line == nullptr) return;
    CCNode* first = line->getChildByTag(0);
    CCNode* holder = line->getChildByTag(1);
    CCNode* last = line->getChildByTag(2);
    if (first == nullptr || holder == nullptr || last == nullptr) return;
    const float w0 = first->getContentSize().width;
    const int h0 = static_cast<int>(first->getContentSize().height);
    const float wn = number != nullptr ? number->getContentSize().width : 0.0f;
    const float w2 = last->getContentSize().width;
    // Whole-number halving: a height of 25 gives 12, which keeps the texts on whole pixels.
    const float half = static_cast<float>(h0 / 2);
    first->setPosition(engine::CCPoint(0, half));
    holder->setPosition(engine::CCPoint(w0 + 2, half + 5));
    last->setPosition(engine::CCPoint(w0 + 2 + wn, half));
    line->setContentSize(engine::CCSize(std::trunc(w0 + 2 + wn + 2 + w2), static_cast<float>(h0)));
}

void TempleRun_rank::showAward(const std::string& award) {
    AwardV* view = GameHelper::createAwardV(award);
    if (view == nullptr) {
        // No award to show: no icon, frame or count, and the icon opens nothing.
        m_awardType = 0;
        m_awardId.clear();
        if (m_pIconBg != nullptr) m_pIconBg->setVisible(false);
        if (m_sIcon != nullptr) m_sIcon->setVisible(false);
        if (countLabel != nullptr) countLabel->setVisible(false);
        return;
    }
    m_awardType = view->type;
    m_awardId = view->id;
    if (m_pIconBg != nullptr) {
        m_pIconBg->setVisible(true);
        if (engine::CCSprite* ground = frameSprite(view->frame)) m_pIconBg->setNormalImage(ground);
    }
    if (m_sIcon != nullptr) {
        m_sIcon->setVisible(true);
        temple::showFrame(m_sIcon, view->image);
    }
    if (countLabel != nullptr) {
        countLabel->setVisible(true);
        countLabel->setString((LangMgr::getInstance()->getText(61) + view->count).c_str());
    }
    // The view is given up here, so its type and id were copied into members above for
    // callBackIcon to use later.
    view->release();
}

void TempleRun_rank::onTempleRanks(CCObject* object) {
    auto* msg = dynamic_cast<Msg*>(object);
    // The length is checked before the cast to size_t, where -1 would turn into a huge size.
    // Returning here or on a failed parse comes before any member changes, so the previous ranking
    // stays on show.
    if (msg == nullptr || msg->length < 0) return;
    Q7::Protocol::TempleRanks ranks;
    if (!q7proto::parseOrReport("TempleRanks", msg->data, static_cast<size_t>(msg->length), &ranks)) return;
    m_addBeliever = ranks.addbeliever();
    m_awardBelieverNum = ranks.awardbelievernum();
    if (rankLabel != nullptr) {
        // An absent rank and a rank of 0 or less both count as unranked and show text 526 instead
        // of a number.
        const bool ranked = ranks.has_yesterdaytemplerank() && ranks.yesterdaytemplerank() > 0;
        rankLabel->setString(ranked ? std::to_string(ranks.yesterdaytemplerank()).c_str()
                                    : LangMgr::getInstance()->getText(526).c_str());
    }
    // An empty list leaves the earlier rows in place, while the totals, countdown and award below
    // are still refreshed.
    if (ranks.list_size() > 0) {
        m_pRankList->removeAllObjects();
        for (const Q7::Protocol::TempleRankData& row : ranks.list()) {
            auto* record = new TempleOneRankData();
            record->id = row.id();
            record->name = row.name();
            record->believer = row.believer();
            record->rank = row.rank();
            record->factor = row.factor();
            if (!engine::truncatesToInt64(record->factor)) {
                CCLog("temple ranking: factor %g of rank %d shown as 0", record->factor, record->rank);
            }
            record->templelevel = row.templelevel();
            m_pRankList->addObject(record);
            // The array retained the record on adding, so dropping the creator's reference leaves
            // the array as owner and removeAllObjects can free it.
            record->release();
        }
        if (m_pTableLayer != nullptr) m_pTableLayer->reloadTable(m_pRankList, kCellKind, true);
    } else {
        CCLog("没有获取数据");
    }
    // The old timer is stopped before the new time is set, so m_countdownOn describes the new run
    // alone. With 0 seconds left the label shows zero and no timer starts.
    stopCountdown();
    m_remainingSeconds = ranks.remainingseconds();
    if (m_remainingSeconds < 0) m_remainingSeconds = 0;
    showRemainingTime();
    if (m_remainingSeconds > 0) {
        scheduleWithInterval(schedule_selector(TempleRun_rank::countdownTick), 1.0f);
        m_countdownOn = true;
    }
    if (believerLabel != nullptr) believerLabel->setString(std::to_string(m_addBeliever).c_str());
    showAward(ranks.awardstr());
    if (believerNode != nullptr) {
        if (auto* holder = dynamic_cast<engine::CCLabelTTF*>(believerNode->getChildByTag(1))) {
            // The digits are a child node, so the label's own text is blanked and the previous
            // digits are removed; otherwise a second message would draw its number over the first.
            holder->setString(" ");
            holder->removeAllChildrenWithCleanup(true);
            CCNode* number = GameHelper::createNumberNode(std::to_string(m_awardBelieverNum), 1, 0, false, 0);
            if (number != nullptr) holder->addChild(number);
            layOutBelieverLine(believerNode, number);
        }
    }
    const bool taken = ranks.hastakenaward();
    if (m_pBtn != nullptr) m_pBtn->setVisible(!taken);
    if (btnLabel != nullptr) btnLabel->setVisible(!taken);
    if (hasTakenSprite != nullptr) {
        hasTakenSprite->setVisible(taken);
        hasTakenSprite->setRotation(24.5f);
    }
    // Reaching the threshold exactly is enough: 500 of 500 passes, 499 does not. callBackBtn makes
    // the same comparison, so the two must change together.
    const bool enough = m_addBeliever >= m_awardBelieverNum;
    // Falling short changes the pictures but does not disable the button: a tap still reaches
    // callBackBtn, which answers with a toast.
    if (m_pBtn != nullptr) {
        engine::CCSprite* normal = frameSprite(enough ? "bt_normal_007.png" : "bt_disable_007.png");
        engine::CCSprite* selected = frameSprite(enough ? "bt_down_007.png" : "bt_disable_007.png");
        if (normal != nullptr) m_pBtn->setNormalImage(normal);
        if (selected != nullptr) m_pBtn->setSelectedImage(selected);
    }
    temple::showFrame(btnLabel, "ft_normal_075.png");
    if (!enough) greySprite(btnLabel);
}

void TempleRun_rank::callBackBtn(CCObject*) {
    if (m_addBeliever >= m_awardBelieverNum) {
        screenkit::Command("TakeBelieverRankAward").send(false);
    } else {
        MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(107).c_str());
    }
}

void TempleRun_rank::callBackIcon(CCObject*) {
    // The id is empty before the first message and after one without an award, and then there is
    // no template to open.
    if (m_awardId.empty()) return;
    GameHelper::showTemplateInfo(m_awardType, m_awardId, 2);
}

// ---- A row ----

TempleRun_rankContent* TempleRun_rankContent::create() { return panelCreate<TempleRun_rankContent>(); }

TempleRun_rankContent::~TempleRun_rankContent() {
    toolkit::releaseMembers({m_pMenu, m_pBtn, m_sNameSprite, rank, name, btnFont, xinTuNum, awardNum, levelLabel});
}

bool TempleRun_rankContent::onAssignCCBMemberVariable(CCObject* target, const char* member, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(member, RANK_MEMBER("m_pMenu"), node, m_pMenu) ||
           bindMember(member, RANK_MEMBER("m_pBtn"), node, m_pBtn) ||
           bindMember(member, RANK_MEMBER("m_sNameSprite"), node, m_sNameSprite) ||
           bindMember(member, RANK_MEMBER("rank"), node, rank) || bindMember(member, RANK_MEMBER("name"), node, name) ||
           bindMember(member, RANK_MEMBER("btnFont"), node, btnFont) ||
           bindMember(member, RANK_MEMBER("xinTuNum"), node, xinTuNum) ||
           bindMember(member, RANK_MEMBER("awardNum"), node, awardNum) ||
           bindMember(member, RANK_MEMBER("levelLabel"), node, levelLabel);
}

engine::SEL_MenuHandler TempleRun_rankContent::onResolveCCBCCMenuItemSelector(CCObject* target, const char* selector) {
    if (target == this && std::string(selector) == "onClick") return menu_selector(TempleRun_rankContent::onClick);
    return nullptr;
}

void TempleRun_rankContent::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    // Rank and level are drawn as digit nodes added under these labels, so the labels' own text is
    // kept blank.
    if (rank != nullptr) rank->setString(" ");
    if (levelLabel != nullptr) levelLabel->setString(" ");
}

void TempleRun_rankContent::updateCell(CCObject* object) {
    auto* record = dynamic_cast<TempleOneRankData*>(object);
    if (record == nullptr) return;
    CCLog("trd->name()==%s", record->name.c_str());
    if (name != nullptr) GameHelper::setServerText(name, record->name);
    if (xinTuNum != nullptr) xinTuNum->setString(std::to_string(record->believer).c_str());
    if (awardNum != nullptr) {
        // A server's factor may be NaN, infinite or past the 64-bit range: such a one shows 0
        // (logged as the row arrives).
        const int64_t factor = engine::truncatesToInt64(record->factor) ? engine::truncToInt64(record->factor) : 0;
        awardNum->setString(std::to_string(factor).c_str());
    }
    // The whole id: a player id is 64-bit.
    m_playerId = record->id;
    static const char* const kMedals[] = {"ft_019.png", "ft_020.png", "ft_021.png"};
    if (m_sNameSprite != nullptr) {
        // Ranks 1 to 3 pick a medal by rank minus one, so rank 2 takes "ft_020.png". From rank 4
        // on the medal is hidden and the digits below are shown instead.
        if (record->rank >= 1 && record->rank <= 3) temple::showFrame(m_sNameSprite, kMedals[record->rank - 1]);
        m_sNameSprite->setVisible(record->rank < 4);
    }
    if (rank != nullptr) {
        rank->setVisible(record->rank > 3);
        // A cell can be updated more than once, so the old digits go before new ones are added.
        rank->removeAllChildrenWithCleanup(true);
        if (CCNode* digits = GameHelper::createNumberNode(std::to_string(record->rank), 5, 0, false, -3)) {
            rank->addChild(digits);
            const engine::CCPoint at = digits->getPosition();
            // Moves the digits left by half their width and back by 5, so numbers of different
            // lengths share a centre: digits 40 wide at x 0 end up at -15.
            digits->setPosition(engine::CCPoint(at.x - digits->getContentSize().width / 2 + 5, at.y));
        }
    }
    if (levelLabel != nullptr) {
        levelLabel->removeAllChildrenWithCleanup(true);
        if (CCNode* digits = GameHelper::createNumberNode(std::to_string(record->templelevel), 1, 0, false, 0)) {
            levelLabel->addChild(digits);
        }
    }
}

void TempleRun_rankContent::setCellExtra2(int priority) {
    setTouchPriority(priority + 3);
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority + 4);
}

void TempleRun_rankContent::onClick(CCObject*) {
    if (isClickValid()) return;
    // Uses the id stored by the latest updateCell, so the request goes to the player the row now
    // shows.
    screenkit::Command("AddFriend").num(m_playerId).send(false);
}
