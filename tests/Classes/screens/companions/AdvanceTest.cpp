// The advancement screen and its result pop-up on the real hub: the figures now and at the
// next grade, the talent the grade brings, the material slots (layout, counts, colours, none
// and more than three), the advance button's command, market and price questions, the item
// pop-up, the result by the reply's flag, the pop-up's steps and buttons, and a missing figure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/xianyou/XianyouAdvancePanel.h"
#include "Classes/ui/panel/xianyou/XianyouAdvanceSuccess.h"
#include "Classes/ui/panel/xianyou/XianyouCell.h"
#include "Classes/ui/panel/xianyou/XianyouPanel.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/screens/companions/CompanionTestSupport.h"

namespace {

using companionstest::addCompanion;
using companionstest::player;
using engine::CCLabelTTF;
using engine::CCNode;

using companionstest::labelText;
using companionstest::langText;

// Runs the advancement panel and its result pop-up against a companion built by hand, and reads
// back labels, slots, commands, questions and notices. The companion goes into the player's list,
// the panel is switched to and given that companion, and the tests then find its nodes by tag or
// by walking the tree. Refreshes and advancement results reach an open panel as notifications,
// posted through this helper. The strengthen table is shared state, so the cases that change it
// restore it by scope. Tests that loop over cases clear the player's lists between rounds, because
// the built companions share one id.
void postNotice(const char* name, engine::CCObject* object = nullptr) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

class AdvanceTest : public companionstest::CompanionFixture {
protected:
    // Pop-ups belong to the tip manager, not to the fixture, so they are removed here, before the
    // base class takes down the rest.
    void TearDown() override {
        TipManager::getInstance()->removeAllTips();
        CompanionFixture::TearDown();
    }
    // A companion of quality 0 ("10001") with these figures and grade, its next grade needing
    // `needs` (one text per grade from 0).
    NPC* companion(const std::string& potential, const std::vector<std::string>& needs, const std::string& quality = "0") {
        auto* npc = new NPC();
        npc->id = "7";
        npc->typeID = "10001";
        npc->code = "npc10001";
        npc->name = "林晚晴";
        npc->quality = quality;
        npc->potential = potential;
        npc->maxhp = "1000";
        npc->attack = "100";
        npc->defense = "80";
        npc->magic = "60";
        npc->position = "1";
        // The position in the list is the grade the need applies to: entry 0 is what a companion
        // of grade 0 needs to reach grade 1.
        for (const std::string& need : needs) npc->addGradeNeed(need);
        // The order matters: the first id belongs to grade 1, the second to grade 2 and so on.
        // Grade 1 thus brings "70001", grade 2 "80000" and grade 3 "80001", which the talent
        // checks rely on.
        for (const char* talent : {"70001", "80000", "80001", "70002", "70003", "70004", "80002"}) {
            npc->addArcaneTalent(talent);
        }
        player()->addNpc(npc);
        // The player's list keeps the companion alive after this release. The returned pointer is
        // borrowed, and clearing the list may end its life.
        npc->release();
        return npc;
    }
    // Switches to the panel first and then gives it the companion, since refreshData needs a live
    // panel. A failed switch returns nullptr, which the callers assert on.
    XianyouAdvancePanel* open(NPC* npc) {
        auto* panel = screenstest::switchTo<XianyouAdvancePanel>(PanelType_Advance);
        if (panel != nullptr) panel->refreshData(static_cast<engine::CCObject*>(npc));
        step();
        return panel;
    }
    // The slots carry tags 0 to 2 from left to right, and the same number is the index of the
    // material in the requirement.
    static CCNode* slot(XianyouAdvancePanel* panel, int tag) { return panel->getNeedNode()->getChildByTag(tag); }
    // The advance button: the last image button of the screen's middle layer (close, then
    // advance), where the material slots also are.
    static engine::CCMenuItemImage* advanceButton(XianyouAdvancePanel* panel) {
        std::vector<engine::CCMenuItemImage*> found;
        collect(panel->getNeedNode()->getParent(), found);
        return found.empty() ? nullptr : found.back();
    }
    // Walks the tree depth first and adds a button before anything beneath it, so the result
    // follows child order. That order is what lets callers pick the last button, or the left and
    // right ones, by index. A null node or one without children ends the descent.
    static void collect(CCNode* node, std::vector<engine::CCMenuItemImage*>& into) {
        engine::CCArray* children = node != nullptr ? node->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* child = dynamic_cast<CCNode*>(children->objectAtIndex(i));
            if (auto* item = dynamic_cast<engine::CCMenuItemImage*>(child)) into.push_back(item);
            collect(child, into);
        }
    }
    // Group 0 is the column for the present grade and group 1 the one for the next. Within a
    // column the child with tag 1 holds the figures, found by position: 0 life, 1 attack, 2
    // defence, 3 magic.
    static std::string figure(XianyouAdvancePanel* panel, int group, int index) {
        CCNode* figures = panel->getInfoNode()->getChildByTag(group)->getChildByTag(1);
        return labelText(dynamic_cast<CCNode*>(figures->getChildren()->objectAtIndex(static_cast<unsigned>(index))));
    }
};

