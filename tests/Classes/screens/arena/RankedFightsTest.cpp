// The ranked position fights' page and the ghost-lord page, each read from its scene file and
// placed in the running scene as the trials hub places them, their state delivered through
// the real controllers: the top player, the positions (held and empty, reused rows), the
// attack command with its 64-bit id, the token item, the rules pop-up, the status countdown;
// the lord list, the summon (free, paid, none left, dollar short), the cooldown countdown, the
// fight button with its cooldown and top-up questions, and a question left open while a new
// list replaces the lords.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/jingjichang/ArenaScreens.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPFightCell.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPFightPanel.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPRuleInfo.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPsubInfo.h"
#include "Classes/ui/panel/zhumo/ZhumoCell.h"
#include "Classes/ui/panel/zhumo/ZhumoLayer.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/screens/arena/ArenaTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using screenstest::unsequenced;

namespace pb = Q7::Protocol;

// Looks through the owner's direct children for the first menu that has an item at `index`. The
// index starts anew in each menu: with menus of one and two items, index 1 is the second menu's
// second item. The answer is null when no menu is long enough or the child found is not a menu
// item.
engine::CCMenuItem* menuItem(engine::CCNode* owner, unsigned int index) {
    if (owner == nullptr || owner->getChildren() == nullptr) return nullptr;
    engine::CCArray* children = owner->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* menu = dynamic_cast<engine::CCMenu*>(children->objectAtIndex(i));
        if (menu == nullptr || menu->getChildren() == nullptr || index >= menu->getChildren()->count()) continue;
        return dynamic_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(index));
    }
    return nullptr;
}

// A label that was never bound reads as "<null>", so the test fails on a text mismatch instead of
// crashing.
std::string labelText(engine::CCLabelTTF* label) {
    return label != nullptr ? label->getString() : "<null>";
}

// Common ground of both suites: the screens registered, the head pictures loaded, and place() to
// put a page into the running scene.
class PageFixture : public screenstest::ScreenFixture {
protected:
    // Just over one second of frames: one tick of a one-second timer (thirty frames of 1/30 s
    // add up to a hair under a second).
    void oneSecond() { step(31); }
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(registerArenaScreens());
        engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        // Loaded before a page opens, so that the heads drawn by the cells find their frames in
        // the shared cache.
        frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
        frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
        // GameInfo is a singleton that outlives a test, so a cooldown left by an earlier one would
        // make the next fight or summon ask for payment.
        GameInfo::getInstance()->zhumoTime = 0;
    }
    // The page read as the trials hub reads it, placed in the running scene with its whole area
    // as the touch rectangle (the hub's paged view hands it one).
    template <class Page, class Loader>
    Page* place(const char* file, engine::CCNodeLoader* cellLoader, const char* cellName) {
        // The cell's loader and file name go along because the page's table builds its rows from a
        // second scene file. A missing cell name is passed as an empty string.
        engine::CCNode* root =
            GameHelper::createNodeFromCCB("ccb/", file, Loader::loader(), nullptr, cellName ? cellName : "", cellLoader);
        // Null when the file gave no node or its root is of another class; the tests assert on
        // that before they use the page.
        auto* page = dynamic_cast<Page*>(root);
        if (page == nullptr) return nullptr;
        // Spans -2000 to 2000 on both axes, so that no press on the page placed at (320, 480)
        // falls outside the touch area.
        page->setScrollView(nullptr, engine::CCRect(-2000, -2000, 4000, 4000));
        page->setPosition(engine::CCPoint(320, 480));
        running.scene()->addChild(page);
        // One frame, so that the page has entered the scene before a test reads it. The pointer
        // returned is borrowed: removing the page from the scene may free it.
        step();
        return page;
    }
};

// ---- Ranked position fights ----

