// The temple leaves nothing behind: opened and closed with its task road, its pop-ups, its
// ranking, its guardians and a purchase box left open twenty times, the number of live objects
// comes back to where one visit left it.
#include <gtest/gtest.h>

#include "Classes/main/manager/TipManager.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/shenmiao/TempleAward.h"
#include "Classes/ui/panel/shenmiao/TempleCatchHorse.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_action.h"
#include "engine/base/CCObject.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

class TempleLifetime : public screenstest::ScreenFixture {
protected:
    // One visit: the screen, a task answered with an award and a horse offer, the ranking and
    // the guardians with their answers, every pop-up closed, then the main screen again.
    void visit() {
        templetest::currentTask("1");
        auto* screen = screenstest::switchTo<TempleRun>(PanelType_TempleRun);
        ASSERT_NE(screen, nullptr);
        screen->updateTempleInfo();
        step();
        // Without god stamina the purchase box, left open when the screen goes; with it the
        // dialogue.
        templetest::setGodStamina("0");
        screen->onXianLingClick(nullptr);
        templetest::setGodStamina("5");
        screen->onXianLingClick(nullptr);
        step();
        TipManager::getInstance()->removeAllTips();
        Q7::Protocol::CompleteTempleTask done;
        done.set_merit(15);
        done.set_believer(30);
        done.set_nexttaskindex(17);
        done.set_horsetypeid(60001);
        Q7::Protocol::Award* award = done.add_awardlist();
        award->set_entitytype(Q7::Protocol::ENTITY_TYPE_ITEM);
        award->set_preview(false);
        award->set_satisfied(true);
        award->mutable_shadowentity()->set_typeid_(40002);
        award->mutable_shadowentity()->set_count(1);
        gametest::dispatch("CompleteTempleTask", done);
        step(40);
        TipManager::getInstance()->removeAllTips();
        screen->paihang(nullptr);
        Q7::Protocol::TempleRanks ranks;
        ranks.set_remainingseconds(100);
        ranks.set_addbeliever(1);
        ranks.set_awardstr("7:40002:1");
        ranks.set_hastakenaward(false);
        ranks.set_awardbelievernum(5);
        Q7::Protocol::TempleRankData* row = ranks.add_list();
        row->set_id(7);
        row->set_name("香客");
        row->set_believer(10);
        row->set_rank(1);
        row->set_factor(1);
        row->set_templelevel(2);
        gametest::dispatch("TempleRanks", ranks);
        step(2);
        TipManager::getInstance()->removeAllTips();
        screen->hufa(nullptr);
        Q7::Protocol::TempleAssistants guardians;
        guardians.add_list(2);
        gametest::dispatch("UITempleAssistants", guardians);
        step(2);
        screenstest::hideWaitIndicator();
        screenstest::switchTo(PanelType_Interface);
        step(3);
    }
};

TEST_F(TempleLifetime, TwentyVisitsLeaveNothingBehind) {
    visit();
    visit();
    const int64_t settled = engine::CCObject::liveObjectCount();
    for (int i = 0; i < 20 && !HasFatalFailure(); ++i) visit();
    EXPECT_LE(engine::CCObject::liveObjectCount(), settled) << "the temple's visits left objects behind";
}

}  // namespace
