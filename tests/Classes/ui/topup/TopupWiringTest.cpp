// The top-up library's registrations and its classes against their scene files' contracts.
#include <gtest/gtest.h>

#include "Classes/HubRegistry.h"
#include "Classes/PlatformBridge.h"
#include "Classes/RootScreens.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/Award/AwardInfo.h"
#include "Classes/ui/panel/Recharge/RechargeAward.h"
#include "Classes/ui/panel/Recharge/RechargeCell.h"
#include "Classes/ui/panel/Recharge/RechargeInfo.h"
#include "Classes/ui/panel/Settings/CDKeyPanel.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "Classes/ui/panel/Recharge/TopupScreens.h"
#include "Classes/ui/panel/Recharge/VIPCell.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

// Checks that the top-up screens are reachable through the registries other code asks, and that
// their classes fit their scene files. The first test queries the registries, then makes pop-ups
// through the hub and checks their concrete types. The second pairs loader classes with scene
// names. Neither test plays a screen through.
class TopupWiring : public screenstest::ScreenFixture {};

// The lookups run before the explicit registerTopupScreens() call, so they show that registration
// had already happened; moving that call to the top would hide a missing one.
TEST_F(TopupWiring, RegistersTheAwardPopupsAndTheCellsAndAgainWithoutComplaint) {
    EXPECT_TRUE(HubRegistry::hasPopup(PopupKind::SingleAward));
    EXPECT_TRUE(HubRegistry::hasPopup(PopupKind::AwardList));
    for (int kind : {20, 21, 22}) EXPECT_TRUE(ToolkitRegistry::hasCellKind(kind)) << kind;
    EXPECT_TRUE(ToolkitRegistry::hasPopup(ToolkitPopup::RechargeInfo));
    EXPECT_NE(HomeLoaders::get("CDKeyPanel"), nullptr);
    EXPECT_NE(HomeLoaders::get("GongGao"), nullptr);
    EXPECT_TRUE(RootScreens::has(RootScreens::NoticeBoard));
    EXPECT_TRUE(PlatformBridge::hasTopUpHandler());
    // A repeated registration must still report success.
    EXPECT_TRUE(registerTopupScreens());
    // Each registered kind's file is in the bundle.
    for (int kind : {20, 21, 22}) {
        // A row whose sceneFile is "X" gives "ccb/X.ccbi".
        const std::string file = std::string("ccb/") + cellkinds::row(kind)->sceneFile + ".ccbi";
        EXPECT_TRUE(engine::CCFileUtils::sharedFileUtils()->isFileExist(
            engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(file.c_str())))
            << file;
    }
    EXPECT_STREQ(HubRegistry::popupFile(PopupKind::SingleAward), "AwardInfoOne");
    // The file is not named after its class: AwardInfoAll uses "CommonInfo", the scene name the
    // notice board is also opened with, so file and class are checked separately.
    EXPECT_STREQ(HubRegistry::popupFile(PopupKind::AwardList), "CommonInfo");
    // A null pop-up fails here too, since casting null yields null.
    EXPECT_NE(dynamic_cast<AwardInfoOne*>(HubRegistry::makePopup(PopupKind::SingleAward)), nullptr);
    EXPECT_NE(dynamic_cast<AwardInfoAll*>(HubRegistry::makePopup(PopupKind::AwardList)), nullptr);
}

// The scene name is a plain string the compiler cannot match to the loader, so renaming a scene
// means changing it here as well.
TEST_F(TopupWiring, EachClassBindsItsScenesContract) {
    screenstest::expectBindsContract<AwardInfoOneLoader>("AwardInfoOne");
    screenstest::expectBindsContract<AwardCellLoader>("AwardCell");
    screenstest::expectBindsContract<RechargeCellLoader>("RechargeCell");
    screenstest::expectBindsContract<VIPCellLoader>("VIPCell");
    screenstest::expectBindsContract<RechargeAwardLoader>("RechargeAward");
    screenstest::expectBindsContract<RechargeInfoLoader>("RechargeInfo");
    screenstest::expectBindsContract<CDKeyPanelLoader>("CDKeyPanel");
}

}  // namespace