class RankedFights : public PageFixture {
protected:
    // Fills a player message in place, for the top player as well as for a position's holder.
    static void player(pb::OtherPlayer* other, int64_t id, const std::string& name, int level) {
        other->set_actortypeid(10002);
        other->set_name(name);
        other->set_battlepower(5000);
        other->set_level(level);
        other->set_actorid(id);
    }
    // A status with `seconds` left, a top player of `topLevel` (none for 0) and positions 0 to 3,
    // position 3 held by the player 2^32 + 1 and the others empty.
    static void deliverStatus(int64_t seconds, int topLevel, bool positions = true) {
        pb::LundaoStatus status;
        status.set_canfight(true);
        status.set_endtime(seconds);
        status.set_canadmire(false);
        pb::LundaoFightStatus* fight = status.mutable_fightstatus();
        fight->set_ganwutoday(36);
        fight->set_jinxianlingcount(4);
        // With level 0 the top player is left out of the message altogether, which is the case the
        // page shows as dashes.
        if (topLevel > 0) {
            player(fight->mutable_topplayer(), 77, "玄霄真人", topLevel);
            fight->set_topplayerganwu(880);
        }
        // The held position first, so both kinds of row show at once.
        for (int position : {3, 0, 1, 2}) {
            if (!positions) break;
            // Rows follow the order of sending, so a row's index is not its position: row 0 is
            // position 3, row 1 position 0, row 2 position 1 and row 3 position 2. An empty
            // position carries no player, and its id then reads as 0.
            pb::LundaoPositionStatus* entry = fight->add_positions();
            entry->set_position(position);
            if (position == 3) {
                player(entry->mutable_player(), 4294967297LL, "紫阳散人", 41);
                entry->set_occupiedminutes(25);
                entry->set_debuffvalue(3);
                entry->set_ganwu(120);
            }
        }
        arenatest::deliver("DataLundaoStatus", status);
    }
    PVPFightPanel* open() {
        auto* loader = PVPFightCellLoader::loader();
        return place<PVPFightPanel, PVPFightPanelLoader>("PVPFightPanel", loader, "PVPFightCell");
    }
    // Puts a stack of the item the fight button looks for into the player's bag. The model keeps
    // the count as text.
    void holdTokens(const char* count) {
        auto* item = new sClient::Item();
        item->autorelease();
        item->id = "9001";
        item->typeID = PVPFightCell::kTokenItem;
        item->count = count;
        PersonManager::getInstance()->getPerson()->addItem(item);
    }
};

TEST_F(RankedFights, TheScenesBindTheirContracts) {
    screenstest::expectBindsContract<PVPFightPanelLoader>("PVPFightPanel");
    screenstest::expectBindsContract<PVPFightCellLoader>("PVPFightCell");
    screenstest::expectBindsContract<PVPRuleInfoLoader>("PVPRuleInfo");
}

TEST_F(RankedFights, ARefreshShowsTheTopPlayerOrItsAbsence) {
    // Delivered before the page opens, so the first drawing already comes from the filled model.
    deliverStatus(0, 0);
    PVPFightPanel* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(labelText(page->getTopName()), "----------");
    EXPECT_EQ(labelText(page->getTopInsight()), "0");
    EXPECT_FALSE(page->getTopLevel()->isVisible());
    EXPECT_FALSE(page->getLevelMark()->isVisible());
    EXPECT_EQ(labelText(page->getInsightToday()), "36");
    EXPECT_EQ(labelText(page->getTokenCount()), "4");
    EXPECT_EQ(labelText(page->getTimeLabel()), PVPFightPanel::timeText(0));
    EXPECT_FALSE(page->isCountingDown()) << "nothing left: no countdown";

    deliverStatus(0, 35);
    page->refreshData(nullptr);
    // Two levels in a row, 35 and then 7: if a refresh only added its digits, the node would end
    // with more than the one child checked below.
    deliverStatus(0, 7);
    page->refreshData(nullptr);
    EXPECT_EQ(labelText(page->getTopName()), "玄霄真人");
    EXPECT_EQ(labelText(page->getTopInsight()), "880");
    EXPECT_TRUE(page->getTopLevel()->isVisible());
    EXPECT_EQ(page->getTopLevel()->getChildrenCount(), 1u) << "only the latest level's digits";
}

