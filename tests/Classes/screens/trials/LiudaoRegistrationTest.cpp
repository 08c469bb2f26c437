// The level run's registrations: screen type 16 read from "ccb/LiudaoLayer" by the hub (its
// build row, the family table's row) and the ranking rows as list-cell kind 18.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Classes/HelpPage.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/jingjichang/ArenaScreens.h"
#include "Classes/ui/panel/liudao/LiuDaoRank.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using LiudaoRegistration = screenstest::ScreenFixture;

// Follows the screen from its type number to the finished panel: the build row gives a file name,
// the family table gives the loader for that name, and the hub builds from both.
TEST_F(LiudaoRegistration, TypeSixteenIsTheLevelRunReadFromItsFile) {
    EXPECT_TRUE(registerArenaScreens()) << "a second wiring keeps what is registered";
    // Asserted because the build row read next only makes sense for a registered type.
    ASSERT_TRUE(HubRegistry::hasPanel(PanelType_Liudao));
    const PanelBuildRow& row = HubRegistry::buildRow(PanelType_Liudao);
    EXPECT_EQ(row.kind, PanelBuild::SceneFile);
    ASSERT_NE(row.sceneName, nullptr);
    EXPECT_STREQ(row.sceneName, "LiudaoLayer");
    const panelfamily::Row* family = panelfamily::find("LiudaoLayer");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->madeBy, panelfamily::MadeBy::Loader);
    EXPECT_STREQ(family->loaderName, "LiudaoLayerLoader");
    // The two tables must agree on the name, as it is what leads from the hub's build row to the
    // loader.
    EXPECT_STREQ(family->registeredName, row.sceneName);
    // The hub's own build, with the hub as the file's owner.
    CCPanel* panel = HubRegistry::makePanel(PanelType_Liudao, hub());
    auto* screen = dynamic_cast<LiudaoLayer*>(panel);
    ASSERT_NE(screen, nullptr);
    // The bare number is deliberate: comparing with the enum would still pass if the enum's value
    // changed.
    EXPECT_EQ(screen->getPanelType(), 16);
    EXPECT_NE(screen->getRankNode(), nullptr) << "the file's members bind to its root";
    // Building the screen is enough to ask for the run's status; at this point it has not been
    // switched to yet.
    commands().expectSent({"LiudaoStatus"});
    // "uiChangePanel" 16 shows it.
    EXPECT_NE(screenstest::switchTo<LiudaoLayer>(PanelType_Liudao), nullptr);
}

TEST_F(LiudaoRegistration, TheRankingRowsAreCellKindEighteen) {
    // The rows start at kind kFirst, not at 0, so the kind number has to be shifted to become an
    // index.
    const cellkinds::Row& kind = cellkinds::kRows[LiudaoRankLayer::kCellKind - cellkinds::kFirst];
    ASSERT_NE(kind.cellClass, nullptr);
    EXPECT_STREQ(kind.cellClass, "LiudaoRankCell");
    EXPECT_STREQ(kind.sceneFile, "LiudaoRankCell");
    EXPECT_FALSE(kind.panelLink);
    ASSERT_TRUE(ToolkitRegistry::hasCellKind(LiudaoRankLayer::kCellKind));
    // The table only names the class. Building a cell shows that the registered builder really
    // makes that one.
    TableCell* cell = ToolkitRegistry::buildCell(LiudaoRankLayer::kCellKind);
    EXPECT_NE(dynamic_cast<LiudaoRankCell*>(cell), nullptr);
}

}  // namespace
