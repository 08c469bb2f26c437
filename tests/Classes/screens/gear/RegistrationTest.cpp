// The gear library's registrations and scene files: every registration accepted once, each
// row agreeing with the cell-kind, build and family tables, the classes the registries build
// from the bundle, the pop-up host opening the three info pop-ups from templates, and every
// class binding exactly what its scene file's contract row lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/panel/commonLayer/CommonCell.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/EquipChoicePanel.h"
#include "Classes/ui/panel/equip/EquipInfoPanel.h"
#include "Classes/ui/panel/equip/EquipStrengthenInfo.h"
#include "Classes/ui/panel/equip/EquipTeamCell.h"
#include "Classes/ui/panel/equip/GearScreens.h"
#include "Classes/ui/panel/horse/CardHorseInfo.h"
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
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/screens/gear/GearTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using geartest::GearScreenTest;

// Ties a cell kind number to the class its registration should build. The function pointer lets
// one loop test for a different C++ type in each row.
struct CellRow {
    int kind;
    const char* cellClass;
    bool (*isA)(engine::CCNode*);
};
// The class name is also the expected scene file name, so the first test compares both table
// columns with this one string.
const CellRow kCells[] = {
    {1, "EquipCell", toolkit::isA<EquipCell>},
    {2, "MagicCell", toolkit::isA<MagicCell>},
    {17, "HorseCell", toolkit::isA<HorseCell>},
    {28, "MagicTeamCell", toolkit::isA<MagicTeamCell>},
    {29, "HorseChoiceCell", toolkit::isA<HorseChoiceCell>},
    {30, "EquipTeamCell", toolkit::isA<EquipTeamCell>},
    {37, "MagicLevelUpCell", toolkit::isA<MagicLevelUpCell>},
};

// The same idea for full panels, which are registered under a panel type in HubRegistry rather
// than under a cell kind in ToolkitRegistry.
struct PanelRow {
    int type;
    const char* className;
    bool (*isA)(engine::CCNode*);
};
const PanelRow kPanels[] = {
    {PanelType_EquipChoice, "EquipChoicePanel", toolkit::isA<EquipChoicePanel>},
    {PanelType_MagicChoice, "MagicSelectPanel", toolkit::isA<MagicSelectPanel>},
    {PanelType_HorseChoice, "HorseChoiceList", toolkit::isA<HorseChoiceList>},
};

// Runs without the gear fixture, because it needs empty registries to start from. It registers
// once, compares the result with the static tables, then registers again on top of the filled
// slots.
TEST(GearRegistration, EveryRegistrationIsAcceptedAndAgreesWithTheTablesAndASecondCallLeavesThem) {
    // The snapshot has to be taken before clearAll(), since it is what restore() puts back at the
    // end for the tests that follow.
    ToolkitRegistry::State* saved = ToolkitRegistry::snapshot();
    ToolkitRegistry::clearAll();
    // The hub registry gets no snapshot. It is emptied here and emptied again at the end.
    HubRegistry::clearAll();
    EXPECT_TRUE(registerGearScreens());
    for (const CellRow& row : kCells) {
        SCOPED_TRACE(row.cellClass);
        EXPECT_TRUE(ToolkitRegistry::hasCellKind(row.kind));
        const cellkinds::Row* kind = cellkinds::row(row.kind);
        ASSERT_NE(kind, nullptr);
        // Kind 2, for example, must name MagicCell both as its class and as its scene file, or the
        // registration and the table describe different cells.
        EXPECT_STREQ(kind->cellClass, row.cellClass);
        EXPECT_STREQ(kind->sceneFile, row.cellClass);
        EXPECT_TRUE(kind->panelLink) << "the cells call their panel";
    }
    for (const PanelRow& row : kPanels) {
        SCOPED_TRACE(row.className);
        EXPECT_TRUE(HubRegistry::hasPanel(row.type));
        // The build table and the family table must both say Create. The family row also spells
        // out the panel type, as "panel " followed by the number, so changing a type's value means
        // changing that text too.
        EXPECT_EQ(HubRegistry::buildRow(row.type).kind, PanelBuild::Create);
        const panelfamily::Row* family = panelfamily::find(row.className);
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(family->madeBy, panelfamily::MadeBy::Create);
        EXPECT_EQ(family->madeFor, std::string("panel ") + std::to_string(row.type));
    }
    // These three are looked up in the toolkit registry, while the horse card below belongs to the
    // hub registry under its own PopupKind.
    for (ToolkitPopup kind : {ToolkitPopup::EquipInfoPanel, ToolkitPopup::MagicInfoPanel, ToolkitPopup::HorseInfo}) {
        EXPECT_TRUE(ToolkitRegistry::hasPopup(kind)) << ToolkitRegistry::popupFile(kind);
    }
    EXPECT_TRUE(HubRegistry::hasPopup(PopupKind::HorseCard));
    // A second launch finds every slot filled, leaves it and logs no refusal.
    enginetest::LogCapture log;
    // The log capture begins after the first call, so the two counts below cover the repeated
    // registration and nothing from the first one.
    EXPECT_TRUE(registerGearScreens());
    EXPECT_EQ(log.count("refused"), 0u);
    EXPECT_EQ(log.count("registered already"), 0u);
    for (const PanelRow& row : kPanels) EXPECT_TRUE(HubRegistry::hasPanel(row.type));
    HubRegistry::clearAll();
    ToolkitRegistry::restore(saved);
}

