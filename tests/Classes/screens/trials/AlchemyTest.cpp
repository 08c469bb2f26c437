// The alchemy page and its recipe rows, the page placed in the running scene as the trials hub
// places it, the alchemy level and experience delivered through the real character controller:
// the level digits, the experience text and bar (a next level, the last level, an experience
// above the requirement, a requirement that is no positive number), the recipe kinds, the
// rows' counts and colours, the lock digits, the build command and the shortage question,
// incomplete recipes and a press that was a drag.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/AlchemyManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/panel/activitys/EventScreens.h"
#include "Classes/ui/panel/lilan/AlchemyCell.h"
#include "Classes/ui/panel/lilan/AlchemyPanel.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/screens/trials/TrialsHubSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using trialshubtest::deliver;
using trialshubtest::hold;

// The shared manager that the page also reads: tests edit its recipe lists and level rows in
// place, and the page picks the edits up when it opens or refreshes.
AlchemyManager* alchemy() { return Singleton<AlchemyManager>::getInstance(); }

// Gives null for a null node, for a missing child and for a child that is no text label, so a
// wrong tag shows up as a null pointer.
engine::CCLabelTTF* labelAt(engine::CCNode* node, int tag) {
    return node != nullptr ? dynamic_cast<engine::CCLabelTTF*>(node->getChildByTag(tag)) : nullptr;
}

// The build button sits in a menu tagged kBuildTag and has no tag of its own here, so it is taken
// as the menu's first child.
engine::CCMenuItem* buildButton(AlchemyCell* cell) {
    engine::CCNode* menu = cell->buttonNode()->getChildByTag(AlchemyCell::kBuildTag);
    return menu != nullptr ? dynamic_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(0)) : nullptr;
}

// Slots 0 and 1 are the ingredients and slot 2 is the product; within the slot's menu the button
// carries tag 0.
engine::CCMenuItem* itemButton(AlchemyCell* cell, int slot) {
    engine::CCNode* menu = cell->itemNode(slot)->getChildByTag(AlchemyCell::kItemMenuTag);
    return menu != nullptr ? dynamic_cast<engine::CCMenuItem*>(menu->getChildByTag(0)) : nullptr;
}

// The exact colour of a count whose held amount covers the needed one; a short count and the
// product's count are white.
bool isGreen(engine::CCLabelTTF* label) {
    const engine::ccColor3B c = label->getColor();
    return c.r == 141 && c.g == 240 && c.b == 0;
}
bool isWhite(engine::CCLabelTTF* label) {
    const engine::ccColor3B c = label->getColor();
    return c.r == 255 && c.g == 255 && c.b == 255;
}

// Builds a recipe row in the table's text form: each item is "type:id:count", and ingredients are
// joined by "|". "7:40005:5|7:40007:5" therefore asks for five of 40005 and five of 40007. The row
// is autoreleased, so whoever needs it beyond the current pool has to retain it, as the list in
// rowOf does.
AlchemyData* recipe(const std::string& id, const std::string& level, const std::string& needs,
                    const std::string& product) {
    auto* row = new AlchemyData();
    row->autorelease();
    row->id = id;
    row->needGoldMetallurgyLv = level;
    // The same for every recipe, as no test compares the number itself, just where its digits
    // stand in the title.
    row->getEXP = "35";
    row->needStr = needs;
    row->awardStr = product;
    return row;
}

