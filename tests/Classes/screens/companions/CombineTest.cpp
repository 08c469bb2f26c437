// The combination screen on the real hub: its scene file, what it shows of the target and its
// positions, the info buttons, every branch of the combine button as one table (pills, guardian,
// missing companions and their qualities, line-up, VIP, dollar, and each question's OK), Cancel
// on the guardian question, a target without a recipe, and the combination row reaching it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/xianyou/XianyouCombinePanel.h"
#include "engine/layers/CCMenu.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"
#include "tests/Classes/screens/companions/CompanionTestSupport.h"

namespace {

using companionstest::addCompanion;
using companionstest::labelText;
using companionstest::langText;
using companionstest::player;
using Answer = gametest::BoxRecorder::Answer;

// Tags of two menus that sit beside the icon menu under the same parent; menuItem() finds them
// there. They have to agree with the tags the screen gives those menus. In the buttons menu, item
// 0 is close and item 1 is combine.
constexpr int kTargetMenuTag = 20;
constexpr int kButtonsMenuTag = 21;

// Greyness is read from the shader: the sprite must use the very program the cache holds under
// kShaderSpriteGrey. A null node, or one that is no CCSprite, counts as not grey.
bool isGrey(engine::CCNode* node) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    return sprite != nullptr &&
           sprite->getShaderProgram() == engine::CCShaderCache::sharedShaderCache()->programForKey(kShaderSpriteGrey);
}

// Opens the combination screen for a chosen target and finds its buttons by their place in the
// node tree, so the tests press the real menu items and not the panel's handlers.
class CombineTest : public companionstest::CompanionFixture {
protected:
    // The tip manager is a singleton that outlives a test, so tips raised by one test are removed
    // here, before the base fixture takes down its part.
    void TearDown() override {
        TipManager::getInstance()->removeAllTips();
        CompanionFixture::TearDown();
    }
    // The target travels through GameInfo and not as an argument to the switch, so it has to be
    // set before the panel is opened. The result can be null, which callers check before they use
    // it.
    XianyouCombinePanel* open(const std::string& target = "10934") {
        GameInfo::getInstance()->setSelectedNpcId(target);
        auto* panel = screenstest::switchTo<XianyouCombinePanel>(PanelType_CombinePanel);
        step();
        return panel;
    }
    // Climbs from the icon menu to its parent, goes down to the menu with the given tag and picks
    // by child order, not by tag. A missing menu, an index past the end or a child that is no menu
    // item gives null; the panel itself must not be null.
    static engine::CCMenuItem* menuItem(XianyouCombinePanel* panel, int menuTag, unsigned index) {
        engine::CCNode* menu = panel->getIconMenu()->getParent()->getChildByTag(menuTag);
        engine::CCArray* items = menu != nullptr ? menu->getChildren() : nullptr;
        return items != nullptr && index < items->count() ? dynamic_cast<engine::CCMenuItem*>(items->objectAtIndex(index))
                                                          : nullptr;
    }
    static engine::CCMenuItem* combineButton(XianyouCombinePanel* panel) { return menuItem(panel, kButtonsMenuTag, 1); }
    // Unlike menuItem(), this looks up by tag: the icon menu's items carry their position number,
    // 0 to 7, as the tag.
    static engine::CCMenuItem* position(XianyouCombinePanel* panel, int k) {
        return dynamic_cast<engine::CCMenuItem*>(panel->getIconMenu()->getChildByTag(k));
    }
};

TEST_F(CombineTest, TheScreenBindsItsSceneFile) {
    screenstest::expectBindsContract<XianyouCombinePanelLoader>("XianyouCombinePanel");
}

