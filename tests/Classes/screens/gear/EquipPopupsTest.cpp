// The equipment detail pop-up and the strengthening pop-up: their layouts and refusals, the
// strengthen counts and costs against a table of known rows, the request, the redraw on the
// answer, the remembered list offset of the opening panel, and a level the table has no row for.
#include <gtest/gtest.h>

#include <sstream>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/EquipStrengthenInfo.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"

namespace {

using namespace geartest;

// Opens the detail pop-up and the strengthening pop-up on a prepared player and piece, presses
// their buttons and checks labels, toasts, commands and the pop-up on top. Player level, silver,
// piece and strengthen table are set before opening, and one step follows before anything is read.
// The strengthening tests replace the table with a generated one, so expected costs can be
// computed from a formula instead of game data. A disabled button is recognised by its frame and
// by a caption sprite drawn with the cached grey shader program; a null sprite does not count as
// grey.
bool isGrey(engine::CCSprite* sprite) {
    return sprite != nullptr &&
           sprite->getShaderProgram() == engine::CCShaderCache::sharedShaderCache()->programForKey(kShaderSpriteGrey);
}

// A strengthen table of `rows` levels: level k's multiple k + 0.5 and running total 100 k^2.
std::string strengthenTable(int rows) {
    std::ostringstream out;
    out << "strengthenMultiple,total\n";
    // The ".5" is appended as text: row 13 reads "13.5,16900". The half lets a test tell a
    // multiple from a whole level number.
    for (int k = 1; k <= rows; ++k) out << k << ".5," << 100 * k * k << "\n";
    return out.str();
}
// The same running total as in the generated table. Zero for k below 1 lets a cost starting at
// level 1 subtract total(0) without a special case.
int total(int k) { return k <= 0 ? 0 : 100 * k * k; }

class EquipInfoPanelTest : public GearScreenTest {
protected:
    // Show type and piece are set first, then slot 1 and companion "2", which the change button
    // later hands to the choice screen.
    EquipInfoPanel* open(Equipe* piece, int showType) {
        auto* info = screenkit::openPopup<EquipInfoPanel>("EquipInfoPanel", EquipInfoPanelLoader::loader(),
                                                          [&](EquipInfoPanel& p) {
                                                              p.setShowType(showType);
                                                              p.showEquipe(piece);
                                                              p.setEquip(1, "2");
                                                          });
        step();
        return info;
    }
};

TEST_F(EquipInfoPanelTest, TheStrengthenButtonLooksDisabledAndRefusesAtThePlayersLevel) {
    player()->level = "20";
    struct Case {
        const char* level;
        bool allowed;
    };
    // One level below the player, equal and above: equality is already refused.
    for (const Case& c : {Case{"19", true}, Case{"20", false}, Case{"23", false}}) {
        SCOPED_TRACE(c.level);
        EquipInfoPanel* info = open(addPiece("301", "30001", "1", c.level), 0);
        ASSERT_NE(info, nullptr);
        // Show type 0 gives button mode 2, in which button 0 changes the piece and button 2
        // strengthens it.
        EXPECT_EQ(info->getInfo()->getBtnMode(), 2);
        engine::CCMenuItemImage* strengthen = info->getInfo()->getButton(2);
        EXPECT_TRUE(showsFrame(strengthen, c.allowed ? "bt_normal_001.png" : "bt_disable_001.png"));
        EXPECT_EQ(isGrey(info->getInfo()->getBtnFont(2)), !c.allowed);
        EXPECT_TRUE(screenstest::press(strengthen)) << "it stays pressable";
        if (c.allowed) {
            boxes().expectNoToast();
            // The strengthening pop-up is on top right after the press; the step that follows lets
            // the detail pop-up close.
            auto* strengthening = screenstest::topPopup<EquipStrengthenInfo>();
            ASSERT_NE(strengthening, nullptr);
            EXPECT_EQ(strengthening->getPiece(), info->getPiece());
            step();
            EXPECT_EQ(screenstest::topPopup<EquipInfoPanel>(), nullptr) << "the detail pop-up closed";
            strengthening->closePanel();
        } else {
            boxes().expectToast(408);
            // A refusal leaves the detail pop-up open, so the test closes it itself.
            EXPECT_EQ(screenstest::topPopup<EquipInfoPanel>(), info);
            info->closePanel();
        }
        step();
        // The next case adds a piece with the same id.
        player()->removeEquipById("301");
    }
}

TEST_F(EquipInfoPanelTest, ShowTypeOneHasTheMiddleButtonOnlyAndItCloses) {
    EquipInfoPanel* info = open(addPiece("301", "30001", "1", "3"), 1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getInfo()->getBtnMode(), 1);
    // The value is shown with a plus sign in front, here for template 30001.
    EXPECT_EQ(textOf(info->getValueLabel()), "+100");
    EXPECT_EQ(digitCount(info->getLevelLabel()), 1);
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(1)));
    step();
    EXPECT_EQ(screenstest::topPopup<EquipInfoPanel>(), nullptr);
}

