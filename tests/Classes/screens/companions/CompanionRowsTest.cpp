// The companion screen's rows: what each shows for its record (grade beside the name, grade
// state, material counts, line-up mark, level digits, the soul row's three states and its hint
// plate, the transformation progress, the recipe's owned count), what their buttons send or open,
// and the portrait of a reused row whose companion has no picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/xianyou/XianyouCell.h"
#include "Classes/ui/panel/xianyou/XianyouCombinePanel.h"
#include "Classes/ui/panel/xianyou/XianyouFitCell.h"
#include "Classes/ui/panel/xianyou/XianyouHuashenCell.h"
#include "Classes/ui/panel/xianyou/XianyouPanel.h"
#include "Classes/ui/panel/xianyou/XianyouSoulCell.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/screens/companions/CompanionTestSupport.h"

namespace {

using companionstest::addCompanion;
using companionstest::addSoul;
using companionstest::player;

using companionstest::langText;
std::string shownText(engine::CCLabelTTF* label) { return companionstest::labelText(label); }

// The row's image buttons in file order (the portrait button first, then the action button).
void collectButtons(engine::CCNode* node, std::vector<engine::CCMenuItemImage*>& into) {
    // Walks the tree depth first and enters a node before its children, which is what keeps the
    // buttons in file order. A null node or one without children ends the recursion, and a child
    // that is no CCNode turns into null and ends it the same way.
    engine::CCArray* children = node != nullptr ? node->getChildren() : nullptr;
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* child = dynamic_cast<engine::CCNode*>(children->objectAtIndex(i));
        // Only image items are collected; the menus and plain nodes around them are just walked
        // through and do not shift the index.
        if (auto* item = dynamic_cast<engine::CCMenuItemImage*>(child)) into.push_back(item);
        collectButtons(child, into);
    }
}
// Index 0 is the portrait button and 1 the action button. An index past the last button gives
// null, not a read outside the vector. Adding an image button to a row's scene file ahead of these
// would shift both indexes.
engine::CCMenuItemImage* buttonOf(engine::CCNode* row, size_t index) {
    std::vector<engine::CCMenuItemImage*> buttons;
    collectButtons(row, buttons);
    return index < buttons.size() ? buttons[index] : nullptr;
}

// Whether the sprite shows the placeholder frame the scope put under that name.
bool showsPlaceholder(engine::CCSprite* sprite, const screenstest::ScopedFrames& frames, const std::string& name) {
    // The comparison is by texture, not by frame, so it tells two pictures apart only if their
    // placeholders have different textures. A name the scope did not put there has no frame and
    // gives false.
    engine::CCSpriteFrame* frame = frames.placeholder(name);
    return sprite != nullptr && frame != nullptr && sprite->getTexture() == frame->getTexture();
}

// Builds a row outside any list. The extra reference keeps it alive over the frames of a test, and
// the caller owes one release for it. If the kind yields another class, the cast gives null and no
// reference is taken.
template <class Cell>
Cell* buildRow(int kind) {
    auto* cell = dynamic_cast<Cell*>(ToolkitRegistry::buildCell(kind));
    if (cell != nullptr) cell->retain();
    return cell;
}

// Rows are tested in two ways: row() gives a single cell that the test refills by hand, and
// openTab() gives the real screen, whose cells are needed where a press must lead somewhere.
class CompanionRowsTest : public companionstest::CompanionFixture {
protected:
    // The rows are released first, while the fixture's environment still stands; the base class
    // takes that down afterwards.
    void TearDown() override {
        for (engine::CCObject* cell : cells_) cell->release();
        CompanionFixture::TearDown();
    }
    template <class Cell>
    Cell* row(int kind) {
        Cell* cell = buildRow<Cell>(kind);
        if (cell != nullptr) cells_.push_back(cell);
        return cell;
    }
    // The screen opens on the page GameInfo remembers, so setting the page before the switch
    // chooses the tab without a press on the list head.
    XianyouPanel* openTab(int tab) {
        GameInfo::getInstance()->setXianyouPage(tab);
        auto* panel = screenstest::switchTo<XianyouPanel>(PanelType_Xianyou);
        step();
        return panel;
    }

private:
    // Holds one reference for each row that row() built; failed builds are not entered, so
    // TearDown can release without a null check.
    std::vector<engine::CCObject*> cells_;
};