TEST_F(RankedFights, PositionsShowTheirHolderOrTheEmptyMarkAndReusedRowsDoNotStack) {
    deliverStatus(0, 0);
    PVPFightPanel* page = open();
    ASSERT_NE(page, nullptr);
    // Row 0 is position 3 with its holder, row 1 the empty position 0.
    auto* held = screenstest::cellAt<PVPFightCell>(page->getTable(), 0);
    auto* empty = screenstest::cellAt<PVPFightCell>(page->getTable(), 1);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(empty, nullptr);
    LangMgr* lang = LangMgr::getInstance();
    EXPECT_EQ(held->getPlayerId(), 4294967297LL);
    EXPECT_TRUE(held->getFrameSprite()->isVisible());
    // The caption's tag tells the state: 1 for a held position, 2 for an empty one. The reuse
    // checks below rely on this.
    EXPECT_NE(held->getButtonNode()->getChildByTag(1), nullptr);
    // The three labels take their numbers from the delivered entry: 25 minutes held, a debuff of
    // 3, and 120 for the award.
    EXPECT_EQ(labelText(held->getTimeLabel()), lang->formatText(382, "d", 100, 25));
    EXPECT_EQ(labelText(held->getStatusLabel()), lang->formatText(469, "d", 100, 3));
    EXPECT_EQ(labelText(held->getAwardLabel()), lang->formatText(212, "d", 100, 120));
    EXPECT_EQ(labelText(dynamic_cast<engine::CCLabelTTF*>(held->getNameNode()->getChildByTag(0))), "紫阳散人");
    EXPECT_EQ(held->getNameNode()->getChildByTag(1)->getChildrenCount(), 2u) << "level mark and digits";

    EXPECT_EQ(empty->getPlayerId(), 0);
    EXPECT_FALSE(empty->getFrameSprite()->isVisible());
    EXPECT_EQ(labelText(empty->getTimeLabel()), "－－－－");
    EXPECT_EQ(labelText(dynamic_cast<engine::CCLabelTTF*>(empty->getNameNode()->getChildByTag(0))), lang->getText(193));
    EXPECT_NE(empty->getButtonNode()->getChildByTag(2), nullptr);

    // The held row reused for an empty position, twice, then back.
    engine::CCArray* positions = LundaoManager::getInstance()->getStatusData()->getFightStatus()->getPositions();
    // Entry 2 is the empty position 1. Filling the row with it twice shows that an update clears
    // its own earlier output as well as that of the held position.
    held->updateCell(positions->objectAtIndex(2));
    held->updateCell(positions->objectAtIndex(2));
    EXPECT_EQ(held->getButtonNode()->getChildByTag(1), nullptr) << "the held caption removed";
    EXPECT_EQ(held->getButtonNode()->getChildrenCount(), 1u);
    EXPECT_EQ(held->getNameNode()->getChildByTag(1)->getChildrenCount(), 0u) << "level holder cleared";
    EXPECT_EQ(held->getTitleNode()->getChildByTag(0)->getChildrenCount(), 1u) << "one picture";
    // The picture now lies under tag 1, for position 1, in place of the one for position 3.
    EXPECT_NE(held->getTitleNode()->getChildByTag(0)->getChildByTag(1), nullptr);
    // Back to the held entry: its caption returns and the empty one must be gone, so the count
    // stays at one.
    held->updateCell(positions->objectAtIndex(0));
    EXPECT_EQ(held->getButtonNode()->getChildrenCount(), 1u);
    EXPECT_NE(held->getButtonNode()->getChildByTag(1), nullptr);
    // A position outside 0 to 3 shows no picture.
    static_cast<LundaoPositionStatusData*>(positions->objectAtIndex(3))->setPosition(9);
    // The row last showed the picture of position 3, so a count of 0 also proves that the old
    // picture is removed when no new one takes its place.
    held->updateCell(positions->objectAtIndex(3));
    EXPECT_EQ(held->getTitleNode()->getChildByTag(0)->getChildrenCount(), 0u);
}

TEST_F(RankedFights, TheFightButtonNeedsTheTokenAndSendsTheWholeId) {
    deliverStatus(0, 0);
    PVPFightPanel* page = open();
    ASSERT_NE(page, nullptr);
    auto* held = screenstest::cellAt<PVPFightCell>(page->getTable(), 0);
    auto* empty = screenstest::cellAt<PVPFightCell>(page->getTable(), 1);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(empty, nullptr);
    // Drops whatever opening the page sent, so that the checks below see the presses alone.
    commands().take();
    // Item 0 of a row's menu is the holder's head, item 1 the fight button. Without the token the
    // press is taken but answered by a toast.
    EXPECT_TRUE(screenstest::press(menuItem(held, 1)));
    commands().expectNothingSent();
    boxes().expectToast(232);

    holdTokens("2");
    // Set to another value first, so that the 7 checked at the end must come from the attack.
    GameInfo::getInstance()->setLilianPage(0);
    EXPECT_TRUE(screenstest::press(menuItem(held, 1)));
    EXPECT_TRUE(screenstest::press(menuItem(empty, 1)));
    // The command names the position first and then the holder. An empty position is attacked with
    // id 0, and an id cut to 32 bits would show here as 1 instead of 4294967297.
    commands().expectSent({"AttackLundao 3 4294967297", "AttackLundao 0 0"});
    EXPECT_EQ(GameInfo::getInstance()->getLilianPage(), 7);
}

