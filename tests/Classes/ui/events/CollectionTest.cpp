// The companion collection page: rows ordered claimable, in progress, taken; the progress line,
// the condition line, the owned count; the take by index and the ways a row leads on (market,
// top-up window, toast); and a row whose award names no known template.
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Countdown.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using screenstest::unsequenced;

using eventstest::Achievement;
using eventstest::EventsFixture;

// Looks the row up in the manager's own award table and returns that object, not a copy, so the
// tests can change its type, award or description before a status arrives. Null when the table is
// missing or holds no such id; callers use the result unchecked, so they must name an existing
// row.
CollectHeroAward* tableRow(const std::string& id) {
    engine::CCArray* rows = PersonManager::getInstance()->getCollectionAwards();
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* row = dynamic_cast<CollectHeroAward*>(rows->objectAtIndex(i));
        if (row != nullptr && row->id == id) return row;
    }
    return nullptr;
}

// The tests share one path: open page 15 of the hub, adjust table rows, deliver a status for six
// rows, then read either the person's sorted list or the cells on screen.
class Collection : public EventsFixture {
protected:
    // Null when the hub is not shown or page 15 is of another class, so each test asserts the
    // result first. Opening the hub also empties the command recorder, so later checks do not see
    // the hub's own requests.
    CollectHeroPanel* openCollection() {
        if (openHub() == nullptr) return nullptr;
        hub()->showPage(15);
        step();
        return page<CollectHeroPanel>(15);
    }
    // The rows the test does not name are taken (they go last): the list shows four rows at once.
    void deliverStatus(int remaining, std::vector<Achievement> rows) {
        while (rows.size() < 6) rows.push_back({1, 1, true});
        // Entries go by position: the first is for the row with id 1, the sixth for id 6. The
        // controller has applied the status when this returns; the step after it gives the page a
        // frame.
        eventstest::deliver("CollectionAchievementStatus", eventstest::collectionStatus(remaining, rows));
        step();
    }
    // Searches by id because sorting decides where a row stands. A row without a built cell gives
    // null, so tests keep the rows they look for among the first four places.
    CollectHeroAwardCell* cellOf(const std::string& id) {
        CollectHeroPanel* collection = page<CollectHeroPanel>(15);
        if (collection == nullptr) return nullptr;
        for (unsigned row = 0; row < 6; ++row) {
            auto* cell = screenstest::cellAt<CollectHeroAwardCell>(collection->tableLayer(), row);
            if (cell != nullptr && cell->row() != nullptr && cell->row()->id == id) return cell;
        }
        return nullptr;
    }
    // Reads the person's list instead of the cells, so it covers all six rows, also those the list
    // does not show at once. Empty before the first status.
    std::vector<std::string> order() const {
        std::vector<std::string> ids;
        engine::CCArray* rows = person()->collectionStatusList;
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            ids.push_back(static_cast<CollectHeroAward*>(rows->objectAtIndex(i))->id);
        }
        return ids;
    }
};

// Opening the page delivers no status here, so the page has to cope with a list that is still
// null.
TEST_F(Collection, BeforeTheFirstStatusTheListStaysEmpty) {
    CollectHeroPanel* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(person()->collectionStatusList, nullptr);
    EXPECT_EQ(collection->tableLayer()->getCellCount(), 0);
}

TEST_F(Collection, RowsRunClaimableThenInProgressThenTakenEachGroupInItsOrder) {
    CollectHeroPanel* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    // Rows 1 to 6: progress, requirement, taken.
    deliverStatus(3600,
                  {{1, 3, false}, {2, 2, false}, {5, 5, true}, {0, 1, false}, {4, 3, false}, {0, 0, false}});
    // Rows 2 (2 of 2), 5 (4 of 3) and 6 (0 of 0) are claimable, 1 and 4 fall short, and 3 is taken
    // although its 5 of 5 would otherwise make it claimable.
    EXPECT_EQ(order(), (std::vector<std::string>{"2", "5", "6", "1", "4", "3"}));
    // A second status keeps each group's order.
    deliverStatus(3600,
                  {{1, 3, false}, {2, 2, false}, {5, 5, true}, {0, 1, false}, {4, 3, false}, {0, 0, false}});
    // The list is already sorted when the same status comes again. Applying the entries by sorted
    // place instead of by id would hand row 2 the progress of row 1.
    EXPECT_EQ(order(), (std::vector<std::string>{"2", "5", "6", "1", "4", "3"}));
    // Rows found by id again: a row taken since goes last, the others keep their order.
    deliverStatus(3600,
                  {{1, 3, false}, {2, 2, true}, {5, 5, true}, {0, 1, false}, {4, 3, false}, {0, 0, false}});
    // Rows 2 and 3 are both taken now and stand in id order, so 2 comes before 3 although 3 was
    // taken earlier.
    EXPECT_EQ(order(), (std::vector<std::string>{"5", "6", "1", "4", "2", "3"}));
}

