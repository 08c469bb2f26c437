// What each gear class sends, posts and calls, one row per action: the exact command texts, the
// notifications posted, the stand-in panel's calls and the pop-up or panel it leads to.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/commonLayer/CommonCell.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/EquipStrengthenInfo.h"
#include "Classes/ui/panel/equip/EquipTeamCell.h"
#include "Classes/ui/panel/horse/HorseCell.h"
#include "Classes/ui/panel/horse/HorseChoiceCell.h"
#include "Classes/ui/panel/horse/HorseChoiceList.h"
#include "Classes/ui/panel/horse/HorseInfo.h"
#include "Classes/ui/panel/horse/HorseTalentInfo.h"
#include "Classes/ui/panel/wugongs/MagicCell.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "Classes/ui/panel/wugongs/MagicLevelUpCell.h"
#include "Classes/ui/panel/wugongs/MagicSelectPanel.h"
#include "Classes/ui/panel/wugongs/MagicTeamCell.h"
#include "engine/base/CCArray.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"

namespace {

using screenstest::unsequenced;

using namespace geartest;
using Answer = gametest::BoxRecorder::Answer;

// Declared ahead because the two types need each other: a row's action takes the fixture by
// reference, and the fixture takes Row as its test parameter.
class CommandsTableTest;

// One action with everything it is expected to cause. An empty list is a claim too: a command,
// post or call that the row does not name fails the test.
struct Row {
    const char* what;
    // Acts on the fixture; answers what it leads to beyond commands, posts and calls ("" none).
    std::function<std::string(CommandsTableTest&)> act;
    std::vector<std::string> sent;
    // Compared in the order posted, but only the three names the test body records can appear
    // here.
    std::vector<std::string> posted;
    std::vector<std::string> called;  // "code <n>" of cellCallBack, or the host operations
    std::string leadsTo;
};

// GoogleTest finds this by argument lookup and uses it to show a failing row by its name;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* out) { *out << row.what; }

// The members are public because the row actions are lambdas outside the class. The small wrappers
// open to them what the fixture inherits, such as stepping a frame or answering a box.
class CommandsTableTest : public GearScreenTest, public ::testing::WithParamInterface<Row> {
public:
    // Stays null for rows that open no test panel, and called() then reports no calls. A row that
    // expects calls must set it, either through cell() or by hand.
    GearTestPanel* list = nullptr;

