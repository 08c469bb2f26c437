// The level run's pages on the hub's level-run screen: the buff page's offers and their price
// rule, the award page's range and return, and the play page's cells, stars, layer rules and
// attack refresh, with the faults of lying data (stars beyond three, missing level rows,
// unknown buff types).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/LiudaoManager.h"
#include "Classes/ui/panel/liudao/LiudaoAward.h"
#include "Classes/ui/panel/liudao/LiudaoBuf.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "Classes/ui/panel/liudao/LiudaoPlay.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/screens/trials/LiudaoTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using liudaotest::firstItem;
using engine::CCLabelTTF;
using engine::CCNode;
namespace pb = Q7::Protocol;

// Checks the pages behind the level-run screen by feeding statuses and attack results and reading
// back labels, sprite frames and commands. SetUp opens one LiudaoLayer and drains its status
// command; the tests then reach the pages through screen_. What a status contains decides the
// page: an award comes first, then a buff offer, and otherwise the play page. The helpers cell,
// star, caption and pressNext read the play page and need it to exist, so play or another plain
// status has to run before them. Tests that need other level rows replace the level table for the
// length of a scope.
class LiudaoPagesTest : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        liudaotest::resetRun();
        ScreenFixture::SetUp();
        screen_ = screenstest::switchTo<LiudaoLayer>(PanelType_Liudao);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use screen_
        // without checking it again.
        ASSERT_NE(screen_, nullptr);
        step();
        commands().take();
    }
    // Compares the displayed frame with the one in the shared cache. A node that is no sprite and
    // a frame name missing from the cache both give false, so a negative expectation would also
    // pass on a misspelt name.
    static bool shows(CCNode* node, const char* frameName) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(node);
        engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
        return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
    }
    // The play page after a status of `levelId` with these stars.
    LiudaoPlay* play(int64_t levelId, std::vector<int> history = {0, 0, 0}) {
        // The default history means nothing beaten. The result is the page the screen holds, so it
        // can be null if no play page has come up.
        liudaotest::deliver("GetLiudaoStatus", liudaotest::status(levelId, history));
        step();
        return screen_->getPlayPage();
    }
    // The tag is the difficulty from 0 to 2, the same index as in the star history.
    CCNode* cell(int d) { return screen_->getPlayPage()->getBtnNode()->getChildByTag(d); }
    CCNode* star(int d, int i) { return cell(d)->getChildByTag(LiudaoPlay::kStarBox)->getChildByTag(i); }
    int litStars(int d) {
        int lit = 0;
        // A star counts as lit by its picture, so the result runs from 0 to 3 whatever figure the
        // page was given.
        for (int i = 0; i < 3; ++i) lit += shows(star(d, i), "bg_081.png") ? 1 : 0;
        return lit;
    }
    engine::CCSprite* caption(int tag) {
        // Tag 1 is the boss caption and tag 2 the ordinary one. Just one of them exists at a time,
        // so the other tag gives null.
        return dynamic_cast<engine::CCSprite*>(screen_->getPlayPage()->getChildByTag(LiudaoPlay::kNextHolder)->getChildByTag(tag));
    }
    // Calls the button's handler directly, with no sender and no event, so these tests cover the
    // layer rules and not the touch path.
    void pressNext() { screen_->getPlayPage()->onNext(nullptr, 0); }

    // Borrowed from the hub, which shows the screen; the fixture does not release it.
    LiudaoLayer* screen_ = nullptr;
};

// ---- The buff page ----

struct OfferCase {
    int remaining;
    bool affordable[3];
};