TEST_F(CompanionRowsTest, TheRowsBindTheirSceneFiles) {
    screenstest::expectBindsContract<XianyouCellLoader>("XianyouCell");
    screenstest::expectBindsContract<XianyouSoulCellLoader>("XianyouSoulCell");
    screenstest::expectBindsContract<XianyouHuashenCellLoader>("XianyouHuashenCell");
    screenstest::expectBindsContract<XianyouFitCellLoader>("XianyouFitCell");
}

// The potential is text, and text without a number counts as no grade: "", "abc" and "0" all hide
// the label. From 1 on it reads as a plus and the number, such as +12.
TEST_F(CompanionRowsTest, TheGradeStandsFivePointsRightOfTheNameOnlyFromGradeOne) {
    struct Case {
        const char* potential;
        bool shown;
    };
    const Case cases[] = {{"0", false}, {"", false}, {"abc", false}, {"3", true}, {"12", true}};
    auto* cell = row<XianyouCell>(XianyouPanel::kCompanionKind);
    ASSERT_NE(cell, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.potential);
        // The companion of each case has the id 1, so the one from the case before has to go
        // first.
        player()->clearNpcList();
        NPC* npc = addCompanion("1", "10004", "0", c.potential);
        cell->updateCell(npc);
        ASSERT_NE(cell->getGradeLabel(), nullptr);
        EXPECT_EQ(cell->getGradeLabel()->isVisible(), c.shown);
        // Text and place of a hidden label do not matter and are not checked.
        if (!c.shown) continue;
        EXPECT_EQ(shownText(cell->getGradeLabel()), std::string("+") + c.potential);
        engine::CCLabelTTF* name = cell->getNameLabel();
        // The place follows the width the name takes on screen: a name at x 100 that is 80 wide
        // puts the grade at 185. It therefore has to be worked out after the name is set, at each
        // refill.
        EXPECT_FLOAT_EQ(cell->getGradeLabel()->getPositionX(), name->getPositionX() + name->getContentSize().width + 5);
        EXPECT_FLOAT_EQ(cell->getGradeLabel()->getPositionY(), name->getPositionY());
    }
}

// The top grade in these cases is the quality plus two: 2 for quality 0, 5 for quality 3, 7 for
// quality 5. The cases alternate between top and one below on the same cell, so a refill that left
// the old text would fail.
TEST_F(CompanionRowsTest, TheGradeStateReadsFullAtTheTopGradeOnly) {
    struct Case {
        const char* templateId;
        const char* potential;
        int text;
    };
    const Case cases[] = {
        {"10004", "5", 499}, {"10004", "4", 207},  // quality 3: top at 5
        {"10006", "7", 499}, {"10006", "6", 207},  // quality 5: top at 7
        {"10001", "2", 499}, {"10001", "1", 207},  // quality 0: top at 2
    };
    auto* cell = row<XianyouCell>(XianyouPanel::kCompanionKind);
    ASSERT_NE(cell, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateId) + " +" + c.potential);
        player()->clearNpcList();
        cell->updateCell(addCompanion("1", c.templateId, "0", c.potential));
        EXPECT_EQ(shownText(cell->getGradeStateLabel()), langText(c.text));
    }
}