TEST_F(AdvanceTest, TheScreenAndThePopupBindTheirSceneFiles) {
    screenstest::expectBindsContract<XianyouAdvancePanelLoader>("XianyouAdvancePanel");
    screenstest::expectBindsContract<XianyouAdvanceSuccessLoader>("XianyouAdvanceSuccess");
}

TEST_F(AdvanceTest, AtGradeZeroTheNextGradeAddsRowOneInFull) {
    XianyouAdvancePanel* panel = open(companion("0", {"7:40016:1"}));
    ASSERT_NE(panel, nullptr);
    CCNode* now = panel->getInfoNode()->getChildByTag(0);
    CCNode* next = panel->getInfoNode()->getChildByTag(1);
    EXPECT_EQ(labelText(now->getChildByTag(0)), "林晚晴");
    // Grade 0 shows an empty text, not "+0".
    EXPECT_EQ(labelText(now->getChildByTag(2)), "");
    EXPECT_EQ(labelText(next->getChildByTag(2)), "+1");
    const char* nowFigures[4] = {"1000", "100", "80", "60"};
    const char* nextFigures[4] = {"1050", "105", "84", "63"};  // quality 0, row 1: 50, 5, 4, 3
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(figure(panel, 0, k), nowFigures[k]);
        EXPECT_EQ(figure(panel, 1, k), nextFigures[k]);
    }
    // The grade follows the centred name.
    auto* name = dynamic_cast<CCLabelTTF*>(next->getChildByTag(0));
    EXPECT_FLOAT_EQ(next->getChildByTag(2)->getPositionX(), name->getPositionX() + name->getContentSize().width / 2);
    // The talent of grade 1: "70001" in the talent table.
    EXPECT_EQ(labelText(panel->getInbornLabel()), langText(353) + "天生神力】");
}