    // The stand-in of `type` showing `record` in a list of `kind`; the row's cell.
    template <class Cell>
    Cell* cell(int type, int kind, engine::CCObject* record) {
        // Keeps the panel in `list`, so that called() can read its record after the action. The
        // list holds this one record, which makes it row 0.
        list = openList(type, kind, arrayOf({record}));
        return list != nullptr ? screenstest::cellAt<Cell>(list->host, 0) : nullptr;
    }
    void stepOnce() { step(); }
    // Unlike cell(), this does not set `list`; the caller assigns the result if its calls are to
    // be checked.
    GearTestPanel* emptyList(int type, int kind) { return openList(type, kind, arrayOf({})); }
    bool answerOk(size_t box) { return boxes().answer(box, Answer::Ok); }
    std::vector<std::string> called() const {
        std::vector<std::string> out;
        if (list == nullptr) return out;
        // Codes come first and host operations after them, so the order between the two kinds is
        // lost. The test body sorts both sides for that reason.
        for (const auto& call : list->calls) out.push_back("code " + std::to_string(call.code));
        for (const auto& call : list->hostCalls) out.push_back(call);
        return out;
    }
};

template <class T>
std::string topName(const char* name) {
    return screenstest::topPopup<T>() != nullptr ? name : "";
}

// For buttons without a getter: the group's first child must be a menu, and the menu's first child
// the button. The casts are unchecked, so an empty or differently built group must not be passed.
engine::CCMenuItem* firstButton(engine::CCNode* group) {
    auto* menu = static_cast<engine::CCNode*>(group->getChildren()->objectAtIndex(0));
    return static_cast<engine::CCMenuItem*>(menu->getChildren()->objectAtIndex(0));
}

HorseTalentInfo* talentPopup(CommandsTableTest& t, CCPanel* owner) {
    // The first two talent places are filled, which lets the rows select place 0 and activate
    // place 1.
    HorseOne* horse = addHorse("70001", "60001", "1", "6", {"70001", "70003", "-1", "-1", "-1"});
    (void)horse;
    // Enough for the paid actions. A row that needs less must lower it after this helper returns,
    // or the value is overwritten here.
    player()->dollar = "500";
    player()->settodayrefreshhorsegeniuscount(2);
    // The pop-up is handed no mount. It finds the record through this id, so the id has to be set
    // before the pop-up opens.
    GameInfo::getInstance()->setTalentHorseId("70001");
    auto* info = screenkit::openPopup<HorseTalentInfo>("HorseTalentInfo", HorseTalentInfoLoader::loader(),
                                                       [&](HorseTalentInfo& p) { p.setOwnerPanel(owner); });
    // Gives the pop-up a frame before the row presses its buttons.
    t.stepOnce();
    return info;
}

// A local static is built on the first call, so the table does not depend on the order in which
// globals are set up. The actions are merely stored here and run later, in the test body.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"EquipCell strengthen",
         [](CommandsTableTest& t) {
             // Ample coin, so that a shortage does not decide what the button does.
             player()->coin = "99999999";
             auto* c = t.cell<EquipCell>(kEquipListType, 1, addPiece("301", "30001", "1", "1"));
             screenstest::press(c->getStrengthenButton());
             // The button leaves the piece's id in GameInfo for the strengthening screen, and the
             // row reads it back as what the press led to.
             return GameInfo::getInstance()->getStrengthenEquipId();
         },
         {}, {"uiQiHuaEquip"}, {}, "301"},
        {"EquipCell dismantle",
         [](CommandsTableTest& t) {
             auto* c = t.cell<EquipCell>(kEquipListType, 1, addPiece("301", "30001", "0", "1"));
             screenstest::press(firstButton(c->getResolveNode()));
             return std::string();
         },
         {}, {}, {"code 2"}, ""},
        {"EquipCell icon",
         [](CommandsTableTest& t) {
             auto* c = t.cell<EquipCell>(kEquipListType, 1, addPiece("301", "30001", "0", "1"));
             screenstest::press(c->getIconButton());
             auto* info = screenstest::topPopup<EquipInfoPanel>();
             // A wrong pop-up or a wrong show type gives the empty string, which does not match
             // the row. Both literals are returned as const char* and become a std::string in the
             // std::function.
             return info != nullptr && info->getShowType() == 1 ? "EquipInfoPanel 1" : "";
         },
         {}, {}, {}, "EquipInfoPanel 1"},
        {"EquipTeamCell select",
         [](CommandsTableTest& t) {
             Equipe* piece = addPiece("301", "30001", "0", "1");
             // The piece sits at place 0 of the list but carries index 4. Code 4 therefore shows
             // that the row reports the record's select index and not its place in the table.
             piece->setSelectIndex(4);
             screenstest::press(t.cell<EquipTeamCell>(kEquipListType, 30, piece)->getSelectButton());
             return std::string();
         },
         {}, {}, {"code 4"}, ""},
        {"MagicTeamCell info twice",
         [](CommandsTableTest& t) {
             auto* c = t.cell<MagicTeamCell>(kMagicListType, 28, addWeapon("90", "20003", "0", "0", "2"));
             // Two presses without a step between them stack two weapon pop-ups. The mount row
             // below does the same and must end with one.
             screenstest::press(c->getIconButton());
             screenstest::press(c->getIconButton());
             return std::to_string(TipManager::getInstance()->getTipLayer()->getChildrenCount()) + " pop-ups";
         },
         {}, {}, {}, "2 pop-ups"},
        {"HorseChoiceCell info twice",
         [](CommandsTableTest& t) {
             auto* c = t.cell<HorseChoiceCell>(kHorseListType, 29, addHorse("162", "60009", "0", "2"));
             screenstest::press(c->getIconButton());
             screenstest::press(c->getIconButton());
             t.stepOnce();
             // The mount pop-up is found by its tag. The 1 after the count is its show type, and a
             // missing pop-up would read "none".
             auto* info = screenstest::popupByTag<HorseInfo>(HorseInfo::kTag);
             return std::to_string(TipManager::getInstance()->getTipLayer()->getChildrenCount()) + " pop-up " +
                    (info != nullptr ? std::to_string(info->getShowType()) : "none");
         },
         {}, {}, {}, "1 pop-up 1"},
        {"MagicInfoPanel change",
         [](CommandsTableTest& t) {
             MagicWeapon* weapon = addWeapon("90", "20003", "2", "2", "2");
             auto* info = screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(),
                                                               [&](MagicInfoPanel& p) {
                                                                   p.setInfoMode(1);
                                                                   // Companion 2 and slot 2 are given to the pop-up,
                                                                   // which must pass both on to the choice screen it
                                                                   // opens. They are the last two numbers of the
                                                                   // expected text.
                                                                   p.setChangeTarget("2", 2);
                                                                   p.setMagicWeapon(weapon);
                                                               });
             t.stepOnce();
             screenstest::press(info->getInfo()->getButton(0));
             auto* choice = screenstest::currentPanel<MagicSelectPanel>();
             return choice != nullptr ? "27 " + choice->getNpcId() + " " + std::to_string(choice->getSlot()) : "";
         },
         {}, {}, {}, "27 2 2"},
        {"MagicCell level-up",
         [](CommandsTableTest& t) {
             // This weapon is worn, by 1 in part 2, and the action button then means level-up: it
             // stores the id and calls the panel with code 0.
             auto* c = t.cell<MagicCell>(kMagicListType, 2, addWeapon("90", "20003", "1", "2", "2"));
             screenstest::press(c->getActionButton());
             return GameInfo::getInstance()->getMagicLevelUpId();
         },
         {}, {}, {"code 0"}, "90"},
        {"MagicCell dismantle",
         [](CommandsTableTest& t) {
             MagicWeapon* weapon = addWeapon("90", "20003", "0", "0", "2");
             // The same action button as in the row above. On an unworn weapon with this flag set
             // it calls the panel with code 3 instead.
             weapon->canDessemble = "1";
             screenstest::press(t.cell<MagicCell>(kMagicListType, 2, weapon)->getActionButton());
             return std::string();
         },
         {}, {}, {"code 3"}, ""},
        {"MagicLevelUpCell toggle",
         [](CommandsTableTest& t) {
             MagicWeapon* weapon = addWeapon("90", "20003", "0", "0", "2");
             // The record of this cell is an array of weapons, since one row holds several slots.
             // The weapon given here lands in slot 0.
             auto* c = t.cell<MagicLevelUpCell>(kMagicListType, 37, arrayOf({weapon}));
             // The button has no getter: the slot's first child is the menu, and the button
             // carries tag 100 in it.
             screenstest::press(static_cast<engine::CCMenuItem*>(
                 static_cast<engine::CCNode*>(c->getSlot(0)->getChildren()->objectAtIndex(0))->getChildByTag(100)));
             return std::string(weapon->isSelected() ? "selected" : "");
         },
         {}, {}, {"refreshSelection"}, "selected"},
        {"HorseTalentInfo free refresh",
         [](CommandsTableTest& t) {
             HorseTalentInfo* info = talentPopup(t, nullptr);
             // The talent is selected before the refresh is pressed. Button 0 appears in the
             // command as 1, since the command counts talents from one.
             screenstest::press(info->getSelectButton(0));
             screenstest::press(info->getLeftButton());
             return std::string();
         },
         {"RefreshHorseGenius 70001 1 false"}, {}, {}, ""},
        {"HorseTalentInfo paid refresh",
         [](CommandsTableTest& t) {
             HorseTalentInfo* info = talentPopup(t, nullptr);
             screenstest::press(info->getSelectButton(0));
             // The right button is the paid refresh. Its command differs from the free one only in
             // the last word, true instead of false.
             screenstest::press(info->getRightButton());
             return std::string();
         },
         {"RefreshHorseGenius 70001 1 true"}, {}, {}, ""},
        {"HorseTalentInfo activation from the mount list",
         [](CommandsTableTest& t) {
             // Kept in `list` and passed as the owner, so that the saveListOffset the pop-up asks
             // of it is recorded. The refresh rows pass no owner and expect no calls.
             t.list = t.emptyList(kHorseListType, 17);
             HorseTalentInfo* info = talentPopup(t, t.list);
             // Place 1 becomes 2 in the command. The talent there is 70003, so the 70001 that is
             // sent is the mount's id.
             screenstest::press(info->getActiveButton(1));
             t.answerOk(0);
             return std::string();
         },
         {"ActivateHorseGenius 70001 2"}, {}, {"saveListOffset"}, ""},
        {"HorseTalentInfo top-up",
         [](CommandsTableTest& t) {
             HorseTalentInfo* info = talentPopup(t, nullptr);
             // Lowered after the helper, which sets 500. With 10 the same button leads to the
             // top-up post, and no activation is sent.
             player()->dollar = "10";
             screenstest::press(info->getActiveButton(1));
             t.answerOk(0);
             return std::string();
         },
         // Only a post; the shop and its top-up screen the hub answers with ask for their lists.
         {unsequenced("BoughtVipGifts"), unsequenced("GetSaleList"), "TopUpGoodList"}, {"UIChangeToRecharge"}, {}, ""},
        {"HorseCell release, info and talent",
         [](CommandsTableTest& t) {
             HorseOne* free = addHorse("162", "60009", "0", "2");
             auto* c = t.cell<HorseCell>(kHorseListType, 17, free);
             screenstest::press(c->getReleaseButton());
             screenstest::press(c->getIconButton());
             // The same cell object is given a second mount, as happens when a table reuses its
             // rows. The two earlier calls carry 162, and the talent button must now speak for
             // 161.
             c->updateCell(addHorse("161", "60001", "1", "2"));
             screenstest::press(firstButton(c->getTalentNode()));
             return GameInfo::getInstance()->getTalentHorseId();
         },
         {}, {}, {"code 3", "askSellHorse 162", "showHorseInfo 162"}, "161"},
        {"EquipChoicePanel confirm",
         [](CommandsTableTest&) {
             addPiece("301", "30001", "0", "1");
             auto* panel = screenstest::switchTo<EquipChoicePanel>(PanelType_EquipChoice);
             panel->setEquipType(1, "2");
             // The equipment list is not emptied in this row, so the piece is found by its id and
             // chosen by the place it turns out to have.
             for (unsigned i = 0; i < panel->getList()->count(); ++i) {
                 if (static_cast<Equipe*>(panel->getList()->objectAtIndex(i))->id == "301") panel->cellCallBack(i, nullptr);
             }
             screenstest::press(panel->getOkButton());
             return std::string();
         },
         {"Equip 2 301"}, {}, {}, ""},
        {"MagicSelectPanel confirm",
         [](CommandsTableTest&) {
             // Emptied first, so that weapon 90 is the entry at place 0. The weapon and mount rows
             // rely on this instead of searching by id.
             player()->clearMagicList();
             addWeapon("90", "20003", "0", "0", "2");
             auto* panel = screenstest::switchTo<MagicSelectPanel>(PanelType_MagicChoice);
             // Slot 3 is chosen here and comes back as the last number of the command.
             panel->setTarget("2", 3);
             panel->cellCallBack(0, nullptr);
             screenstest::press(panel->getOkButton());
             return std::string();
         },
         {"EquipMagic 2 90 3"}, {}, {}, ""},
        {"HorseChoiceList confirm",
         [](CommandsTableTest&) {
             player()->clearHorseList();
             addHorse("162", "60009", "0", "2");
             auto* panel = screenstest::switchTo<HorseChoiceList>(PanelType_HorseChoice);
             panel->setTarget("2", "");
             panel->cellCallBack(0, nullptr);
             screenstest::press(panel->getOkButton());
             return std::string();
         },
         {"EquipHorse 2 162"}, {}, {}, ""},
        {"HorseChoiceList back",
         [](CommandsTableTest&) {
             // Opened directly, without a list screen before it. Leaving by the back button must
             // make the post and send no command.
             auto* panel = screenstest::switchTo<HorseChoiceList>(PanelType_HorseChoice);
             panel->setTarget("2", "");
             screenstest::press(panel->getBackButton());
             return std::string();
         },
         {}, {"uiBackPanel"}, {}, ""},
        {"EquipInfoPanel change",
         [](CommandsTableTest& t) {
             Equipe* piece = addPiece("301", "30001", "2", "1");
             auto* info = screenkit::openPopup<EquipInfoPanel>("EquipInfoPanel", EquipInfoPanelLoader::loader(),
                                                               [&](EquipInfoPanel& p) {
                                                                   p.showEquipe(piece);
                                                                   // The type and the companion are what the choice
                                                                   // screen needs to build its list; the row checks
                                                                   // that companion 2 reached it.
                                                                   p.setEquip(1, "2");
                                                               });
             t.stepOnce();
             screenstest::press(info->getInfo()->getButton(0));
             auto* choice = screenstest::currentPanel<EquipChoicePanel>();
             return choice != nullptr ? "26 " + choice->getNpcId() : "";
         },
         {}, {}, {}, "26 2"},
        {"EquipStrengthenInfo strengthen",
         [](CommandsTableTest& t) {
             player()->coin = "99999999";
             Equipe* piece = addPiece("301", "30001", "1", "18");
             auto* info = screenkit::openPopup<EquipStrengthenInfo>(
                 "EquipStrengthenInfo", EquipStrengthenInfoLoader::loader(),
                 [&](EquipStrengthenInfo& p) { p.setEquipe(piece); });
             t.stepOnce();
             screenstest::press(info->getInfo()->getButton(2));
             return std::string();
         },
         {"LvUpEquip 301 2"}, {}, {}, ""},
        {"HorseInfo right button",
         [](CommandsTableTest& t) {
             // The panel gets no list of its own. It is there to record the code the pop-up
             // reports when its right button is pressed.
             t.list = screenstest::switchTo<GearTestPanel>(kHorseListType);
             HorseOne* horse = addHorse("161", "60001", "1", "2");
             auto* info = screenkit::openPopup<HorseInfo>("HorseInfo", HorseInfoLoader::loader(), [&](HorseInfo& p) {
                 p.setShowType(0);
                 p.setPanel(t.list);
                 p.setHorseOne(horse);
             });
             t.stepOnce();
             // The press does two things, and the row checks both: the panel is called with code
             // 1, and the mount's id is stored for the talent pop-up.
             screenstest::press(info->getInfo()->getButton(2));
             return GameInfo::getInstance()->getTalentHorseId();
         },
         {}, {}, {"code 1"}, "161"},
    };
    return table;
}