TEST_F(Collection, ARowShowsItsProgressCappedAtTheRequirementAndItsCaption) {
    CollectHeroPanel* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    // Set before the first status, while the list has no cells yet, so the cells built from it
    // choose their captions by these types.
    tableRow("1")->collectionType = "4";
    tableRow("3")->collectionType = "2";
    // Two taken rows are added to these four. The order becomes 2, 4, 1, 3, 5, 6, so the four rows
    // examined below are the ones in view.
    deliverStatus(3600, {{1, 3, false}, {5, 2, false}, {0, 4, false}, {0, 0, false}});
    LangMgr* texts = LangMgr::getInstance();
    CollectHeroAwardCell* above = cellOf("2");
    ASSERT_NE(above, nullptr);
    EXPECT_TRUE(above->canTake());
    // Progress 5 against a requirement of 2 is shown as 2, not as 5.
    EXPECT_STREQ(above->progressLabel()->getString(), "2 / 2");
    EXPECT_EQ(std::string(above->caption()->getString()), texts->getText(520));
    EXPECT_EQ(above->progressLabel()->getColor().g, 237);
    CollectHeroAwardCell* zero = cellOf("4");
    ASSERT_NE(zero, nullptr);
    EXPECT_TRUE(zero->canTake()) << "no status yet for a row: the server decides";
    EXPECT_STREQ(zero->progressLabel()->getString(), "0 / 0");
    CollectHeroAwardCell* topUp = cellOf("1");
    ASSERT_NE(topUp, nullptr);
    EXPECT_FALSE(topUp->canTake());
    EXPECT_STREQ(topUp->progressLabel()->getString(), "1 / 3");
    // Rows 1 and 3 are both in progress, yet their captions differ: the type picks the text, 292
    // for type 4 and 248 for type 2.
    EXPECT_EQ(std::string(topUp->caption()->getString()), texts->getText(292));
    EXPECT_EQ(topUp->progressLabel()->getColor().r, 252);
    CollectHeroAwardCell* market = cellOf("3");
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(std::string(market->caption()->getString()), texts->getText(248));
    EXPECT_TRUE(market->button()->isVisible());
    EXPECT_FALSE(market->takenMark()->isVisible());
}

TEST_F(Collection, AClaimableRowIsTakenByItsIndexAndATakenOneShowsItsMark) {
    CollectHeroPanel* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    deliverStatus(3600, {{2, 2, false}, {1, 1, true}});
    CollectHeroAwardCell* claimable = cellOf("1");
    ASSERT_NE(claimable, nullptr);
    EXPECT_TRUE(screenstest::press(claimable->button()));
    // The command carries the row's index counted from zero, so the row with id 1 sends 0.
    commands().expectSent({"TakeCollectionAward 0"});
    // Clears the wait indicator before the same button is pressed again.
    screenstest::hideWaitIndicator();
    // The helper forgets the earlier take before it runs the press, so its answer covers the
    // second press alone.
    EXPECT_TRUE(eventstest::unsequencedSentBy(commands(), [&] {
                    EXPECT_TRUE(screenstest::press(claimable->button()));
                }).empty());
    CollectHeroAwardCell* taken = cellOf("2");
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(taken->takenMark()->isVisible());
    EXPECT_FALSE(taken->button()->isVisible());
    EXPECT_FALSE(taken->caption()->isVisible());
    EXPECT_FALSE(taken->canTake());
}

// One row type and the way it must lead. Exactly one flag is true in each case, and the checks
// below branch on them.
struct LeadCase {
    const char* type;
    bool market;
    bool topUp;
    bool toast;
};

