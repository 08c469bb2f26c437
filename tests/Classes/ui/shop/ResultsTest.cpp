// The draw results without a GL context: the ten-draw's reveal over the companions the reply
// listed (fewer than ten, none, more than ten), then the award list; the recruited card for a
// companion and for soul stones, and its two buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/model/GameInfo.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/Cards/CardInfo.h"
#include "Classes/ui/panel/Cards/ShilianchouActionInfo.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/ui/shop/ShopTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using shoptest::player;

// Fixture for the reveal, the award list after it and the recruited card. The award list is
// swapped for a recording one, so a test can read which awards it was handed.
class Results : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base SetUp does not stop this function, so it is checked before
        // the registry and search paths are changed.
        if (HasFatalFailure()) return;
        // The award list of the hub is another screen's: a recording one read from a scene of
        // its own takes its place, the kinds this library registers staying its own.
        HubRegistry::forgetPopup(PopupKind::AwardList);
        hubtest::writePopupScene(scenes_.path(), PopupKind::AwardList);
        // The search paths are global to the process; they are saved here and put back in
        // TearDown.
        paths_ = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
        std::vector<std::string> paths = paths_;
        // Put in front, so the scene just written is found before one of the same name in the
        // other directories.
        paths.insert(paths.begin(), scenes_.path() + "/");
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
        hubtest::registerRecordingPopups();
        ASSERT_TRUE(HubRegistry::hasPopup(PopupKind::AwardList));
        // The reveal reads the player's lists, which must not carry over draws from an earlier
        // test.
        player()->clearShilianchouLists();
    }
    void TearDown() override {
        engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths_);
        ScreenFixture::TearDown();
    }
    // Fills the player's two lists as a ten-draw reply would leave them. Must run before reveal(),
    // which plays what the lists hold. The awards count 1, 2, 3 and so on, so they can be told
    // apart.
    void drew(const std::vector<std::string>& ids, int awards) {
        for (const std::string& id : ids) player()->addShilianchouNpc(engine::CCString::create(id));
        for (int i = 0; i < awards; ++i) {
            auto* award = new AwardData();  // the list takes this reference over
            award->type = 7;
            award->id = "40013";
            award->count = std::to_string(i + 1);
            player()->addShilianchouAward(award);
        }
    }
    // Makes the pop-up through the registry, as the hub does, and shows it. Null means the
    // registry gave another type or the pop-up could not be shown.
    ShilianchouActionInfo* reveal() {
        engine::CCNode* node = HubRegistry::makePopup(PopupKind::TenDraw);
        auto* shown = dynamic_cast<ShilianchouActionInfo*>(node);
        if (shown == nullptr || !screenkit::showPopup(node)) return nullptr;
        return shown;
    }
    // Reads the name label out of the current figure's container by its tag. A missing container
    // or label gives an empty string, so the comparison fails instead of crashing.
    static std::string shownName(ShilianchouActionInfo* layer) {
        engine::CCNode* holder = layer->container();
        auto* name = holder != nullptr ? dynamic_cast<engine::CCLabelTTF*>(
                                             holder->getChildByTag(ShilianchouActionInfo::kNameTag))
                                       : nullptr;
        return name != nullptr ? name->getString() : "";
    }
    static std::string npcName(const std::string& id) {
        Character* row = PersonManager::getInstance()->getNpcData(id);
        return row != nullptr ? row->name : "";
    }
    // Steps of 1/30 s for `seconds`.
    void play(double seconds) { step(static_cast<int>(seconds * 30 + 0.5)); }
    // Frames until the award list shows, at most `seconds`.
    hubtest::RecordingAwardList* waitForAwardList(double seconds) {
        // The list is looked for before each frame, so the loop stops on the frame it appears; 2.0
        // seconds allows 60 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 30) && awardList() == nullptr; ++frame) step();
        return awardList();
    }
    enginetest::TempDir scenes_;
    std::vector<std::string> paths_;
    // Finds the list by the tag the reveal gives it; null while it is not open.
    static hubtest::RecordingAwardList* awardList() {
        return screenstest::popupByTag<hubtest::RecordingAwardList>(ShilianchouActionInfo::kAwardListTag);
    }
};

TEST_F(Results, ThreeCompanionsGiveThreeStepsThenTheAwardList) {
    drew({"10001", "10002", "10003"}, 3);
    ShilianchouActionInfo* layer = reveal();
    ASSERT_NE(layer, nullptr);
    // The reveal removes itself at the end, and the test still asks it for its parent after that.
    layer->retain();
    EXPECT_EQ(ShilianchouActionInfo::stepCount(), 3);
    EXPECT_EQ(layer->shownStep(), 0);
    EXPECT_EQ(shownName(layer), npcName("10001"));
    // Each companion takes 0.8 s: looked at in the middle of each.
    play(1.2);
    // 1.2 seconds falls in the second companion's span, 0.8 to 1.6. Another 0.8 reaches 2.0, in
    // the third's span of 1.6 to 2.4, when the list must not be open yet.
    EXPECT_EQ(layer->shownStep(), 1);
    EXPECT_EQ(shownName(layer), npcName("10002"));
    play(0.8);
    EXPECT_EQ(layer->shownStep(), 2);
    EXPECT_EQ(shownName(layer), npcName("10003"));
    EXPECT_EQ(awardList(), nullptr);
    hubtest::RecordingAwardList* list = waitForAwardList(2.0);
    ASSERT_NE(list, nullptr) << "the award list after the third companion";
    ASSERT_NE(list->list, nullptr);
    EXPECT_EQ(list->list->count(), 3u);
    EXPECT_FLOAT_EQ(list->getScaleY(), 0) << "it grows from zero height";
    // Runs until the reveal has left its parent, for at most 60 frames or two seconds, so a reveal
    // that stays fails the test instead of hanging it.
    for (int frame = 0; frame < 60 && layer->getParent() != nullptr; ++frame) step();
    EXPECT_EQ(layer->getParent(), nullptr) << "the reveal goes once the list has grown";
    EXPECT_FLOAT_EQ(list->getScaleY(), 1);
    layer->release();
}

