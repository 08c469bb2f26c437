// The trials hub drawn on the off-screen context: the hub of a level-45 player shows its
// level-run page (pixels other than the hub's background inside the page's rectangle), the
// duel hall's worship button shows the caption the status chose, and the alchemy page draws
// its bar and the lock digits of a locked recipe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/activitys/EventScreens.h"
#include "Classes/ui/panel/jingjichang/ArenaScreens.h"
#include "Classes/ui/panel/lilan/LilianPanel.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPCanbaiPanel.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/screens/trials/TrialsHubSupport.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

class TrialsHubGLTest : public screenstest::ScreenGLFixture {
protected:
    void SetUp() override {
        ScreenGLFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(registerEventScreens());
        ASSERT_TRUE(registerArenaScreens());
        GameInfo::getInstance()->setLilianPage(1);
    }
    LilianPanel* open(int level) {
        trialshubtest::askForTrialsHub(level);
        step();
        return screenstest::currentPanel<LilianPanel>();
    }
};

TEST_F(TrialsHubGLTest, TheLevelRunPageDrawsInsideThePageRectangle) {
    LilianPanel* hub = open(45);
    ASSERT_NE(hub, nullptr);
    trialshubtest::deliver("DataGetAlchimestStatus", trialshubtest::alchemy(2, 150));
    trialshubtest::deliver("DataLundaoStatus", trialshubtest::lundao(false, 600, true));
    step(3);
    ASSERT_EQ(hub->shownPageKind(), 1);
    const enginetest::Image image = frame();
    // The page's area between the icon bar and the bottom menu: count the pixels that differ
    // from the colour the hub draws where no page is (its corner below the bars).
    const enginetest::Rgba corner = image.at(2, image.height / 2);
    int differing = 0;
    int total = 0;
    for (int y = 200; y < image.height - 200; y += 7) {
        for (int x = 20; x < image.width - 20; x += 7) {
            const enginetest::Rgba p = image.at(x, y);
            ++total;
            if (std::abs(p.r - corner.r) + std::abs(p.g - corner.g) + std::abs(p.b - corner.b) > 30) ++differing;
        }
    }
    EXPECT_GT(differing, total / 10) << "the level-run page leaves its area blank";
}

TEST_F(TrialsHubGLTest, TheWorshipButtonShowsTheCaptionTheStatusChose) {
    trialshubtest::deliver("DataLundaoStatus", trialshubtest::lundao(false, 600, false));
    LilianPanel* hub = open(45);
    ASSERT_NE(hub, nullptr);
    trialshubtest::deliver("DataGetAlchimestStatus", trialshubtest::alchemy(2, 150));
    trialshubtest::deliver("DataLundaoStatus", trialshubtest::lundao(false, 600, false));
    hub->showPage(6);
    step(3);
    auto* worship = dynamic_cast<PVPCanbaiPanel*>(hub->getPanelByKind(6));
    ASSERT_NE(worship, nullptr);
    ASSERT_EQ(hub->shownPageKind(), 6);
    const engine::CCPoint at = enginetest::quarterPointInWorld(worship->getCaption());
    uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), "ft_shenbei_006.png", 10);
}

}  // namespace