// Opens alchemy pages in the running scene. Tests about the page's head call open() with a kind;
// tests about a row call rowOf(), which swaps the content of recipe list 0 first and hands back
// the cell drawn for it.
class Alchemy : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(registerEventScreens());
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/risk/riskRes.plist");
    }
    // Returns null when the page cannot be created, which callers assert on. The kind is set once
    // the page is in the scene, and the step after it runs a frame before a test looks at any
    // cell.
    AlchemyPanel* open(int kind) {
        AlchemyPanel* page = AlchemyPanel::create();
        if (page == nullptr) return nullptr;
        page->setPageType(2);
        trialshubtest::placePage(page, running.scene());
        page->setAlchemyKind(kind);
        step();
        return page;
    }
    // A page of kind 0 showing exactly `rows`.
    AlchemyCell* rowOf(AlchemyData* row) {
        // This is the manager's own list, not a copy, and the table shows that very array. It is
        // refilled before the page opens so that the table is built from the single row, which the
        // array keeps alive.
        engine::CCArray* list = alchemy()->getRecipeList(0);
        list->removeAllObjects();
        list->addObject(row);
        page_ = open(0);
        if (page_ == nullptr) return nullptr;
        return screenstest::cellAt<AlchemyCell>(page_->getTable(), 0);
    }
    // Wrapped in a std::string so that comparisons go by content, not by pointer.
    std::string expText(AlchemyPanel* page) { return page->getExpLabel()->getString(); }

    // Set by rowOf() alone; a test that calls open() directly keeps its own pointer. The fixture
    // does not own the page.
    AlchemyPanel* page_ = nullptr;
};

TEST_F(Alchemy, TheRowBindsItsContract) {
    screenstest::expectBindsContract<AlchemyCellLoader>("AlchemyCell");
}

TEST_F(Alchemy, ThePageShowsTheLevelTheExperienceAndTheRecipesOfItsKind) {
    // Delivered before the page opens, so the first drawing already has the status.
    deliver("DataGetAlchimestStatus", trialshubtest::alchemy(3, 400));
    AlchemyPanel* page = open(2);
    ASSERT_NE(page, nullptr);
    // Level 3 of the sample table: row 4 needs 1600.
    EXPECT_EQ(expText(page), "400/1600");
    // 400 of 1600 is a quarter.
    EXPECT_FLOAT_EQ(page->getExpBar()->getPercentage(), 25.0f);
    ASSERT_NE(page->getLevelHolder()->getChildren(), nullptr);
    EXPECT_EQ(page->getLevelHolder()->getChildren()->count(), 1u) << "the level's digits, once";
    // Compares pointers: the table must show the manager's list itself, which is what lets rowOf()
    // change a page's rows by editing that list.
    EXPECT_EQ(page->getTable()->getDataArray(), alchemy()->getRecipeList(2));
    EXPECT_EQ(page->getTable()->getCellKind(), AlchemyCell::kCellKind);

    // A made recipe: the controller stores the new status and the page redraws.
    trialshubtest::pb::MakeAlchemist made;
    made.set_id(7);
    *made.mutable_status() = trialshubtest::alchemy(4, 2000);
    // No refresh() follows, unlike after the status deliveries in the tests below: the page has to
    // redraw by itself when a recipe is made.
    deliver("DataMakeAlchimest", made);
    EXPECT_EQ(expText(page), "2000/2500") << "experience above the requirement shows its true numbers";
    // At level 4 the next requirement is 2500, and 2000 / 2500 is 80 percent.
    EXPECT_FLOAT_EQ(page->getExpBar()->getPercentage(), 80.0f);
    // Still one child after the level changed from 3 to 4: the old digits are replaced, not drawn
    // over.
    EXPECT_EQ(page->getLevelHolder()->getChildren()->count(), 1u);
}

