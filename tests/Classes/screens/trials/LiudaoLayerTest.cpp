// The level run's screen on the real hub with a seeded player: the status asked once, each of
// the controller's notices putting up exactly one page, the start page's texts and progress
// line, the start and rank buttons, the buff choice and the attack (with the revive purchase),
// and the tap rule both as the hub's screen 16 and as a page of the trials hub.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/liudao/LiuDaoRank.h"
#include "Classes/ui/panel/liudao/LiudaoAward.h"
#include "Classes/ui/panel/liudao/LiudaoBuf.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "Classes/ui/panel/liudao/LiudaoPlay.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCControlButton.h"
#include "extensions/scrollview/CCScrollView.h"
#include "tests/Classes/screens/trials/LiudaoTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using liudaotest::firstItem;
using liudaotest::menuItemUnder;
using engine::CCLabelTTF;
using engine::CCNode;

// Drives one LiudaoLayer through server replies and local notices, then reads the result from the
// node tree and from the recorded commands. liudaotest::deliver stands for a reply and post for a
// notice; both may change the current page, so a test fetches its page nodes after them.
// openScreen and openAsPage drain the opening status command, which lets a later expectation count
// just what the test itself caused. The two differ in the list and rectangle given to the screen,
// and the tap rule depends on that difference. LiudaoManager is shared state, so some tests change
// it directly to set up a case.
class LiudaoLayerTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        // The run is reset before the base set-up, so whatever that builds already starts from the
        // reset state.
        liudaotest::resetRun();
        ScreenFixture::SetUp();
    }
    // The hub's screen 16, its status command taken.
    LiudaoLayer* openScreen() {
        // A helper that returns a value cannot use the ASSERT macros, so a failed build is
        // reported here and null is returned; the callers assert the pointer before they go on.
        auto* screen = screenstest::switchTo<LiudaoLayer>(PanelType_Liudao);
        EXPECT_NE(screen, nullptr) << "the hub built no level run for type 16";
        step();
        commands().take();
        return screen;
    }
    // The screen as the trials hub holds it: inside the hub's paged view, with its rectangle.
    LiudaoLayer* openAsPage() {
        view_ = engine::extension::CCScrollView::create(engine::CCSize(640, 960));
        engine::CCDirector::sharedDirector()->getRunningScene()->addChild(view_, 100);
        LiudaoLayer* screen = LiudaoLayer::read();
        EXPECT_NE(screen, nullptr);
        // Stops before the null screen is used; the caller's assertion then ends the test.
        if (screen == nullptr) return nullptr;
        screen->setPosition(engine::CCPoint(320, 480));
        view_->addChild(screen);
        // This call makes the screen a page: it hands over the list whose movement decides whether
        // a press was a tap. The rectangle has the same 640 by 960 size as the view.
        screen->setScrollView(view_, engine::CCRect(0, 0, 640, 960));
        step();
        commands().take();
        return screen;
    }
    // With no object given the notice carries null, which the attack test uses to post an attack
    // that names no difficulty.
    void post(const char* name, engine::CCObject* object = nullptr) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    static std::string lang(int id) { return LangMgr::getInstance()->getText(id); }
    // The pages the screen shows (its children that are level-run pages).
    static std::vector<CCNode*> pagesOn(LiudaoLayer* screen) {
        // Pages are recognised by their LiudaoAutoNode base, so the screen's own start, rank and
        // back nodes are not counted. The child array may be null, which gives an empty list.
        std::vector<CCNode*> pages;
        engine::CCArray* children = screen->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* page = dynamic_cast<LiudaoAutoNode*>(children->objectAtIndex(i))) pages.push_back(page);
        }
        return pages;
    }
    static engine::CCMenuItem* startItem(LiudaoLayer* screen) { return menuItemUnder(screen->getStartNode()); }
    static engine::CCMenuItem* rankItem(LiudaoLayer* screen) { return menuItemUnder(screen->getRankNode()); }
    // Moves the trials hub's pages by `dx` points (a swipe under the finger).
    void swipe(float dx) {
        // The shift is added to the present offset, so swipes accumulate: after 9, 10 and -10 the
        // view rests at 9. What a test varies is the movement during one press, not the final
        // offset.
        const engine::CCPoint at = view_->getContentOffset();
        view_->setContentOffset(engine::CCPoint(at.x + dx, at.y));
    }

    // Borrowed from the scene that holds it, and null until openAsPage has run; swipe must not be
    // called before that.
    engine::extension::CCScrollView* view_ = nullptr;
};