TEST_F(EquipInfoPanelTest, ATemplateShowsLevelOneAndItsFirstPositiveBaseValue) {
    struct Case {
        const char* attack;
        const char* defense;
        const char* hp;
        const char* magic;
        const char* shown;
    };
    // Attack wins over the others and hp over magic, as long as the value is positive: {0, 0, 120,
    // 50} gives "+120". Without a positive value attack is shown as it stands, behind the fixed
    // plus sign: -5 becomes "+-5", and the -3 of defense is passed over.
    const Case cases[] = {{"0", "0", "120", "50", "+120"}, {"0", "-3", "0", "0", "+0"}, {"-5", "0", "-1", "0", "+-5"},
                          {"7", "9", "9", "9", "+7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        auto* made = new Equipe();
        made->name = "试炼护符";
        made->baseAttack = c.attack;
        made->baseDefense = c.defense;
        made->baseHp = c.hp;
        made->baseMagic = c.magic;
        auto* info = screenkit::openPopup<EquipInfoPanel>("EquipInfoPanel", EquipInfoPanelLoader::loader(),
                                                          [&](EquipInfoPanel& p) { p.showTemplate(made); });
        // Drops the test's own reference from new once the pop-up has been filled; whatever the
        // pop-up still needs later it must hold itself.
        made->release();
        step();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(textOf(info->getValueLabel()), c.shown);
        // The template was given no level, so the single digit comes from the pop-up's own
        // default.
        EXPECT_EQ(digitCount(info->getLevelLabel()), 1);
        // A template gets the same button mode as show type 1, without change or strengthen.
        EXPECT_EQ(info->getInfo()->getBtnMode(), 1);
        info->closePanel();
        step();
    }
}

TEST_F(EquipInfoPanelTest, ChangeShowsTheChoiceScreenForTheSlotAndCompanion) {
    // A free piece of the same template, so that there is something to choose besides the one
    // being worn.
    addPiece("302", "30001", "0", "3");
    EquipInfoPanel* info = open(addPiece("301", "30001", "2", "3"), 0);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(0)));
    // The choice screen is already current before the next step; the detail pop-up goes with that
    // step.
    auto* choice = screenstest::currentPanel<EquipChoicePanel>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getNpcId(), "2");
    ASSERT_NE(choice->getList(), nullptr);
    // The list is narrowed to slot type 1 and leaves out what companion "2" wears, which includes
    // piece 301 itself.
    for (unsigned i = 0; i < choice->getList()->count(); ++i) {
        auto* piece = static_cast<Equipe*>(choice->getList()->objectAtIndex(i));
        EXPECT_EQ(piece->type, "1");
        EXPECT_NE(piece->equiptorid, "2");
    }
    step();
    EXPECT_EQ(screenstest::topPopup<EquipInfoPanel>(), nullptr);
}