TEST_F(LiudaoPagesTest, TheOffersTheStarsCannotPayLookDisabledAndToast) {
    // The tiers cost 3, 15 and 30. With 14 stars just the first can be paid, with 15 the first
    // two, since an exact match is enough, and with 2 none.
    const OfferCase cases[] = {{14, {true, false, false}}, {15, {true, true, false}}, {30, {true, true, true}},
                               {2, {false, false, false}}};
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.remaining);
        pb::LiudaoStatus offer = liudaotest::status(4, {0, 0, 0}, c.remaining);
        offer.mutable_choosebuff()->set_three(pb::BUFF_TYPE_2);
        offer.mutable_choosebuff()->set_fifteen(pb::BUFF_TYPE_0);
        offer.mutable_choosebuff()->set_thirty(pb::BUFF_TYPE_3);
        liudaotest::deliver("GetLiudaoStatus", offer);
        LiudaoPlayBuf* page = screen_->getPlayBufPage();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(screen_->getCurrentPage(), page);
        EXPECT_EQ(liudaotest::text(page->getInfoNode()->getChildByTag(0)), "4");
        EXPECT_EQ(liudaotest::text(page->getInfoNode()->getChildByTag(1)), "40");
        EXPECT_EQ(liudaotest::text(page->getInfoNode()->getChildByTag(2)), std::to_string(c.remaining));
        const char* plus[4] = {"7%", "5%", "6%", "8%"};
        for (int box = 0; box < 4; ++box) EXPECT_EQ(liudaotest::text(page->getPlusNode()->getChildByTag(box)->getChildByTag(0)), plus[box]);
        // The picture follows the buff type and not the tier: types 2, 0 and 3 on tiers 0, 1 and 2
        // give 001, 002 and 004.
        const char* images[3] = {"ft_liudao_001.png", "ft_liudao_002.png", "ft_liudao_004.png"};
        for (int tier = 0; tier < 3; ++tier) {
            SCOPED_TRACE(tier);
            CCNode* box = page->getBtnNode()->getChildByTag(tier);
            EXPECT_TRUE(shows(box->getChildByTag(0)->getChildByTag(1), images[tier]));
            engine::CCMenuItemImage* item = firstItem<engine::CCMenuItemImage>(box->getChildByTag(1)->getChildByTag(0));
            ASSERT_NE(item, nullptr);
            // The handler gets nothing but the item, so this tag is how it learns which tier was
            // pressed.
            EXPECT_EQ(item->getTag(), tier);
            // An offer that costs too much stays enabled and merely wears the disabled picture. A
            // truly disabled item would take no press and could not explain the refusal with a
            // toast.
            EXPECT_TRUE(item->isEnabled());
            EXPECT_TRUE(shows(item->getNormalImageNode(), c.affordable[tier] ? "bt_normal_005.png" : "bt_disable_005.png"));
            auto* price = dynamic_cast<CCLabelTTF*>(box->getChildByTag(1)->getChildByTag(1));
            ASSERT_NE(price, nullptr);
            // The red channel is enough to tell the two price colours apart: 255 when payable, 207
            // when not.
            EXPECT_EQ(price->getColor().r, c.affordable[tier] ? 255 : 207);
            // Emptied for each tier, so the toast counted below comes from this press.
            boxes().clear();
            page->onPlayBuf(item);
            if (c.affordable[tier]) {
                // The command carries the tier and not the buff type: the first tier sends 0
                // although it offers type 2.
                commands().expectSent({"ChooseBuff " + std::to_string(tier)});
                boxes().expectNoToast();
            } else {
                commands().expectNothingSent();
                ASSERT_EQ(boxes().toasts().size(), 1u);
                EXPECT_EQ(boxes().toasts()[0], "星星不够");
            }
            screenstest::hideWaitIndicator();
        }
    }
}

TEST_F(LiudaoPagesTest, AnOfferOfAnUnknownBuffShowsNoImageAndChoosesNothing) {
    pb::LiudaoStatus offer = liudaotest::status(4, {0, 0, 0}, 30);
    offer.mutable_choosebuff()->set_three(pb::BUFF_TYPE_2);
    offer.mutable_choosebuff()->set_fifteen(pb::BUFF_TYPE_1);
    offer.mutable_choosebuff()->set_thirty(pb::BUFF_TYPE_3);
    liudaotest::deliver("GetLiudaoStatus", offer);
    // A server that names a fifth kind (the model keeps what the message said).
    LiudaoManager::getInstance()->thirty = 7;
    // Started before the page is filled again, because the unknown type is logged during that
    // fill.
    enginetest::LogCapture log;
    // Showing the same page again fills it from the manager's present figures, which is how the
    // changed type reaches the box.
    screen_->showLayer(LiudaoLayer::kBuffPage);
    LiudaoPlayBuf* page = screen_->getPlayBufPage();
    CCNode* box = page->getBtnNode()->getChildByTag(2);
    EXPECT_FALSE(box->getChildByTag(0)->getChildByTag(1)->isVisible());
    // The price button stays visible beside the hidden picture, so it can still be pressed and the
    // handler has to refuse by itself.
    EXPECT_TRUE(box->getChildByTag(1)->isVisible());
    EXPECT_TRUE(log.contains("buff type 7"));
    page->onPlayBuf(firstItem(box->getChildByTag(1)->getChildByTag(0)));
    // The 30 stars would pay for this tier, so it is the unknown type that stops the command.
    commands().expectNothingSent();
    // A known kind again shows its picture.
    LiudaoManager::getInstance()->thirty = 3;
    screen_->showLayer(LiudaoLayer::kBuffPage);
    // The box is the node found earlier, not a new one. The fill must therefore switch the picture
    // back on, or one bad offer would hide it for later ones too.
    EXPECT_TRUE(box->getChildByTag(0)->getChildByTag(1)->isVisible());
    EXPECT_TRUE(shows(box->getChildByTag(0)->getChildByTag(1), "ft_liudao_004.png"));
    EXPECT_EQ(liudao::buffImage(-1), std::string());
    // Tiers run from 0 to 2. The first index past them costs 0, so the price alone cannot tell a
    // missing tier from an affordable one.
    EXPECT_EQ(liudao::buffCost(3), 0);
}