TEST_F(Alchemy, TheLastLevelReadsMaxAndABarAboveTheRequirementIsFull) {
    // Levels count from 1, so the number of rows is also the last level. It has no row after it to
    // take a requirement from, and the experience of 5 is not shown at all.
    const int last = static_cast<int>(alchemy()->getLevelList()->count());
    deliver("DataGetAlchimestStatus", trialshubtest::alchemy(last, 5));
    AlchemyPanel* page = open(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(expText(page), "max");
    EXPECT_FLOAT_EQ(page->getExpBar()->getPercentage(), 100.0f);

    // At level 1 the requirement comes from the row of level 2. 900 lies above it, so the text
    // keeps the real number while the bar stops at 100.
    deliver("DataGetAlchimestStatus", trialshubtest::alchemy(1, 900));
    page->refresh();
    EXPECT_EQ(expText(page), "900/" + alchemy()->getLevelData(2)->upgradeExp);
    EXPECT_FLOAT_EQ(page->getExpBar()->getPercentage(), 100.0f);
}

TEST_F(Alchemy, ARequirementThatIsNoPositiveNumberShowsAFullBar) {
    deliver("DataGetAlchimestStatus", trialshubtest::alchemy(1, 30));
    // The live row in the manager's table: changing its upgradeExp below changes what the next
    // refresh() reads.
    AlchemyLevelData* next = alchemy()->getLevelData(2);
    ASSERT_NE(next, nullptr);
    AlchemyPanel* page = open(0);
    ASSERT_NE(page, nullptr);
    for (const char* requirement : {"0", "abc", "-40", ""}) {
        next->upgradeExp = requirement;
        page->refresh();
        // The text repeats the requirement as it is written, so "abc" reads "30/abc"; only the bar
        // needs it as a number, and it must not divide by zero or go negative.
        EXPECT_EQ(expText(page), std::string("30/") + requirement);
        EXPECT_FLOAT_EQ(page->getExpBar()->getPercentage(), 100.0f) << requirement;
    }
    // A usable requirement brings the real share back, 30 / 120 = 25 percent, so the full bar
    // above was not left stuck.
    next->upgradeExp = "120";
    page->refresh();
    EXPECT_FLOAT_EQ(page->getExpBar()->getPercentage(), 25.0f);
    // With the flag false the requirement is ignored: the same 30 of 120 gives 100 instead of 25.
    EXPECT_FLOAT_EQ(AlchemyPanel::fillPercent(30, false, "120"), 100.0f);
}

TEST_F(Alchemy, ARecipeKindOutsideTheThreeKeepsTheList) {
    // Starts from kind 1, not 0, so that falling back to the first list would be noticed too. The
    // values tried, 3 and -1, lie just outside the valid range of 0 to 2.
    AlchemyPanel* page = open(1);
    ASSERT_NE(page, nullptr);
    engine::CCArray* shown = page->getTable()->getDataArray();
    ASSERT_EQ(shown, alchemy()->getRecipeList(1));
    page->setAlchemyKind(3);
    EXPECT_EQ(page->getTable()->getDataArray(), shown);
    page->setAlchemyKind(-1);
    EXPECT_EQ(page->getTable()->getDataArray(), shown);
}

TEST_F(Alchemy, CountsShowHeldAgainstNeededInGreenWhenEnough) {
    // More than the five needed, to show that the held number is capped at the needed one: the
    // label reads "5/5", not "12/5". Nothing is held of 40007, which gives "0/5".
    hold("40005", "12");
    AlchemyCell* cell = rowOf(recipe("31", "1", "7:40005:5|7:40007:5", "7:40013:3"));
    ASSERT_NE(cell, nullptr);
    engine::CCLabelTTF* first = labelAt(cell->itemNode(0), AlchemyCell::kItemCountTag);
    engine::CCLabelTTF* second = labelAt(cell->itemNode(1), AlchemyCell::kItemCountTag);
    engine::CCLabelTTF* product = labelAt(cell->itemNode(2), AlchemyCell::kItemCountTag);
    EXPECT_EQ(std::string(first->getString()), "5/5");
    EXPECT_TRUE(isGreen(first));
    EXPECT_EQ(std::string(second->getString()), "0/5");
    EXPECT_TRUE(isWhite(second));
    // The product has nothing to be held against, so its label is the bare amount.
    EXPECT_EQ(std::string(product->getString()), "3");
    EXPECT_TRUE(isWhite(product));
    EXPECT_EQ(std::string(labelAt(cell->itemNode(1), AlchemyCell::kItemNameTag)->getString()), "玄铁矿");
    // The count background follows the count's width, at most 85 points.
    auto* back = dynamic_cast<engine::extension::CCScale9Sprite*>(cell->itemNode(0)->getChildByTag(AlchemyCell::kItemCountBackTag));
    ASSERT_NE(back, nullptr);
    // The width plus 13 is cut to whole points before the cap: a label 40.6 wide gives 53, and one
    // 80 wide gives 85 instead of 93.
    const float expected = std::min(85.0f, static_cast<float>(static_cast<int>(first->getContentSize().width + 13)));
    EXPECT_FLOAT_EQ(back->getPreferredSize().width, expected);
    EXPECT_FLOAT_EQ(back->getPreferredSize().height, 21.0f);
    // The title's experience digits sit after its first label, the second label after them.
    engine::CCNode* digits = cell->titleNode()->getChildByTag(AlchemyCell::kTitleDigitsTag);
    ASSERT_NE(digits, nullptr);
    // The tail's place depends on the digits' width, so a longer experience number pushes it to
    // the right, always leaving 10 points.
    EXPECT_FLOAT_EQ(labelAt(cell->titleNode(), AlchemyCell::kTitleTailTag)->getPositionX(),
                    digits->getPositionX() + digits->getContentSize().width + 10);
}

TEST_F(Alchemy, BuildSendsTheRecipeWhenBothIngredientsSufficeElseAsksQuestion130) {
    // Exactly the needed five, so holding as many as needed must be enough.
    hold("40005", "5");
    AlchemyCell* cell = rowOf(recipe("31", "1", "7:40005:5|7:40007:0", "7:40013:1"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->canBuild());
    ASSERT_TRUE(screenstest::press(buildButton(cell)));
    // A needed count of 0 never blocks.
    commands().expectSent({"MakeAlchemist 31"});
    EXPECT_TRUE(boxes().boxes().empty());
    screenstest::hideWaitIndicator();

    // The same cell takes a new recipe that is short on both sides: 5 held of 6, and none held of
    // 1. The button still reacts, but it asks a question instead of sending the build.
    cell->updateCell(recipe("32", "1", "7:40005:6|7:40007:1", "7:40013:1"));
    ASSERT_TRUE(screenstest::press(buildButton(cell)));
    commands().expectNothingSent();
    ASSERT_EQ(boxes().boxTexts(), std::vector<std::string>{LangMgr::getInstance()->getText(130)});
    // Accepting the question sends a different command, not the build that was short.
    ASSERT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Ok));
    commands().expectSent({"GetCurrentTempleTask"});

    // Cancel leaves everything as it was.
    screenstest::hideWaitIndicator();
    // Drops the answered box, so that index 0 below means the question from the new press.
    boxes().clear();
    ASSERT_TRUE(screenstest::press(buildButton(cell)));
    ASSERT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Cancel));
    commands().expectNothingSent();
}