// Keeps a 40-row strengthen table in place for each test. The rows reach past the highest level
// the tests cost, so a test that needs a shorter table installs its own.
class EquipStrengthenInfoTest : public GearScreenTest {
protected:
    void SetUp() override {
        GearScreenTest::SetUp();
        if (HasFatalFailure()) return;
        tables = std::make_unique<ScopedItemTables>(
            std::map<std::string, std::string>{{"XEquipStrengthen.csv", strengthenTable(40)}});
    }
    // The table is given back before the base fixture is torn down. If SetUp stopped early the
    // pointer is null, and reset does nothing.
    void TearDown() override {
        tables.reset();
        GearScreenTest::TearDown();
    }
    // The source panel is optional: without it the pop-up has no list whose offset it could
    // remember.
    EquipStrengthenInfo* open(Equipe* piece, CCPanel* source = nullptr) {
        auto* info = screenkit::openPopup<EquipStrengthenInfo>("EquipStrengthenInfo", EquipStrengthenInfoLoader::loader(),
                                                               [&](EquipStrengthenInfo& p) {
                                                                   p.setEquipe(piece);
                                                                   if (source != nullptr) p.setSourcePanel(source);
                                                               });
        step();
        return info;
    }
    // Piece "301" of base cost 100, attribute 500, growth `growth`, at `level`; the player at
    // `player` with `coin` silver.
    Equipe* piece(int level, int playerLevel, const std::string& coin = "99999999", const std::string& growth = "3") {
        player()->level = std::to_string(playerLevel);
        player()->coin = coin;
        Equipe* made = addPiece("301", "30001", "1", std::to_string(level));
        // These values overwrite what the template gave, so the expected numbers do not depend on
        // the item data. They must follow addPiece, which creates the record.
        made->baseStrengthenCost = "100";
        made->mainAttrValue = "500";
        made->growth = growth;
        return made;
    }
    std::unique_ptr<ScopedItemTables> tables;
};

// (player, piece) → the levels of the up-to-ten mode, their cost and the value after.
TEST_F(EquipStrengthenInfoTest, TheTenModeCountsCostsAndAsksForItsLevels) {
    // `levels` is the distance to the player's level, at most ten: 30 - 25 = 5, while 40 - 12 = 28
    // is cut to 10.
    struct Case {
        int player, level, levels;
    };
    for (const Case& c : {Case{30, 25, 5}, Case{40, 12, 10}, Case{30, 20, 10}, Case{21, 20, 1}}) {
        SCOPED_TRACE(std::to_string(c.player) + "/" + std::to_string(c.level));
        EquipStrengthenInfo* info = open(piece(c.level, c.player));
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isTenMode());
        EXPECT_EQ(info->getLevels(), c.levels);
        // The cost covers the levels from the present one up to the last but one reached. For
        // 30/25 that is total(29) - total(24) = 84100 - 57600 = 26500, times the base cost of 100,
        // so 2650000.
        const int64_t cost = static_cast<int64_t>(total(c.level + c.levels - 1) - total(c.level - 1)) * 100;
        EXPECT_EQ(info->getCost(), cost);
        EXPECT_EQ(textOf(info->getCostLabel()), std::to_string(cost));
        EXPECT_EQ(textOf(info->getValueAfter()), std::to_string(500 + 3 * c.levels));
        EXPECT_EQ(textOf(info->getValueNow()), "500");
        // The expected text is built from the same language entry as the label, so the wording may
        // change without breaking the test.
        EXPECT_EQ(textOf(info->getCountLabel()), LangMgr::getInstance()->formatText(129, "d", 100, c.levels));
        EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(2)));
        commands().expectSent({"LvUpEquip 301 " + std::to_string(c.levels)});
        // No answer arrives in the test, so the wait indicator is taken down by hand before the
        // next case.
        screenstest::hideWaitIndicator();
        info->closePanel();
        step();
        player()->removeEquipById("301");
    }
}

