// The tutorial in the whole client: the real delegate and wiring on the off-screen context, the
// build's bundle, the hub with the screens the wiring registers (the temple, companion and
// transformation screens among them; hub_testsupport's test panels stand in only for a type
// the wiring would leave without a screen).  Time
// moves only by the harness's steps; the battle
// replay, the story and the temple's effects are fast-forwarded with long steps (each keeps its
// own clock).  Every command a screen tries to send goes through GameManager::sendCommand and
// is answered by the current step's scripted reply, delivered to the real controllers; what
// they post is recorded in order, and the temple's answers are read back from its pop-ups.  The
// end reaches the loopback game server's wire.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/AppWiring.h"
#include "Classes/HelpPage.h"
#include "Classes/HubPorts.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/RootScreens.h"
#include "Classes/SmartRes.h"
#include "Classes/UILoading.h"
#include "Classes/UIMain.h"
#include "Classes/framework/net/Socket.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/ui/panel/task/TaskPanel.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "Classes/ui/panel/xianyou/XianyouPanel.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/GameLogin/AccountProtocol.h"
#include "Classes/ui/battle/FightLayer.h"
#include "Classes/ui/battle/data/BattleRecords.h"
#include "Classes/ui/battle/settlement/FightSettlementLayer.h"
#include "Classes/ui/guide/GuideData.h"
#include "Classes/ui/guide/GuideReplies.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/guide/NewPlayerGuidePanel.h"
#include "Classes/ui/guide/NewPlayerGuideStep.h"
#include "Classes/ui/panel/Award/AwardInfo.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/shenmiao/TempleAward.h"
#include "Classes/ui/panel/shenmiao/TempleCatchHorse.h"
#include "Classes/ui/panel/shenmiao/TempleRun.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GL.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/ui/guide/TutorialPlayer.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/game/ProtoFactories.h"
#include "tests/support/hub/ClientLaunch.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tools/netdemo/Loopback.h"