TEST_F(Alchemy, ARecipeIdThatIsNoDecimalIdIsNotSent) {
    // Enough is held for both ingredients, so the id alone can stop the command. Sent as it is,
    // "31 Give" would add a further word to the command text after the id.
    hold("40005", "5");
    AlchemyCell* cell = rowOf(recipe("31 Give", "1", "7:40005:1|7:40005:1", "7:40013:1"));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(screenstest::press(buildButton(cell)));
    commands().expectNothingSent();
}

TEST_F(Alchemy, ALockedRecipeShowsItsNeededLevelInDigits) {
    // The player stands at level 3, so a needed level of 3 is open: reaching the level is enough,
    // and only a higher one locks the row.
    deliver("DataGetAlchimestStatus", trialshubtest::alchemy(3, 0));
    struct Case {
        const char* level;
        bool open;
        std::vector<int> digits;
    };
    const Case cases[] = {{"3", true, {}}, {"7", false, {7}}, {"25", false, {2, 5}}, {"123", false, {1, 2, 3}}};
    // One cell goes through all the cases, so each update must also undo what the case before it
    // left behind.
    AlchemyCell* cell = rowOf(recipe("40", "3", "7:40005:1|7:40007:1", "7:40013:1"));
    ASSERT_NE(cell, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        cell->updateCell(recipe("40", c.level, "7:40005:1|7:40007:1", "7:40013:1"));
        engine::CCNode* build = cell->buttonNode()->getChildByTag(AlchemyCell::kBuildTag);
        engine::CCNode* lock = cell->buttonNode()->getChildByTag(AlchemyCell::kLockTag);
        EXPECT_EQ(build->isVisible(), c.open);
        EXPECT_EQ(lock->isVisible(), !c.open);
        if (c.open) continue;
        engine::CCNode* holder = lock->getChildByTag(AlchemyCell::kLockDigitsHolderTag);
        // The node holding the digits is tagged with the needed level itself, 25 for "25", which
        // is how a cell can tell whether the right number is already drawn.
        engine::CCNode* number = holder->getChildByTag(std::stoi(c.level));
        ASSERT_NE(number, nullptr);
        // The digits of the level before must be gone, not hidden beneath the new ones.
        ASSERT_EQ(holder->getChildren()->count(), 1u);
        ASSERT_EQ(number->getChildren()->count(), c.digits.size());
        const float width = dynamic_cast<engine::CCSprite*>(number->getChildren()->objectAtIndex(0))->getContentSize().width;
        for (size_t i = 0; i < c.digits.size(); ++i) {
            auto* sprite = dynamic_cast<engine::CCSprite*>(number->getChildren()->objectAtIndex(i));
            // The digit ends the frame's name: 7 is looked up as "ft_lianjin_107.png".
            engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                ("ft_lianjin_10" + std::to_string(c.digits[i]) + ".png").c_str());
            EXPECT_TRUE(sprite->isFrameDisplayed(frame)) << i;
        }
        if (c.digits.size() == 1) {
            EXPECT_FLOAT_EQ(dynamic_cast<engine::CCNode*>(number->getChildren()->objectAtIndex(0))->getPositionX(), 0.0f);
        }
        // Two digits stand evenly about the holder's origin, each drawn 3 points inwards: for a
        // width of 20 they are at -7 and 7. For three digits only the number and the pictures are
        // checked.
        if (c.digits.size() == 2) {
            EXPECT_FLOAT_EQ(dynamic_cast<engine::CCNode*>(number->getChildren()->objectAtIndex(0))->getPositionX(),
                            -(width / 2) + 3);
            EXPECT_FLOAT_EQ(dynamic_cast<engine::CCNode*>(number->getChildren()->objectAtIndex(1))->getPositionX(),
                            width / 2 - 3);
        }
    }
    // The same needed level keeps the digit node.
    engine::CCNode* holder =
        cell->buttonNode()->getChildByTag(AlchemyCell::kLockTag)->getChildByTag(AlchemyCell::kLockDigitsHolderTag);
    // The last case left level 123 drawn. Another recipe with the same needed level must keep that
    // very node, which the pointer comparison proves.
    engine::CCNode* kept = holder->getChildByTag(123);
    cell->updateCell(recipe("41", "123", "7:40005:1|7:40007:1", "7:40013:1"));
    EXPECT_EQ(holder->getChildByTag(123), kept);
}

