// The salvation screen on the real hub with its rows and count pop-up: the lists (no line-up
// member, no guardian, lowest quality first), selection by taps and by the two select-all
// switches, the merit sum and the button sets, the release command's entries (ids as the
// server's text, companions first, souls by selection or in list order), the reply and its box,
// the toasts, the exchange and exit buttons, and the count pop-up's steps and release.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/ui/panel/activitys/ActivityPanel.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/xianyou/SalvationCountInfo.h"
#include "Classes/ui/panel/xianyou/SalvationRelease.h"
#include "Classes/ui/panel/xianyou/XianyouSalvationCell.h"
#include "Classes/ui/panel/xianyou/XianyouSalvationPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/game/ProtoFactories.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::CCNode;

std::string shownText(CCNode* node) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    return label != nullptr ? label->getString() : "<null>";
}

class SalvationTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        player()->clearNpcList();
        player()->clearSpiritList();
        player()->merit = "120";
    }

    static Person* player() { return PersonManager::getInstance()->getPerson(); }

    // A companion not in the line-up (position "0") unless `position` says otherwise.
    NPC* companion(const std::string& id, const std::string& quality, const std::string& merit,
                   const std::string& position = "0", bool guarding = false) {
        seed().companion(id, "10002", position);
        NPC* npc = player()->findNpcById(id);
        npc->quality = quality;
        npc->cardMeritNum = merit;
        npc->inhufa = guarding;
        npc->name = "伙伴" + id;
        npc->code = "npc10002";
        return npc;
    }
    SoulNPC* soul(const std::string& id, const std::string& typeId, const std::string& quality,
                  const std::string& count, const std::string& merit) {
        seed().spirit(typeId, count);
        auto* stone = dynamic_cast<SoulNPC*>(player()->getSpiritList()->lastObject());
        stone->id = id;
        stone->quality = quality;
        stone->spiritMeritNum = merit;
        stone->name = "元神" + typeId;
        stone->code = "npc" + typeId;
        return stone;
    }

    XianyouSalvationPanel* open() {
        screenstest::switchTo(PanelType_Interface);
        auto* panel = screenstest::switchTo<XianyouSalvationPanel>(PanelType_Salvation);
        step();
        return panel;
    }

    // Entry `entry` of row `row` of a list, pressed through its menu.
    ::testing::AssertionResult tap(CCTableViewLayer* list, unsigned row, int entry) {
        auto* cell = screenstest::cellAt<XianyouSalvationCell>(list, row);
        if (cell == nullptr) return ::testing::AssertionFailure() << "no row " << row;
        auto* button = dynamic_cast<engine::CCMenuItem*>(
            cell->entryNode(entry)->getChildByTag(3)->getChildByTag(XianyouSalvationCell::kFirstButtonTag + entry));
        if (button == nullptr) return ::testing::AssertionFailure() << "no button " << entry;
        return screenstest::press(button);
    }
    static std::vector<std::string> rowIds(engine::CCArray* rows) {
        std::vector<std::string> ids;
        for (unsigned r = 0; r < rows->count(); ++r) {
            auto* row = dynamic_cast<engine::CCArray*>(rows->objectAtIndex(r));
            for (unsigned i = 0; row != nullptr && i < row->count(); ++i) {
                ids.push_back(dynamic_cast<Character*>(row->objectAtIndex(i))->id);
            }
        }
        return ids;
    }
};

TEST_F(SalvationTest, TheListsLeaveOutTheLineupAndTheGuardiansLowestQualityFirst) {
    companion("11", "3", "10");
    companion("12", "1", "10", "2");        // in the line-up
    companion("13", "2", "10", "0", true);  // guarding
    companion("14", "0", "10");
    seed().companion("15", "10001", "0", "30", "0", true);  // the main character is not told apart
    player()->findNpcById("15")->quality = "4";
    soul("41", "10003", "2", "1", "5");
    soul("42", "10004", "0", "3", "5");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(rowIds(panel->getLeftRows()), (std::vector<std::string>{"14", "11", "15"}));
    EXPECT_EQ(panel->getLeftRows()->count(), 2u);
    EXPECT_EQ(rowIds(panel->getRightRows()), (std::vector<std::string>{"42", "41"}));
    EXPECT_TRUE(panel->hasLowSoul());
    EXPECT_TRUE(panel->hasMiddleSoul());
    // The exit set shows; the merit in digits; a row of one entry hides its second node.
    EXPECT_TRUE(panel->getSubMenu()->isVisible());
    EXPECT_FALSE(panel->getMenu()->isVisible());
    EXPECT_EQ(shownText(panel->getCountLabel()), "0");
    auto* second = screenstest::cellAt<XianyouSalvationCell>(panel->getLeftTable(), 1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->entryNode(0)->isVisible());
    EXPECT_FALSE(second->entryNode(1)->isVisible());
}