TEST_F(AdvanceTest, TheNextGradeAddsTheStepBetweenItsRows) {
    // Two needs are given because a companion of grade 1 reads entry 1; a single entry would cover
    // grade 0 alone.
    XianyouAdvancePanel* panel = open(companion("1", {"7:40016:1", "7:40016:1"}, "1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(labelText(panel->getInfoNode()->getChildByTag(0)->getChildByTag(2)), "+1");
    EXPECT_EQ(labelText(panel->getInfoNode()->getChildByTag(1)->getChildByTag(2)), "+2");
    // Quality 1, rows 2 minus 1: 100, 10, 8, 6.
    const char* nextFigures[4] = {"1100", "110", "88", "66"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(figure(panel, 1, k), nextFigures[k]) << k;
    // Grade 2's talent "80000": the last id of the talent table.
    EXPECT_EQ(labelText(panel->getInbornLabel()), langText(353) + "万法归一】");
}

// Quality 2's strengthen rows 1-4 unevenly spaced for a case (the sample table's rows are
// evenly spaced, under which a step read from the wrong pair of rows looks right): life 150,
// 320, 520, 780; attack 15, 33, 54, 80; defence 12, 26, 43, 64; magic 9, 20, 33, 50.  So the
// steps from row 1 to 4 are life 170, 200, 260; attack 18, 21, 26; defence 14, 17, 21; magic
// 11, 13, 17.  The sample rows come back when the case ends.
class UnevenStrengthenRows {
public:
    // Writes into the rows the manager hands out, so a panel or pop-up opened later computes from
    // the changed numbers. Each row's old texts are saved before they are overwritten.
    UnevenStrengthenRows() {
        const char* const rows[4][4] = {
            {"150", "15", "12", "9"}, {"320", "33", "26", "20"}, {"520", "54", "43", "33"}, {"780", "80", "64", "50"}};
        for (int level = 1; level <= 4; ++level) {
            StrengthenData* row = PersonManager::getInstance()->getStrengthenData("2", std::to_string(level));
            if (row == nullptr) {
                // A fatal assertion cannot be used in a constructor, so a missing row is recorded
                // as a failure and skipped. It is never saved, and the destructor then has nothing
                // to restore for it.
                ADD_FAILURE() << "no quality 2 row " << level;
                continue;
            }
            saved_.push_back({row, {row->hpAdd, row->attackAdd, row->defendAdd, row->mpAdd}});
            row->hpAdd = rows[level - 1][0];
            row->attackAdd = rows[level - 1][1];
            row->defendAdd = rows[level - 1][2];
            row->mpAdd = rows[level - 1][3];
        }
    }
    // Also runs when a failed assertion leaves the test early, so the uneven numbers do not leak
    // into later tests. The values go back in the order they were saved: life, attack, defence,
    // magic.
    ~UnevenStrengthenRows() {
        for (const Saved& s : saved_) {
            s.row->hpAdd = s.values[0];
            s.row->attackAdd = s.values[1];
            s.row->defendAdd = s.values[2];
            s.row->mpAdd = s.values[3];
        }
    }

private:
    struct Saved {
        StrengthenData* row;
        std::string values[4];
    };
    // The row pointers are borrowed from the manager's table, so the rows must outlive this
    // object.
    std::vector<Saved> saved_;
};

// Grade g's next column adds the step from row g to row g + 1, for each grade of the table.
TEST_F(AdvanceTest, WithUnevenlySpacedRowsTheNextGradeAddsItsOwnStep) {
    // Declared before any panel opens, so the figures are computed from the uneven rows. At grade
    // 2, for example, life is 1000 + (520 - 320) = 1200 and attack is 100 + (54 - 33) = 121. Using
    // the step from row 1 to row 2 would give 1170 and 118 instead.
    UnevenStrengthenRows uneven;
    struct Case {
        const char* grade;
        const char* next[4];
    };
    const Case cases[] = {
        {"0", {"1150", "115", "92", "69"}},  // row 1 in full
        {"1", {"1170", "118", "94", "71"}},
        {"2", {"1200", "121", "97", "73"}},
        {"3", {"1260", "126", "101", "77"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("grade ") + c.grade);
        // Every round builds a companion with id "7", so the last one is removed before another is
        // added.
        player()->clearNpcList();
        // Four equal needs cover grades 0 to 3, so each case finds an entry at its own grade.
        const std::vector<std::string> needs(4, "7:40016:1");
        XianyouAdvancePanel* panel = open(companion(c.grade, needs, "2"));
        ASSERT_NE(panel, nullptr);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(figure(panel, 1, k), c.next[k]) << k;
    }
}

TEST_F(AdvanceTest, ASkillTalentAndAMissingRowReadAsSpecified) {
    XianyouAdvancePanel* panel = open(companion("2", {"", "", "7:40016:1"}, "0"));
    ASSERT_NE(panel, nullptr);
    // Grade 3's talent "80001": a skill.
    EXPECT_EQ(labelText(panel->getInbornLabel()), langText(383) + "连环斩】");
    // Quality 0 has no row 3: the next figures read "--" and the button refuses.
    EXPECT_FALSE(panel->hasNextGradeRow());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(figure(panel, 1, k), "--") << k;
    // Five are held where one is needed, so a shortage cannot be why nothing is sent. The missing
    // row is left as the reason.
    companionstest::addItem("50", "40016", "5");
    ASSERT_TRUE(screenstest::press(advanceButton(panel)));
    commands().expectNothingSent();
}

TEST_F(AdvanceTest, SlotsFollowTheRequirementsCountAndNoneOrMoreThanThree) {
    struct Case {
        std::string need;
        std::vector<float> xs;  // the shown slots' x
    };
    const Case cases[] = {
        {"7:40016:1|7:40017:1|7:40013:1", {-60, 68, 196}},
        {"7:40016:1", {68}},
        {"7:40016:1|7:40017:1", {-60, 196}},
        {"7:40016:1|7:40017:1|7:40013:1|7:40001:1", {-60, 68, 196}},  // the first three
        {"", {}},                                                      // none: no slot
    };
    // The need "x" is a filler that lets the panel open; each case replaces it before anything is
    // checked.
    NPC* npc = companion("0", {"x"});
    XianyouAdvancePanel* panel = open(npc);
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need);
        // Emptying the list first makes the case's text entry 0, the one a companion of grade 0
        // reads.
        npc->gradeNeedList->removeAllObjects();
        npc->addGradeNeed(c.need);
        // The open panel lays its slots out again on this notice, so the cases also show that
        // slots left from a longer need are hidden. The order goes from three to one, two, four
        // and none.
        postNotice("UI_AdvancePanelRefresh");
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Slots fill from index 0. With two materials slots 0 and 1 are shown, at the outer
            // places -60 and 196, while a single one takes the middle place, 68. The spacing is
            // 128.
            const bool shown = static_cast<size_t>(i) < c.xs.size();
            EXPECT_EQ(slot(panel, i)->isVisible(), shown);
            if (shown) EXPECT_FLOAT_EQ(slot(panel, i)->getPositionX(), c.xs[static_cast<size_t>(i)]);
        }
    }
}

TEST_F(AdvanceTest, CountsAreGreenOnlyWhenEnoughAndSomeHeld) {
    struct Case {
        const char* need;
        const char* held;
        const char* shown;
        bool green;
    };
    // Green takes both enough and at least one held. 3 of 3 passes, 2 of 3 falls short, and 0 of 0
    // is enough but holds nothing, so it stays in the other colour. A null held count means no
    // item is added at all, which reads as 0.
    const Case cases[] = {
        {"7:40016:3", "5", "5/3", true},
        {"7:40016:3", "3", "3/3", true},
        {"7:40016:3", "2", "2/3", false},
        {"7:40016:3", nullptr, "0/3", false},
        {"7:40016:0", nullptr, "0/0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        player()->clearNpcList();
        player()->clearItemList();
        if (c.held != nullptr) companionstest::addItem("50", "40016", c.held);
        XianyouAdvancePanel* panel = open(companion("0", {c.need}));
        ASSERT_NE(panel, nullptr);
        auto* count = dynamic_cast<CCLabelTTF*>(slot(panel, 0)->getChildByTag(2));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(std::string(count->getString()), c.shown);
        const engine::ccColor3B colour = count->getColor();
        // Red and green are enough to tell the two colours apart: 97 and 237 when satisfied, 252
        // and 90 when not.
        EXPECT_EQ(colour.r, c.green ? 97 : 252);
        EXPECT_EQ(colour.g, c.green ? 237 : 90);
    }
}

TEST_F(AdvanceTest, NothingMissingSendsThePlainCommandAndANeedOfZeroIsNotMissing) {
    companionstest::addItem("50", "40016", "3");
    // The second material is needed zero times and none is held. The shortage is 3 - 3 = 0 for the
    // first and 0 - 0 = 0 for the second, so the command goes out without a question, its last
    // word "false".
    XianyouAdvancePanel* panel = open(companion("0", {"7:40016:3|7:40017:0"}));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(screenstest::press(advanceButton(panel)));
    commands().expectSent({"upgradeActorRank 7 false"});
    EXPECT_TRUE(boxes().boxTexts().empty());
}

TEST_F(AdvanceTest, MissingMaterialsAskTheMarketBelowVipFiveAndThePriceFromIt) {
    struct Case {
        const char* vip;
        const char* dollar;
        std::string question;
        std::vector<std::string> sent;
        bool market;  // the first OK (or the second, after text 270) opens the market
    };
    // 40016 costs 35 each; two missing cost 70.
    const Case cases[] = {
        {"4", "1000", langText(313) + langText(71), {}, true},
        {"5", "69", langText(313) + LangMgr::getInstance()->formatText(79, "d", 100, 70), {}, true},
        {"5", "70", langText(313) + LangMgr::getInstance()->formatText(79, "d", 100, 70), {"upgradeActorRank 7 true"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("VIP ") + c.vip + " dollar " + c.dollar);
        player()->clearNpcList();
        player()->clearItemList();
        player()->vip = c.vip;
        player()->dollar = c.dollar;
        companionstest::addItem("50", "40016", "1");
        XianyouAdvancePanel* panel = open(companion("0", {"7:40016:3"}));
        ASSERT_NE(panel, nullptr);
        // Cleared after the panel is open, so box 0 is the question raised by the button.
        boxes().clear();
        modeltest::NotificationRecorder posts({"uiChangePanel"});
        // Set to 0 beforehand, so finding page 1 later proves that this press chose it.
        GameInfo::getInstance()->setShopPage(0);
        ASSERT_TRUE(screenstest::press(advanceButton(panel)));
        ASSERT_EQ(boxes().boxTexts(), std::vector<std::string>{c.question});
        // Asking sends nothing by itself; the command waits for the answer.
        commands().expectNothingSent();
        ASSERT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Ok));
        if (std::string(c.vip) == "5" && c.market) {
            ASSERT_EQ(boxes().boxTexts().size(), 2u);
            EXPECT_EQ(boxes().boxTexts()[1], langText(270));
            ASSERT_TRUE(boxes().answer(1, gametest::BoxRecorder::Answer::Ok));
        }
        step();
        // The market sends its own requests as it enters: only the advancement's count here.
        std::vector<std::string> advancements;
        for (const std::string& text : commands().take()) {
            // A match at position 0 means the text begins with the command's name, so requests of
            // other kinds drop out.
            if (text.rfind("upgradeActorRank", 0) == 0) advancements.push_back(text);
        }
        EXPECT_EQ(advancements, c.sent);
        EXPECT_EQ(companionstest::changedTo(posts), c.market ? std::vector<int>{PanelType_Macket} : std::vector<int>{});
        if (c.market) EXPECT_EQ(GameInfo::getInstance()->getShopPage(), 1);
        // Leaves the market, or the advancement screen, so the next case starts from the same
        // place. The recorded panel changes were read above, before this switch.
        screenstest::switchTo<CCPanel>(PanelType_Interface);
        step();
    }
}

TEST_F(AdvanceTest, AMaterialsIconAsksForTheItemPopup) {
    XianyouAdvancePanel* panel = open(companion("0", {"7:40016:1|7:40017:2"}));
    ASSERT_NE(panel, nullptr);
    modeltest::NotificationRecorder posts({"UIShowTemplateItemInfo"});
    std::vector<engine::CCMenuItemImage*> icons;
    // Slot 1 belongs to the second material, so its icon must ask for "40017" and not for the
    // first one's id.
    collect(slot(panel, 1), icons);
    ASSERT_EQ(icons.size(), 1u);
    ASSERT_TRUE(screenstest::press(icons[0]));
    ASSERT_EQ(posts.entries().size(), 1u);
    auto* id = dynamic_cast<engine::CCString*>(posts.entries()[0].object);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(std::string(id->getCString()), "40017");
    // A slot left over from a longer requirement opens nothing.
    icons.clear();
    collect(slot(panel, 2), icons);
    ASSERT_EQ(icons.size(), 1u);
    // With two materials slot 2 is hidden, yet its icon is still in the tree. Calling the handler
    // directly gives it index 2 where the requirement has entries 0 and 1, and the notice count
    // must stay at 1.
    panel->onIcon(icons[0]);
    EXPECT_EQ(posts.entries().size(), 1u);
}

TEST_F(AdvanceTest, ARefusedAdvancementOpensNoResultAndASuccessfulOneDoes) {
    NPC* npc = companion("0", {"7:40016:1", "7:40016:1"});
    XianyouAdvancePanel* panel = open(npc);
    ASSERT_NE(panel, nullptr);
    // A false flag means refused: no pop-up opens and the next column stays at "+1".
    postNotice("UI_AdvanceResult", engine::CCBool::create(false));
    step();
    EXPECT_EQ(screenstest::topPopup<XianyouAdvanceSuccess>(), nullptr);
    EXPECT_EQ(labelText(panel->getInfoNode()->getChildByTag(1)->getChildByTag(2)), "+1");
    // The grade is raised by hand before the success notice, so the companion already stands at
    // its new grade when the result opens. Its second need keeps an entry for grade 1.
    npc->potential = "1";
    postNotice("UI_AdvanceResult", engine::CCBool::create(true));
    step();
    auto* result = screenstest::topPopup<XianyouAdvanceSuccess>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getNpc(), npc);
    // Removes the first result, so the check below can only find a pop-up opened by the notice
    // without a flag.
    TipManager::getInstance()->removeAllTips();
    postNotice("UI_AdvanceResult");
    step();
    EXPECT_NE(screenstest::topPopup<XianyouAdvanceSuccess>(), nullptr) << "no flag: the pop-up as before";
}