TEST_F(Alchemy, AnIncompleteRecipeShowsWhatItHasAndCannotBeBuilt) {
    // Plenty of the one ingredient is held, so it is the missing entry that prevents the build,
    // not a shortage.
    hold("40005", "9");
    const char* const needs[] = {"7:40005:1", "0", ""};
    for (const char* need : needs) {
        SCOPED_TRACE(need);
        AlchemyCell* cell = rowOf(recipe("50", "1", need, "7:40013:1"));
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->canBuild());
        // Only the first of the three texts has a readable ingredient; a slot without one is
        // hidden, and the product stays visible in each case.
        EXPECT_EQ(cell->itemNode(0)->isVisible(), std::string(need) == "7:40005:1");
        EXPECT_FALSE(cell->itemNode(1)->isVisible());
        EXPECT_TRUE(cell->itemNode(2)->isVisible());
        // The press itself fails here, whereas with a mere shortage it succeeds and brings up the
        // question.
        EXPECT_FALSE(screenstest::press(buildButton(cell)));
        commands().expectNothingSent();
        EXPECT_TRUE(boxes().boxes().empty());
        // Takes this page out of the scene before the next round opens another one.
        page_->removeFromParent();
    }
    // The other way round: both ingredients are there and held, but the product is "0". That alone
    // rules the build out, and the hidden product slot cannot be pressed.
    AlchemyCell* cell = rowOf(recipe("51", "1", "7:40005:1|7:40005:1", "0"));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->canBuild());
    EXPECT_FALSE(cell->itemNode(2)->isVisible());
    EXPECT_FALSE(screenstest::press(itemButton(cell, 2)));
}

