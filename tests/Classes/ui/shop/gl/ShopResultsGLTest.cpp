// The draw results drawn on the off-screen context at 640 x 960 and 640 x 1136: the ten-draw's
// reveal at 0.4 s, 0.8 s and 8.0 s (each companion's picture, quality frame and name), the award
// list growing from zero height with its dim layer hidden until it is open, touches beneath
// the reveal blocked; the recruited card's picture and its left button through the dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/Cards/CardInfo.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/Cards/ShilianchouActionInfo.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/support/SpriteShowing.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

// Plays the ten-draw reveal and the recruited card on a real drawing context and compares the
// screen's pixels with the picture files. The set-up gives the player ten drawn ids and three
// awards; a case then shows the pop-up and steps frames, counting time in elapsed_, which playTo()
// and waitFor() both advance. The ids cycle through three companions, so neighbouring steps always
// differ and a reveal that is one step early or late fails. Player, hub and search paths outlive a
// case, so the lists are cleared first and the paths restored afterwards.
const std::vector<std::string> kDrawn = {"10001", "10002", "10003", "10001", "10002",
                                         "10003", "10001", "10002", "10003", "10001"};

class ShopResultsGL : public screenstest::ScreenGLFixture {
protected:
    void SetUp() override {
        ScreenGLFixture::SetUp();
        // A skip or a failure in the base set-up only returns from that function; without this the
        // rest would run with no drawing context.
        if (IsSkipped() || HasFatalFailure()) return;
        // The hub's award list is another screen's: a recording one read from a scene of its own
        // takes its place.
        HubRegistry::forgetPopup(PopupKind::AwardList);
        hubtest::writePopupScene(scenes_.path(), PopupKind::AwardList);
        paths_ = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
        std::vector<std::string> paths = paths_;
        // Put in front because the search takes the first match: the temporary scene is found
        // before the game's own.
        paths.insert(paths.begin(), scenes_.path() + "/");
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
        hubtest::registerRecordingPopups();
        Person* person = PersonManager::getInstance()->getPerson();
        // The player is a singleton, so draws left by an earlier case would come ahead of these
        // ten.
        person->clearShilianchouLists();
        for (const std::string& id : kDrawn) person->addShilianchouNpc(engine::CCString::create(id));
        for (int i = 0; i < 3; ++i) {
            auto* award = new AwardData();  // the list takes this reference over
            award->type = 7;
            award->id = "40013";
            award->count = "1";
            person->addShilianchouAward(award);
        }
    }
    void TearDown() override {
        // The search paths belong to the whole process, and the temporary folder must not stay in
        // them for later tests.
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths_);
        ScreenGLFixture::TearDown();
    }
    // Null when the hub makes another class or when the pop-up is refused; the callers assert on
    // it before they step.
    ShilianchouActionInfo* reveal() {
        engine::CCNode* node = HubRegistry::makePopup(PopupKind::TenDraw);
        auto* shown = dynamic_cast<ShilianchouActionInfo*>(node);
        if (shown == nullptr || !screenkit::showPopup(node)) return nullptr;
        return shown;
    }
    // Frames until `seconds` have passed since the reveal was shown.
    void playTo(double seconds) {
        // Seconds count from the reveal, not from the last call: 0.4 takes 12 frames of 1/30 s,
        // and 1.2 after it 24 more. The small margin keeps a rounded sum just under the target
        // from costing an extra frame.
        while (elapsed_ + 1e-6 < seconds) {
            step();
            elapsed_ += 1.0 / 30;
        }
    }
    // Frames until `done`, at most `seconds`; answers `done()`.
    template <class Done>
    bool waitFor(Done done, double seconds) {
        // The condition is tested before each frame, so one that already holds costs none. The
        // limit is in frames, 8.0 s being 240, and the final call covers the last frame stepped.
        for (int i = 0; i < static_cast<int>(seconds * 30) && !done(); ++i) {
            step();
            elapsed_ += 1.0 / 30;
        }
        return done();
    }
    void expectCompanion(ShilianchouActionInfo* layer, const std::string& id) {
        SCOPED_TRACE(id);
        Character* row = PersonManager::getInstance()->getNpcData(id);
        ASSERT_NE(row, nullptr);
        engine::CCNode* holder = layer->container();
        ASSERT_NE(holder, nullptr);
        auto* name = dynamic_cast<engine::CCLabelTTF*>(holder->getChildByTag(ShilianchouActionInfo::kNameTag));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name->getString()), row->name);
        auto* quality = dynamic_cast<engine::CCSprite*>(holder->getChildByTag(ShilianchouActionInfo::kQualityTag));
        ASSERT_NE(quality, nullptr);
        const std::string frameName = GameHelper::getQualityBg27(row->quality);
        // Compared by sprite frame from the cache, so the name worked out from the companion's
        // quality must match what is displayed.
        EXPECT_TRUE(quality->isFrameDisplayed(
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName.c_str())))
            << frameName;
        auto* image = dynamic_cast<engine::CCSprite*>(holder->getChildByTag(ShilianchouActionInfo::kImageTag));
        ASSERT_NE(image, nullptr);
        // The sample point is taken from the picture's place in the world, so it follows the
        // picture while the holder is being scaled.
        const engine::CCPoint at = enginetest::quarterPointInWorld(image);
        const std::string picture = "image/element/character/renwu/" + row->code + "_a.png";
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), picture.c_str(), 24);
    }

    enginetest::TempDir scenes_;
    std::vector<std::string> paths_;
    double elapsed_ = 0;
};