TEST_F(RankedFights, TheHoldersHeadOpensThePlayerPopUpAndTheRulesButtonItsPopUp) {
    deliverStatus(0, 0);
    PVPFightPanel* page = open();
    ASSERT_NE(page, nullptr);
    auto* empty = screenstest::cellAt<PVPFightCell>(page->getTable(), 1);
    auto* held = screenstest::cellAt<PVPFightCell>(page->getTable(), 0);
    ASSERT_NE(held, nullptr);
    // The head button of an empty row still takes the press; what must not follow is the pop-up.
    EXPECT_TRUE(screenstest::press(menuItem(empty, 0)));
    EXPECT_EQ(screenstest::topPopup<PVPsubInfo>(), nullptr) << "an empty position has no holder";
    EXPECT_TRUE(screenstest::press(menuItem(held, 0)));
    step();
    auto* info = screenstest::topPopup<PVPsubInfo>();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->getCard(), nullptr);
    EXPECT_EQ(info->getCard()->getActorid(), 4294967297LL);
    // Closed before the next press, so that the rules pop-up is looked for with no other pop-up
    // left open.
    info->close();
    step();

    // The page has a menu of its own, apart from those of its rows; its first item opens the
    // rules.
    EXPECT_TRUE(screenstest::press(menuItem(page, 0)));
    step();
    auto* rules = screenstest::topPopup<PVPRuleInfo>();
    ASSERT_NE(rules, nullptr);
    ASSERT_NE(rules->getInfo(), nullptr);
    rules->close();
    step();
    EXPECT_EQ(screenstest::topPopup<PVPRuleInfo>(), nullptr);
}

// The page keeps no counter of its own: each tick writes the status's end time to the label and
// then lowers it by one. The label therefore runs one ahead of the model, which matters when
// either side is changed.
TEST_F(RankedFights, TheCountdownLivesInTheStatusAndAsksAgainAtTheEnd) {
    deliverStatus(5, 0);
    PVPFightPanel* page = open();
    ASSERT_NE(page, nullptr);
    commands().take();
    LundaoStatusData* status = LundaoManager::getInstance()->getStatusData();
    std::vector<std::string> shown{labelText(page->getTimeLabel())};
    for (int second = 0; second < 4; ++second) {
        oneSecond();
        shown.push_back(labelText(page->getTimeLabel()));
    }
    // From 5 the four ticks show 5, 4, 3 and 2, after the 5 drawn on opening; the model by then
    // stands at 5 - 4 = 1.
    EXPECT_EQ(shown, (std::vector<std::string>{PVPFightPanel::timeText(5), PVPFightPanel::timeText(5),
                                               PVPFightPanel::timeText(4), PVPFightPanel::timeText(3),
                                               PVPFightPanel::timeText(2)}));
    EXPECT_EQ(status->getEndtime(), 1);
    commands().expectNothingSent();
    // The fifth tick takes the model from 1 to 0, stops the timer and asks the server for a new
    // status, without writing the label again.
    oneSecond();
    EXPECT_EQ(status->getEndtime(), 0);
    EXPECT_EQ(labelText(page->getTimeLabel()), PVPFightPanel::timeText(2)) << "the last tick leaves the label";
    EXPECT_FALSE(page->isCountingDown());
    commands().expectSent({"GetLundaoStatus"});
    // Three further seconds show that the timer is really stopped: a running one would ask again.
    oneSecond();
    oneSecond();
    oneSecond();
    commands().expectNothingSent();
}

// A status that arrives while the countdown runs may hold the lowest end time: the next tick
// ends the countdown there instead of wrapping to the highest.
TEST_F(RankedFights, ALowestEndTimeDuringTheCountdownEndsIt) {
    deliverStatus(5, 0);
    PVPFightPanel* page = open();
    ASSERT_NE(page, nullptr);
    oneSecond();
    ASSERT_TRUE(page->isCountingDown());
    commands().take();
    // Subtracting one from the lowest 64-bit value overflows, so the tick has to test for the end
    // before it counts down.
    deliverStatus(INT64_MIN, 0);
    oneSecond();
    // Fetched anew from the manager, as the delivery may have put another status object in place
    // of the earlier one. The value itself must be left as it came.
    EXPECT_EQ(LundaoManager::getInstance()->getStatusData()->getEndtime(), INT64_MIN);
    EXPECT_FALSE(page->isCountingDown());
    commands().expectSent({"GetLundaoStatus"});
}

TEST_F(RankedFights, TimesOfAMonthOrMoreWrapInTheDays) {
    LangMgr* lang = LangMgr::getInstance();
    EXPECT_EQ(PVPFightPanel::timeText(0), lang->formatText(638, "dddd", 100, 0, 0, 0, 0));
    // 3723 seconds are 3600 + 120 + 3, so the fields read 2 days, 1 hour, 2 minutes and 3 seconds.
    EXPECT_EQ(PVPFightPanel::timeText(2 * 86400 + 3723), lang->formatText(638, "dddd", 100, 2, 1, 2, 3));
    // 31 full days come out as day 0, while the 5 seconds are still shown.
    EXPECT_EQ(PVPFightPanel::timeText(31 * 86400 + 5), lang->formatText(638, "dddd", 100, 0, 0, 0, 5));
}

// ---- Ghost lords ----