TEST_F(Alchemy, APressThatWasADragDoesNothing) {
    // Both ingredients are held in plenty, so nothing but the table's movement can keep the
    // command from being sent.
    hold("40005", "9");
    hold("40007", "9");
    AlchemyCell* cell = rowOf(recipe("60", "1", "7:40005:1|7:40007:1", "7:40013:1"));
    ASSERT_NE(cell, nullptr);
    CCTableViewLayer* host = page_->getTable();
    // The callback moves the table by 12 points in the course of the press, without animation so
    // that the offset changes at once. The button still fires, hence the true result, but the cell
    // must ignore it.
    EXPECT_TRUE(screenstest::press(buildButton(cell), [&] {
        engine::CCPoint offset = host->getTableView()->getContentOffset();
        host->getTableView()->setContentOffset(engine::CCPoint(offset.x, offset.y + 12), false);
    }));
    commands().expectNothingSent();
    // The table keeps its moved offset, yet this press sends: what counts is movement during the
    // press, not the distance from where the table first stood.
    EXPECT_TRUE(screenstest::press(buildButton(cell)));
    commands().expectSent({"MakeAlchemist 60"});
}

TEST_F(Alchemy, AnItemIconOpensTheInfoOfItsAwardType) {
    AlchemyCell* cell = rowOf(recipe("70", "1", "7:40005:1|7:40007:1", "7:40013:1"));
    ASSERT_NE(cell, nullptr);
    // Capturing starts before the presses, as the log lines are the evidence that each icon passed
    // on its own type and id, exactly once.
    enginetest::LogCapture log;
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(screenstest::press(itemButton(cell, slot)));
    EXPECT_EQ(log.count("AlchemyCell::showBaseInfo,type==7,typeID==40005"), 1u);
    EXPECT_EQ(log.count("AlchemyCell::showBaseInfo,type==7,typeID==40007"), 1u);
    EXPECT_EQ(log.count("AlchemyCell::showBaseInfo,type==7,typeID==40013"), 1u);
}

// A count stands under its icon, clear of the caption along the icon's foot, and the lock's
// digits stand clear of "级开启" beside them.
TEST_F(Alchemy, CountsStandUnderTheirIconsAndTheLocksDigitsBesideItsText) {
    hold("40005", "12");
    AlchemyCell* cell = rowOf(recipe("31", "1", "7:40005:5|7:40007:5", "7:40013:3"));
    ASSERT_NE(cell, nullptr);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        engine::CCNode* item = cell->itemNode(slot);
        const engine::CCRect icon = screenstest::worldBox(item->getChildByTag(AlchemyCell::kItemIconTag));
        ASSERT_GT(icon.size.height, 0);
        for (int tag : {AlchemyCell::kItemCountBackTag, AlchemyCell::kItemCountTag}) {
            const engine::CCRect count = screenstest::worldBox(item->getChildByTag(tag));
            ASSERT_GT(count.size.height, 0) << tag;
            // The y axis points up, so the count's top edge must not rise above the icon's lower
            // edge, with half a point allowed for rounding.
            EXPECT_LE(count.getMaxY(), icon.getMinY() + 0.5f) << tag;
        }
    }
    // A needed level of two digits locks the row and makes the number wide enough to test against
    // the text beside it.
    cell->updateCell(recipe("40", "25", "7:40005:1|7:40007:1", "7:40013:1"));
    engine::CCNode* lock = cell->buttonNode()->getChildByTag(AlchemyCell::kLockTag);
    ASSERT_TRUE(lock->isVisible());
    engine::CCNode* number = lock->getChildByTag(AlchemyCell::kLockDigitsHolderTag)->getChildByTag(25);
    ASSERT_NE(number, nullptr);
    // Counts the labels found among the lock's children; the check at the end requires exactly
    // one, so the loop cannot pass by finding no text to compare.
    int texts = 0;
    for (unsigned int i = 0; i < lock->getChildren()->count(); ++i) {
        auto* text = dynamic_cast<engine::CCLabelTTF*>(lock->getChildren()->objectAtIndex(i));
        if (text == nullptr) continue;
        ++texts;
        for (unsigned int d = 0; d < number->getChildren()->count(); ++d) {
            auto* digit = dynamic_cast<engine::CCNode*>(number->getChildren()->objectAtIndex(d));
            // Compared in world coordinates, because the digits and the text have different
            // parents.
            EXPECT_FALSE(screenstest::worldBox(digit).intersectsRect(screenstest::worldBox(text))) << "digit " << d << " over " << text->getString();
        }
    }
    EXPECT_EQ(texts, 1);
}

}  // namespace