// ---- The award page ----

struct RangeCase {
    int64_t levelId;
    int from, to;
};

TEST_F(LiudaoPagesTest, TheAwardShowsItsRangeAndReturnsToTheBuffOrThePlayPage) {
    // Records the two notices by which the award page names the page to return to.
    modeltest::NotificationRecorder recorder({"uiLiudaoPlay", "uiLiudaoPlayBuf"});
    for (bool offered : {false, true}) {
        SCOPED_TRACE(offered);
        pb::LiudaoStatus award = liudaotest::status(6);
        // The zero is set on purpose: the amount must be shown as "0" and its label not left
        // blank.
        award.set_merit(0);
        award.set_coin(300);
        award.set_starsforaward(17);
        if (offered) {
            award.mutable_choosebuff()->set_three(pb::BUFF_TYPE_0);
            award.mutable_choosebuff()->set_fifteen(pb::BUFF_TYPE_1);
            award.mutable_choosebuff()->set_thirty(pb::BUFF_TYPE_2);
        }
        liudaotest::deliver("GetLiudaoStatus", award);
        LiudaoAward* page = screen_->getAwardPage();
        ASSERT_NE(page, nullptr);
        // The award is shown first even when the same status carries a buff offer; the offer waits
        // in the manager's choosebuff flag.
        ASSERT_EQ(screen_->getCurrentPage(), page);
        // The range is the five layers before the current one, from level index - 5 to level index
        // - 1: layer 6 gives 1 to 5, and layer 11 gives 6 to 10.
        const std::string range = LangMgr::getInstance()->formatText(223, "dd", 100, 1, 5);
        EXPECT_EQ(liudaotest::text(page->getStartNode()->getChildByTag(0)), range) << "layer 6 pays for layers 1 to 5";
        EXPECT_EQ(liudaotest::text(page->getStartNode()->getChildByTag(1)), "17");
        EXPECT_EQ(liudaotest::text(page->getInfoNode()->getChildByTag(1)), LiudaoManager::getInstance()->getLevel(6)->baseCoin);
        EXPECT_EQ(liudaotest::text(page->getAwardNode()->getChildByTag(0)->getChildByTag(4)), "300");
        EXPECT_EQ(liudaotest::text(page->getAwardNode()->getChildByTag(1)->getChildByTag(4)), "0") << "an amount of 0 shows 0";
        EXPECT_EQ(LiudaoManager::getInstance()->choosebuff, offered);
        // Delivering the status may have posted notices of its own, so the record is emptied
        // before the button is pressed.
        recorder.clear();
        page->onSure(nullptr, 0);
        ASSERT_EQ(recorder.entries().size(), 1u);
        EXPECT_EQ(recorder.entries()[0].name, offered ? "uiLiudaoPlayBuf" : "uiLiudaoPlay");
        // Leaving the award uses up the flag. If it stayed set, a later award without an offer
        // would lead back to the buff page.
        EXPECT_FALSE(LiudaoManager::getInstance()->choosebuff);
        EXPECT_EQ(screen_->getCurrentPage(),
                  offered ? static_cast<CCNode*>(screen_->getPlayBufPage()) : static_cast<CCNode*>(screen_->getPlayPage()));
        commands().expectNothingSent();
    }
    // Layer 11 pays for 6 to 10.
    LiudaoManager::getInstance()->setLevelIndex(11);
    screen_->showLayer(LiudaoLayer::kAwardPage);
    EXPECT_EQ(liudaotest::text(screen_->getAwardPage()->getStartNode()->getChildByTag(0)),
              LangMgr::getInstance()->formatText(223, "dd", 100, 6, 10));
}