// A suite name of its own is needed: GoogleTest does not let TEST and TEST_F share one, and
// GearRegistration above uses plain TEST.
class GearRegistrationTest : public GearScreenTest {};

// Builds real objects, where the test above only looks at the registered slots. It registers
// nothing itself, so it depends on the registries being filled when it starts.
TEST_F(GearRegistrationTest, TheRegistriesBuildTheGearClassesFromTheBundle) {
    for (const CellRow& row : kCells) {
        SCOPED_TRACE(row.cellClass);
        TableCell* cell = ToolkitRegistry::buildCell(row.kind);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(row.isA(cell));
    }
    for (const PanelRow& row : kPanels) {
        SCOPED_TRACE(row.className);
        CCPanel* panel = HubRegistry::makePanel(row.type, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(row.isA(panel));
        // The finished panel must report the type it was requested by, not just be of the right
        // class.
        EXPECT_EQ(panel->getPanelType(), row.type);
    }
    EXPECT_TRUE(toolkit::isA<EquipInfoPanel>(ToolkitRegistry::makePopup(ToolkitPopup::EquipInfoPanel)));
    EXPECT_TRUE(toolkit::isA<MagicInfoPanel>(ToolkitRegistry::makePopup(ToolkitPopup::MagicInfoPanel)));
    EXPECT_TRUE(toolkit::isA<HorseInfo>(ToolkitRegistry::makePopup(ToolkitPopup::HorseInfo)));
    EXPECT_TRUE(toolkit::isA<CardHorseInfo>(HubRegistry::makePopup(PopupKind::HorseCard)));
    // Every registered scene file is in the bundle, the two pop-ups read by name too.
    std::vector<std::string> files = ToolkitRegistry::registeredSceneFiles();
    // These two pop-ups are opened through their loaders by name, so their files are added by hand
    // to the list taken from the registry.
    files.push_back("ccb/EquipStrengthenInfo.ccbi");
    files.push_back("ccb/HorseTalentInfo.ccbi");
    for (const std::string& file : files) {
        // The name is first resolved to a full path through the search paths, and that path is
        // then checked. The file name is streamed so that a failure says which one is absent.
        EXPECT_TRUE(engine::CCFileUtils::sharedFileUtils()->isFileExist(
            engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(file.c_str())))
            << file;
    }
}

// The pop-up host shows a template in each info pop-up; it releases the template right after
// the fill, and the pop-up keeps what it shows alive until it closes.
TEST_F(GearRegistrationTest, ThePopupHostOpensEachInfoPopupFromATemplate) {
    engine::CCNotificationCenter* center = engine::CCNotificationCenter::sharedNotificationCenter();

    // Posting calls the observers directly, before it returns, so the pop-up can be looked up on
    // the next line without a step.
    center->postNotification("UIShowTemplateEquipeInfo", engine::CCString::create("30003"));
    auto* equip = screenstest::topPopup<EquipInfoPanel>();
    ASSERT_NE(equip, nullptr);
    step();
    ASSERT_NE(equip->getPiece(), nullptr);
    EXPECT_EQ(equip->getPiece()->typeID, "30003");
    EXPECT_EQ(std::string(equip->getNameLabel()->getString()), equip->getPiece()->name);
    // Closed and stepped before the next notification, so that the following lookup starts without
    // this pop-up on top.
    equip->closePanel();
    step();

    center->postNotification("UIShowTemplateMagicInfo", engine::CCString::create("20003"));
    auto* magic = screenstest::topPopup<MagicInfoPanel>();
    ASSERT_NE(magic, nullptr);
    step();  // the host's release has happened; the pop-up's reference keeps the weapon
    ASSERT_NE(magic->getWeapon(), nullptr);
    EXPECT_EQ(magic->getWeapon()->typeID, "20003");
    // A count of one means that the pop-up is the sole owner: the creator's reference is gone and
    // nothing else has kept one.
    EXPECT_EQ(magic->getWeapon()->retainCount(), 1u);
    // Every button of the template layout, and the hidden ones called directly: they read the
    // weapon the pop-up holds.
    magic->retain();
    // Level-up closes the pop-up, and the step after it could destroy the object. The retain above
    // keeps it alive for the two further callbacks, which therefore run on a pop-up that is
    // already closing.
    magic->callBackLevelUp(nullptr);
    step();
    EXPECT_EQ(GameInfo::getInstance()->getMagicLevelUpId(), "");
    magic->callBackChange(nullptr);
    magic->callBackClose(nullptr);
    // Pairs with the retain taken before the callbacks. Without it the pop-up, and the weapon it
    // holds, would outlive the test.
    magic->release();
    step();

    center->postNotification("UIShowTemplateHorseInfo", engine::CCString::create("60015"));
    auto* horse = screenstest::topPopup<HorseInfo>();
    ASSERT_NE(horse, nullptr);
    step();
    // The host opens a template in show type 1, and in that layout the left button's callback
    // closes the pop-up, as the end of this test checks.
    EXPECT_EQ(horse->getShowType(), 1);
    EXPECT_EQ(horse->getHorse(), nullptr) << "a template is no owned mount";
    EXPECT_EQ(std::string(horse->getMagicLabel()->getString()), "+12");
    horse->callBackLeftBtn(nullptr);
    step();
    EXPECT_EQ(screenstest::topPopup<HorseInfo>(), nullptr);
}

// Each class against its file's row of the scene contracts.
TEST_F(GearRegistrationTest, EachClassBindsExactlyItsScenesContract) {
    screenstest::expectBindsContract<EquipCellLoader>("EquipCell");
    screenstest::expectBindsContract<EquipTeamCellLoader>("EquipTeamCell");
    screenstest::expectBindsContract<MagicInfoPanelLoader>("MagicInfoPanel");
    screenstest::expectBindsContract<MagicCellLoader>("MagicCell");
    screenstest::expectBindsContract<MagicLevelUpCellLoader>("MagicLevelUpCell");
    screenstest::expectBindsContract<HorseTalentInfoLoader>("HorseTalentInfo");
    screenstest::expectBindsContract<HorseCellLoader>("HorseCell");
    screenstest::expectBindsContract<HorseChoiceCellLoader>("HorseChoiceCell");
    screenstest::expectBindsContract<MagicTeamCellLoader>("MagicTeamCell");
    screenstest::expectBindsContract<EquipInfoPanelLoader>("EquipInfoPanel");
    screenstest::expectBindsContract<EquipStrengthenInfoLoader>("EquipStrengthenInfo");
    screenstest::expectBindsContract<HorseInfoLoader>("HorseInfo");
    // The member counts the contract rows hold.
    const std::pair<const char*, size_t> counts[] = {
        {"EquipCell", 16},       {"EquipTeamCell", 16},   {"MagicInfoPanel", 18},  {"MagicCell", 17},
        {"MagicLevelUpCell", 4}, {"HorseTalentInfo", 44}, {"HorseCell", 15},       {"HorseChoiceCell", 13},
        {"MagicTeamCell", 18},   {"EquipInfoPanel", 13},  {"EquipStrengthenInfo", 25}, {"HorseInfo", 13}};
    // The binding check compares a class with its contract row, so a member dropped from both
    // would still agree. The fixed sizes catch that: HorseTalentInfo, for example, must keep 44
    // members. A deliberate change to a scene's members needs its number changed here as well.
    for (const auto& count : counts) {
        const assetstest::SceneContract* row = screenstest::contractRow(count.first);
        // The row pointer is read on the next line, so a missing row has to end the test here.
        ASSERT_NE(row, nullptr) << count.first;
        EXPECT_EQ(row->members.size(), count.second) << count.first;
    }
}

}  // namespace