// Companion taps toggle the selection and its merit; a zero-merit companion keeps the exit set.
TEST_F(SalvationTest, CompanionTapsToggleAndZeroMeritKeepsTheExitSet) {
    companion("11", "1", "0");
    companion("12", "1", "25");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getLeftTable(), 0, 0));
    EXPECT_EQ(panel->selectedNpcIds(), (std::vector<std::string>{"11"}));
    EXPECT_TRUE(panel->getSubMenu()->isVisible());
    EXPECT_TRUE(screenstest::cellAt<XianyouSalvationCell>(panel->getLeftTable(), 0)->entryNode(0)->getChildByTag(6)->isVisible());
    ASSERT_TRUE(tap(panel->getLeftTable(), 0, 1));
    EXPECT_EQ(shownText(panel->getCountLabel()), "25");
    EXPECT_TRUE(panel->getMenu()->isVisible());
    EXPECT_FALSE(panel->getSubMenu()->isVisible());
    ASSERT_TRUE(tap(panel->getLeftTable(), 0, 1));
    EXPECT_EQ(panel->selectedNpcIds(), (std::vector<std::string>{"11"}));
    EXPECT_EQ(shownText(panel->getCountLabel()), "0");
    EXPECT_TRUE(panel->getSubMenu()->isVisible());
    commands().expectNothingSent();
}

// Select-all mode 1 with a companion: the companion first, then every soul of quality 0 or 1
// with its whole count in list order; the mode shows c2 only and no soul mark.
TEST_F(SalvationTest, SelectAllReleasesCompanionsFirstThenTheModesSouls) {
    companion("11", "1", "30");
    soul("41", "10003", "0", "2", "5");
    soul("42", "10004", "1", "3", "4");
    soul("43", "10005", "2", "1", "9");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getLeftTable(), 0, 0));
    panel->callBackSelectAllRight(nullptr);
    EXPECT_EQ(panel->getSelectAllType(), 1);
    EXPECT_TRUE(panel->getRightMark()->isVisible());
    EXPECT_FALSE(panel->getLeftMark()->isVisible());
    EXPECT_EQ(panel->getTotalGongdeValue(), 30 + 2 * 5 + 3 * 4);
    step();
    for (unsigned row = 0; row < 2; ++row) {
        auto* cell = screenstest::cellAt<XianyouSalvationCell>(panel->getRightTable(), row);
        ASSERT_NE(cell, nullptr);
        for (int entry = 0; entry < 2; ++entry) {
            if (cell->entryNode(entry)->isVisible()) EXPECT_FALSE(cell->entryNode(entry)->getChildByTag(6)->isVisible());
        }
    }
    panel->callBackRightBtn(nullptr);
    commands().expectSent({"ReleaseSoul 11:0:1,41:1:2,42:1:3"});

    // The other switch replaces the soul part; the same switch again turns the mode off.
    panel->callBackSelectAllLeft(nullptr);
    EXPECT_EQ(panel->getSelectAllType(), 2);
    EXPECT_EQ(panel->getTotalGongdeValue(), 30 + 10 + 12 + 9);
    EXPECT_TRUE(panel->getLeftMark()->isVisible());
    EXPECT_FALSE(panel->getRightMark()->isVisible());
    panel->callBackSelectAllLeft(nullptr);
    EXPECT_EQ(panel->getSelectAllType(), 0);
    EXPECT_EQ(panel->getTotalGongdeValue(), 30);
}

// A zero-merit select-all still shows the release set.
TEST_F(SalvationTest, ASelectAllWorthNothingStillShowsTheReleaseSet) {
    soul("41", "10003", "1", "2", "0");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->callBackSelectAllRight(nullptr);
    EXPECT_EQ(panel->getTotalGongdeValue(), 0);
    EXPECT_TRUE(panel->getMenu()->isVisible());
}