TEST_F(LiudaoLayerTest, TheStatusIsAskedOnceWhenTheFileIsReadAndNoPageShowsUntilAReply) {
    auto* screen = screenstest::switchTo<LiudaoLayer>(PanelType_Liudao);
    ASSERT_NE(screen, nullptr);
    step();
    commands().expectSent({"LiudaoStatus"});
    // No reply has been delivered yet, so there is no current page, and the start, rank and back
    // nodes must all start hidden.
    EXPECT_EQ(screen->getCurrentPage(), nullptr);
    EXPECT_FALSE(screen->getStartNode()->isVisible());
    EXPECT_FALSE(screen->getRankNode()->isVisible());
    EXPECT_FALSE(screen->getBackNode()->isVisible());
    EXPECT_EQ(screen->getPanelType(), 16);
    // Leaving and entering the scene again asks nothing.
    screen->retain();
    // The parent is noted before the removal, since the screen no longer has one afterwards. The
    // extra retain keeps the screen alive between the parent's release and the new addChild.
    CCNode* parent = screen->getParent();
    screen->removeFromParentAndCleanup(false);
    parent->addChild(screen);
    screen->release();
    step();
    commands().expectNothingSent();
}

// One notice and the state it must leave: the page kind, then whether the back, rank and start
// nodes are visible.
struct PageCase {
    const char* notice;
    int kind;
    bool back, rank, start;
};

TEST_F(LiudaoLayerTest, EachNoticePutsUpExactlyOnePage) {
    LiudaoLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // The arguments are yesterday's group, level id, rank, stars and the inherited percentage.
    // They give the pages figures to fill before the notices arrive.
    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(101, 2, 7, 24, 12));
    // The order matters, because each case starts from the page the previous one left. Play and
    // award both come up twice from different predecessors, so a page that was not taken down
    // shows as a second entry in pagesOn.
    const PageCase cases[] = {
        {"uiLiudaoPlay", LiudaoLayer::kPlayPage, true, true, false},
        {"uiLiudaoPlayBuf", LiudaoLayer::kBuffPage, true, false, false},
        {"uiUpdataMerit", LiudaoLayer::kAwardPage, true, false, false},
        {"uiLiudaoPlay", LiudaoLayer::kPlayPage, true, true, false},
        {"uiLiudaoStart", LiudaoLayer::kStartPage, false, true, true},
        {"uiUpdataMerit", LiudaoLayer::kAwardPage, true, false, false},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.notice);
        post(c.notice);
        const std::vector<CCNode*> pages = pagesOn(screen);
        // The start page is a node of the screen itself and not a LiudaoAutoNode child, so an
        // empty list is the right result here.
        if (c.kind == LiudaoLayer::kStartPage) {
            EXPECT_TRUE(pages.empty());
        } else {
            ASSERT_EQ(pages.size(), 1u);
            // The casts give the three page types one common pointer type, which the conditional
            // expression needs.
            CCNode* expected = c.kind == LiudaoLayer::kPlayPage    ? static_cast<CCNode*>(screen->getPlayPage())
                               : c.kind == LiudaoLayer::kBuffPage ? static_cast<CCNode*>(screen->getPlayBufPage())
                                                                  : static_cast<CCNode*>(screen->getAwardPage());
            EXPECT_EQ(pages[0], expected);
            EXPECT_EQ(pages[0]->getPositionY(), -40.0f);
        }
        EXPECT_EQ(screen->getBackNode()->isVisible(), c.back);
        EXPECT_EQ(screen->getRankNode()->isVisible(), c.rank);
        EXPECT_EQ(screen->getStartNode()->isVisible(), c.start);
    }
    // The titles: the group name on the play page, text 66 on the others.
    post("uiLiudaoPlay");
    // No status has been delivered in this test, so the play page is titled with the group of
    // level 1.
    EXPECT_EQ(liudaotest::text(screen->getTitleLabel()), LiudaoManager::getInstance()->getLevel(1)->groupName);
    post("uiLiudaoPlayBuf");
    EXPECT_EQ(liudaotest::text(screen->getTitleLabel()), lang(66));
    // An unknown kind changes nothing.
    screen->showLayer(6);
    // The buff page from the last notice must still be up: an unknown kind neither removes the
    // page nor adds another.
    EXPECT_EQ(pagesOn(screen).size(), 1u);
    commands().expectNothingSent();
}