// Each entry adds at most its own need to the held side, so a surplus of one material cannot make
// up for another. With 8 of 40016 for a need of 5 and 3 of 40017 for a need of 10, the row shows 5
// + 3 = 8 of 5 + 10 = 15.
TEST_F(CompanionRowsTest, MaterialsCountHeldUpToTheNeedOfEachEntry) {
    struct Case {
        const char* needs;  // the next grade's entries
        std::vector<std::pair<const char*, const char*>> held;
        const char* shown;
    };
    const Case cases[] = {
        {"7:40016:5|7:40017:10", {{"40016", "8"}, {"40017", "3"}}, "8/15"},
        {"7:40016:5|7:40017:10", {}, "0/15"},
        {"7:40016:5", {{"40016", "5"}}, "5/5"},
        {"", {}, "0/0"},
    };
    auto* cell = row<XianyouCell>(XianyouPanel::kCompanionKind);
    ASSERT_NE(cell, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needs);
        player()->clearNpcList();
        // Items left from the case before would count towards this one, and their ids start at 100
        // again.
        player()->clearItemList();
        auto* npc = new NPC();
        npc->id = "1";
        npc->typeID = "10004";
        npc->quality = "3";
        npc->potential = "0";
        // The last case adds no entry at all, and a companion without entries has to read 0/0.
        if (*c.needs != '\0') npc->addGradeNeed(c.needs);
        player()->addNpc(npc);
        // Gives up the reference from new. The player's list keeps its own, which is why npc can
        // still be used for the refill below.
        npc->release();
        int id = 100;
        for (const auto& entry : c.held) companionstest::addItem(std::to_string(id++), entry.first, entry.second);
        cell->updateCell(npc);
        EXPECT_EQ(shownText(cell->getNeedCountLabel()), c.shown);
    }
}

// One cell is filled with the companion in position 3, then with the one in position 0, then with
// the first again. A mark or a digit node left over from the fill before would show up in the
// checks.
TEST_F(CompanionRowsTest, TheCompanionRowShowsItsFiguresAndTheLineupMark) {
    auto* cell = row<XianyouCell>(XianyouPanel::kCompanionKind);
    ASSERT_NE(cell, nullptr);
    NPC* inLineup = addCompanion("1", "10002", "3", "0", "128");
    inLineup->battlepower = "45678";
    NPC* benched = addCompanion("2", "10003", "0", "0", "7");
    cell->updateCell(inLineup);
    EXPECT_EQ(shownText(cell->getNameLabel()), inLineup->name);
    EXPECT_EQ(shownText(cell->getValueLabel()), "45678");
    ASSERT_NE(cell->getTeamMark(), nullptr);
    EXPECT_TRUE(cell->getTeamMark()->isVisible());
    cell->updateCell(benched);
    EXPECT_FALSE(cell->getTeamMark()->isVisible());
    // The level in digits, one node after a refill, four points tighter than the digits.
    ASSERT_EQ(cell->getLevelHolder()->getChildrenCount(), 1u);
    EXPECT_NE(cell->getLevelHolder()->getChildByTag(screenkit::kDigitNodeTag), nullptr);
    // The level changes from 7 to 128 here. The holder must still have a single child, so the old
    // digits are removed before the new ones go in.
    cell->updateCell(inLineup);
    ASSERT_EQ(cell->getLevelHolder()->getChildrenCount(), 1u);
    engine::CCNode* digits = cell->getLevelHolder()->getChildByTag(screenkit::kDigitNodeTag);
    ASSERT_NE(digits, nullptr);
    ASSERT_EQ(digits->getChildrenCount(), 3u);
    auto* one = dynamic_cast<engine::CCNode*>(digits->getChildren()->objectAtIndex(0));
    auto* two = dynamic_cast<engine::CCNode*>(digits->getChildren()->objectAtIndex(1));
    // The second digit starts at the first one's width less four: a first digit 20 wide puts it 16
    // further right.
    EXPECT_FLOAT_EQ(two->getPositionX() - one->getPositionX(), one->getContentSize().width - 4);
}