class GhostLords : public PageFixture {
protected:
    // The callers vary the ids, the finder, the time and the fights left. The rest is the same for
    // every lord, with 640 of 2000 health points remaining.
    static void lord(google::protobuf::RepeatedPtrField<pb::GhostLord>* list, int64_t lordId, int64_t finder,
                     const std::string& finderName, int seconds, int left) {
        pb::GhostLord* entry = list->Add();
        entry->set_lordid(lordId);
        entry->set_timeremaining(seconds);
        entry->set_numberremaining(left);
        entry->set_finderid(finder);
        entry->set_findername(finderName);
        entry->set_findertypeid(10002);
        entry->set_totalremaininghp(640);
        entry->set_totalhp(2000);
        entry->set_level(24);
        entry->set_lordtypeid(10934);
        entry->set_lordnumber(3);
    }
    // Gives three rows, own lords first although the friend's is added first: row 0 has 3 seconds
    // and 1 fight left, row 1 has 90 seconds and no fight, row 2 is the friend's with 125 seconds
    // and 2 fights. The ids of rows 0 and 2 do not fit into 32 bits.
    static void deliverLords(int coolDown, int summonsLeft, int64_t firstLord = 4294967298LL) {
        pb::GetGhostLordList message;
        lord(message.mutable_friendlordlist(), 4294967299LL, 88, "赤霞道友", 125, 2);
        lord(message.mutable_mylordlist(), firstLord, 77, "我", 3, 1);
        lord(message.mutable_mylordlist(), 5, 77, "我", 90, 0);
        message.set_todaysummonlordremainingcount(summonsLeft);
        message.set_cooldowntime(coolDown);
        arenatest::deliver("GetGhostLordList", message);
    }
    ZhumoHeadLayer* open() {
        return place<ZhumoHeadLayer, ZhumoHeadLayerLoader>("ZhumoHeadLayer", ZhumoCellLoader::loader(), "ZhumoCell");
    }
    // The balance is kept as text in the model, so the tests set it as text too.
    static void setDollar(const char* dollar) { PersonManager::getInstance()->getPerson()->dollar = dollar; }
};

TEST_F(GhostLords, TheScenesBindTheirContracts) {
    screenstest::expectBindsContract<ZhumoHeadLayerLoader>("ZhumoHeadLayer");
    screenstest::expectBindsContract<ZhumoCellLoader>("ZhumoCell");
}

TEST_F(GhostLords, EnteringAsksForTheListUnsequencedAndTheListFillsThePage) {
    // Before the login only unsequenced commands leave: the query is one of them.
    commands().take();
    // Held off only while the page opens: the query goes out on entering, and the flag is restored
    // at once so that the later steps run as after a login.
    GameInfo::getInstance()->setLoginSent(false);
    ZhumoHeadLayer* page = open();
    GameInfo::getInstance()->setLoginSent(true);
    // The query brings up the network wait, and no reply has come yet to take it down.
    screenstest::hideWaitIndicator();
    ASSERT_NE(page, nullptr);
    commands().expectSent({unsequenced("GetLordList")});
    deliverLords(0, 2);
    step();
    EXPECT_EQ(labelText(page->getSummonsLabel()), LangMgr::getInstance()->formatText(387, "s", 100, "2"));
    EXPECT_EQ(labelText(page->getCooldownLabel()), "00:00:00") << "the file's text, untouched without a cooldown";
    EXPECT_FALSE(page->isCountingDown());
    auto* own = screenstest::cellAt<ZhumoCell>(page->getTable(), 0);
    auto* friendly = screenstest::cellAt<ZhumoCell>(page->getTable(), 2);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(friendly, nullptr);
    EXPECT_EQ(labelText(own->getNameLabel()), "我") << "own lords first";
    EXPECT_EQ(labelText(friendly->getNameLabel()), "赤霞道友");
    EXPECT_EQ(labelText(own->getLevelLabel()), "24");
    // The remaining health is shown, not the total of 2000.
    EXPECT_EQ(labelText(own->getHealthLabel()), "640");
    // A page that leaves stops listening.
    page->removeFromParentAndCleanup(true);
    // There is nothing to compare here: a page still registered for the list would be called after
    // its removal, and the test passes by coming through that.
    deliverLords(0, 2);
    step();
}