TEST_F(LiudaoLayerTest, AnotherStatusWhileThePlayPageIsUpRefillsIt) {
    LiudaoLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    liudaotest::deliver("GetLiudaoStatus", liudaotest::status(1));
    ASSERT_NE(screen->getPlayPage(), nullptr);
    // The label is taken before the second status and read again after it. The test therefore asks
    // for the same label to be rewritten, not for a new page with a new label.
    CCLabelTTF* layer = dynamic_cast<CCLabelTTF*>(screen->getPlayPage()->getInfoNode()->getChildByTag(0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(std::string(layer->getString()), "1");
    liudaotest::deliver("GetLiudaoStatus", liudaotest::status(7));
    EXPECT_EQ(std::string(layer->getString()), "7");
    EXPECT_EQ(pagesOn(screen).size(), 1u);
}

// A rank of yesterday and whether it is printed as a number; when false, text 38 stands in its
// place.
struct RankCase {
    int rank;
    bool number;
};

TEST_F(LiudaoLayerTest, TheStartPageShowsYesterdaysRankStarsAndProgress) {
    LiudaoLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    CCNode* info = screen->getStartNode()->getChildByTag(LiudaoLayer::kStartInfo);
    ASSERT_NE(info, nullptr);
    // Ranks 1 and 20 are the ends of the range shown as a number, and 0 and 21 lie just outside
    // it.
    for (const RankCase& c : {RankCase{0, false}, RankCase{1, true}, RankCase{20, true}, RankCase{21, false}}) {
        SCOPED_TRACE(c.rank);
        liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(103, 8, c.rank, 31, 0));
        EXPECT_TRUE(screen->getStartNode()->isVisible());
        EXPECT_EQ(liudaotest::text(info->getChildByTag(2)), c.number ? std::to_string(c.rank) : lang(38));
        EXPECT_EQ(liudaotest::text(info->getChildByTag(1)), "31");
    }
    // Group 103 at level id 8: the first two characters of "修罗道" and its layer.
    CCNode* line = screen->getProgressLine();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getChildrenCount(), 5u) << "a refill replaces the line";
    // The line is five labels: cut group name, group number, a fixed character, layer, and another
    // fixed character. Group 103 gives "3", and level id 8 gives "8".
    const char* expected[5] = {"修罗", "3", "重", "8", "层"};
    float x = 10;
    // The gap added after each label before the next one is placed. The negative gaps pull the
    // next label closer, and the last one is unused in effect because no label follows.
    const int after[5] = {-15, 5, -5, 5, 0};
    for (unsigned int i = 0; i < 5; ++i) {
        auto* label = dynamic_cast<CCLabelTTF*>(line->getChildren()->objectAtIndex(i));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(std::string(label->getString()), expected[i]) << i;
        EXPECT_FLOAT_EQ(label->getPositionX(), x) << i;
        // Position and width are cut to whole numbers before adding, as the screen does. A first
        // label 40.6 wide at x 10 puts the second at 10 + 40 - 15 = 35; adding the fraction would
        // miss the expected position.
        x = static_cast<float>(static_cast<int>(x) + static_cast<int>(label->getContentSize().width) + after[i]);
    }
    // No yesterday: an empty name and zeros.
    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(0, 0, 0, 0, 0));
    // The two fixed characters remain when there are no figures, so the count stays at five.
    const char* none[5] = {"", "0", "重", "0", "层"};
    ASSERT_EQ(line->getChildrenCount(), 5u);
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_EQ(liudaotest::text(static_cast<CCNode*>(line->getChildren()->objectAtIndex(i))), none[i]) << i;
    }
}