// Ownership is decided first: an owned companion gets text 286 whether the count is 40 or 3.
// Otherwise the count is held against the 20 stones the template needs, and the row offers the
// recruit button from 20 on or names the missing number below that.
TEST_F(CompanionRowsTest, TheSoulRowShowsOneOfItsThreeStates) {
    struct Case {
        const char* templateId;  // 10002 needs 20 stones
        const char* count;
        bool owned;
        bool recruit;
        std::string hint;
    };
    const Case cases[] = {
        {"10002", "20", false, true, ""},
        {"10002", "25", false, true, ""},
        {"10002", "19", false, false, LangMgr::getInstance()->formatText(200, "d", 100, 1)},
        {"10002", "0", false, false, LangMgr::getInstance()->formatText(200, "d", 100, 20)},
        {"10002", "40", true, false, langText(286)},
        {"10002", "3", true, false, langText(286)},
    };
    auto* cell = row<XianyouSoulCell>(XianyouPanel::kSoulKind);
    ASSERT_NE(cell, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + (c.owned ? " owned" : ""));
        player()->clearNpcList();
        player()->clearSpiritList();
        // Being owned goes by the template; the companion's own id 9 has nothing in common with
        // the soul's 501.
        if (c.owned) addCompanion("9", c.templateId);
        SoulNPC* soul = addSoul("501", c.templateId, c.count);
        cell->updateCell(soul);
        EXPECT_EQ(shownText(cell->getCountLabel()), c.count);
        EXPECT_EQ(cell->getRecruitButton()->isVisible(), c.recruit);
        // The button is disabled as well as hidden, and both are set again when a later refill
        // brings the recruit state back.
        EXPECT_EQ(cell->getRecruitButton()->isEnabled(), c.recruit);
        EXPECT_EQ(cell->getRecruitCaption()->isVisible(), c.recruit);
        EXPECT_EQ(cell->getHintLabel()->isVisible(), !c.recruit);
        EXPECT_EQ(cell->getHintPlate()->isVisible(), !c.recruit);
        if (c.recruit) continue;
        EXPECT_EQ(shownText(cell->getHintLabel()), c.hint);
        // The plate is fitted to the hint, nine points on either side if the text is centred, so a
        // hint 150 wide gets a plate of 168. The height stays 38 whatever the text, and the width
        // has to be set after the text.
        EXPECT_FLOAT_EQ(cell->getHintPlate()->getPreferredSize().width,
                        cell->getHintLabel()->getContentSize().width + 18);
        EXPECT_FLOAT_EQ(cell->getHintPlate()->getPreferredSize().height, 38);
    }
}

