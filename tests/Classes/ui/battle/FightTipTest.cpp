/*
 * Checks the three kinds of battle tip: 1 announces the start, 2 a win and 3 a defeat. For the
 * start tip the tests count the kBattleStart notifications, which come from the banner's loops or,
 * failing those, from a deadline. For the result tips they check the sound and the background
 * picture. A tip does its work once it is on the stage, so every test adds it there before reading
 * anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/battle/BattleNotifications.h"
#include "Classes/ui/battle/FightTip.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "tests/support/battle/BattleTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using namespace battletest;

class FightTipTest : public BattleFixture {
protected:
    // The recorder listens for kBattleStart alone, so its number of entries is the number of
    // starts posted.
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
    // 300 frames of 1/60 s make 5 s, which is past the deadline. If the loop never posts, the
    // deadline does, and the time check below fails instead of the test hanging.
    while (starts() == 0 && frames < 300) {
        running->step(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(starts(), 1u);
    // A start earlier than the deadline can only have come from the banner's loop.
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
            // The first pass ran without the file. The keeper and the armature data are dropped so
            // that the second pass loads the newly written effect.
            FightResManager::destroyInstance();
            engine::extension::resetArmatureDataForTesting();
        }
        enginetest::LogCapture log;
        FightTip* tip = FightTip::create(1);
        stage()->addChild(tip);
        EXPECT_EQ(tip->getBanner() != nullptr, present);
        // The two runs stand on either side of the deadline: nothing at 2.9 s, one start by 3.2 s.
        // The 5 s after that show that it is not posted again.
        running->run(2.9, 0.1);
        EXPECT_EQ(starts(), 0u);
        running->run(0.3, 0.1);
        EXPECT_EQ(starts(), 1u);
        running->run(5.0, 0.5);
        EXPECT_EQ(starts(), 1u);
        // Takes the tip off the stage so that it cannot post into the next pass.
        tip->removeFromParent();
    }
}

TEST_F(FightTipTest, ResultTipsPlayTheirSoundAndStopItOnLeaving) {
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        audio->clear();
        // The reference keeps the tip alive after it is removed from the stage below.
        engine::RefPtr<FightTip> tip(FightTip::create(kind));
        stage()->addChild(tip.get());
        EXPECT_NE(tip->getSoundId(), 0u);
        EXPECT_EQ(audio->calls().size(), 1u);
        EXPECT_NE(audio->calls()[0].find(kind == 2 ? "fight_end_win" : "fight_end_fail"), std::string::npos);
        tip->removeFromParent();
        ASSERT_EQ(audio->calls().size(), 2u);
        // Searching back from position 0 can match only at the start of the text, so this tests
        // for a prefix.
        EXPECT_EQ(audio->calls()[1].rfind("stopEffect(", 0), 0u);
    }
    EXPECT_EQ(starts(), 0u);
}

// The width of the first picture under `node` that is one of the four result backgrounds
// (each written 40 + its number wide), or 0.
int backgroundShown(engine::CCNode* node) {
    if (auto* sprite = dynamic_cast<engine::CCSprite*>(node)) {
        // A sprite without a texture counts as width 0 and so never matches.
        const int wide = sprite->getTexture() != nullptr ? static_cast<int>(sprite->getTexture()->getPixelsWide()) : 0;
        if (wide >= 40 && wide <= 43) return wide;
    }
    // The list may be null for a node without children, hence the check in the loop's condition.
    engine::CCArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (const int found = backgroundShown(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
    }
    return 0;
}

// The result's background follows the player's own character: the male pictures for "男", the
// others for any other text (the empty one included) and when there is no player.
TEST_F(FightTipTest, TheResultBackgroundFollowsTheOwnCharactersGender) {
    // Every picture gets its own width, so the width found tells which file was used: 41 is number
    // 1. A win uses 40 or 41, a defeat 42 or 43, with the odd one for "男".
    for (int n = 0; n <= 3; ++n) putImage("image/ui/fight/disable/bg_zhandou_04" + std::to_string(n) + ".jpg", 40 + n, 8);
    struct Row {
        int kind;
        const char* gender;  // null: no player
        int background;      // 40 to 43
    };
    Person* previous = PersonManager::getInstance()->getPerson();
    for (const Row& row : {Row{2, "男", 41}, Row{2, "女", 40}, Row{2, "", 40}, Row{2, nullptr, 40}, Row{3, "男", 43},
                           Row{3, "女", 42}, Row{3, "", 42}, Row{3, nullptr, 42}}) {
        SCOPED_TRACE(std::to_string(row.kind) + " " + (row.gender != nullptr ? row.gender : "no player"));
        Person* person = nullptr;
        if (row.gender != nullptr) {
            person = new Person();
            auto* own = new NPC();
            // Marks the character as the player's own, the one whose gender decides the picture.
            own->ismain = true;
            own->gender = row.gender;
            person->addNpc(own);
            // Gives up the test's own reference; the person holds the character from here on.
            own->release();
        }
        PersonManager::getInstance()->setPerson(person);
        engine::RefPtr<FightTip> tip(FightTip::create(row.kind));
        stage()->addChild(tip.get());  // the result is built on entering
        EXPECT_EQ(backgroundShown(tip.get()), row.background);
        tip->removeFromParent();
        // The earlier player goes back before the new one is released, so the manager is not left
        // pointing at a freed person.
        PersonManager::getInstance()->setPerson(previous);
        if (person != nullptr) person->release();
    }
}

}  // namespace