TEST_F(AdvanceTest, ThePortraitIsReplacedAtEachRefreshAndAMissingFileAddsNone) {
    NPC* npc = companion("0", {"7:40016:1"});
    XianyouAdvancePanel* panel = open(npc);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getImageNode()->getChildrenCount(), 1u);
    postNotice("UI_AdvancePanelRefresh");
    // Still one child after a second refresh: the old picture was replaced, not covered by
    // another.
    EXPECT_EQ(panel->getImageNode()->getChildrenCount(), 1u);
    // With a code that has no picture file the count stays at 1, so the refresh neither empties
    // the node nor adds a second child.
    npc->code = "npcnosuch";
    postNotice("UI_AdvancePanelRefresh");
    EXPECT_EQ(panel->getImageNode()->getChildrenCount(), 1u);
}

// Opens the result pop-up directly, without the panel or a result notice, and reuses the base
// fixture's companion builder, button search and clean-up.
class ResultPopupTest : public AdvanceTest {
protected:
    XianyouAdvanceSuccess* popup(NPC* npc) {
        // The companion is handed over in the callback, so the labels can be read as soon as the
        // pop-up is returned, with no frame stepped in between.
        return screenkit::openPopup<XianyouAdvanceSuccess>("XianyouAdvanceSuccess", XianyouAdvanceSuccessLoader::loader(),
                                                           [npc](XianyouAdvanceSuccess& p) { p.setNpc(npc); });
    }
};