namespace {

using namespace engine;

// A small frame of a tablet's shape (the design letterboxed left and right): reading back a
// full-size frame under the sanitizers would cost the walk's frames most of their time, and
// the pixels read are only the pop-up frames' plates.
constexpr int kFrameWidth = 192;
constexpr int kFrameHeight = 256;
// The opacity of the overlay's dim, which lies over everything but the ring's hole.
constexpr int kOverlayDim = 60;

// The notifications the walk follows: the replies and what the controllers turn them into, the
// hub's reactions to the presses.  The interception ("DataNewPlayerGuide") and the presses
// ("UINewPlaerGuide") are recorded apart: what they cause is posted from inside them, before a
// recorder observing them too would see them.
const std::vector<std::string> kFollowed = {
    "CompleteTempleTask", "UIGetAwardRemind",   "UI_Battle_Start",    "UISHOWCATCHHORSEAWARD",
    "UIEvolveLevel",      "UIShowHuashenBudda", "UIGetLevelRecord",   "UINEW_PlayerColseFightResult",
    "UINewPlayerTemple",  "UINewPlayerXianyou", "UINewPlayerHuashen", "uiChangePanel",
    "UIShowGameFroPreGuide"};

// The posts as "name" or "name text".
std::vector<std::string> described(const gametest::PostRecorder& posts) {
    std::vector<std::string> out;
    for (const gametest::PostRecorder::Post& post : posts.posts()) {
        out.push_back(post.text.empty() ? post.name : post.name + " " + post.text);
    }
    return out;
}

class GuideEndToEnd : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enginetest::ensurePool();
        hubtest::wireClient();
        // The companion screen and the transformation screen it hands the player to are the
        // wiring's, as are the home panel, temple screen and stage screen (the stage screen asks
        // for its records as it enters: opened by the hub's reaction to the press of step 12,
        // its request is answered with step 12's reply, since the step counter moves on only
        // after the press's post has returned); a type the wiring left without a screen would get
        // a plain test panel.
        ASSERT_TRUE(HubRegistry::hasPanel(12)) << "the wiring's companion screen";
        ASSERT_TRUE(HubRegistry::hasPanel(21)) << "the wiring's transformation screen";
        ASSERT_TRUE(HubRegistry::hasPanel(17)) << "the wiring's temple screen";
        ASSERT_TRUE(HubRegistry::hasPanel(2)) << "the wiring's stage screen";
        hubtest::registerTestScreens(scratch.path(), {1, 3, 4, 5, 6, 7, 13, 26});
        if (HasFatalFailure()) return;
        // The logo and the load keep time by the clock: long steps pass them in few frames.
        hubtest::launchToLogin(app, harness, kFrameWidth, kFrameHeight, scratch.path(), [this] { return frame(0.25); });
        if (HasFatalFailure()) return;
        GameInfo::getInstance()->setGuideMode(false);
    }
    void TearDown() override {
        GameManager::getInstance()->closeSocket();
        GameInfo::getInstance()->setLoginSent(false);
        GameInfo::getInstance()->setGuideMode(false);
        NewPlayerGuideManager::getInstance()->removeGuidePanel();
        harness.end();
        dropPlayer();
        RootScreens::clearAll();
        hubtest::unwireClient();
        GLTest::TearDown();
    }

    // The new player the server's snapshot starts at `segment`, with the tutorial's player
    // seeded on top (its companion "1000" is the one the skipped opening story would have
    // given).
    void newPlayerAt(int segment) {
        dropPlayer();
        NewPlayerGuideManager::getInstance()->setGuiding(true);
        Q7::Protocol::UpdateCharacterProperty snapshot;
        *snapshot.mutable_character() = gametest::characterInfo(77);
        snapshot.mutable_character()->set_userguidestep(segment);
        gametest::dispatch("CharacterUpProperty", snapshot);
        guidetest::seedTutorialPlayer();
        GameInfo::getInstance()->setStorySkipped(true);
    }
    static void dropPlayer() {
        Person* person = PersonManager::getInstance()->getPerson();
        PersonManager::getInstance()->setPerson(nullptr);
        if (person != nullptr) person->release();
    }
    static Person* person() { return PersonManager::getInstance()->getPerson(); }

    double frame(double dt = 1.0 / 30) {
        harness.step(dt);
        return dt;
    }
    UIMain* root() { return hubtest::runningRoot(); }
    HelpPage* hub() { return dynamic_cast<HelpPage*>(root()->getChildByTag(UIMain::kTagHub)); }
    int shownType() {
        CCPanel* panel = hub() != nullptr ? hub()->getCurrentPanel() : nullptr;
        return panel != nullptr ? panel->getPanelType() : -1;
    }
    CCNode* battleScreen() { return root()->getChildByTag(UIMain::kTagBattle); }
    TempleRun* temple() { return hub() != nullptr ? dynamic_cast<TempleRun*>(hub()->getCurrentPanel()) : nullptr; }
    // A pop-up of the host by its tag (the temple's tags), as the tutorial addresses it.
    template <class T = CCNode>
    static T* popup(int tag) {
        return dynamic_cast<T*>(TipManager::getInstance()->getTipByTag(tag));
    }
    // Steps a quarter second at a time (the temple's effects and delays keep the frame clock)
    // until `done`, at most 30 s of game time.
    template <class Done>
    bool frameUntil(Done done) {
        for (int n = 0; n < 120 && !done(); ++n) frame(0.25);
        return done();
    }
    NewPlayerGuideManager* guide() { return NewPlayerGuideManager::getInstance(); }
    NewPlayerGuidePanel* overlay() {
        return dynamic_cast<NewPlayerGuidePanel*>(
            CCDirector::sharedDirector()->getRunningScene()->getChildByTag(NewPlayerGuidePanel::kTag));
    }
    NewPlayerGuideStep* stepLayer() { return overlay() != nullptr ? overlay()->getStep() : nullptr; }
    // Shown, with guide touch on: a tap beside the button reaches nothing below.
    bool overlayTakesTaps() {
        return overlay() != nullptr && overlay()->isVisible() && overlay()->isTouchEnabled() && stepLayer() != nullptr &&
               stepLayer()->isVisible();
    }
    static void post(const char* name, CCObject* object = nullptr) {
        CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    // What the opening story posts: a retained text the receiver releases.
    static void postStoryText(const char* value) {
        CCString* text = CCString::create(value);
        text->retain();
        post("UIShowGameFroPreGuide", text);
    }
    // A tap at the design point (x, y), origin lower left.
    static void tap(float x, float y) { hubtest::tapDesign(kFrameWidth, kFrameHeight, x, y); }
    // The tap the player gives the overlay's button of the step shown: its layout's position
    // from the screen centre.
    void tapGuideButton() {
        ASSERT_NE(stepLayer(), nullptr);
        const GuideData* data = stepLayer()->guideData(stepLayer()->getStepNumber());
        ASSERT_NE(data, nullptr);
        const CCPoint at = data->buttonPos + SmartRes::getInstance()->getCenter();
        tap(at.x, at.y);
    }
    // Where a node's picture has its centre, in the scene's points.
    static CCPoint worldCentre(CCNode* node) {
        const CCSize size = node->getContentSize();
        return node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    }
    // The ring (the overlay's button, with the hole under it) stands on the button it asks the
    // player to press, within a few points.
    void expectRingOn(CCNode* target, const char* what) {
        ASSERT_NE(target, nullptr) << what;
        ASSERT_NE(stepLayer()->getButton(), nullptr);
        const CCPoint ring = worldCentre(stepLayer()->getButton());
        const CCPoint button = worldCentre(target);
        constexpr float kSlack = 8;
        EXPECT_LE(std::abs(ring.x - button.x), kSlack) << what << ": ring x " << ring.x << ", button x " << button.x;
        EXPECT_LE(std::abs(ring.y - button.y), kSlack) << what << ": ring y " << ring.y << ", button y " << button.y;
    }
    // The common frame `info` drawn whole in the last frame: its plate's ring (the picture of
    // the frame's scene file, in its complement colour, dimmed by the overlay) shows inside the
    // plate's box.  A frame read from a scene file without its pieces shows only its dim layer.
    void expectFrameDrawn(CommonInfo* info, const char* what) {
        ASSERT_NE(info, nullptr) << what;
        engine::extension::CCScale9Sprite* plate = info->getBackground();
        ASSERT_NE(plate, nullptr) << what << ": the frame has no plate";
        const assetgen::Picture* picture = artprobe::shippedPicture("bg_tankuang_01.png");
        ASSERT_NE(picture, nullptr);
        const assetgen::Rgba ring =
            assetgen::complementOf(assetgen::assetColor(assetgen::colourNameOf(*picture)));
        const auto dim = [](uint8_t channel) {
            return static_cast<uint8_t>(channel * (255 - kOverlayDim) / 255);
        };
        const assetgen::Rgba shown{dim(ring.r), dim(ring.g), dim(ring.b), 255};
        // The design shown whole on the frame, centred: design points to frame pixels.
        const float scale = static_cast<float>(kFrameHeight) / 960.0f;
        const float left = (static_cast<float>(kFrameWidth) - 640.0f * scale) / 2.0f;
        const CCSize size = plate->getContentSize();
        const CCPoint low = plate->convertToWorldSpace(CCPoint(0, 0));
        const CCPoint high = plate->convertToWorldSpace(CCPoint(size.width, size.height));
        ASSERT_GT(high.x - low.x, 100.0f) << what;
        const enginetest::Image& image = harness.frame();
        const int x0 = static_cast<int>(left + low.x * scale);
        const int x1 = static_cast<int>(left + high.x * scale);
        const int top = static_cast<int>(kFrameHeight - high.y * scale);
        const int bottom = static_cast<int>(kFrameHeight - low.y * scale);
        EXPECT_TRUE(artprobe::anyNear(image, x0, top, x1, bottom, shown, 12))
            << what << ": no pixel of the frame's plate ring in (" << x0 << ", " << top << ") to (" << x1
            << ", " << bottom << ") " << enginetest::savePng(image);
    }
    // A command a screen tries to send; how often the tutorial intercepted it.
    static size_t screenSends() {
        gametest::PostRecorder intercepted({"DataNewPlayerGuide"});
        GameManager::getInstance()->sendCommand("AnyCommand", false);
        return intercepted.names().size();
    }

    // Connects the game manager to `server` as a logged-in player (no frame runs meanwhile, so
    // no login goes out first).
    std::unique_ptr<netloop::Peer> connectTo(netloop::FakeGameServer& server) {
        GameInfo* info = GameInfo::getInstance();
        info->setDefaultServerAddress("127.0.0.1");
        info->setDefaultServerPort(server.port());
        GameManager::getInstance()->connect("acc", "tok");
        std::unique_ptr<netloop::Peer> peer = server.accept(30000);
        Socket* socket = GameManager::getInstance()->getSocket();
        for (int i = 0; socket != nullptr && i < 3000 && socket->connectState() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (socket == nullptr || socket->connectState() != 1) return nullptr;
        info->setLoginSent(true);
        // The login's reply lifts the connect's wait indicator, which would take every tap.
        UILoading::getInstance()->hideLoading();
        return peer;
    }
    // The next `count` command frames on the wire (fewer when they do not come within 30 s).
    static std::vector<std::string> wire(netloop::Peer& peer, size_t count) {
        std::vector<std::string> frames;
        std::string body;
        while (frames.size() < count && peer.readClientFrame(&body, 30000)) frames.push_back(body);
        return frames;
    }

    AppDelegate app;
    enginetest::FrameHarness harness;
    enginetest::TempDir scratch;
};

// One step of the walk: what a screen's command gets while the step is current and what the
// hub's reaction to the press of its button posts.
struct StepRow {
    int step;
    std::vector<std::string> replyPosts;
    std::vector<std::string> pressPosts;
    // The screen on show sends its command in answer to the press itself (the real
    // transformation screen on "UINewPlayerHuashen"), so the step's reply is among the press's
    // posts and nothing is sent before it.
    bool sentOnPress = false;
};

TEST_F(GuideEndToEnd, TheScriptFromTheTemplePanelToTheFirstStage) {
    newPlayerAt(1);
    EXPECT_EQ(guide()->getSegment(), 1);
    post("uiCreateHelpPage");
    ASSERT_TRUE(GameInfo::getInstance()->isGuideMode());
    ASSERT_NE(hub(), nullptr);
    frame();

    // 1. The story's "1": the temple screen in tutorial mode (its guide layer and pointer shown,
    // the fire hidden), step 0 laid out but hidden.
    postStoryText("1");
    frame();
    EXPECT_EQ(shownType(), 17);
    ASSERT_NE(temple(), nullptr) << "the real temple screen";
    ASSERT_NE(temple()->getChildByTag(templetag::kGuidePointer), nullptr);
    EXPECT_TRUE(temple()->getChildByTag(templetag::kGuidePointer)->isVisible());
    ASSERT_NE(temple()->getGuideLayer(), nullptr);
    EXPECT_TRUE(temple()->getGuideLayer()->isVisible());
    ASSERT_NE(temple()->getFireEffect(), nullptr);
    EXPECT_FALSE(temple()->getFireEffect()->isVisible());
    ASSERT_NE(stepLayer(), nullptr);
    EXPECT_EQ(stepLayer()->getStepNumber(), 0);
    EXPECT_TRUE(stepLayer()->isViewBuilt());
    EXPECT_FALSE(overlay()->isVisible());
    EXPECT_FALSE(overlay()->isTouchEnabled());

    const std::string enemy = LangMgr::getInstance()->getText(guide::kEnemyNameText);
    ASSERT_FALSE(enemy.empty());
    const std::vector<StepRow> rows = {
        {0, {"CompleteTempleTask"}, {}},
        {1, {"CompleteTempleTask"}, {}},
        // The battle; the press over the settlement closes it and plays the temple's reply.
        {2, {}, {"UINEW_PlayerColseFightResult", "CompleteTempleTask"}},
        {3, {}, {"UINewPlayerTemple 0"}},
        {4, {"UISHOWCATCHHORSEAWARD 61"}, {"UINewPlayerTemple 1"}},
        // The fade and the story's second part follow.
        {5, {}, {"UINewPlayerTemple 2"}},
        {6, {}, {}},
        // The companion screen hands the guide companion to the transformation screen.
        {7, {}, {"uiChangePanel 21", "UINewPlayerXianyou 1"}},
        // The transformation screen's right button, pressed by the guide: "EvolveLevel" twice,
        // then at the top level "Evolve", each answered by the step's reply.
        {8, {}, {"UIEvolveLevel", "UINewPlayerHuashen"}, true},
        {9, {}, {"UIEvolveLevel", "UINewPlayerHuashen"}, true},
        // "Evolve" announces the guide companion's transformation target.
        {10, {}, {"UIShowHuashenBudda 10201", "UINewPlayerHuashen"}, true},
        {11, {}, {}},
        // The stage panel's own request on entering gets step 12's reply too.
        {12, {"UIGetLevelRecord"}, {"UIGetLevelRecord"}},
        {13, {}, {}},
    };

    gametest::BoxRecorder boxes;
    netloop::FakeGameServer server;
    std::unique_ptr<netloop::Peer> peer;
    std::unique_ptr<gametest::CommandRecorder> commands;
    std::vector<std::string> presses;
    for (const StepRow& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.step));
        ASSERT_NE(stepLayer(), nullptr);
        ASSERT_EQ(stepLayer()->getStepNumber(), row.step);

        if (row.step == 2) {
            // The battle: the reply posts it, the Battle slot replays it to its result tip, a
            // tap opens the settlement, which shows the overlay again with guide touch on.
            gametest::PostRecorder posts(kFollowed);
            EXPECT_EQ(screenSends(), 1u);
            EXPECT_EQ(described(posts), (std::vector<std::string>{"UIGetAwardRemind 0", "UI_Battle_Start"}));
            ASSERT_EQ(posts.entries().size(), 2u);
            auto* battle = dynamic_cast<DT_BattleResult*>(posts.entries().back().object);
            ASSERT_NE(battle, nullptr);
            ASSERT_NE(battle->getAttacker(), nullptr);
            ASSERT_NE(battle->getDefender(), nullptr);
            // The player's side is led by the player, the enemies' by text 418.  (A fighter
            // without a code is shown under its template's name, or its side's leader's for a
            // template of quality 6; the sample monster 11270 is of quality 0.)
            EXPECT_EQ(battle->getAttacker()->getActors()->count(), 2u);
            EXPECT_EQ(battle->getDefender()->getActors()->count(), 2u);
            EXPECT_EQ(battle->getAttacker()->getLeaderName(), person()->name);
            EXPECT_EQ(battle->getDefender()->getLeaderName(), enemy);
            auto* screen = dynamic_cast<FightLayer*>(battleScreen());
            ASSERT_NE(screen, nullptr);
            EXPECT_FALSE(hub()->isVisible());
            EXPECT_FALSE(overlay()->isVisible());
            for (int n = 0; n < 120 && screen->getChildByTag(254) == nullptr; ++n) frame(0.25);
            ASSERT_NE(screen->getChildByTag(254), nullptr) << "no result tip";
            RefPtr<FightLayer> held(screen);  // the settlement removes it
            tap(320, 480);
            auto* settlement = dynamic_cast<FightSettlementLayer*>(battleScreen());
            ASSERT_NE(settlement, nullptr);
            EXPECT_TRUE(overlayTakesTaps());
            frame();
        } else if (row.sentOnPress) {
            // Nothing was sent since the last press.
            EXPECT_TRUE(row.replyPosts.empty());
        } else if (!row.replyPosts.empty()) {
            gametest::PostRecorder posts(kFollowed);
            EXPECT_EQ(screenSends(), 1u);
            EXPECT_EQ(described(posts), row.replyPosts);
        } else {
            // Swallowed with nothing answered.
            gametest::PostRecorder posts(kFollowed);
            EXPECT_EQ(screenSends(), 1u);
            EXPECT_EQ(described(posts), std::vector<std::string>{});
        }
        if (row.step == 8 || row.step == 9) {
            // The real transformation screen, which showed the overlay again.
            EXPECT_EQ(shownType(), 21);
        }
        if (row.step == 11) {
            // The card the transformation showed on the hub, which the press of step 11 closes.
            EXPECT_NE(hub()->getChildByTag(HelpPage::kCardTag), nullptr) << "no transformed companion's card";
        }
        if (row.step == 13) {
            peer = connectTo(server);
            commands = std::make_unique<gametest::CommandRecorder>();
        }

        if (row.step <= 1) {
            // The temple's answer: an ordinary task's gratitude, then the equipment's award
            // pop-up, after which the temple shows the overlay again with guide touch on.
            EXPECT_EQ(shownType(), 17);
            EXPECT_TRUE(frameUntil([this] { return overlayTakesTaps(); })) << "the temple never showed the overlay";
            EXPECT_NE(popup<TempleAwardTwo>(templetag::kAwardTwo), nullptr) << "the award pop-up";
            EXPECT_TRUE(GameInfo::getInstance()->isTempleActionPlaying());
        }
        if (row.step == 12) {
            // The probe above applied step 12's records; a new character opening the stage
            // screen has them still to fetch, so the screen asks as it enters.
            TaskManager::getInstance()->setNeedRefresh(true);
        }
        // The overlay is shown again (by the screen the hub handed the player to, or by the
        // story) and takes the press.
        ASSERT_TRUE(overlayTakesTaps());
        if (row.step == 0 || row.step == 3) {
            auto* award = popup<TempleAwardTwo>(templetag::kAwardTwo);
            ASSERT_NE(award, nullptr);
            expectFrameDrawn(award->getInfo(), "the item award");
        }
        if (row.step == 4) {
            auto* offer = popup<TempleCatchHorse>(templetag::kCatchHorse);
            ASSERT_NE(offer, nullptr);
            expectRingOn(offer->getLeftBtn(), "the capture offer's coin button");
        }
        if (row.step == 5) {
            // The captured horse's award (under the notice about the coin), its middle button
            // under the ring.
            auto* award = popup<AwardInfoOne>(templetag::kHorseAward);
            ASSERT_NE(award, nullptr);
            ASSERT_NE(award->getInfo(), nullptr);
            expectRingOn(award->getInfo()->getButton(1), "the captured horse's award's middle button");
        }
        gametest::PostRecorder pressed({"UINewPlaerGuide"});
        gametest::PostRecorder posts(kFollowed);
        tapGuideButton();
        EXPECT_EQ(described(posts), row.pressPosts);
        EXPECT_EQ(pressed.posts().size(), 1u);
        for (const gametest::PostRecorder::Post& post : pressed.posts()) presses.push_back(post.text);
        frame();

        if (row.step == 10) {
            // The press's "Evolve" was answered: the transformed companion joined, the guide
            // companion went, the text box shows the transformed portrait.
            EXPECT_NE(person()->findNpcById("10086"), nullptr);
            EXPECT_EQ(person()->findNpcById("1000"), nullptr);
            CCSpriteFrame* portrait =
                CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(guide::kTransformedPortrait);
            ASSERT_NE(portrait, nullptr);
            EXPECT_TRUE(stepLayer()->getIcon()->isFrameDisplayed(portrait));
            // The transformation screen went back to the companion screen with the guide's touch
            // off; the hub plays the card effect and shows the transformed companion's card, whose
            // own effect gives the touch back.
            EXPECT_EQ(shownType(), 12);
            EXPECT_FALSE(overlayTakesTaps());
            EXPECT_TRUE(frameUntil([this] { return overlayTakesTaps(); })) << "the card never gave the overlay back";
        }
        if (row.step == 2) {
            EXPECT_EQ(battleScreen(), nullptr) << "the press closed the settlement";
            EXPECT_TRUE(hub()->isVisible());
            EXPECT_EQ(shownType(), 17);
            // The temple's answer to the won battle a second later: the magic item's award
            // pop-up with the capture offer behind it, and the overlay shown again.
            EXPECT_FALSE(overlayTakesTaps());
            EXPECT_TRUE(frameUntil([this] { return overlayTakesTaps(); })) << "the temple never showed the overlay";
            EXPECT_NE(popup<TempleAwardTwo>(templetag::kAwardTwo), nullptr) << "the award pop-up";
            EXPECT_NE(popup<TempleCatchHorse>(templetag::kCatchHorse), nullptr) << "the capture offer";
        }
        if (row.step <= 1) {
            EXPECT_EQ(popup(templetag::kAwardTwo), nullptr) << "the press closed every pop-up";
        }
        if (row.step == 3) {
            // Code 0 closed the award; the capture offer it covered is left.
            EXPECT_EQ(popup(templetag::kAwardTwo), nullptr);
            EXPECT_NE(popup<TempleCatchHorse>(templetag::kCatchHorse), nullptr);
        }
        if (row.step == 4) {
            // The reply's captured horse shown by the hub's single-award pop-up; code 1 pressed
            // the offer's coin button, which a player without the horse's coin price (quality 3:
            // 640000) is told about by notice 380, the offer staying.
            EXPECT_NE(popup(templetag::kHorseAward), nullptr) << "the captured horse's award";
            EXPECT_NE(popup<TempleCatchHorse>(templetag::kCatchHorse), nullptr);
            ASSERT_FALSE(boxes.boxes().empty());
            EXPECT_EQ(boxes.boxes().back().text, LangMgr::getInstance()->getText(380));
        }
        if (row.step == 5) {
            // Code 2 closed every pop-up of the temple.
            EXPECT_EQ(popup(templetag::kCatchHorse), nullptr);
            EXPECT_EQ(popup(templetag::kHorseAward), nullptr);
        }
        if (row.step == 5) {
            // The fade to black, then the story's second part over the root layer; its end
            // ("2") shows the hub and the overlay with guide touch on.
            EXPECT_FALSE(overlay()->isVisible());
            for (int n = 0; n < 40 && root()->getChildByTag(UIMain::kTagComics) == nullptr; ++n) frame(0.05);
            ASSERT_NE(root()->getChildByTag(UIMain::kTagComics), nullptr) << "no second part";
            EXPECT_FALSE(hub()->isVisible());
            gametest::PostRecorder story({"UIShowGameFroPreGuide"});
            for (int n = 0; n < 60 && root()->getChildByTag(UIMain::kTagComics) != nullptr; ++n) frame(0.5);
            EXPECT_EQ(root()->getChildByTag(UIMain::kTagComics), nullptr);
            EXPECT_EQ(described(story), std::vector<std::string>{"UIShowGameFroPreGuide 2"});
            EXPECT_TRUE(hub()->isVisible());
        }
        if (row.step == 6) {
            EXPECT_EQ(shownType(), 12);
            EXPECT_NE(dynamic_cast<XianyouPanel*>(hub()->getCurrentPanel()), nullptr) << "the real companion screen";
        }
        if (row.step == 7) {
            // The real companion screen heard "UINewPlayerXianyou 1": the first companion that is
            // not the main character went to the transformation screen.
            EXPECT_EQ(shownType(), 21);
            NPC* handed = person()->findNpcById(GameInfo::getInstance()->getSelectedNpcId());
            ASSERT_NE(handed, nullptr);
            EXPECT_FALSE(handed->ismain);
        }
        if (row.step == 11) {
            EXPECT_EQ(hub()->getChildByTag(HelpPage::kCardTag), nullptr);
        }
        if (row.step == 12) {
            EXPECT_EQ(shownType(), 2);
            // The stage screen, built from step 12's records: the first scene's first stages.
            auto* stages = dynamic_cast<TaskPanel*>(hub()->getCurrentPanel());
            ASSERT_NE(stages, nullptr);
            DT_TaskLevel* rows = stages->getDataCenter()->getMenuData()->getLevelData();
            ASSERT_NE(rows, nullptr);
            EXPECT_GE(rows->rowCount(), 1u);
        }
    }

    EXPECT_EQ(presses, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
    // The last press removed the overlay from inside its own handling (which ran to its end
    // on live nodes: the sanitizer watches), ended the tutorial and reached the wire.
    frame();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(guide()->getGuidePanel(), nullptr);
    EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
    EXPECT_NE(gl::api().glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    ASSERT_NE(peer, nullptr) << "no connection to the game server";
    ASSERT_NE(commands, nullptr);
    // The connection's own login follows in the next frame.
    std::vector<std::string> sent;
    for (const std::string& command : commands->commands()) {
        if (command.find("\"PlatformLogin\"") == std::string::npos) sent.push_back(command);
    }
    EXPECT_EQ(sent,
              (std::vector<std::string>{gametest::unsequenced("FinishUserGuide 11"), "AttackLevel 50001"}));
    const std::vector<std::string> frames = wire(*peer, 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], "0 FinishUserGuide 11") << "unsequenced, before anything else";
    EXPECT_NE(frames[1].rfind("0 ", 0), 0u) << "sequenced: " << frames[1];
    EXPECT_NE(frames[1].find(" AttackLevel 50001"), std::string::npos) << frames[1];
}