// ---- The play page ----

TEST_F(LiudaoPagesTest, TheCellsShowTheirRowsStarsAndFirstWinAwards) {
    // The history holds one star figure for each difficulty. Zero means not beaten, so cell 0 is
    // open and cells 1 and 2 are done.
    LiudaoPlay* page = play(1, {0, 6, 9});
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getLevels(), nullptr);
    EXPECT_EQ(page->getLevels()->count(), 3u);
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        // The three difficulties of a layer are consecutive rows: the layer's level id plus 0, 1
        // or 2.
        const Liudao* row = LiudaoManager::getInstance()->getLevel(1 + d);
        EXPECT_EQ(liudaotest::text(cell(d)->getChildByTag(LiudaoPlay::kHeadCountBox)->getChildByTag(1)), row->npcCount);
        // Attack button and stars exclude each other: an unbeaten cell offers the attack, a beaten
        // one shows its stars.
        EXPECT_EQ(cell(d)->getChildByTag(LiudaoPlay::kAttackBox)->isVisible(), d == 0);
        EXPECT_EQ(cell(d)->getChildByTag(LiudaoPlay::kStarBox)->isVisible(), d != 0);
        // The first-win award shows until it is taken (the test's status marks beaten ones taken).
        EXPECT_EQ(cell(d)->getChildByTag(LiudaoPlay::kAwardBox)->isVisible(), d == 0);
    }
    // historyStars / (d + 1): 6 on the middle difficulty and 9 on the hardest are three stars.
    EXPECT_EQ(litStars(1), 3);
    EXPECT_EQ(litStars(2), 3);
    // The division again, below the maximum: 2 / 2 lights one star on the middle difficulty, and 6
    // / 3 lights two on the hardest.
    play(1, {0, 2, 6});
    EXPECT_EQ(litStars(1), 1);
    EXPECT_EQ(litStars(2), 2);
    play(1, {0, 0, 3});
    EXPECT_EQ(litStars(2), 1);
    // The figures, revives and countdowns, and the buffs.
    LiudaoManager* run = LiudaoManager::getInstance();
    EXPECT_EQ(liudaotest::text(page->getInfoNode()->getChildByTag(0)), std::to_string(run->levelIndex));
    EXPECT_EQ(liudaotest::text(page->getReviveNode()->getChildByTag(0)), "2");
    // The two countdowns are compared with the manager's own figures, so this checks that each
    // label gets its own value and not how the value is worked out.
    EXPECT_EQ(liudaotest::text(page->getReviveNode()->getChildByTag(1)), std::to_string(run->levelsLeftInThree));
    EXPECT_EQ(liudaotest::text(page->getReviveNode()->getChildByTag(2)), std::to_string(run->levelsLeftInFive));
    EXPECT_EQ(liudaotest::text(page->getPlusNode()->getChildByTag(0)->getChildByTag(0)), "7%");
    EXPECT_EQ(liudaotest::text(page->getPlusNode()->getChildByTag(3)->getChildByTag(0)), "8%");
}

TEST_F(LiudaoPagesTest, StarCountsAboveThreeLightThreeAndAreLogged) {
    enginetest::LogCapture log;
    play(1, {0, 0, 30});  // 30 / 3 = 10 stars
    // A cell has three star nodes, so the 10 is cut to 3 before the nodes are reached, and the log
    // keeps the original figure.
    EXPECT_EQ(litStars(2), 3);
    EXPECT_TRUE(log.contains("10 stars shown as 3"));
    // Three stars are lit at this point, so a negative count must also put them out and not merely
    // light none.
    LiudaoPlay::setStars(cell(2)->getChildByTag(LiudaoPlay::kStarBox), -2);
    EXPECT_EQ(litStars(2), 0);
}