// A press answered by an error notice instead of the reply, pressed again, sends the same line:
// no soul twice in either.
TEST_F(SalvationTest, ARepeatedReleaseSendsTheSameEntries) {
    companion("11", "1", "30");
    soul("41", "10003", "0", "2", "5");
    soul("42", "10004", "1", "3", "4");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getLeftTable(), 0, 0));
    panel->callBackSelectAllRight(nullptr);
    panel->callBackRightBtn(nullptr);
    // The server refuses with a notice of its own: no "UIReleaseSoul" comes.
    step(3);
    panel->callBackRightBtn(nullptr);
    const std::vector<std::string> sent = commands().take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(sent[0], "ReleaseSoul 11:0:1,41:1:2,42:1:3");
}

// Ids beyond 32 bits travel as the server's text.
TEST_F(SalvationTest, LargeIdsAreReleasedAsTheyCame) {
    companion("5000000001", "1", "30");
    soul("4294967297", "10003", "1", "1", "5");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getLeftTable(), 0, 0));
    ASSERT_TRUE(tap(panel->getRightTable(), 0, 0));
    panel->callBackRightBtn(nullptr);
    commands().expectSent({"ReleaseSoul 5000000001:0:1,4294967297:1:1"});
}

// A one-stone soul tapped in a select-all mode ends the mode (the list is rebuilt inside the
// cell's call) and is then the only selected soul, shown marked; a second tap does nothing.
TEST_F(SalvationTest, AOneStoneSoulTappedInASelectAllModeEndsIt) {
    soul("41", "10003", "0", "1", "5");
    soul("42", "10004", "1", "4", "4");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->callBackSelectAllRight(nullptr);
    step();
    ASSERT_TRUE(tap(panel->getRightTable(), 0, 0));
    EXPECT_EQ(panel->getSelectAllType(), 0);
    EXPECT_EQ(panel->selectedSoulIds(), (std::vector<std::string>{"41"}));
    EXPECT_EQ(panel->getTotalGongdeValue(), 5);
    step();
    auto* cell = screenstest::cellAt<XianyouSalvationCell>(panel->getRightTable(), 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->entryNode(0)->getChildByTag(6)->isVisible());
    EXPECT_EQ(shownText(cell->entryNode(0)->getChildByTag(8)), "0");
    EXPECT_FALSE(cell->entryNode(1)->getChildByTag(6)->isVisible());
    ASSERT_TRUE(tap(panel->getRightTable(), 0, 0));
    EXPECT_EQ(panel->getTotalGongdeValue(), 5);
    panel->callBackRightBtn(nullptr);
    commands().expectSent({"ReleaseSoul 41:1:1"});
}

TEST_F(SalvationTest, TheSelectAllButtonsRefuseWithTheirToasts) {
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->callBackSelectAllLeft(nullptr);
    boxes().expectToast(210);
    panel->callBackSelectAllRight(nullptr);
    boxes().expectToast(210);
    soul("41", "10003", "3", "1", "5");
    panel->refreshPanel();
    panel->callBackSelectAllLeft(nullptr);
    boxes().expectToast(132);
    panel->callBackSelectAllRight(nullptr);
    boxes().expectToast(495);
    soul("42", "10004", "2", "1", "5");
    panel->refreshPanel();
    panel->callBackSelectAllRight(nullptr);
    boxes().expectToast(495);
    panel->callBackSelectAllLeft(nullptr);
    boxes().expectNoToast();
    EXPECT_EQ(panel->getSelectAllType(), 2);
}

// The clear button empties the selection and keeps both lists where they were.
TEST_F(SalvationTest, ClearEmptiesTheSelectionAndKeepsTheScroll) {
    for (int i = 0; i < 12; ++i) companion(std::to_string(100 + i), "1", "10");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    dragList(panel->getLeftTable(), 150, 5);
    step();
    const float before = panel->getLeftTable()->getContentOffset().y;
    ASSERT_TRUE(tap(panel->getLeftTable(), 2, 0));
    panel->callBackLeftBtn(nullptr);
    EXPECT_TRUE(panel->selectedNpcIds().empty());
    EXPECT_EQ(panel->getTotalGongdeValue(), 0);
    EXPECT_TRUE(panel->getSubMenu()->isVisible());
    EXPECT_NE(before, panel->getLeftTable()->getTableView()->minContainerOffset().y);
    EXPECT_FLOAT_EQ(panel->getLeftTable()->getContentOffset().y, before);
    commands().expectNothingSent();
}