namespace {

// The build button and the lock plate stand inside the row's plate, clear of its edge and of
// the product beside them.
TEST_F(Alchemy, TheBuildButtonAndTheLockStandInsideTheRowsPlate) {
    hold("40005", "9");
    hold("40007", "9");
    AlchemyCell* cell = rowOf(recipe("61", "1", "7:40005:1|7:40007:1", "7:40013:1"));
    ASSERT_NE(cell, nullptr);
    engine::CCNode* root = cell->buttonNode()->getParent();
    engine::extension::CCScale9Sprite* plate = nullptr;
    // Takes the root's first nine-part sprite as the row's plate, so a change in the order of the
    // root's children can change what is measured here.
    for (unsigned i = 0; i < root->getChildrenCount() && plate == nullptr; ++i) {
        plate = dynamic_cast<engine::extension::CCScale9Sprite*>(root->getChildren()->objectAtIndex(i));
    }
    ASSERT_NE(plate, nullptr);
    const engine::CCRect row = screenstest::worldBox(plate);
    const engine::CCRect product = screenstest::worldBox(cell->itemNode(2)->getChildByTag(AlchemyCell::kItemIconTag));
    ASSERT_GT(row.size.width, 0);
    EXPECT_GE(row.getMinX(), 0);
    EXPECT_LE(row.getMaxX(), 640);
    engine::CCNode* lockNode = cell->buttonNode()->getChildByTag(AlchemyCell::kLockTag);
    engine::CCNode* lockPlate = nullptr;
    for (unsigned i = 0; i < lockNode->getChildrenCount() && lockPlate == nullptr; ++i) {
        lockPlate = dynamic_cast<engine::extension::CCScale9Sprite*>(lockNode->getChildren()->objectAtIndex(i));
    }
    ASSERT_NE(lockPlate, nullptr);
    // Both are measured for the same row, although a row shows just one of them at a time,
    // according to its needed level.
    const std::pair<const char*, engine::CCNode*> parts[] = {{"build button", buildButton(cell)}, {"lock plate", lockPlate}};
    for (const auto& [name, part] : parts) {
        ASSERT_NE(part, nullptr) << name;
        const engine::CCRect box = screenstest::worldBox(part);
        ASSERT_GT(box.size.width, 0) << name;
        // A margin of 10 points is required on the left and on the right; the vertical position is
        // not checked against the plate.
        EXPECT_GE(box.getMinX(), row.getMinX() + 10) << name;
        EXPECT_LE(box.getMaxX(), row.getMaxX() - 10) << name << " runs to the row's edge at " << row.getMaxX();
        EXPECT_FALSE(box.intersectsRect(product)) << name << " over the product";
    }
}

TEST_F(Alchemy, ALyingAlchemyStatusShowsWhatItCanAndNothingBreaks) {
    struct Case {
        int level;
        int exp;
        std::string text;
        float fill;
    };
    // A level far above the table and one below it both find no next row, so they read "max" with
    // a full bar. Level 1 does have a next row: its negative experience is shown as it is, while
    // the bar stops at 0.
    const Case cases[] = {
        {INT32_MAX, INT32_MAX, "max", 100.0f},
        {-5, -5, "max", 100.0f},
        {1, INT32_MIN, std::to_string(INT32_MIN) + "/" + alchemy()->getLevelData(2)->upgradeExp, 0.0f},
    };
    // Opened once, before any of the statuses arrive, so every case is drawn over the one before
    // it.
    AlchemyPanel* page = open(0);
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        deliver("DataGetAlchimestStatus", trialshubtest::alchemy(c.level, c.exp));
        page->refresh();
        EXPECT_EQ(expText(page), c.text);
        EXPECT_FLOAT_EQ(page->getExpBar()->getPercentage(), c.fill);
        // Even a level of -5 leaves exactly one digit node in the holder.
        EXPECT_EQ(page->getLevelHolder()->getChildren()->count(), 1u);
    }
}

}  // namespace