TEST_F(ResultPopupTest, ItShowsTheFiguresAndTheStepJustTaken) {
    struct Case {
        const char* quality;
        const char* grade;
        const char* gains[4];
        std::string talent;
    };
    // The companion's figures are shown as they stand, with the gain beside them and not added in:
    // life reads "1000" next to "+100". The talent is the one of the grade just reached, so grade
    // 3 names the third id, a skill, under text 432, while the others use text 62.
    const Case cases[] = {
        {"1", "1", {"+100", "+10", "+8", "+6"}, langText(62) + "天生神力】"},   // row 1 in full
        {"2", "3", {"+150", "+15", "+12", "+9"}, langText(432) + "连环斩】"},  // row 3 minus row 2
        {"2", "2", {"+150", "+15", "+12", "+9"}, langText(62) + "万法归一】"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quality) + " +" + c.grade);
        player()->clearNpcList();
        // No needs are given, since the pop-up reports a grade already reached and asks for no
        // materials.
        XianyouAdvanceSuccess* shown = popup(companion(c.grade, {}, c.quality));
        ASSERT_NE(shown, nullptr);
        const char* values[4] = {"1000", "100", "80", "60"};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(labelText(shown->getValue(k)), values[k]) << k;
            EXPECT_EQ(labelText(shown->getGain(k)), c.gains[k]) << k;
        }
        EXPECT_EQ(labelText(shown->getInbornLabel()), c.talent);
        // Takes the pop-up down before the next round clears the list that holds its companion.
        TipManager::getInstance()->removeAllTips();
    }
}