TEST_F(SalvationTest, ExchangeAndExitLeave) {
    modeltest::NotificationRecorder posts({"uiChangePanel", "uiBackPanel"});
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    posts.clear();
    // The exchange (page 13) open between pages 12 and 14.
    Person* person = PersonManager::getInstance()->getPerson();
    person->activityopening.fill(false);
    person->activityopening[10] = true;
    person->activityopening[19] = true;
    panel->onExchange(nullptr);
    ASSERT_FALSE(posts.entries().empty());
    EXPECT_EQ(posts.entries().front().name, "uiChangePanel");
    auto* type = dynamic_cast<engine::CCInteger*>(posts.entries().front().object);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getValue(), PanelType_OpenServiceActivities);
    step();
    auto* hub = screenstest::currentPanel<ActivityPanel>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->shownPageKind(), 13) << "the event hub opens on the exchange";
    panel = open();
    ASSERT_NE(panel, nullptr);
    panel->callBackExit(nullptr);
    EXPECT_EQ(posts.entries().back().name, "uiBackPanel");
}

// The road: one companion and mode 1 → release → the scripted reply through the controller →
// "UIReleaseSoul" → box 148 with the merit, the selection cleared and the merit shown again;
// a reply of 0 merit still shows its box.
TEST_F(SalvationTest, TheReleaseRoadShowsTheMeritAndClears) {
    companion("11", "1", "30");
    soul("41", "10003", "1", "2", "5");
    screenstest::ReplyScript replies;
    int merit = 40;
    replies.on("ReleaseSoul", [&](const std::string&) {
        Q7::Protocol::ReleaseSoul reply;
        reply.set_merit(merit);
        reply.set_newmerit(160);
        return screenstest::reply("DataReleaseSoul", reply);
    });
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getLeftTable(), 0, 0));
    panel->callBackSelectAllRight(nullptr);
    panel->callBackRightBtn(nullptr);
    commands().expectSent({"ReleaseSoul 11:0:1,41:1:2"});
    for (int frame = 0; frame < 30 && replies.dispatched() == 0; ++frame) step();
    ASSERT_EQ(replies.dispatched(), 1u) << "no reply 30 frames after the release";
    ASSERT_EQ(boxes().boxTexts().size(), 1u);
    EXPECT_NE(boxes().boxTexts()[0].find(screenstest::Boxes::toastText(148, 40)), std::string::npos);
    EXPECT_TRUE(panel->selectedNpcIds().empty());
    EXPECT_EQ(panel->getSelectAllType(), 0);
    EXPECT_EQ(panel->getTotalGongdeValue(), 0);
    EXPECT_TRUE(panel->getSubMenu()->isVisible());
    EXPECT_EQ(player()->merit, "160");

    merit = 0;
    boxes().clear();
    panel->callBackSelectAllRight(nullptr);
    panel->callBackRightBtn(nullptr);
    for (int frame = 0; frame < 30 && replies.dispatched() == 1; ++frame) step();
    ASSERT_EQ(boxes().boxTexts().size(), 1u);
    EXPECT_NE(boxes().boxTexts()[0].find(screenstest::Boxes::toastText(148, 0)), std::string::npos);
    EXPECT_EQ(panel->getSelectAllType(), 0);
}

// ---- The count pop-up ----

class SalvationCountTest : public SalvationTest {
protected:
    SalvationCountInfo* openCount(XianyouSalvationPanel* panel) {
        if (!tap(panel->getRightTable(), 0, 0)) return nullptr;
        SalvationCountInfo* found = nullptr;
        for (unsigned i = 0; panel->getChildren() != nullptr && i < panel->getChildren()->count(); ++i) {
            if (auto* popup = dynamic_cast<SalvationCountInfo*>(panel->getChildren()->objectAtIndex(i))) found = popup;
        }
        return found;
    }
    static void stepCount(SalvationCountInfo* popup, int tag) {
        popup->callBackBtn(popup->getMenu()->getChildByTag(tag));
    }
};