// Yesterday's scene is a group of the level table (101 to 106 in the sample); a server figure
// outside them shows no progress line, with one log line, and a later good one shows it again.
TEST_F(LiudaoLayerTest, AYesterdaySceneOutsideTheTableShowsNoProgressLine) {
    LiudaoLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    CCNode* line = screen->getProgressLine();
    ASSERT_NE(line, nullptr);
    // 100 and 107 are the neighbours of the valid range. 1101 ends in the same two digits as 101,
    // so a remainder alone would accept it. Taking 100 from INT32_MIN overflows 32 bits, while
    // INT32_MIN + 100 is the smallest value from which it can be taken.
    const int64_t lies[] = {INT32_MIN, INT32_MAX, -1, 100, 107, 1101, INT32_MIN + 100};
    for (int64_t scene : lies) {
        SCOPED_TRACE(scene);
        // A good summary fills the line again in each round, so the zero below proves that the bad
        // figure cleared it and not that it was still empty from the round before.
        liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(101, 2, 7, 24, 0));
        ASSERT_EQ(line->getChildrenCount(), 5u);
        // The capture starts after the good summary, so the count of one belongs to the bad figure
        // alone.
        enginetest::LogCapture log;
        liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(scene, 2, 7, 24, 0));
        EXPECT_EQ(line->getChildrenCount(), 0u);
        EXPECT_EQ(log.count("is not a group of the level table"), 1u);
    }
    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(106, 17, 7, 24, 0));
    ASSERT_EQ(line->getChildrenCount(), 5u);
    EXPECT_EQ(liudaotest::text(static_cast<CCNode*>(line->getChildren()->objectAtIndex(1))), "6");
}

TEST_F(LiudaoLayerTest, TheGroupNameIsCutToTwoCharactersByTheirLeadBytes) {
    // The limit counts characters, not bytes: "修罗道" has three bytes a character, so two keep six
    // bytes, and "a修罗" keeps 1 + 3 = 4. The lone byte 0xff begins no valid character and must come
    // back whole, without a read past the end.
    const std::pair<std::string, std::string> cases[] = {
        {"A", "A"}, {"ABC", "AB"}, {"天", "天"}, {"修罗道", "修罗"}, {"a修罗", "a修"}, {"\xff", "\xff"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LiudaoLayer::utf8Prefix(c.first, 2), c.second) << c.first;
}

TEST_F(LiudaoLayerTest, StartOpensTheStartBuffOrThePlayPageAndSendsNothing) {
    LiudaoLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // The last figure, 12, is the inherited percentage. Above zero it sends the start button to
    // the buff choice; the summary with 0 further down leads straight to the play page.
    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(101, 2, 7, 24, 12));
    EXPECT_TRUE(screenstest::press(startItem(screen)));
    EXPECT_EQ(screen->getCurrentPage(), screen->getStartBufPage());
    ASSERT_NE(screen->getStartBufPage(), nullptr);
    // Filled once, when read: yesterday's stars and the inherited percentage on every box.
    CCNode* info = screen->getStartBufPage()->getInfoNode();
    EXPECT_EQ(liudaotest::text(info->getChildByTag(0)), "24");
    EXPECT_EQ(liudaotest::text(info->getChildByTag(1)), "12%");
    for (int box = 0; box < 4; ++box) {
        // Each box is found by its tag, 0 to 3; inside it tag 0 is the button and tag 2 the
        // percentage label.
        CCNode* holder = screen->getStartBufPage()->getBtnNode()->getChildByTag(box);
        EXPECT_EQ(liudaotest::text(holder->getChildByTag(2)), "12%") << box;
        auto* button = dynamic_cast<engine::extension::CCControlButton*>(holder->getChildByTag(0));
        ASSERT_NE(button, nullptr);
        // A lower number is served earlier in the touch order, so this value decides which control
        // gets a touch first.
        EXPECT_EQ(button->getTouchPriority(), -522);
    }
    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(101, 2, 7, 24, 0));
    EXPECT_TRUE(screenstest::press(startItem(screen)));
    EXPECT_EQ(screen->getCurrentPage(), screen->getPlayPage());
    commands().expectNothingSent();
}