// The success banner its opening effect shows hangs on the pop-up's top edge, over the
// pop-up's own title, not above it under the top bar, and clear of the portrait.
TEST_F(ResultPopupTest, TheBannerHangsOnThePopupsTopEdgeClearOfThePortrait) {
    XianyouAdvanceSuccess* shown = popup(companion("1", {}, "2"));
    ASSERT_NE(shown, nullptr);
    step();
    engine::CCNode* banner = screenstest::childArmature(shown, "eft_jiemian_jinjiechenggong");
    ASSERT_NE(banner, nullptr) << "the opening effect plays";
    const engine::CCRect box = screenstest::worldBoundingBox(banner);
    // An empty box would pass the position checks below without showing anything, so its height is
    // checked first. The plate gets the same check.
    ASSERT_GT(box.size.height, 0);
    // The pop-up's plate: the stretched picture of its background node.
    CCNode* plateNode = nullptr;
    // Takes the first child whose own first child is a stretched picture. Children without any of
    // their own are skipped, and a cast that fails leaves the pointer null, so the search goes on.
    for (unsigned i = 0; i < shown->getChildrenCount() && plateNode == nullptr; ++i) {
        auto* child = static_cast<CCNode*>(shown->getChildren()->objectAtIndex(i));
        if (child->getChildrenCount() == 0) continue;
        plateNode = dynamic_cast<engine::extension::CCScale9Sprite*>(child->getChildren()->objectAtIndex(0));
    }
    ASSERT_NE(plateNode, nullptr);
    const engine::CCRect plate = screenstest::worldBox(plateNode);
    ASSERT_GT(plate.size.height, 0);
    // The banner may rise at most 20 units over the plate's top edge, and the next check keeps its
    // lower edge from dropping below the plate.
    EXPECT_LE(box.getMaxY(), plate.getMaxY() + 20) << "the banner's top over the pop-up's top edge at " << plate.getMaxY();
    EXPECT_GE(box.getMinY(), plate.getMinY());
    EXPECT_FALSE(box.intersectsRect(screenstest::worldBox(shown->getPicture()))) << "the banner over the portrait";
}