TEST_F(LiudaoPagesTest, AFirstWinHidesTheAwardAndTheButtonAndShowsItsStars) {
    LiudaoPlay* page = play(1, {0, 0, 0});
    ASSERT_NE(page, nullptr);
    // A refresh before any attack changes the figures only.
    pb::AttackLiudao before;
    before.set_success(true);
    before.set_remainingrevivetime(1);
    before.set_currentstars(44);
    before.set_remainingstars(23);
    before.set_isfirstwin(true);
    before.set_stars(3);
    liudaotest::deliver("GetAttackLiudao", before);
    EXPECT_TRUE(cell(1)->getChildByTag(LiudaoPlay::kAttackBox)->isVisible());
    EXPECT_EQ(liudaotest::text(page->getInfoNode()->getChildByTag(1)), "44");
    EXPECT_EQ(liudaotest::text(page->getReviveNode()->getChildByTag(0)), "1");

    // The attack selects cell 1, and the reply below is applied to that cell because the message
    // itself names no difficulty.
    page->onAtk(firstItem(cell(1)->getChildByTag(LiudaoPlay::kAttackBox)->getChildByTag(0)));
    commands().expectSent({"AttackLiudao 2"});
    // The caption is grey as long as no difficulty of the layer is beaten; the shader in use is
    // what tells grey from normal.
    EXPECT_TRUE(caption(2)->getShaderProgram() == greySpriteProgram()) << "nothing beaten yet";
    pb::AttackLiudao won = before;
    won.set_stars(2);
    liudaotest::deliver("GetAttackLiudao", won);
    EXPECT_FALSE(cell(1)->getChildByTag(LiudaoPlay::kAwardBox)->isVisible());
    EXPECT_FALSE(cell(1)->getChildByTag(LiudaoPlay::kAttackBox)->isVisible());
    EXPECT_TRUE(cell(1)->getChildByTag(LiudaoPlay::kStarBox)->isVisible());
    // The 2 in the reply is a star count and is lit as it stands; the division by d + 1 applies to
    // the history figures of a status.
    EXPECT_EQ(litStars(1), 2);
    // The win is also written to the manager's history, which the rule for leaving the layer
    // reads.
    EXPECT_EQ(LiudaoManager::getInstance()->historystars[1], 2);
    ASSERT_NE(caption(2), nullptr);
    EXPECT_FALSE(caption(2)->getShaderProgram() == greySpriteProgram()) << "a beaten layer may be left";
    EXPECT_EQ(screen_->getPlayPage()->getChildByTag(LiudaoPlay::kNextHolder)->getChildrenCount(), 2u)
        << "the button and one caption, however often it refreshes";
    pressNext();
    commands().expectSent({"NextLiudaoLevel"});
}

// One layer, its table and history, and what must follow: whether it is a boss layer, whether the
// caption is grey, and the toast or the command. A table row reads level id, group, group name,
// layer.
struct RuleCase {
    const char* what;
    std::vector<std::string> table;
    int64_t levelId;
    std::vector<int> history;
    bool boss, grey;
    const char* toast;  // null: sends "NextLiudaoLevel"; "375": text 375
};

