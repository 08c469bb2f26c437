#include <gtest/gtest.h>

#include <string>

#include "Classes/ui/battle/BattleNotifications.h"
#include "Classes/ui/battle/FightTip.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "engine/base/RefPtr.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "tests/support/battle/BattleTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using namespace battletest;

class FightTipTest : public BattleFixture {
protected:
    size_t starts() const { return recorder.entries().size(); }
    modeltest::NotificationRecorder recorder{{battle::kBattleStart}};
};

TEST_F(FightTipTest, StartBannerPostsAtEachLoopAndThePostedStartIsNotRepeatedByTheDeadline) {
    writeEffect(bundle.path(), "eft_jiemian_zhangdoukaishi", 30);
    FightTip* tip = FightTip::create(1);
    stage()->addChild(tip);
    ASSERT_NE(tip->getBanner(), nullptr);
    EXPECT_FLOAT_EQ(tip->getContentSize().width, 640);
    int frames = 0;
    while (starts() == 0 && frames < 300) {
        running->step(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(starts(), 1u);
    EXPECT_LT(frames / 60.0, FightTip::kStartDeadlineSeconds);
    EXPECT_GT(tip->getOpacity(), 0);
    // Later loops post again; the screen ignores them once the replay runs.
    running->run(3.0, 1.0 / 60);
    EXPECT_GE(starts(), 2u);
}

TEST_F(FightTipTest, AMissingOrNonLoopingBannerStartsOnceAfterThreeSeconds) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        recorder.clear();
        if (present) {
            writeEffect(bundle.path(), "eft_jiemian_zhangdoukaishi", 10, false);
            FightResManager::destroyInstance();
            engine::extension::resetArmatureDataForTesting();
        }
        enginetest::LogCapture log;
        FightTip* tip = FightTip::create(1);
        stage()->addChild(tip);
        EXPECT_EQ(tip->getBanner() != nullptr, present);
        running->run(2.9, 0.1);
        EXPECT_EQ(starts(), 0u);
        running->run(0.3, 0.1);
        EXPECT_EQ(starts(), 1u);
        running->run(5.0, 0.5);
        EXPECT_EQ(starts(), 1u);
        tip->removeFromParent();
    }
}

TEST_F(FightTipTest, ResultTipsPlayTheirSoundAndStopItOnLeaving) {
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        audio->clear();
        engine::RefPtr<FightTip> tip(FightTip::create(kind));
        stage()->addChild(tip.get());
        EXPECT_NE(tip->getSoundId(), 0u);
        EXPECT_EQ(audio->calls().size(), 1u);
        EXPECT_NE(audio->calls()[0].find(kind == 2 ? "fight_end_win" : "fight_end_fail"), std::string::npos);
        tip->removeFromParent();
        ASSERT_EQ(audio->calls().size(), 2u);
        EXPECT_EQ(audio->calls()[1].rfind("stopEffect(", 0), 0u);
    }
    EXPECT_EQ(starts(), 0u);
}

}  // namespace