TEST_F(EquipStrengthenInfoTest, TheOneLevelModeCostsTheLevelsMultipleTruncated) {
    EquipStrengthenInfo* info = open(piece(1, 30));
    ASSERT_NE(info, nullptr);
    // The handler is called directly; it needs no sender to switch the mode.
    info->callBackLeftBtn(nullptr);
    EXPECT_FALSE(info->isTenMode());
    EXPECT_EQ(info->getLevels(), 1);
    // This mode reads the multiple column, not the running totals. From the totals the first level
    // would cost total(1) x 100 = 10000.
    EXPECT_EQ(info->getCost(), 150) << "1.5 x 100";
    EXPECT_EQ(textOf(info->getValueAfter()), "503");
    info->closePanel();
    step();
    player()->removeEquipById("301");

    // A piece at level 0 costs nothing.
    info = open(piece(0, 30));
    info->callBackLeftBtn(nullptr);
    // The table's rows begin at level 1, so level 0 has none, and it is free rather than
    // unavailable.
    EXPECT_EQ(info->getCost(), 0);
}

TEST_F(EquipStrengthenInfoTest, GrowthAddsItsIntegerPartPerMode) {
    EquipStrengthenInfo* info = open(piece(10, 13, "99999999", "2.5"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getLevels(), 3);
    // The product is truncated, not the growth: 2.5 x 3 = 7.5 adds 7, whereas cutting 2.5 to 2
    // first would add 6.
    EXPECT_EQ(textOf(info->getValueAfter()), "507") << "500 + 2.5 x 3, truncated";
    info->callBackLeftBtn(nullptr);
    EXPECT_EQ(textOf(info->getValueAfter()), "502") << "500 + 2";
}

TEST_F(EquipStrengthenInfoTest, SilverEqualToTheCostIsEnoughOneLessIsNot) {
    const int64_t cost = static_cast<int64_t>(total(29) - total(24)) * 100;
    // Five levels from 25 cost 2650000; the player starts one silver short of that.
    EquipStrengthenInfo* info = open(piece(25, 30, std::to_string(cost - 1)));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getCost(), cost);
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(2)));
    commands().expectNothingSent();
    ASSERT_EQ(boxes().toasts().size(), 1u);
    EXPECT_EQ(boxes().toasts()[0], "银币不足");
    // Raised while the pop-up stays open: the silver is compared at the press, not remembered from
    // the opening.
    player()->coin = std::to_string(cost);
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(2)));
    commands().expectSent({"LvUpEquip 301 5"});
}

TEST_F(EquipStrengthenInfoTest, AtThePlayersLevelTheButtonIsGreyAndRefusesWhateverTheSilver) {
    EquipStrengthenInfo* info = open(piece(20, 20));
    ASSERT_NE(info, nullptr);
    // The distance 20 - 20 is 0, but the pop-up still previews one level; the refusal is a
    // separate rule.
    EXPECT_EQ(info->getLevels(), 1) << "0 becomes 1";
    info->callBackLeftBtn(nullptr);
    EXPECT_EQ(info->getLevels(), 1);
    EXPECT_TRUE(showsFrame(info->getInfo()->getButton(2), "bt_disable_001.png"));
    EXPECT_TRUE(isGrey(info->getInfo()->getBtnFont(2)));
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(2)));
    commands().expectNothingSent();
    // The default silver is more than enough, so the one toast has to come from the level rule.
    ASSERT_EQ(boxes().toasts().size(), 1u);
    EXPECT_EQ(boxes().toasts()[0], "强化等级不能超过主角等级");
}