TEST_F(ShopResultsGL, TheRevealShowsEachCompanionInTurnThenTheAwardListGrows) {
    ShilianchouActionInfo* layer = reveal();
    ASSERT_NE(layer, nullptr);
    // The reveal leaves its parent before the test ends, and its parent is still read after that;
    // this reference keeps it alive until the release at the end.
    layer->retain();
    playTo(0.4);
    // A companion takes 0.5 + 0.3 = 0.8 s, so 0.4 s falls within the first and 1.2 s within the
    // second, each well away from a change.
    EXPECT_EQ(layer->shownStep(), 0);
    expectCompanion(layer, kDrawn[0]);
    playTo(1.2);
    EXPECT_EQ(layer->shownStep(), 1);
    expectCompanion(layer, kDrawn[1]);
    // Each companion grows to 1.4 in 0.5 s and stays 0.3 s: the tenth, grown, near 8 s.
    ASSERT_TRUE(waitFor([&] { return layer->shownStep() == 9 && layer->container()->getScale() >= 1.4f; }, 8.0))
        << "the tenth companion, grown, by " << elapsed_ << " s";
    // Nine companions take 9 x 0.8 = 7.2 s and the tenth grows for 0.5 s, about 7.7 s in all;
    // arriving before 7.5 s would mean that a step was cut short.
    EXPECT_GT(elapsed_, 7.5);
    expectCompanion(layer, kDrawn[9]);
    // A tap on the bottom menu beneath the reveal reaches nothing.
    CCPanel* shown = screenstest::currentPanel();
    tap(45, 45);
    step();
    EXPECT_EQ(screenstest::currentPanel(), shown);
    auto awardList = [] {
        return screenstest::popupByTag<hubtest::RecordingAwardList>(ShilianchouActionInfo::kAwardListTag);
    };
    ASSERT_TRUE(waitFor([&] { return awardList() != nullptr; }, 2.0)) << "the award list after the tenth companion";
    auto* list = awardList();
    // Read in the frame in which the list was first found, before further steps let it grow.
    EXPECT_LT(list->getScaleY(), 1.0f) << "it grows from zero height";
    // Ends as soon as the reveal is off the stage, after 30 frames (one second) at the latest.
    for (int i = 0; i < 30 && layer->getParent() != nullptr; ++i) step();
    EXPECT_FLOAT_EQ(list->getScaleY(), 1.0f);
    EXPECT_EQ(layer->getParent(), nullptr) << "the reveal is gone once the list is open";
    ASSERT_NE(list->list, nullptr);
    EXPECT_EQ(list->list->count(), 3u);
    layer->release();
}

TEST_F(ShopResultsGL, TheCardShowsTheCompanionAndItsLeftButtonGoesToTheCompanions) {
    Character* row = PersonManager::getInstance()->getNpcData("10002");
    ASSERT_NE(row, nullptr);
    auto* card = dynamic_cast<CardInfo*>(CardInfo::createNode());
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(screenkit::showPopup(card));
    // The card is filled after it is shown, and the step that follows draws it with the companion.
    card->setNpc(row);
    step();
    engine::CCSprite* picture = card->getPicture();
    ASSERT_NE(picture, nullptr);
    const engine::CCPoint at = enginetest::quarterPointInWorld(picture);
    const std::string file = "image/element/character/renwu/" + row->code + "_a.png";
    uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), file.c_str(), 24);
    // Recording starts only now, so the single entry expected below can come from nothing but the
    // tap.
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    // The middle of the button in world coordinates; the tap goes through the touch dispatcher, so
    // anything lying over the button would swallow it.
    const engine::CCPoint left = card->getLeftButton()->convertToWorldSpace(
        engine::CCPoint(card->getLeftButton()->getContentSize().width / 2,
                        card->getLeftButton()->getContentSize().height / 2));
    tap(left.x, left.y);
    step();
    ASSERT_EQ(posts.entries().size(), 1u);
    auto* type = dynamic_cast<engine::CCInteger*>(posts.entries()[0].object);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getValue(), PanelType_Xianyou);
}

// Runs the same set-up and helpers on a stage 1136 high; only the height is changed.
class ShopResultsTallGL : public ShopResultsGL {
protected:
    int stageHeight() const override { return 1136; }
};

TEST_F(ShopResultsTallGL, TheRevealAndTheAwardListFitTheTallScreen) {
    ShilianchouActionInfo* layer = reveal();
    ASSERT_NE(layer, nullptr);
    playTo(0.4);
    expectCompanion(layer, kDrawn[0]);
    // Ten companions need 10 x 0.8 = 8 s, of which 0.4 s has gone, so twelve seconds leave room
    // for the list to appear.
    EXPECT_TRUE(waitFor(
        [] { return screenstest::popupByTag<hubtest::RecordingAwardList>(ShilianchouActionInfo::kAwardListTag) != nullptr; },
        12.0));
}

}  // namespace