TEST_F(LiudaoPagesTest, TheNextLayerFollowsTheLayerRules) {
    // The largest group here is 106. Layer 40 of 103 is then a boss layer, while layer 40 of 106
    // follows the ordinary rule.
    const std::vector<std::string> upTo106 = {"1,103,修罗道,40", "2,103,修罗道,40", "3,103,修罗道,40",
                                              "20,106,地狱道,40", "21,106,地狱道,40", "22,106,地狱道,40",
                                              "30,103,修罗道,7", "31,103,修罗道,7", "32,103,修罗道,7"};
    // Without 106 the largest group is 105, and its layer 40 becomes the boss layer at the end of
    // the table, with no group after it.
    const std::vector<std::string> upTo105 = {"10,105,饿鬼道,40", "11,105,饿鬼道,40", "12,105,饿鬼道,40",
                                              "1,103,修罗道,40", "2,103,修罗道,40", "3,103,修罗道,40"};
    const char* kBoss = "击败三星BOSS后，才能进入下一重";
    const char* kNone = "尚未击败本层任意难度的怪物";
    // A boss layer needs three stars on the hardest difficulty: 9 / 3 = 3 passes, while 3 on the
    // easiest is refused. The caption follows a looser rule and loses its grey once anything is
    // beaten, so it can look open and still refuse. At the end of the largest group it is grey
    // whatever was beaten.
    const RuleCase cases[] = {
        {"boss of 103, an easier one beaten", upTo106, 1, {3, 0, 0}, true, false, kBoss},
        {"boss of 103, the hardest beaten", upTo106, 1, {0, 0, 9}, true, false, nullptr},
        {"boss of 103, nothing beaten", upTo106, 1, {0, 0, 0}, true, true, kBoss},
        {"last layer of 106, one beaten", upTo106, 20, {3, 0, 0}, false, false, nullptr},
        {"last layer of 106, none beaten", upTo106, 20, {0, 0, 0}, false, true, kNone},
        {"layer 7, one beaten", upTo106, 30, {0, 6, 0}, false, false, nullptr},
        {"layer 7, none beaten", upTo106, 30, {0, 0, 0}, false, true, kNone},
        {"boss of the largest group", upTo105, 10, {9, 9, 9}, true, true, "375"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The table has to be in place before the status arrives, since the page looks up its rows
        // while it is filled. It lives for one case.
        liudaotest::ScopedLevelTable table(c.table);
        LiudaoPlay* page = play(c.levelId, c.history);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->isBossLayer(), c.boss);
        const int tag = c.boss ? 1 : 2;
        ASSERT_NE(caption(tag), nullptr);
        // 3 - tag swaps 1 and 2, so this is the other caption. It would still be here if the page
        // kept the one from the previous case.
        EXPECT_EQ(caption(3 - tag), nullptr);
        EXPECT_TRUE(shows(caption(tag), c.boss ? "ft_normal_068.png" : "ft_normal_135.png"));
        EXPECT_EQ(caption(tag)->getShaderProgram() == greySpriteProgram(), c.grey);
        boxes().clear();
        pressNext();
        if (c.toast == nullptr) {
            commands().expectSent({"NextLiudaoLevel"});
            boxes().expectNoToast();
        } else {
            commands().expectNothingSent();
            ASSERT_EQ(boxes().toasts().size(), 1u);
            // "375" is a marker for an entry of the text table and is looked up; the other toasts
            // are compared word for word.
            EXPECT_EQ(boxes().toasts()[0], std::string(c.toast) == "375" ? LangMgr::getInstance()->getText(375)
                                                                           : std::string(c.toast));
        }
        screenstest::hideWaitIndicator();
    }
}

TEST_F(LiudaoPagesTest, ALevelWithoutRowsFillsNoCellAndOpensNothing) {
    // Level ids 1 and 2 exist and 3 does not, so the layer lacks its hardest difficulty.
    liudaotest::ScopedLevelTable table({"1,103,修罗道,12", "2,103,修罗道,12"});
    enginetest::LogCapture log;
    LiudaoPlay* page = play(1, {0, 0, 0});
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getLevels()->count(), 2u) << "the rows present fill the cells from tag 0";
    // The cell without a row: its icon opens nothing.
    CCNode* icon = cell(2)->getChildByTag(LiudaoPlay::kAwardBox)->getChildByTag(2);
    // Cell 2 still has its icon although just two rows were found, so the handler must check the
    // index against the rows before it opens anything.
    page->onIcon(firstItem(icon));
    EXPECT_TRUE(log.contains("no level row for difficulty 2"));
    // A level id the table lacks: no rows, empty title, not a boss layer, not beaten.
    play(77, {3, 3, 3});
    EXPECT_EQ(page->getLevels()->count(), 0u);
    EXPECT_FALSE(page->isBossLayer());
    EXPECT_FALSE(page->hasBeatenLayer());
    EXPECT_EQ(std::string(screen_->getTitleLabel()->getString()), "");
    pressNext();
    commands().expectNothingSent();
    // The start page's progress line for a yesterday whose row is missing.
    liudaotest::deliver("GetLiudaoSummary", liudaotest::summary(103, 99, 3, 5, 0));
    CCNode* line = screen_->getProgressLine();
    ASSERT_EQ(line->getChildrenCount(), 5u);
    EXPECT_EQ(liudaotest::text(static_cast<CCNode*>(line->getChildren()->objectAtIndex(0))), "");
    EXPECT_EQ(liudaotest::text(static_cast<CCNode*>(line->getChildren()->objectAtIndex(1))), "3");
    EXPECT_EQ(liudaotest::text(static_cast<CCNode*>(line->getChildren()->objectAtIndex(3))), "0");
    EXPECT_TRUE(log.contains("no level row 99"));
}

}  // namespace