TEST_F(CombineTest, ItShowsTheTargetThePositionsAndThePills) {
    companionstest::ScopedRecipes recipes;
    // 10001 owned, 10004 missing (quality 3, price 400), position 2 empty, 10002 owned.
    recipes.add("77", "10934", {"10001", "10004", "0", "10002"});
    addCompanion("1", "10001");
    addCompanion("2", "10002");
    XianyouCombinePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTargetId(), "10934");
    EXPECT_EQ(labelText(panel->getNameLabel()), PersonManager::getInstance()->getNpcData("10934")->name);
    EXPECT_EQ(labelText(panel->getCountLabel()), "0/2") << "no pill item reads 0";
    // The "0" entry is an empty position and is not counted: four entries give three required
    // companions, two of them owned.
    EXPECT_EQ(panel->getRequiredCount(), 3);
    EXPECT_EQ(panel->getOwnedCount(), 2);
    // State 1 is owned, 0 is missing and 2 is empty. The recipe fills only positions 0 to 3, so 4
    // to 7 read 2 just like the "0" entry at position 2.
    const int states[8] = {1, 0, 2, 1, 2, 2, 2, 2};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(panel->getPositionState(k), states[k]);
        EXPECT_EQ(panel->getFrameNode()->getChildByTag(k)->isVisible(), states[k] != 2) << "an empty position hides its frame";
    }
    EXPECT_FALSE(isGrey(panel->getIconNode()->getChildByTag(0))) << "owned: in colour";
    EXPECT_TRUE(isGrey(panel->getIconNode()->getChildByTag(1))) << "missing: grey";
    EXPECT_EQ(panel->getSubstitutePrice(), 400);
    EXPECT_TRUE(panel->canSubstitute());
    EXPECT_EQ(panel->getNpcImagePath(), std::string(XianyouCombinePanel::kFigureFolder) + "npc10934_a.png");
    // A target whose figure file does not exist shows the stand-in.
    Character* target = PersonManager::getInstance()->getNpcData("10934");
    // The template is shared data, so its code is kept in a copy and put back once the panel has
    // been opened with the changed one.
    const std::string code = target->code;
    target->code = "npc_no_figure";
    // Leaves the combination screen first, so that the next open() is a real change of panel that
    // looks for the figure again.
    screenstest::switchTo<CCPanel>(PanelType_Interface);
    step();
    panel = open();
    // Restored before the assertion, because a failing ASSERT returns from the test at once and
    // would leave the shared template changed. The path checked afterwards was settled while the
    // panel opened.
    target->code = code;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getNpcImagePath(), XianyouCombinePanel::kFigureStandIn);
}