// Every case opens the hub anew and leaves it at the end, so no page or wait indicator carries
// over to the next type.
TEST_F(Collection, ARowInProgressLeadsToTheMarketTheTopUpWindowOrAToastByItsType) {
    const LeadCase cases[] = {{"1", true, false, false}, {"3", true, false, false},
                              {"4", false, true, false}, {"5", false, true, false},
                              {"6", false, false, true}, {"9", false, false, true}};
    for (const LeadCase& c : cases) {
        SCOPED_TRACE(c.type);
        CollectHeroPanel* collection = openCollection();
        ASSERT_NE(collection, nullptr);
        tableRow("1")->collectionType = c.type;
        // Progress 0 of 3 keeps the row in progress, so the press leads on instead of taking the
        // award. It is the only row not taken and therefore stands first.
        deliverStatus(3600, {{0, 3, false}});
        CollectHeroAwardCell* row = cellOf("1");
        ASSERT_NE(row, nullptr);
        // Created after the page is open, so the posts counted below come from the press and not
        // from opening the hub.
        modeltest::NotificationRecorder posts({"uiChangePanel", "UIShowRechargeInActivity"});
        boxes().clear();
        // Reset for each case, so the 15 read after a top-up press was set by that press and not
        // left by an earlier case.
        GameInfo::getInstance()->setPendingActivityPage(0);
        EXPECT_TRUE(screenstest::press(row->button()));
        // The row sends nothing; the screen its post opens asks for its lists: the shop for its
        // gifts and sale, the top-up screen for its goods.
        if (c.market) {
            commands().expectSent({unsequenced("BoughtVipGifts"), unsequenced("GetSaleList")});
        } else if (c.topUp) {
            commands().expectSent({"TopUpGoodList"});
        } else {
            commands().expectNothingSent();
        }
        // The market and the top-up window are reached by a single post; a toast comes without
        // one.
        ASSERT_EQ(posts.entries().size(), c.market || c.topUp ? 1u : 0u);
        if (c.market) {
            EXPECT_EQ(posts.entries()[0].name, "uiChangePanel");
            auto* type = dynamic_cast<engine::CCInteger*>(posts.entries()[0].object);
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->getValue(), 6);
        }
        if (c.topUp) {
            EXPECT_EQ(posts.entries()[0].name, "UIShowRechargeInActivity");
            // 15 is the collection's own page number, the one openCollection shows.
            EXPECT_EQ(GameInfo::getInstance()->takePendingActivityPage(), 15);
        }
        if (c.toast) {
            boxes().expectToast(319);
        } else if (!c.market) {
            // (The market is another screen's: until it is registered the hub toasts its own
            // refusal.)
            boxes().expectNoToast();
        }
        leaveHub();
    }
}

TEST_F(Collection, ATopUpAsksForTheStatusAgainUnsequenced) {
    ASSERT_NE(openCollection(), nullptr);
    const std::vector<std::string> sent =
        eventstest::unsequencedSentBy(commands(), [] { EventsFixture::post("UITopUp"); });
    // Counts this one command instead of comparing the whole list, so other requests caused by the
    // same post do not matter, while asking twice would fail.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), unsequenced("GetCollectionAchievementStatus")), 1);
}

