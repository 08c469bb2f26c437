// Each adventure page, row and the fate collection's entry panel binds exactly its scene
// file's contract row; the fate collection reads the common frame's file as itself.
#include <cstring>

#include "Classes/ui/panel/Tianyuan/TianyuanInfo.h"
#include "Classes/ui/panel/adventure/BaiShenLayer.h"
#include "Classes/ui/panel/adventure/NoviceWelfarePanel.h"
#include "Classes/ui/panel/adventure/PeachPanel.h"
#include "Classes/ui/panel/adventure/VipAwardPanel.h"
#include "Classes/main/helper/GameHelper.h"
#include "tests/Classes/ui/adventure/AdventureFixture.h"

namespace {

using adventuretest::AdventureFixture;

class AdventureBindings : public AdventureFixture {};

// Each loader is paired with the name of the scene file it must match. The pairs share a name
// except the last, where the fate collection's loader is held against CommonInfo.
TEST_F(AdventureBindings, EveryPageRowAndPanelBindsItsSceneFilesContract) {
    screenstest::expectBindsContract<PeachPanelLoader>("PeachPanel");
    screenstest::expectBindsContract<BaiShenLayerLoader>("BaiShenLayer");
    screenstest::expectBindsContract<VipLingPanelLoader>("VipLingPanel");
    screenstest::expectBindsContract<VipLingCellLoader>("VipLingCell");
    screenstest::expectBindsContract<NoviceWelfarePanelLoader>("NoviceWelfarePanel");
    screenstest::expectBindsContract<NoviceWelfareCellLoader>("NoviceWelfareCell");
    screenstest::expectBindsContract<TianyuanInfoLoader>("TianyuanInfo");
    screenstest::expectBindsContract<TianyuanLayerLoader>("CommonInfo");
}

TEST_F(AdventureBindings, ThePeachButtonCallsTheEatHandler) {
    // The cast gives null both when the file fails to load and when its root is another class, so
    // one ASSERT covers both. The page is built alone, without the holder or a server reply.
    auto* peach = dynamic_cast<PeachPanel*>(
        GameHelper::createNodeFromCCB("ccb/", "PeachPanel", PeachPanelLoader::loader(), nullptr));
    ASSERT_NE(peach, nullptr);
    EXPECT_NE(peach->onResolveCCBCCControlSelector(peach, "onEat"), nullptr);
    // One letter too many must find nothing; otherwise a resolver that answers every name with the
    // same handler would pass the line above.
    EXPECT_EQ(peach->onResolveCCBCCControlSelector(peach, "onEats"), nullptr);
    ASSERT_NE(peach->eatButton(), nullptr);
    EXPECT_FALSE(peach->buttonNode()->isVisible()) << "hidden until a period opens";
}

// Opened by way of the main interface's button, so the values below are those of the popup as a
// player gets it, not of a bare loaded node.
TEST_F(AdventureBindings, TheFateCollectionReadsTheCommonFrameAsItself) {
    TianyuanLayer* fate = adventuretest::openFate();
    ASSERT_NE(fate, nullptr);
    EXPECT_NE(fate->getMenu(), nullptr);
    EXPECT_EQ(fate->getMenu()->getTouchPriority(), -201);
    EXPECT_EQ(fate->getBtnMode(), 0);
    EXPECT_FLOAT_EQ(fate->getPopupSize().width, 618);
    EXPECT_FLOAT_EQ(fate->getPopupSize().height, 920);
}

}  // namespace