TEST_F(GhostLords, TheSummonIsFreePaidOrRefused) {
    ZhumoHeadLayer* page = open();
    ASSERT_NE(page, nullptr);
    commands().take();
    // At 90 seconds the price is 90 / 60 + 1 = 2, so a balance of 2 just suffices and 1 is short.
    // With no summon left the refusal comes before any question, whatever the cooldown or the
    // balance. Without a cooldown the summon is free even at a balance of 0.
    const struct {
        int coolDown;
        int summonsLeft;
        const char* dollar;
        int toast;           // 0: none
        bool asks;           // the paid question
        const char* sent;    // after OK when asked
    } cases[] = {{0, 2, "0", 0, false, "SummonGhostLord false"},
                 {90, 2, "2", 0, true, "SummonGhostLord true"},
                 {90, 2, "1", 302, true, nullptr},
                 {90, 0, "99", 365, false, nullptr},
                 {0, 0, "99", 365, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coolDown << " " << c.summonsLeft << " " << c.dollar);
        deliverLords(c.coolDown, c.summonsLeft);
        setDollar(c.dollar);
        step();
        // Clears the boxes of the previous case, so that the count of one below belongs to this
        // press.
        boxes().clear();
        EXPECT_TRUE(screenstest::press(menuItem(page, 0)));
        if (c.asks) {
            ASSERT_EQ(boxes().boxes().size(), 1u);
            EXPECT_EQ(boxes().boxes()[0].text, LangMgr::getInstance()->formatText(450, "d", 100, 2));
            // The answer is given by calling the page directly. A short balance comes to light
            // only now: for a balance of 1 the question is asked as usual and the toast follows
            // the OK.
            page->msgBoxCallBackOK(nullptr);
        }
        if (c.toast != 0) boxes().expectToast(c.toast);
        if (c.sent != nullptr) {
            commands().expectSent({c.sent});
        } else {
            commands().expectNothingSent();
        }
    }
}

// The counter is GameInfo's zhumoTime itself, the same value the lords' fight buttons read, so its
// reaching 0 is what makes fights free of charge again.
TEST_F(GhostLords, TheCooldownCountsDownAndClearsTheSharedValue) {
    ZhumoHeadLayer* page = open();
    ASSERT_NE(page, nullptr);
    deliverLords(3, 2);
    // Set by the reply itself, before any frame has run.
    EXPECT_EQ(GameInfo::getInstance()->zhumoTime, 3);
    EXPECT_TRUE(page->isCountingDown());
    step();  // the frame the timer starts on
    oneSecond();
    // As on the ranked page, a tick shows the value and then lowers it, so the first one still
    // reads 3.
    EXPECT_EQ(labelText(page->getCooldownLabel()), "00:00:03");
    oneSecond();
    EXPECT_EQ(labelText(page->getCooldownLabel()), "00:00:02");
    oneSecond();
    // The last tick writes zeros, so 1 is never shown. Here the two pages differ: the ranked one
    // leaves its label at 2.
    EXPECT_EQ(labelText(page->getCooldownLabel()), "00:00:00");
    EXPECT_EQ(GameInfo::getInstance()->zhumoTime, 0);
    EXPECT_FALSE(page->isCountingDown());
}

TEST_F(GhostLords, TheCooldownsPriceIsItsMinuteFieldPlusOne) {
    // The price is (seconds / 60) % 60 + 1, so it starts over with each full hour: 1800 gives 30 +
    // 1 = 31, 3600 gives 0 + 1 = 1, and 3700 is minute 61, thus 1 + 1 = 2. A negative time costs 1
    // like no time at all.
    const std::pair<int64_t, int> rows[] = {{0, 1}, {59, 1}, {90, 2}, {125, 3}, {1800, 31}, {3600, 1}, {3700, 2}, {-5, 1}};
    for (const auto& r : rows) EXPECT_EQ(zhumo::cooldownPrice(r.first), r.second) << r.first;
}

TEST_F(GhostLords, ALordsCellCountsDownAndItsFightButtonActsByState) {
    ZhumoHeadLayer* page = open();
    ASSERT_NE(page, nullptr);
    deliverLords(0, 2);
    step();
    commands().take();
    LangMgr* lang = LangMgr::getInstance();
    // Row 1 still has 90 seconds but no fight left, so its time label gives way to a fixed text
    // and its button answers with a toast.
    auto* spent = screenstest::cellAt<ZhumoCell>(page->getTable(), 1);
    auto* ending = screenstest::cellAt<ZhumoCell>(page->getTable(), 0);
    auto* friendly = screenstest::cellAt<ZhumoCell>(page->getTable(), 2);
    ASSERT_NE(spent, nullptr);
    ASSERT_NE(ending, nullptr);
    ASSERT_NE(friendly, nullptr);
    EXPECT_EQ(labelText(spent->getTimeLabel()), lang->getText(344));
    EXPECT_TRUE(screenstest::press(menuItem(spent, 0)));
    boxes().expectToast(535);
    // 125 seconds are 2 minutes and 5 seconds; no full second has passed since the list came.
    EXPECT_EQ(labelText(friendly->getTimeLabel()), lang->formatText(536, "s", 100, "00:02:05"));

    // No cooldown: the fight goes out at once.
    EXPECT_TRUE(screenstest::press(menuItem(friendly, 0)));
    // The finder's id comes first, then the lord's; the last word says whether a cooldown is being
    // paid off.
    commands().expectSent({"FightGhostLord 88 4294967299 false"});

    // Row 0 started with 3 seconds, so three ticks end it. It still has a fight left, yet the
    // button now refuses because its time is over.
    for (int second = 0; second < 3; ++second) oneSecond();
    EXPECT_EQ(labelText(ending->getTimeLabel()), lang->getText(14));
    EXPECT_TRUE(screenstest::press(menuItem(ending, 0)));
    boxes().expectToast(461);
    commands().expectNothingSent();
}