TEST_F(Collection, AnAwardOfNoKnownTemplateHidesTheAwardAndKeepsTheRowWorking) {
    CollectHeroPanel* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    // An award type no table serves (an unknown item falls back to a table's default row).
    tableRow("1")->awardString = "99:40001:1";
    // Capturing starts before the status is delivered, because the complaint about the award is
    // expected during that delivery.
    enginetest::LogCapture log;
    deliverStatus(3600, {{3, 3, false}});
    EXPECT_GE(log.count("names no known award"), 1u);
    CollectHeroAwardCell* row = cellOf("1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->award(), nullptr);
    EXPECT_FALSE(row->awardIcon()->isVisible());
    EXPECT_FALSE(row->awardButton()->isVisible());
    EXPECT_FALSE(row->awardLabel()->isVisible());
    EXPECT_FALSE(row->ownedLabel()->isVisible());
    EXPECT_FALSE(row->fragmentMark()->isVisible());
    modeltest::NotificationRecorder shown({"UIShowTemplateItemInfo", "UIVIPAwardList"});
    // Called directly because the award button is hidden. With no award there is nothing to show,
    // so neither window may be asked for.
    row->onInfo(nullptr);
    EXPECT_TRUE(shown.entries().empty());
    EXPECT_STREQ(row->progressLabel()->getString(), "3 / 3");
    // The missing award hides only its own nodes: at 3 of 3 the row can still be taken by its
    // index.
    EXPECT_TRUE(screenstest::press(row->button()));
    commands().expectSent({"TakeCollectionAward 0"});
}

// Both awards are kinds the person holds as plain figures. Merit is 0, so its owned count stays
// hidden; 123456 dollars are shown in the shortened form of formatBigNumber.
TEST_F(Collection, TheOwnedCountShowsWhenThePlayerHoldsSomeOfTheAward) {
    CollectHeroPanel* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    person()->merit = "0";
    person()->dollar = "123456";
    // The last part of the award string is the amount, shown as X5 after the award's name.
    tableRow("1")->awardString = "7:40003:5";
    tableRow("2")->awardString = "7:40002:5";
    deliverStatus(3600, {{0, 1, false}, {0, 1, false}});
    CollectHeroAwardCell* merit = cellOf("1");
    CollectHeroAwardCell* dollars = cellOf("2");
    ASSERT_NE(merit, nullptr);
    ASSERT_NE(dollars, nullptr);
    EXPECT_FALSE(merit->ownedLabel()->isVisible());
    EXPECT_TRUE(dollars->ownedLabel()->isVisible());
    EXPECT_EQ(std::string(dollars->ownedLabel()->getString()), GameHelper::formatBigNumber("123456", 0));
    EXPECT_EQ(std::string(dollars->awardLabel()->getString()), dollars->award()->name + "X5");
}

// The description is split at the bars into five parts. The fourth is empty and leaves no node, so
// four children remain: word, number, word, number.
TEST_F(Collection, TheConditionLineSetsWordsAsLabelsAndNumbersAsDigits) {
    CollectHeroPanel* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    tableRow("1")->description = "拥有|3|件装备||强化到10级";
    deliverStatus(3600, {{0, 1, false}});
    CollectHeroAwardCell* row = cellOf("1");
    ASSERT_NE(row, nullptr);
    engine::CCArray* parts = row->conditionLine()->getChildren();
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->count(), 4u) << "the empty part is skipped";
    auto* word = dynamic_cast<engine::CCLabelTTF*>(parts->objectAtIndex(0));
    auto* number = static_cast<engine::CCNode*>(parts->objectAtIndex(1));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(dynamic_cast<engine::CCLabelTTF*>(number), nullptr);
    EXPECT_NE(dynamic_cast<engine::CCLabelTTF*>(parts->objectAtIndex(2)), nullptr);
    EXPECT_EQ(dynamic_cast<engine::CCLabelTTF*>(parts->objectAtIndex(3)), nullptr)
        << "a part with a digit is a number";
    // The word is placed by its centre and the number starts at the word's right edge, cut to a
    // whole point. A word 45.5 wide and 25 high would stand at 22.75, 12 and put the number at 45,
    // 0.
    const float height = std::trunc(word->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(word->getPositionX(), word->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(word->getPositionY(), height);
    EXPECT_FLOAT_EQ(number->getPositionX(), std::trunc(word->getContentSize().width));
    EXPECT_FLOAT_EQ(number->getPositionY(), 0);
}

TEST_F(Collection, TheCountdownShowsDaysWithoutWrapping) {
    CollectHeroPanel* collection = openCollection();
    ASSERT_NE(collection, nullptr);
    // 90061 seconds are 86400 + 3600 + 60 + 1, one of each unit, so a wrong carry or hours running
    // past a day would show. The empty list becomes six taken rows.
    deliverStatus(90061, {});
    EXPECT_EQ(std::string(collection->timeLabel()->getString()),
              LangMgr::getInstance()->getText(640) + "1天01时01分01秒");
    // A remaining time below zero must read like zero, not as a negative count.
    deliverStatus(-5, {});
    EXPECT_EQ(std::string(collection->timeLabel()->getString()),
              screenkit::Countdown::format(0, screenkit::Countdown::Form::Days));
}

}  // namespace