TEST_F(LiudaoLayerTest, TheStartBuffBoxesPostTheirBuffTypes) {
    LiudaoLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(101, 2, 7, 24, 12));
    screen->showLayer(LiudaoLayer::kStartBufPage);
    step();
    // The boxes are not in the order of the buff types: boxes 0, 1, 2 and 3 stand for types 2, 0,
    // 1 and 3.
    const char* sent[4] = {"ChooseBuff 2", "ChooseBuff 0", "ChooseBuff 1", "ChooseBuff 3"};
    for (int box = 0; box < 4; ++box) {
        SCOPED_TRACE(box);
        CCNode* button = screen->getStartBufPage()->getBtnNode()->getChildByTag(box)->getChildByTag(0);
        screenstest::tapNode(button);
        commands().expectSent({sent[box]});
        // Put away in each round, so that the wait for one reply does not carry over into the next
        // tap.
        screenstest::hideWaitIndicator();
    }
    // A button outside the four boxes chooses nothing.
    auto* stray = engine::extension::CCControlButton::create();
    // The handler is tested with a parent tagged 4, the first value past the four boxes.
    CCNode* box = CCNode::create();
    box->setTag(4);
    box->addChild(stray);
    // Called directly, because this button is not in the scene and cannot be tapped.
    screen->getStartBufPage()->onStartBuf(stray, 0);
    commands().expectNothingSent();
}

TEST_F(LiudaoLayerTest, AnAttackIsSentWhileRevivesLastAndOtherwiseAsksToBuyThem) {
    LiudaoLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // After the star history come the remaining stars, 20, and the revives, 2.
    liudaotest::deliver("GetLiudaoStatus", liudaotest::status(1, {0, 0, 0}, 20, 2));
    LiudaoPlay* play = screen->getPlayPage();
    ASSERT_NE(play, nullptr);
    step();
    // Cells are tagged 0 to 2, so this is the hardest difficulty. The command counts from one and
    // carries 3, while getSelectedIndex keeps the index 2.
    CCNode* attack = play->getBtnNode()->getChildByTag(2)->getChildByTag(LiudaoPlay::kAttackBox)->getChildByTag(0);
    EXPECT_TRUE(screenstest::press(firstItem(attack)));
    commands().expectSent({"AttackLiudao 3"});
    EXPECT_EQ(play->getSelectedIndex(), 2);
    screenstest::hideWaitIndicator();

    // Only the manager's figure changes and no notice is posted, so the press must read the
    // revives when it happens and not rely on what the page last showed.
    LiudaoManager::getInstance()->revivetime = 0;
    boxes().clear();
    EXPECT_TRUE(screenstest::press(firstItem(attack)));
    commands().expectNothingSent();
    ASSERT_EQ(boxes().boxes().size(), 1u) << "the revive purchase is asked";
    // The purchase goes out after the box is confirmed; the press by itself has sent nothing.
    EXPECT_TRUE(boxes().answer(0, gametest::BoxRecorder::Answer::Ok));
    commands().expectSent({"BuyLiudaoReviveTime"});
    // A post without its difficulty sends nothing.
    post("UI_LIUDAO_ATK");
    commands().expectNothingSent();
}