// It opens at the stone count; +1 and +10 stop there; -10 from 5 gives 0; -1 from 1 gives 0; the
// merit is always the stone's merit times the count.
TEST_F(SalvationCountTest, TheStepsStayBetweenZeroAndTheStonesHeld) {
    soul("41", "10003", "1", "12", "7");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    SalvationCountInfo* popup = openCount(panel);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getZOrder(), XianyouSalvationPanel::kCountInfoZ);
    EXPECT_EQ(popup->getCount(), 12);
    EXPECT_EQ(shownText(popup->getTotalLabel()), "12");
    EXPECT_EQ(shownText(popup->getMeritLabel()), "84");
    EXPECT_EQ(shownText(popup->getContentLabel()), screenstest::Boxes::toastText(26, std::string("元神10003")));
    struct Case {
        int tag, count;
    };
    for (const Case& c : {Case{0, 12}, Case{1, 12}, Case{2, 11}, Case{3, 1}, Case{2, 0}, Case{2, 0}, Case{0, 1},
                          Case{1, 11}, Case{3, 1}, Case{3, 0}, Case{1, 10}, Case{0, 11}, Case{3, 1}, Case{0, 2},
                          Case{0, 3}, Case{0, 4}, Case{0, 5}, Case{3, 0}, Case{7, 0}}) {
        stepCount(popup, c.tag);
        EXPECT_EQ(popup->getCount(), c.count) << c.tag;
        EXPECT_EQ(shownText(popup->getCountLabel()), std::to_string(c.count));
        EXPECT_EQ(shownText(popup->getMeritLabel()), std::to_string(7 * c.count));
    }
    // A count of 0 sends nothing and closes.
    popup->confirmRelease(nullptr);
    commands().expectNothingSent();
    EXPECT_EQ(popup->getParent(), nullptr);
}

// The release uses the soul's instance id; the selection of the panel is not touched.
TEST_F(SalvationCountTest, TheReleaseNamesTheInstance) {
    companion("11", "1", "30");
    soul("4294967297", "10003", "1", "5", "7");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getLeftTable(), 0, 0));
    SalvationCountInfo* popup = openCount(panel);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(panel->getSelectAllType(), 0);
    stepCount(popup, 2);
    popup->confirmRelease(nullptr);
    commands().expectSent({"ReleaseSoul 4294967297:1:4"});
    EXPECT_EQ(panel->selectedNpcIds(), (std::vector<std::string>{"11"}));
    // The left and close buttons only close.
    popup = openCount(panel);
    ASSERT_NE(popup, nullptr);
    popup->closeInfo(nullptr);
    EXPECT_EQ(popup->getParent(), nullptr);
    commands().expectNothingSent();
}

// A spirit list that arrives without the soul between the fill and the press: nothing is sent
// and the pop-up closes.
TEST_F(SalvationCountTest, ASoulThatLeftTheListIsNotReleased) {
    soul("41", "10003", "1", "5", "7");
    XianyouSalvationPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    SalvationCountInfo* popup = openCount(panel);
    ASSERT_NE(popup, nullptr);
    popup->retain();
    Q7::Protocol::AllSpirit list;
    *list.add_spiritlist() = gametest::spirit(42, 10004, 3);
    gametest::dispatch("AllSpirit", list);
    EXPECT_EQ(salvation::soulById("41"), nullptr);
    popup->confirmRelease(nullptr);
    commands().expectNothingSent();
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    // A pop-up opened for a template the list lacks closes at once.
    auto* stale = dynamic_cast<SalvationCountInfo*>(SalvationCountInfo::create());
    ASSERT_NE(stale, nullptr);
    panel->addChild(stale);
    stale->setSoul("10003");
    EXPECT_EQ(stale->getParent(), nullptr);
}

// The command builder refuses what is not a decimal id or a positive count.
TEST(SalvationEntries, OnlyCheckedIdsAndPositiveCounts) {
    using salvation::Entry;
    EXPECT_EQ(salvation::entriesText({{"12", 0, 1}, {"15", 0, 1}, {"40", 1, 3}}), "12:0:1,15:0:1,40:1:3");
    // A repeated instance goes once; a companion and a soul may share a number.
    EXPECT_EQ(salvation::entriesText({{"12", 0, 1}, {"12", 1, 2}, {"12", 1, 5}, {"12", 0, 1}}), "12:0:1,12:1:2");
    for (const std::vector<Entry>& refused :
         std::vector<std::vector<Entry>>{{}, {{"", 0, 1}}, {{"1a", 0, 1}}, {{"-3", 0, 1}}, {{"1 2", 0, 1}},
                                         {{"12", 2, 1}}, {{"12", 1, 0}}, {{"12", 1, -4}}, {{"12", 0, 1}, {"9:1", 1, 1}},
                                         {{"123456789012345678901", 0, 1}}}) {
        EXPECT_EQ(salvation::entriesText(refused), "");
    }
}

}  // namespace