TEST_F(GhostLords, TheCooldownQuestionPaysOrLeadsToTopUp) {
    ZhumoHeadLayer* page = open();
    ASSERT_NE(page, nullptr);
    deliverLords(0, 2);
    step();
    commands().take();
    auto* friendly = screenstest::cellAt<ZhumoCell>(page->getTable(), 2);
    ASSERT_NE(friendly, nullptr);
    // The prices are 1, 3, 2 and again 3. The first three balances match exactly, and the last is
    // one short and so leads to the top-up question.
    const struct {
        int64_t coolDown;
        const char* dollar;
        bool fights;
    } cases[] = {{59, "1", true}, {125, "3", true}, {3700, "2", true}, {125, "2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coolDown);
        // Set directly rather than by a reply. No frame runs inside this loop, so the value is
        // still the same when the price is worked out.
        GameInfo::getInstance()->zhumoTime = c.coolDown;
        setDollar(c.dollar);
        boxes().clear();
        EXPECT_TRUE(screenstest::press(menuItem(friendly, 0)));
        ASSERT_EQ(boxes().boxes().size(), 1u);
        EXPECT_EQ(boxes().boxes()[0].text,
                  LangMgr::getInstance()->formatText(450, "d", 100, zhumo::cooldownPrice(c.coolDown)));
        // One OK callback serves two questions, and this mode tells it which one is being
        // answered.
        EXPECT_EQ(friendly->getMsgMode(), ZhumoCell::kPayMode);
        // Registered before the first OK, so the single entry counted at the end covers both
        // answers: the request to top up must come from the second one alone.
        modeltest::NotificationRecorder posts({"UIChangeToRecharge"});
        friendly->msgBoxCallBackOK(nullptr);
        if (c.fights) {
            commands().expectSent({"FightGhostLord 88 4294967299 true"});
            continue;
        }
        commands().expectNothingSent();
        // The OK sends no fight but opens a second box and changes the mode, so that the next OK
        // means topping up.
        ASSERT_EQ(boxes().boxes().size(), 2u);
        EXPECT_EQ(boxes().boxes()[1].text, LangMgr::getInstance()->getText(270));
        EXPECT_EQ(friendly->getMsgMode(), ZhumoCell::kTopUpMode);
        friendly->msgBoxCallBackOK(nullptr);
        EXPECT_EQ(posts.entries().size(), 1u);
        EXPECT_EQ(friendly->getMsgMode(), ZhumoCell::kTopUpMode) << "until the next cooldown question";
    }
}

TEST_F(GhostLords, AQuestionLeftOpenAcrossANewListNamesTheLordItWasAskedFor) {
    ZhumoHeadLayer* page = open();
    ASSERT_NE(page, nullptr);
    deliverLords(0, 2);
    step();
    commands().take();
    auto* friendly = screenstest::cellAt<ZhumoCell>(page->getTable(), 2);
    ASSERT_NE(friendly, nullptr);
    // 30 seconds cost 1, so the balance of 50 is sure to suffice and the only thing left to vary
    // is the list.
    GameInfo::getInstance()->zhumoTime = 30;
    setDollar("50");
    EXPECT_TRUE(screenstest::press(menuItem(friendly, 0)));
    // The list is replaced (its units freed) while the question is open.
    arenatest::pb::GetGhostLordList empty;
    // The new list has no lords at all, so neither the row nor the record behind the question can
    // be looked up again by its place.
    empty.set_todaysummonlordremainingcount(1);
    empty.set_cooldowntime(30);
    arenatest::deliver("GetGhostLordList", empty);
    step();
    ASSERT_FALSE(boxes().boxes().empty());
    // Answered through the recorded box and not through `friendly`, since the table may have
    // reused or dropped that cell. The box must therefore still reach a living target.
    EXPECT_TRUE(boxes().answer(boxes().boxes().size() - 1, gametest::BoxRecorder::Answer::Ok));
    // The finder and the lord are those of the old list, so the question must have kept the ids
    // itself.
    commands().expectSent({"FightGhostLord 88 4294967299 true"});
}

TEST_F(GhostLords, OpeningAndClosingBothPagesTwentyTimesLeavesNothingBehind) {
    deliverLords(0, 2);
    // An ASSERT in here leaves only the lambda, which is why the loop below looks at
    // HasFatalFailure() before the next visit.
    auto visit = [this] {
        ZhumoHeadLayer* lords = open();
        ASSERT_NE(lords, nullptr);
        PVPFightPanel* fights =
            place<PVPFightPanel, PVPFightPanelLoader>("PVPFightPanel", PVPFightCellLoader::loader(), "PVPFightCell");
        ASSERT_NE(fights, nullptr);
        step(2);
        lords->removeFromParentAndCleanup(true);
        fights->removeFromParentAndCleanup(true);
        // The list query goes unanswered here: the network wait it would bring is not the pages'.
        screenstest::hideWaitIndicator();
        step(2);
    };
    // Two visits come before the count is taken, so that what is created once and kept, such as
    // cached frames, is already in it.
    visit();
    visit();
    const int64_t settled = engine::CCObject::liveObjectCount();
    for (int i = 0; i < 20 && !HasFatalFailure(); ++i) visit();
    // Even one object lost per visit would add 20 to the count. A lower count is accepted, since
    // objects released late may still have been in the first figure.
    EXPECT_LE(engine::CCObject::liveObjectCount(), settled) << "the pages' visits left objects behind";
}

}  // namespace