TEST_F(EquipStrengthenInfoTest, SwitchingModesMovesTheMarkAndRecomputesWithoutSending) {
    EquipStrengthenInfo* info = open(piece(12, 40));
    ASSERT_NE(info, nullptr);
    // The pop-up opens in the ten mode, whose button is the right one.
    EXPECT_EQ(info->getSelectMark()->getPosition().x, info->getRightButton()->getPosition().x);
    const std::string tenCost = textOf(info->getCostLabel());
    const float tenWidth = info->getCostBg()->getPreferredSize().width;
    // The background follows the text: 52 points before the label, its width, then 7 points after
    // it.
    EXPECT_FLOAT_EQ(tenWidth, 52 + info->getCostLabel()->getContentSize().width + 7);
    EXPECT_TRUE(screenstest::press(info->getLeftButton()));
    EXPECT_EQ(info->getSelectMark()->getPosition().x, info->getLeftButton()->getPosition().x);
    EXPECT_NE(textOf(info->getCostLabel()), tenCost);
    EXPECT_EQ(textOf(info->getValueAfter()), "503");
    // The cost falls from 3200000 to 12.5 x 100 = 1250, so the shorter label pulls the background
    // in.
    EXPECT_LT(info->getCostBg()->getPreferredSize().width, tenWidth);
    EXPECT_TRUE(screenstest::press(info->getRightButton()));
    // Going back gives the same cost again: switching changes nothing on the piece.
    EXPECT_EQ(textOf(info->getCostLabel()), tenCost);
    commands().expectNothingSent();
}

// Opened by the equipment list (still shown): the request remembers the list's offset under
// its type.  Opened from the detail pop-up, or after the hub replaced the list: nothing is
// remembered, the request still goes.
TEST_F(EquipStrengthenInfoTest, TheOpeningListsOffsetIsRememberedOnlyWhileItIsShown) {
    Equipe* made = piece(25, 30);
    auto* list = openList(kEquipListType, 1, arrayOf({made}));
    ASSERT_NE(list, nullptr);
    GameInfo* info = GameInfo::getInstance();

    info->setOffsetRemembered(false);
    // A made-up offset with the flag cleared, so the test can see whether a request marks the
    // offset as remembered.
    info->setLastPanelOffset(kEquipListType, engine::CCPoint(0, 77));
    EquipStrengthenInfo* popup = open(made);
    EXPECT_TRUE(screenstest::press(popup->getInfo()->getButton(2)));
    commands().expectSent({"LvUpEquip 301 5"});
    EXPECT_FALSE(info->isOffsetRemembered()) << "no source panel";
    screenstest::hideWaitIndicator();
    popup->closePanel();
    step();

    popup = open(made, list);
    EXPECT_TRUE(screenstest::press(popup->getInfo()->getButton(2)));
    commands().expectSent({"LvUpEquip 301 5"});
    EXPECT_TRUE(info->isOffsetRemembered());
    // The remembered value is the list's offset at the time of the request, in place of the 77
    // stored above.
    EXPECT_FLOAT_EQ(info->getLastPanelOffset(kEquipListType).y, list->host->getContentOffset().y);
    screenstest::hideWaitIndicator();

    // The hub shows another panel now; the pop-up stayed open.
    ASSERT_NE(screenstest::switchTo<GearTestPanel>(kOtherType), nullptr);
    step();
    // Cleared again so the last press is judged by itself. The pop-up still has its source panel,
    // but must notice that the hub shows another one before it takes an offset from it.
    info->setOffsetRemembered(false);
    EXPECT_TRUE(screenstest::press(popup->getInfo()->getButton(2)));
    commands().expectSent({"LvUpEquip 301 5"});
    EXPECT_FALSE(info->isOffsetRemembered());
}