// The id is 2^32 + 1, one that does not fit 32 bits: cut down to them it would be 1, so the
// command shows whether the full id is passed on. It is the soul's own id, not its template 10002.
TEST_F(CompanionRowsTest, RecruitingSendsTheSoulsInstanceIdAndAnOwnedCompanionIsRefused) {
    addSoul("4294967297", "10002", "20");
    XianyouPanel* panel = openTab(1);
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<XianyouSoulCell>(panel->getTableLayer(), 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(screenstest::press(cell->getRecruitButton()));
    commands().expectSent({"RecruitBySpirit 4294967297"});

    // The companion was won meanwhile (the row not refilled yet): a box, nothing sent.
    addCompanion("9", "10002");
    boxes().clear();
    ASSERT_TRUE(screenstest::press(cell->getRecruitButton()));
    EXPECT_EQ(boxes().boxTexts(), std::vector<std::string>{langText(149)});
    commands().expectNothingSent();

    // Too few stones: nothing, even when the handler is reached.
    player()->clearNpcList();
    cell->getSoul()->count = "19";
    cell->callBackBtnPeiYang(nullptr);
    commands().expectNothingSent();
}

// The popup is told what to show through PersonManager, and the notification only opens it. The id
// depends on the mode: 1 takes a companion's own id, here 31, while 3 for a soul and 2 for a
// recipe take a template id.
TEST_F(CompanionRowsTest, PortraitButtonsOpenTheInfoPopupInTheirModes) {
    NPC* npc = addCompanion("31", "10002", "1");
    // A transformation level puts the companion on tab 2 as well, so one record serves the rows of
    // both tabs.
    npc->evoluationLevel = "3";
    addSoul("501", "10003", "1");
    companionstest::ScopedRecipes recipes;
    recipes.add("1", "10934", {"10003"});
    struct Case {
        int tab;
        std::function<engine::CCMenuItemImage*(CCTableViewLayer*)> button;
        int mode;
        std::string id;
    };
    const Case cases[] = {
        {0, [](CCTableViewLayer* h) { return screenstest::cellAt<XianyouCell>(h, 0)->getIconButton(); }, 1, "31"},
        {1, [](CCTableViewLayer* h) { return screenstest::cellAt<XianyouSoulCell>(h, 0)->getIconButton(); }, 3,
         "10003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        XianyouPanel* panel = openTab(c.tab);
        ASSERT_NE(panel, nullptr);
        modeltest::NotificationRecorder posts({"UIShowNPCInfo"});
        // The mode is set to 0 first, a value neither case expects, so the mode read after the
        // press must come from that press.
        PersonManager::getInstance()->setInfoMode(0);
        ASSERT_TRUE(screenstest::press(c.button(panel->getTableLayer())));
        EXPECT_EQ(posts.entries().size(), 1u);
        EXPECT_EQ(PersonManager::getInstance()->getInfoMode(), c.mode);
        EXPECT_EQ(PersonManager::getInstance()->getInfoNpcId(), c.id);
        screenstest::switchTo<CCPanel>(PanelType_Interface);
        step();
    }
    // The transformation and recipe rows' icon buttons through their handlers.
    for (int tab : {2, 3}) {
        SCOPED_TRACE(tab);
        XianyouPanel* panel = openTab(tab);
        ASSERT_NE(panel, nullptr);
        // The mode is not reset in this loop, but each expected value differs from the one before
        // it: 3 from the soul row, then 1, then 2.
        modeltest::NotificationRecorder posts({"UIShowNPCInfo"});
        if (tab == 2) {
            auto* cell = screenstest::cellAt<XianyouHuashenCell>(panel->getTableLayer(), 0);
            ASSERT_NE(cell, nullptr);
            ASSERT_TRUE(screenstest::press(buttonOf(cell, 0)));
            EXPECT_EQ(PersonManager::getInstance()->getInfoMode(), 1);
            EXPECT_EQ(PersonManager::getInstance()->getInfoNpcId(), "31");
        } else {
            auto* cell = screenstest::cellAt<XianyouFitCell>(panel->getTableLayer(), 0);
            ASSERT_NE(cell, nullptr);
            ASSERT_TRUE(screenstest::press(buttonOf(cell, 0)));
            EXPECT_EQ(PersonManager::getInstance()->getInfoMode(), 2);
            // The recipe row names the companion that the recipe produces, not the needed 10003.
            EXPECT_EQ(PersonManager::getInstance()->getInfoNpcId(), "10934");
        }
        EXPECT_EQ(posts.entries().size(), 1u);
        screenstest::switchTo<CCPanel>(PanelType_Interface);
        step();
    }
}

// The first half fills a cell by hand, the second presses the action button of the row in the real
// list. The progress is the level reached over the level to reach, here 0 of 3.
TEST_F(CompanionRowsTest, TheTransformationRowShowsProgressAndHandsItsCompanionOver) {
    NPC* npc = addCompanion("31", "10002", "1", "0", "45");
    npc->evoluationLevel = "3";
    npc->evolvelevel = "0";
    auto* cell = row<XianyouHuashenCell>(XianyouPanel::kHuashenKind);
    ASSERT_NE(cell, nullptr);
    cell->updateCell(npc);
    EXPECT_EQ(shownText(cell->getProgressLabel()), "0/3");
    EXPECT_EQ(shownText(cell->getNameLabel()), npc->name);
    // A second fill with the same companion must replace the digits of level 45, not add a second
    // node beside them.
    cell->updateCell(npc);
    EXPECT_EQ(cell->getLevelHolder()->getChildrenCount(), 1u) << "one digit node after a refill";

    XianyouPanel* panel = openTab(2);
    ASSERT_NE(panel, nullptr);
    auto* shown = screenstest::cellAt<XianyouHuashenCell>(panel->getTableLayer(), 0);
    ASSERT_NE(shown, nullptr);
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    ASSERT_TRUE(screenstest::press(buttonOf(shown, 1)));
    step();
    // The companion is handed over by its own id in GameInfo, since the panel change names only
    // the screen to go to.
    EXPECT_EQ(GameInfo::getInstance()->getSelectedNpcId(), "31");
    EXPECT_EQ(companionstest::changedTo(posts), std::vector<int>{PanelType_Huashen});
}

// A need of "0" is an empty slot and is not counted: the last case has eight slots with templates
// only in the second and the last, so it needs 2. The owned side counts companions with a needed
// template, and the recipe reads complete when both numbers are equal.
TEST_F(CompanionRowsTest, TheRecipeRowCountsOwnedCompanionsOnce) {
    struct Case {
        std::vector<std::string> needs;
        std::vector<std::string> owned;
        bool complete;
        const char* count;
        int need;
    };
    const Case cases[] = {
        {{"10001", "10002", "0", "0"}, {"10001", "10002"}, true, "", 2},
        {{"10001", "10002"}, {"10001"}, false, "1/2", 2},
        {{"10001", "10002"}, {"10001", "10001"}, true, "", 2},          // reads complete, B missing
        {{"10001", "10002"}, {"10001", "10001", "10002"}, false, "3/2", 2},
        {{"0", "10003", "0", "0", "0", "0", "0", "10004"}, {}, false, "0/2", 2},
    };
    auto* cell = row<XianyouFitCell>(XianyouPanel::kFitKind);
    ASSERT_NE(cell, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The owned side is counted over the player's whole list, so companions of the case before
        // must not remain in it.
        player()->clearNpcList();
        int id = 1;
        for (const std::string& tpl : c.owned) addCompanion(std::to_string(id++), tpl);
        companionstest::ScopedRecipes recipes;
        CombineBuddaData* recipe = recipes.add("1", "10934", c.needs);
        cell->updateCell(recipe);
        EXPECT_EQ(cell->getCombineCount(), c.need);
        EXPECT_EQ(shownText(cell->getExplainLabel()), langText(c.complete ? 354 : 23));
        // A complete recipe hides the count and changes the text instead, which is why the
        // complete cases leave their expected count empty. A later incomplete case has to bring
        // the label back on the same cell.
        EXPECT_EQ(cell->getCountLabel()->isVisible(), !c.complete);
        if (!c.complete) EXPECT_EQ(shownText(cell->getCountLabel()), c.count);
        EXPECT_EQ(cell->getTargetId(), "10934");
    }
}

// None of the needed companions is added, so the button leads to the combination screen even when
// the recipe cannot be completed.
TEST_F(CompanionRowsTest, TheFitButtonHandsTheTargetToTheCombinationScreen) {
    companionstest::ScopedRecipes recipes;
    recipes.add("1", "10934", {"10003", "10004"});
    XianyouPanel* panel = openTab(3);
    ASSERT_NE(panel, nullptr);
    auto* cell = screenstest::cellAt<XianyouFitCell>(panel->getTableLayer(), 0);
    ASSERT_NE(cell, nullptr);
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    ASSERT_TRUE(screenstest::press(buttonOf(cell, 1)));
    step();
    // The selected id is a template here, the recipe's target, whereas the transformation row puts
    // a companion's own id in the same place. The receiving screen has to read it accordingly.
    EXPECT_EQ(GameInfo::getInstance()->getSelectedNpcId(), "10934");
    EXPECT_EQ(companionstest::changedTo(posts), std::vector<int>{PanelType_CombinePanel});
    // The real combination screen shows the row's target.
    auto* combine = screenstest::currentPanel<XianyouCombinePanel>();
    ASSERT_NE(combine, nullptr);
    EXPECT_EQ(combine->getTargetId(), "10934");
    EXPECT_EQ(combine->getRequiredCount(), 2);
}

// A reused row whose new companion has neither its picture nor the common stand-in never
// shows the previous companion; the recipe row falls back to its own stand-in instead.
TEST_F(CompanionRowsTest, AReusedRowNeverShowsThePreviousCompanionsPortrait) {
    struct Case {
        const char* name;
        int kind;
        std::function<engine::CCSprite*(engine::CCNode*)> icon;
        std::function<void(engine::CCNode*, const char* code)> fill;
        bool standIn;
    };
    // The code gives the picture its name, with _b.png added. The transformation level does no
    // harm to the companion row and lets the same record fill the transformation row too.
    auto npcWithCode = [](const char* code) {
        NPC* npc = addCompanion(std::string("c") + code, "10002");
        npc->code = code;
        npc->evoluationLevel = "3";
        return npc;
    };
    // The table treats the three row classes alike by passing them as CCNode. The casts back are
    // unchecked, so the kind in an entry must build exactly the class its two functions cast to.
    const Case cases[] = {
        {"companion", XianyouPanel::kCompanionKind,
         [](engine::CCNode* c) { return static_cast<XianyouCell*>(c)->getIcon(); },
         [&](engine::CCNode* c, const char* code) { static_cast<XianyouCell*>(c)->updateCell(npcWithCode(code)); },
         false},
        {"soul", XianyouPanel::kSoulKind,
         [](engine::CCNode* c) { return static_cast<XianyouSoulCell*>(c)->getIcon(); },
         [&](engine::CCNode* c, const char* code) {
             SoulNPC* soul = addSoul(std::string("s") + code, "10002", "1");
             soul->code = code;
             static_cast<XianyouSoulCell*>(c)->updateCell(soul);
         },
         false},
        {"transformation", XianyouPanel::kHuashenKind,
         [](engine::CCNode* c) { return static_cast<XianyouHuashenCell*>(c)->getIcon(); },
         [&](engine::CCNode* c, const char* code) {
             static_cast<XianyouHuashenCell*>(c)->updateCell(npcWithCode(code));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::CCNode* cell = ToolkitRegistry::buildCell(c.kind);
        ASSERT_NE(cell, nullptr);
        cell->retain();
        {
            // The first list names the frames that exist within this scope, the second those that
            // must be absent. With friend001_b.png absent too, the second fill has no picture left
            // to fall back on.
            screenstest::ScopedFrames frames({"npcshown_b.png"}, {"friend001_b.png", "npcmissing_b.png"});
            c.fill(cell, "npcshown");
            ASSERT_TRUE(c.icon(cell)->isVisible());
            EXPECT_TRUE(showsPlaceholder(c.icon(cell), frames, "npcshown_b.png"));
            // The sprite still has the texture of the first fill at this point. With nothing to
            // replace it, hiding the sprite is what keeps the wrong portrait off the row.
            c.fill(cell, "npcmissing");
            EXPECT_FALSE(c.icon(cell)->isVisible()) << "the previous companion's portrait would show";
            // The third fill shows that the hiding is undone: a row that only ever hid its
            // portrait would stay without one after its first companion lacking a picture.
            c.fill(cell, "npcshown");
            EXPECT_TRUE(c.icon(cell)->isVisible()) << "shown again for a companion with a picture";
        }
        // Matches the retain above; these cells are built without row(), so TearDown does not know
        // them.
        cell->release();
    }
    // The recipe row: its own stand-in.
    companionstest::ScopedRecipes recipes;
    CombineBuddaData* recipe = recipes.add("1", "10934", {"10003"});
    auto* fit = row<XianyouFitCell>(XianyouPanel::kFitKind);
    ASSERT_NE(fit, nullptr);
    screenstest::ScopedFrames frames({"friend010_d.png"}, {"friend001_b.png", "npc10934_b.png"});
    fit->updateCell(recipe);
    EXPECT_TRUE(fit->getIcon()->isVisible());
    EXPECT_TRUE(showsPlaceholder(fit->getIcon(), frames, "friend010_d.png"));
}

}  // namespace