TEST_F(LiudaoLayerTest, OnTheHubsScreenStartAndRankAct) {
    // The hub gives its screen no list and no rectangle: its presses still count as taps.
    LiudaoLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(101, 2, 7, 24, 0));
    // Without a list the screen reports no panel touch, yet the presses below must act. A rule
    // that required this flag would leave the hub's buttons dead.
    EXPECT_FALSE(screen->isTouchForPanel());
    EXPECT_TRUE(screenstest::press(rankItem(screen)));
    step();
    EXPECT_NE(liudaotest::popupOf<LiudaoRankLayer>(), nullptr) << "the rank button opened the ranking";
    commands().expectSent({"GetLiudaoRanks"});
    // The ranking is taken down before the start button is pressed, so the second press is tested
    // on the bare screen.
    TipManager::getInstance()->removeAllTips();
    screenstest::hideWaitIndicator();
    EXPECT_TRUE(screenstest::press(startItem(screen)));
    EXPECT_EQ(screen->getCurrentPage(), screen->getPlayPage());
}

TEST_F(LiudaoLayerTest, AsATrialsPageASwipeOfTenPointsIsNoTap) {
    LiudaoLayer* screen = openAsPage();
    ASSERT_NE(screen, nullptr);
    commands().take();
    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(101, 2, 7, 24, 0));
    // Nine points: still a tap.
    EXPECT_TRUE(screenstest::press(rankItem(screen), [&] { swipe(9); }));
    step();
    EXPECT_NE(liudaotest::popupOf<LiudaoRankLayer>(), nullptr);
    TipManager::getInstance()->removeAllTips();
    commands().take();
    screenstest::hideWaitIndicator();
    // Ten points: the rank and start buttons do nothing.
    EXPECT_TRUE(screenstest::press(rankItem(screen), [&] { swipe(10); }));
    step();
    EXPECT_EQ(liudaotest::popupOf<LiudaoRankLayer>(), nullptr);
    // Moved the other way this time: the distance counts and not its sign. No page may open, so
    // the current page stays null.
    EXPECT_TRUE(screenstest::press(startItem(screen), [&] { swipe(-10); }));
    EXPECT_EQ(screen->getCurrentPage(), nullptr);
    commands().expectNothingSent();

    // A buff offer pressed during a swipe sends nothing; pressed still, it is chosen.
    Q7::Protocol::LiudaoStatus offer = liudaotest::status(1, {0, 0, 0}, 30);
    // The tiers are named after their prices, and 30 remaining stars pay for each of them. A
    // refusal below can therefore come only from the swipe.
    offer.mutable_choosebuff()->set_three(Q7::Protocol::BUFF_TYPE_2);
    offer.mutable_choosebuff()->set_fifteen(Q7::Protocol::BUFF_TYPE_0);
    offer.mutable_choosebuff()->set_thirty(Q7::Protocol::BUFF_TYPE_3);
    liudaotest::deliver("GetLiudaoStatus", offer);
    // A status that carries an offer brings up the buff page in place of the play page.
    ASSERT_EQ(screen->getCurrentPage(), screen->getPlayBufPage());
    step();
    CCNode* tier2 = screen->getPlayBufPage()->getBtnNode()->getChildByTag(2)->getChildByTag(1)->getChildByTag(0);
    EXPECT_TRUE(screenstest::press(firstItem(tier2), [&] { swipe(12); }));
    commands().expectNothingSent();
    EXPECT_TRUE(screenstest::press(firstItem(tier2)));
    // The number sent is the tier, 2, and not the buff type, which is 3 for this tier.
    commands().expectSent({"ChooseBuff 2"});
}

}  // namespace