TEST_F(CombineTest, InfoButtonsOpenTheOwnedCompanionOrATemplatePreview) {
    companionstest::ScopedRecipes recipes;
    recipes.add("77", "10934", {"10001", "10004"});
    addCompanion("41", "10001");
    XianyouCombinePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // One press and what it leaves behind. An owned companion is shown in mode 1 under its own id,
    // "41"; a missing one or the target is shown in mode 2 under its template id.
    struct Case {
        const char* name;
        engine::CCMenuItem* button;
        int posts;
        int mode;
        const char* id;
    };
    const Case cases[] = {
        {"owned position", position(panel, 0), 1, 1, "41"},
        {"missing position", position(panel, 1), 1, 2, "10004"},
        {"empty position", position(panel, 2), 0, 0, ""},
        {"target", menuItem(panel, kTargetMenuTag, 0), 1, 2, "10934"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the 0 and "" expected of the empty position prove that
        // the press wrote nothing, and are not values left by the case before.
        PersonManager::getInstance()->setInfoMode(0);
        PersonManager::getInstance()->setInfoNpcId("");
        modeltest::NotificationRecorder posts({"UIShowNPCInfo"});
        ASSERT_TRUE(screenstest::press(c.button));
        EXPECT_EQ(posts.entries().size(), static_cast<size_t>(c.posts));
        EXPECT_EQ(PersonManager::getInstance()->getInfoMode(), c.mode);
        EXPECT_EQ(PersonManager::getInstance()->getInfoNpcId(), c.id);
    }
}

// Every way through the combine button: the press, then OK on each question in turn.
TEST_F(CombineTest, CombineWeighsPillsGuardiansMissingCompanionsLineUpVipAndDollar) {
    // A position of "0" keeps the companion out of the line-up, any other value used in the table
    // puts it in; guardian is copied to the companion's inhufa flag.
    struct Owned {
        const char* templateId;
        const char* position;
        bool guardian;
    };
    // A row sets up the player and the recipe, then lists everything one press may cause. Since
    // several obstacles can be present at once, the rows also pin the order of the checks: a
    // quality 4 companion is refused with 328 even when another one stands in the line-up.
    struct Case {
        const char* name;
        std::vector<std::string> needs;
        std::vector<Owned> owned;
        const char* pills;  // null: no pill item
        const char* vip;
        const char* dollar;
        std::vector<std::string> questions;  // in order, each answered OK
        int toast;                           // 0: none
        // The last word of the command is true when a missing companion is paid for with dollar,
        // and false when nothing is missing.
        std::vector<std::string> sent;
        int recharge;  // "UIChangeToRecharge" posts
        bool market;   // the market opened on page 1
        // Null keeps the template's own quality. The default lets all rows but one leave this
        // field out.
        const char* qualityOf10006 = nullptr;
    };
    // 400 is the price of the missing quality 3 companion, 10004, so the expected question has to
    // carry that number.
    const std::string price400 = LangMgr::getInstance()->formatText(298, "d", 100, 400);
    // Limits are tested from both sides: 2 pills pass and 1 leads to the market, VIP 6 passes and
    // 5 leads to top-up, 400 dollar pays and 399 does not. Rows refused for the number or quality
    // of missing companions have VIP 6 and 9999 dollar, so neither can be the cause. A template
    // required twice is satisfied by one owned companion.
    const Case cases[] = {
        {"all owned, pills exactly enough", {"10001", "10002"}, {{"10001", "0", false}, {"10002", "0", false}}, "2", "0",
         "0", {}, 0, {"CombineBudda 77 false"}, 0, false},
        {"all owned once for a template required twice", {"10001", "10001"}, {{"10001", "0", false}}, "2", "0", "0", {},
         0, {"CombineBudda 77 false"}, 0, false},
        {"no requirement at all", {}, {}, "2", "0", "0", {}, 0, {"CombineBudda 77 false"}, 0, false},
        {"one pill short: market", {"10001"}, {{"10001", "0", false}}, "1", "6", "9999", {langText(429)}, 0, {}, 0, true},
        {"no pill item: market", {"10001"}, {{"10001", "0", false}}, nullptr, "6", "9999", {langText(429)}, 0, {}, 0,
         true},
        {"all owned, one in the line-up", {"10001", "10002"}, {{"10001", "1", false}, {"10002", "0", false}}, "2", "0",
         "0", {}, 82, {}, 0, false},
        {"two missing at VIP 6", {"10001", "10002", "10003"}, {{"10001", "0", false}}, "2", "6", "9999", {}, 552, {}, 0,
         false},
        {"one missing of quality 4 at VIP 6", {"10001", "10005"}, {{"10001", "0", false}}, "2", "6", "9999", {}, 328, {},
         0, false},
        {"one missing of quality 4 while one is in the line-up", {"10001", "10005"}, {{"10001", "1", false}}, "2", "6",
         "9999", {}, 328, {}, 0, false},
        {"one missing of quality 5 at VIP 6", {"10001", "10006"}, {{"10001", "0", false}}, "2", "6", "9999", {}, 53, {},
         0, false},
        {"one missing of quality 6 at VIP 6", {"10001", "10006"}, {{"10001", "0", false}}, "2", "6", "9999", {}, 53, {},
         0, false, "6"},
        {"one missing of quality 3, one in the line-up", {"10001", "10004"}, {{"10001", "2", false}}, "2", "6", "9999", {},
         82, {}, 0, false},
        {"one missing of quality 3 at VIP 5: top-up", {"10001", "10004"}, {{"10001", "0", false}}, "2", "5", "9999",
         {langText(32)}, 0, {}, 1, false},
        {"one missing of quality 3, dollar exactly the price", {"10001", "10004"}, {{"10001", "0", false}}, "2", "6", "400",
         {price400}, 0, {"CombineBudda 77 true"}, 0, false},
        {"one missing of quality 3, one dollar short: top-up", {"10001", "10004"}, {{"10001", "0", false}}, "2", "6",
         "399", {price400, langText(322)}, 0, {}, 1, false},
        {"a guardian, then two missing", {"10001", "10002", "10003"}, {{"10001", "0", true}}, "2", "6", "9999",
         {langText(147)}, 552, {}, 0, false},
        {"a guardian, all owned", {"10001", "10002"}, {{"10001", "0", false}, {"10002", "0", true}}, "2", "0", "0",
         {langText(147)}, 0, {"CombineBudda 77 false"}, 0, false},
        {"pills before the guardian", {"10001"}, {{"10001", "0", true}}, "1", "0", "0", {langText(429)}, 0, {}, 0, true},
    };
    Character* quality5 = PersonManager::getInstance()->getNpcData("10006");
    ASSERT_NE(quality5, nullptr);
    const std::string savedQuality = quality5->quality;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every pass, either to the row's value or back to the saved one, so the quality 6
        // row does not affect those after it.
        quality5->quality = c.qualityOf10006 != nullptr ? c.qualityOf10006 : savedQuality;
        player()->clearNpcList();
        player()->clearItemList();
        player()->vip = c.vip;
        player()->dollar = c.dollar;
        int id = 1;
        for (const Owned& o : c.owned) {
            NPC* npc = addCompanion(std::to_string(id++), o.templateId, o.position);
            ASSERT_NE(npc, nullptr);
            npc->inhufa = o.guardian;
        }
        // Null adds no item at all, which is a different case from owning too few pills.
        if (c.pills != nullptr) companionstest::addItem("90", XianyouCombinePanel::kPillTemplate, c.pills);
        // Declared inside the loop so that each row's recipe ends with its pass; all rows reuse
        // the id 77 and the same target.
        companionstest::ScopedRecipes recipes;
        recipes.add("77", "10934", c.needs);
        // Starts at 0, so that page 1 after a market row can only come from the press.
        GameInfo::getInstance()->setShopPage(0);
        XianyouCombinePanel* panel = open();
        ASSERT_NE(panel, nullptr);
        // Drops whatever setting up and opening produced; only the effects of the press are
        // compared.
        boxes().clear();
        commands().take();
        // Created after open(), because opening the screen is itself a change of panel and would
        // otherwise be counted.
        modeltest::NotificationRecorder posts({"UIChangeToRecharge", "uiChangePanel"});
        ASSERT_TRUE(screenstest::press(combineButton(panel)));
        // The list is read again on each pass because an OK may raise the next question. With 399
        // dollar the price question is answered at index 0, which adds the top-up question at
        // index 1. The limit of 4 ends the loop if questions keep coming; the longest expected
        // chain is two.
        for (size_t answered = 0; answered < boxes().boxTexts().size() && answered < 4; ++answered) {
            ASSERT_TRUE(boxes().answer(answered, Answer::Ok));
        }
        step();
        EXPECT_EQ(boxes().boxTexts(), c.questions);
        if (c.toast != 0) {
            boxes().expectToast(c.toast);
        } else {
            boxes().expectNoToast();
        }
        std::vector<std::string> combines;
        for (const std::string& text : commands().take()) {
            // Keeps only commands that begin with CombineBudda, so other traffic does not disturb
            // the comparison.
            if (text.rfind("CombineBudda", 0) == 0) combines.push_back(text);
        }
        EXPECT_EQ(combines, c.sent);
        int recharge = 0;
        for (const auto& entry : posts.entries()) recharge += entry.name == "UIChangeToRecharge" ? 1 : 0;
        EXPECT_EQ(recharge, c.recharge);
        // Compares the full list of panel changes: the market exactly once, or none at all.
        EXPECT_EQ(companionstest::changedTo(posts), c.market ? std::vector<int>{PanelType_Macket} : std::vector<int>{});
        if (c.market) EXPECT_EQ(GameInfo::getInstance()->getShopPage(), 1);
        // Leaves the screen so that the next row's open() builds it from that row's player and
        // recipe.
        screenstest::switchTo<CCPanel>(PanelType_Interface);
        step();
    }
    quality5->quality = savedQuality;
}

