// Each event page and row binds exactly its scene file's contract row, and the treasure bowl's
// roll has its five positions.
#include "Classes/framework/uiControl/PubilcLoader.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/activitys/XiaohaoAward.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/Classes/ui/events/EventsFixture.h"

namespace {

using eventstest::EventsFixture;

// Adds nothing to the events fixture; the loader checks use none of its hub helpers, and the roll
// test builds its page by itself.
class EventBindings : public EventsFixture {};

// Each line pairs a loader type with the scene file name it has to bind, so the two must be
// changed together. The pairs are listed by hand: a new page or row is checked once it has a line
// here.
TEST_F(EventBindings, EveryPageAndRowBindsItsSceneFilesContract) {
    screenstest::expectBindsContract<RechargeActivityPanelLoader>("RechargeActivityPanel");
    screenstest::expectBindsContract<ChongzhiAwardPanelLoader>("ChongzhiAwardPanel");
    screenstest::expectBindsContract<ChongzhiAwardCellLoader>("ChongzhiAwardCell");
    screenstest::expectBindsContract<LeijiPayLayerLoader>("LeijiPayLayer");
    screenstest::expectBindsContract<LeijiPayCellLoader>("LeijiPayCell");
    screenstest::expectBindsContract<VIPShopPanelLoader>("VIPShopPanel");
    screenstest::expectBindsContract<VIPShopCellLoader>("VIPShopCell");
    screenstest::expectBindsContract<VipYuekaPanelLoader>("VipYuekaPanel");
    screenstest::expectBindsContract<ShopXianbaoLoader>("ShopXianbao");
    screenstest::expectBindsContract<ShopXianbaoCellLoader>("ShopXianbaoCell");
    screenstest::expectBindsContract<TreasureBowlPanelLoader>("TreasureBowlPanel");
    screenstest::expectBindsContract<CollectHeroPanelLoader>("CollectHeroPanel");
    screenstest::expectBindsContract<CollectHeroAwardCellLoader>("CollectHeroAwardCell");
    // This row has no loader class of its own name here and goes through the generic loader
    // template.
    screenstest::expectBindsContract<engine::extension::PubilcLoader<XiaohaoAwardCell>>("XiaohaoAwardCell");
}

TEST_F(EventBindings, TheTreasureBowlsRollHasFivePositionsThatHoldText) {
    // The page is built straight from its scene file, without opening the hub. The cast gives null
    // for a node of another class, which the next check stops on.
    auto* bowl = dynamic_cast<TreasureBowlPanel*>(GameHelper::createNodeFromCCB(
        "ccb/", "TreasureBowlPanel", TreasureBowlPanelLoader::loader(), nullptr));
    ASSERT_NE(bowl, nullptr);
    engine::CCArray* positions = bowl->numberNode()->getChildren();
    ASSERT_NE(positions, nullptr);
    ASSERT_EQ(positions->count(), 5u);
    for (unsigned i = 0; i < positions->count(); ++i) {
        // An expectation, not an assertion, so one run reports every position that is no label,
        // with its index.
        EXPECT_NE(dynamic_cast<engine::CCLabelTTF*>(positions->objectAtIndex(i)), nullptr) << i;
    }
}

}  // namespace