namespace {

TEST_F(RankedFights, ALyingStatusShowsWhatItCanAndNothingBreaks) {
    pb::LundaoStatus status;
    status.set_canfight(true);
    // A negative end time must start no countdown and must read as zero on the label.
    status.set_endtime(-50);
    status.set_canadmire(false);
    pb::LundaoFightStatus* fight = status.mutable_fightstatus();
    fight->set_ganwutoday(-1);
    fight->set_jinxianlingcount(2147483647);
    // A name of 3000 characters and the highest int as level, to see that drawing them does no
    // harm.
    player(fight->mutable_topplayer(), -1, std::string(3000, 'y'), 2147483647);
    for (int position : {999, -5, 2}) {
        pb::LundaoPositionStatus* entry = fight->add_positions();
        entry->set_position(position);
        player(entry->mutable_player(), 9223372036854775807LL, "", -4);
        entry->set_occupiedminutes(2147483647);
        // The lowest int, written this way because 2147483648 does not fit an int as a literal.
        entry->set_debuffvalue(-2147483647 - 1);
        entry->set_ganwu(2147483647);
    }
    arenatest::deliver("DataLundaoStatus", status);
    PVPFightPanel* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isCountingDown()) << "no time left";
    EXPECT_EQ(labelText(page->getTimeLabel()), PVPFightPanel::timeText(0));
    auto* first = screenstest::cellAt<PVPFightCell>(page->getTable(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTitleNode()->getChildByTag(0)->getChildrenCount(), 0u) << "no picture for position 999";
    holdTokens("1");
    commands().take();
    EXPECT_TRUE(screenstest::press(menuItem(first, 1)));
    // An unknown position costs the row its picture but not its button: the number goes out as the
    // server sent it, along with the highest 64-bit id.
    commands().expectSent({"AttackLundao 999 9223372036854775807"});
}

TEST_F(GhostLords, ALyingListShowsWhatItCanAndNothingBreaks) {
    ZhumoHeadLayer* page = open();
    ASSERT_NE(page, nullptr);
    pb::GetGhostLordList message;
    // The first row has a time already past and fewer than no fights left, while the friend's lord
    // has the highest values on both counts.
    lord(message.mutable_mylordlist(), -9, -1, std::string(4000, 'z'), -30, -1);
    lord(message.mutable_friendlordlist(), 9223372036854775807LL, 88, "", 2147483647, 2147483647);
    message.set_todaysummonlordremainingcount(-2);
    message.set_cooldowntime(2147483647);
    arenatest::deliver("GetGhostLordList", message);
    step();
    EXPECT_EQ(GameInfo::getInstance()->zhumoTime, 2147483647);
    EXPECT_TRUE(page->isCountingDown());
    auto* spent = screenstest::cellAt<ZhumoCell>(page->getTable(), 0);
    ASSERT_NE(spent, nullptr);
    commands().take();
    EXPECT_TRUE(screenstest::press(menuItem(spent, 0)));
    // The same toast as for a lord whose time ran out, so -30 seconds count as over.
    boxes().expectToast(461);
    commands().expectNothingSent();
    // One tick from the highest int, so the price below is worked out on a running countdown.
    oneSecond();
    // The price of the longest cooldown is still a minute field plus one.
    setDollar("60");
    boxes().clear();
    EXPECT_TRUE(screenstest::press(menuItem(page, 0)));
    ASSERT_EQ(boxes().boxes().size(), 1u);
    page->msgBoxCallBackOK(nullptr);
    commands().expectSent({"SummonGhostLord true"});
}

}  // namespace