TEST_F(CombineTest, CancelOnTheGuardianQuestionLeavesEverything) {
    companionstest::ScopedRecipes recipes;
    recipes.add("77", "10934", {"10001", "10002"});
    addCompanion("1", "10001")->inhufa = true;
    addCompanion("2", "10002");
    companionstest::addItem("90", XianyouCombinePanel::kPillTemplate, "5");
    XianyouCombinePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    boxes().clear();
    commands().take();
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(screenstest::press(combineButton(panel)));
        // Answered boxes stay in the recorder, so the first press gives one entry and the second
        // gives two, and the newest one has the index of the press.
        ASSERT_EQ(boxes().boxTexts().size(), static_cast<size_t>(press + 1));
        EXPECT_EQ(boxes().boxTexts().back(), langText(147)) << "asked again after Cancel";
        ASSERT_TRUE(boxes().answer(static_cast<size_t>(press), Answer::Cancel));
        step();
        // Cancel must not mark the guardian as accepted, otherwise the next press would combine
        // without asking.
        EXPECT_TRUE(panel->hasGuardian());
        commands().expectNothingSent();
        boxes().expectNoToast();
    }
    // OK once: later presses skip the question.
    ASSERT_TRUE(screenstest::press(combineButton(panel)));
    ASSERT_TRUE(boxes().answer(2, Answer::Ok));
    commands().expectSent({"CombineBudda 77 false"});
    ASSERT_TRUE(screenstest::press(combineButton(panel)));
    // The count stays at three: two cancelled questions and the accepted one. The companion's
    // inhufa flag is still set, so it is the earlier OK that lets this press send directly.
    EXPECT_EQ(boxes().boxTexts().size(), 3u);
    commands().expectSent({"CombineBudda 77 false"});
}