// The pop-up shows the step just taken: grade g's gains are row g minus row g - 1.
TEST_F(ResultPopupTest, WithUnevenlySpacedRowsItShowsTheStepJustTaken) {
    UnevenStrengthenRows uneven;
    struct Case {
        const char* grade;
        const char* gains[4];
    };
    // The pop-up looks back where the panel looks ahead. At grade 2 life gained 320 - 150 = 170,
    // while the panel at grade 2 would add 520 - 320 = 200, so a mix-up of the two steps shows at
    // once.
    const Case cases[] = {
        {"1", {"+150", "+15", "+12", "+9"}},  // row 1 in full
        {"2", {"+170", "+18", "+14", "+11"}},
        {"3", {"+200", "+21", "+17", "+13"}},
        {"4", {"+260", "+26", "+21", "+17"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("+") + c.grade);
        player()->clearNpcList();
        XianyouAdvanceSuccess* shown = popup(companion(c.grade, {}, "2"));
        ASSERT_NE(shown, nullptr);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(labelText(shown->getGain(k)), c.gains[k]) << k;
        TipManager::getInstance()->removeAllTips();
    }
}

TEST_F(ResultPopupTest, TheRightButtonGoesOnBelowTheTopGradeAndReturnsAtIt) {
    struct Case {
        const char* quality;
        const char* grade;
        const char* posted;
    };
    // The cases stand on both sides of the top grade, which depends on quality: 5 for quality 3
    // and 7 for quality 6. Below it the right button refreshes the advancement panel; at it the
    // button goes back.
    const Case cases[] = {
        {"3", "4", "UI_AdvancePanelRefresh"},
        {"3", "5", "uiBackPanel"},
        {"6", "6", "UI_AdvancePanelRefresh"},
        {"6", "7", "uiBackPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quality) + " +" + c.grade);
        player()->clearNpcList();
        XianyouAdvanceSuccess* shown = popup(companion(c.grade, {}, c.quality));
        ASSERT_NE(shown, nullptr);
        step();
        // Set up after the pop-up is open and stepped, so the single entry expected below comes
        // from the press.
        modeltest::NotificationRecorder posts({"UI_AdvancePanelRefresh", "uiBackPanel"});
        std::vector<engine::CCMenuItemImage*> buttons;
        collect(shown->getMenu(), buttons);
        ASSERT_EQ(buttons.size(), 2u);
        ASSERT_TRUE(screenstest::press(buttons[1]));
        ASSERT_EQ(posts.entries().size(), 1u);
        EXPECT_EQ(posts.entries()[0].name, c.posted);
        // The pop-up is gone as soon as the press returns, before another frame is stepped.
        EXPECT_EQ(screenstest::topPopup<XianyouAdvanceSuccess>(), nullptr) << "closed";
        step();
    }
    // The left button always returns.
    XianyouAdvanceSuccess* shown = popup(companion("1", {}, "3"));
    ASSERT_NE(shown, nullptr);
    modeltest::NotificationRecorder posts({"UI_AdvancePanelRefresh", "uiBackPanel"});
    std::vector<engine::CCMenuItemImage*> buttons;
    collect(shown->getMenu(), buttons);
    ASSERT_TRUE(screenstest::press(buttons[0]));
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(posts.entries()[0].name, "uiBackPanel");
}

TEST_F(AdvanceTest, TheCompanionRowOpensTheScreenOnItsCompanion) {
    NPC* npc = addCompanion("42", "10004", "1", "1");
    XianyouPanel* companions = screenstest::switchTo<XianyouPanel>(PanelType_Xianyou);
    ASSERT_NE(companions, nullptr);
    step();
    // The list holds the one companion added above, so its row is at index 0.
    auto* cell = screenstest::cellAt<XianyouCell>(companions->getTableLayer(), 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(screenstest::press(cell->getMainButton()));
    step();
    auto* panel = screenstest::currentPanel<XianyouAdvancePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getNpcId(), "42");
    // The next column reads "+2", so the panel opened with the companion at grade 1 and filled
    // itself without a refreshData call from the test.
    EXPECT_EQ(labelText(panel->getInfoNode()->getChildByTag(1)->getChildByTag(2)), "+2");
    // The panel works on the very object in the player's list, not on a copy.
    EXPECT_EQ(panel->getNpc(), npc);
}

}  // namespace