// No frame is run between reveal() and the check, so the list has to be opened while the pop-up is
// being shown.
TEST_F(Results, NoCompanionOpensTheAwardListAtOnce) {
    drew({}, 2);
    ShilianchouActionInfo* layer = reveal();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(ShilianchouActionInfo::stepCount(), 0);
    hubtest::RecordingAwardList* list = awardList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->list->count(), 2u);
}

TEST_F(Results, MoreThanTenCompanionsShowTen) {
    // The same companion twelve times: repeats count as separate steps, and the limit cuts them to
    // ten. stepCount reads the player's lists, so it can be asked before a reveal exists.
    drew(std::vector<std::string>(12, "10002"), 1);
    EXPECT_EQ(ShilianchouActionInfo::stepCount(), ShilianchouActionInfo::kMaxSteps);
    ShilianchouActionInfo* layer = reveal();
    ASSERT_NE(layer, nullptr);
    // 7.6 seconds is the middle of the tenth step, which runs from 7.2 to 8.0; steps count from 0,
    // so it is number 9.
    play(0.8 * 9 + 0.4);
    EXPECT_EQ(layer->shownStep(), 9);
    EXPECT_EQ(awardList(), nullptr);
    EXPECT_NE(waitForAwardList(2.0), nullptr);
}

TEST_F(Results, ACompanionWithoutAPictureShowsTheDefaultFigure) {
    Character* row = PersonManager::getInstance()->getNpcData("10003");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ShilianchouActionInfo::figureOf("10003"), "image/element/character/renwu/" + row->code + "_a.png");
    const std::string code = row->code;
    // The row belongs to the shared companion table, so this change is seen by everything that
    // looks up 10003 until it is undone.
    row->code = "npc_without_picture";
    EXPECT_EQ(ShilianchouActionInfo::figureOf("10003"), "image/element/character/renwu/friend010_a.png");
    drew({"10003"}, 0);
    ShilianchouActionInfo* layer = reveal();
    // Put back before the next ASSERT, which could leave the test early and hand the altered row
    // to later tests.
    row->code = code;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(shownName(layer), row->name) << "the name still shows";
}

// ---- The card ----

TEST_F(Results, TheCardOfACompanionAndOfSoulStones) {
    Character* row = PersonManager::getInstance()->getNpcData("10002");
    ASSERT_NE(row, nullptr);
    CardInfo* card = CardInfo::create();
    ASSERT_NE(card, nullptr);
    // The same card is filled twice, so the second half also shows that the soul hint and count,
    // hidden for a companion, come back for soul stones.
    card->setNpc(row);
    EXPECT_EQ(std::string(card->getNameLabel()->getString()), row->name);
    EXPECT_FALSE(card->getSoulHint()->isVisible());
    EXPECT_FALSE(card->getCountLabel()->isVisible());

    auto* soul = new SoulNPC();
    // Hands the creation reference to the autorelease pool, so the test has nothing to release
    // itself.
    soul->autorelease();
    soul->typeID = "10002";
    soul->name = row->name;
    soul->code = row->code;
    soul->quality = row->quality;
    soul->count = "6";
    card->setSoulNpc(soul);
    EXPECT_TRUE(card->getSoulHint()->isVisible());
    EXPECT_EQ(std::string(card->getCountLabel()->getString()), "6");
}

TEST_F(Results, TheCardsLeftButtonGoesToTheCompanionsFirstPage) {
    Character* row = PersonManager::getInstance()->getNpcData("10001");
    ASSERT_NE(row, nullptr);
    auto* card = dynamic_cast<CardInfo*>(CardInfo::createNode());
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(screenkit::showPopup(card));
    card->retain();
    card->setNpc(row);
    // Any page other than the first will do: starting from 3 proves that the press resets it to 0.
    GameInfo::getInstance()->setXianyouPage(3);
    // Listens from before the first press to the end of the test, so its count covers both
    // buttons.
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    EXPECT_TRUE(screenstest::press(card->getLeftButton()));
    step();
    ASSERT_EQ(posts.entries().size(), 1u);
    // The panel to change to travels as a boxed integer in the notification's object; another type
    // gives null here and fails the test.
    auto* type = dynamic_cast<engine::CCInteger*>(posts.entries()[0].object);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getValue(), PanelType_Xianyou);
    EXPECT_EQ(GameInfo::getInstance()->getXianyouPage(), 0);
    EXPECT_EQ(card->getParent(), nullptr);
    card->release();

    card = dynamic_cast<CardInfo*>(CardInfo::createNode());
    ASSERT_TRUE(screenkit::showPopup(card));
    card->retain();
    // The right button just closes the card: the count stays at the one entry from the left
    // button's press.
    EXPECT_TRUE(screenstest::press(card->getRightButton()));
    EXPECT_EQ(card->getParent(), nullptr);
    EXPECT_EQ(posts.entries().size(), 1u);
    card->release();
}

}  // namespace