TEST_F(CombineTest, ATargetWithoutARecipeSaysSoAndThenAsksForPills) {
    companionstest::ScopedRecipes recipes;
    // Five pills are plenty for a normal combination, so the pill question below comes from the
    // lack of a recipe and not from an empty bag.
    companionstest::addItem("90", XianyouCombinePanel::kPillTemplate, "5");
    XianyouCombinePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // The message appears on opening, before any button is pressed. It stays in the recorder,
    // which is why the check after the press looks at the last entry.
    ASSERT_EQ(boxes().boxTexts(), std::vector<std::string>{"没有该类型typeid的融合data"});
    EXPECT_EQ(labelText(panel->getNameLabel()), " ");
    for (int k = 0; k < 8; ++k) EXPECT_EQ(panel->getPositionState(k), 2) << k;
    ASSERT_TRUE(screenstest::press(combineButton(panel)));
    EXPECT_EQ(boxes().boxTexts().back(), langText(429));
    commands().expectNothingSent();
}

TEST_F(CombineTest, CloseReturnsThroughTheHub) {
    companionstest::ScopedRecipes recipes;
    recipes.add("77", "10934", {"10001"});
    XianyouCombinePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // Close is judged by the single uiBackPanel post it makes, not by which panel is shown
    // afterwards.
    modeltest::NotificationRecorder posts({"uiBackPanel"});
    ASSERT_TRUE(screenstest::press(menuItem(panel, kButtonsMenuTag, 0)));
    EXPECT_EQ(posts.entries().size(), 1u);
}

}  // namespace