TEST_F(EquipStrengthenInfoTest, TheAnswerRedrawsFromThePieceInTheChosenMode) {
    Equipe* made = piece(18, 20);
    EquipStrengthenInfo* info = open(made);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getLevels(), 2);
    EXPECT_TRUE(info->isStrengthenAllowed());
    // The piece is changed in place and then posted, which is how new values reach the open
    // pop-up: it reads them from the piece.
    made->level = "20";
    made->mainAttrValue = "640";
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIQianghuaUpdate", made);
    boxes().expectToast(17);
    EXPECT_EQ(digitCount(info->getLevelLabel()), 2);
    EXPECT_EQ(textOf(info->getValueNow()), "640");
    // Level 20 has caught up with the player's 20, so the redraw also has to work out the
    // permission again.
    EXPECT_FALSE(info->isStrengthenAllowed());
    EXPECT_TRUE(showsFrame(info->getInfo()->getButton(2), "bt_disable_001.png"));
    EXPECT_TRUE(info->isTenMode());
    // Anything but a piece redraws nothing.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIQianghuaUpdate", player());
    // The player is posted under the same name but is no piece, so there is neither a toast nor a
    // new value.
    boxes().expectNoToast();
    EXPECT_EQ(textOf(info->getValueNow()), "640");
}

// In the one-level mode the answer redraws in that mode: one level is counted, costed and
// asked for, the mark stays on the left button; the count label still names the ten mode's.
TEST_F(EquipStrengthenInfoTest, AnAnswerInTheOneLevelModeKeepsOneLevel) {
    Equipe* made = piece(12, 40);
    EquipStrengthenInfo* info = open(made);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(screenstest::press(info->getLeftButton()));
    ASSERT_EQ(info->getLevels(), 1);
    // The one-level answer: level 12 becomes 13 and the value grows by the growth of 3.
    made->level = "13";
    made->mainAttrValue = "503";
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIQianghuaUpdate", made);
    boxes().expectToast(17);
    EXPECT_FALSE(info->isTenMode());
    EXPECT_EQ(info->getLevels(), 1);
    EXPECT_EQ(info->getCost(), 1350) << "level 13's multiple 13.5 x 100";
    // Counted from the new value: 503 + 3.
    EXPECT_EQ(textOf(info->getValueAfter()), "506");
    EXPECT_EQ(info->getSelectMark()->getPosition().x, info->getLeftButton()->getPosition().x);
    // The player is 27 levels ahead, so the ten mode's count stays at 10 although one level is
    // asked for.
    EXPECT_EQ(textOf(info->getCountLabel()), LangMgr::getInstance()->formatText(129, "d", 100, 10));
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(2)));
    commands().expectSent({"LvUpEquip 301 1"});
}

// A table of two rows and a player of level 30: the levels stop at the last row; a piece past
// it shows "--" and cannot be strengthened.
TEST_F(EquipStrengthenInfoTest, LevelsStopAtTheTablesLastRow) {
    // Lies over the fixture's table and ends with the test body, before TearDown removes the outer
    // one, so the two are undone in reverse order.
    ScopedItemTables two({{"XEquipStrengthen.csv", strengthenTable(2)}});
    EquipStrengthenInfo* info = open(piece(1, 30));
    ASSERT_NE(info, nullptr);
    // The player's level would allow ten; the rows for levels 1 and 2 allow two, at a cost of (400
    // - 0) x 100 = 40000.
    EXPECT_EQ(info->getLevels(), 2);
    EXPECT_EQ(info->getCost(), static_cast<int64_t>(total(2) - total(0)) * 100);
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(2)));
    commands().expectSent({"LvUpEquip 301 2"});
    screenstest::hideWaitIndicator();
    info->closePanel();
    step();
    player()->removeEquipById("301");

    info = open(piece(3, 30));
    ASSERT_NE(info, nullptr);
    // With no row for level 3 the count stays 0, unlike a piece at the player's level, where 0
    // becomes 1.
    EXPECT_EQ(info->getLevels(), 0);
    EXPECT_EQ(textOf(info->getCostLabel()), "--");
    EXPECT_EQ(textOf(info->getValueAfter()), "--");
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(2)));
    // The one-level mode needs the same row, so it shows "--" as well, and its press is just as
    // silent: no command and no toast.
    info->callBackLeftBtn(nullptr);
    EXPECT_EQ(textOf(info->getCostLabel()), "--");
    EXPECT_TRUE(screenstest::press(info->getInfo()->getButton(2)));
    commands().expectNothingSent();
    boxes().expectNoToast();
}

}  // namespace