// A tutorial resumed by the snapshot's segment: the step counter at the segment's first step
// with nothing shown, and a command answered by that step's reply; past the last layout the
// first command ends the tutorial instead, and the next command reaches the wire.
TEST_F(GuideEndToEnd, AResumedSegmentAnswersItsFirstStepAndPastTheLayoutsEnds) {
    struct Row {
        int segment;
        int step;
        std::vector<std::string> replyPosts;
    };
    const Row rows[] = {
        {1, 3, {}},
        {2, 6, {}},
        {3, 10, {"UIShowHuashenBudda 10201"}},
        {4, 12, {"UIGetLevelRecord"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("segment " + std::to_string(row.segment));
        newPlayerAt(row.segment);
        post("uiCreateHelpPage");
        ASSERT_TRUE(GameInfo::getInstance()->isGuideMode());
        frame();
        ASSERT_NE(stepLayer(), nullptr);
        EXPECT_EQ(stepLayer()->getStepNumber(), row.step);
        EXPECT_FALSE(stepLayer()->isViewBuilt()) << "a resume shows nothing";
        {
            gametest::PostRecorder posts(kFollowed);
            EXPECT_EQ(screenSends(), 1u);
            EXPECT_EQ(described(posts), row.replyPosts);
        }
        EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());
        EXPECT_EQ(stepLayer()->getStepNumber(), row.step) << "a reply never moves the script on";
        // Back to the login screen: the tutorial ends with it.
        post("uiQuit", CCString::create("1"));
        frame();
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
    }

    // Segment 6 starts at step 19, which has no layout: the first command ends the tutorial.
    newPlayerAt(6);
    post("uiCreateHelpPage");
    ASSERT_TRUE(GameInfo::getInstance()->isGuideMode());
    frame();
    ASSERT_NE(stepLayer(), nullptr);
    EXPECT_EQ(stepLayer()->getStepNumber(), 19);
    netloop::FakeGameServer server;
    std::unique_ptr<netloop::Peer> peer = connectTo(server);
    ASSERT_NE(peer, nullptr) << "no connection to the game server";
    gametest::CommandRecorder commands;
    {
        enginetest::LogCapture log;
        gametest::PostRecorder posts(kFollowed);
        EXPECT_EQ(screenSends(), 1u);
        EXPECT_EQ(described(posts), std::vector<std::string>{});
        EXPECT_TRUE(log.contains("tutorial resumed past its last layout: ended"));
    }
    EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
    EXPECT_EQ(guide()->getGuidePanel(), nullptr);
    EXPECT_EQ(screenSends(), 0u) << "the tutorial is over";
    EXPECT_EQ(commands.commands(),
              (std::vector<std::string>{gametest::unsequenced("FinishUserGuide 11"), "AnyCommand"}));
    const std::vector<std::string> frames = wire(*peer, 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], "0 FinishUserGuide 11");
    EXPECT_NE(frames[1].rfind("0 ", 0), 0u) << "sequenced: " << frames[1];
    EXPECT_NE(frames[1].find(" AnyCommand"), std::string::npos) << frames[1];
    frame();
    EXPECT_EQ(overlay(), nullptr);
}

}  // namespace