TEST_P(CommandsTableTest, EachActionSendsPostsAndCallsExactlyItsOwn) {
    const Row& row = GetParam();
    // GameInfo outlives each test. Without the reset, an action that stored nothing could pass on
    // an id left by an earlier row, such as the 301 that several rows use.
    GameInfo::getInstance()->setStrengthenEquipId("");
    GameInfo::getInstance()->setMagicLevelUpId("");
    GameInfo::getInstance()->setTalentHorseId("");
    // (Panel switches show in what the row leads to.)
    modeltest::NotificationRecorder posts({"uiQiHuaEquip", "UIChangeToRecharge", "uiBackPanel"});
    // The recorder above already exists when the action runs, so posts made during it are caught.
    const std::string leadsTo = row.act(*this);
    EXPECT_EQ(commands().take(), row.sent);
    std::vector<std::string> posted;
    for (const auto& entry : posts.entries()) posted.push_back(entry.name);
    EXPECT_EQ(posted, row.posted);
    // Sorted on both sides, because called() does not keep the order between codes and host
    // operations. The HorseCell row, for one, lists a code before calls that were made earlier.
    std::vector<std::string> calls = called();
    std::sort(calls.begin(), calls.end());
    std::vector<std::string> expected = row.called;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(leadsTo, row.leadsTo);
}

// Each row becomes a test of its own, with a new fixture, so a failing action does not stop the
// others. GoogleTest copies the rows when it sets up the suite.
INSTANTIATE_TEST_SUITE_P(Gear, CommandsTableTest, ::testing::ValuesIn(rows()));

}  // namespace
