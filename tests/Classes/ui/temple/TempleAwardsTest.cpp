// The task award pop-ups and the horse capture offer without a GL context: their bindings, the
// single and doubled figures with the doubled line's layout, the award item and its icon
// fallback, closing with the temple flag and a held-back level-up award; the capture prices by
// quality (and a quality without a price), the coin and dollar paths with their boxes, the
// tutorial shortcut and the horse information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Classes/HubRegistry.h"
#include "Classes/SmartRes.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/Award/AwardInfo.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/shenmiao/TempleAward.h"
#include "Classes/ui/panel/shenmiao/TempleCatchHorse.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/ui/temple/TempleTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using Answer = gametest::BoxRecorder::Answer;

// Opens the award pop-ups and the horse offer through their real scene loaders, feeds them data
// and presses their buttons, then reads back labels, recorded boxes, sent commands and posted
// notifications. The first fixture seeds one task and clears the game flags; the second builds on
// it with a horse template and a purse. Player, template and flag objects are shared singletons,
// so tests set them before the pop-up reads them and the teardown puts back the flags and the
// horse's quality. Geometry tests compare world boxes, so they depend on the scene files as well
// as on the code.
std::string labelText(engine::CCLabelTTF* label) { return label != nullptr ? label->getString() : "(none)"; }

// Common base of the award tests. A test seeds the player first, then opens a pop-up through one
// of the open helpers, and only then hands it the task result, because the single or doubled form
// depends on the companions owned at that point.
class TempleAwards : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // here before more data is seeded on top.
        if (HasFatalFailure()) return;
        // Task 17 names companion template 10005 as its special target (the seeded player has
        // 10001 to 10003).
        templetest::putTask({"17", "1", "eft_xitong_pingan", "eft_xitong_emo", "npc10001", "10005"});
    }
    void TearDown() override {
        // Both flags live in a singleton that outlasts the test; a flag left raised would change
        // how the next test's award closes.
        GameInfo::getInstance()->setTempleActionPlaying(false);
        GameInfo::getInstance()->setLevelUpAward1(false);
        ScreenFixture::TearDown();
    }
    // T is the pop-up class and Loader the class whose static loader() builds it. The tag matters
    // beyond opening: getTipByTag finds the pop-up by it, which is how the tests tell whether it
    // is still up.
    template <class T, class Loader>
    static T* open(const char* file, int tag) {
        return screenkit::openPopup<T>(file, Loader::loader(), nullptr, tag);
    }
    static TempleAwardOne* openOne() { return open<TempleAwardOne, TempleAwardOneLoader>("TempleAwardOne", templetag::kAwardOne); }
    static TempleAwardTwo* openTwo() { return open<TempleAwardTwo, TempleAwardTwoLoader>("TempleAwardTwo", templetag::kAwardTwo); }
    static TempleCatchHorse* openHorse() {
        return open<TempleCatchHorse, TempleCatchHorseLoader>("TempleCatchHorse", templetag::kCatchHorse);
    }
    // Gives the player the very template that task 17 names, which turns the figures from single
    // to doubled. It stays for the rest of the test, so single-form checks for task 17 must come
    // first.
    static void ownCompanion() { controllerprobe::ModelSeed().companion("880", "10005", "0"); }
};

// The comparisons are strict, so boxes that merely touch do not overlap: spans 0 to 10 and 10 to
// 20 fail on 10 < 10. All four must hold, since boxes apart on one axis cannot meet.
bool overlap(const engine::CCRect& a, const engine::CCRect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// The pop-up's own shown pictures and texts (not those of its frame `info`), with a name each.
void ownPieces(engine::CCNode* node, engine::CCNode* info, const std::string& path,
               std::vector<std::pair<std::string, engine::CCNode*>>* out) {
    // Returning before the recursion drops the whole subtree: the frame with everything in it, and
    // the children of a hidden node, which are not drawn even when their own flag says visible.
    if (node == info || !node->isVisible()) return;
    const engine::CCSize size = node->getContentSize();
    // Only nodes that draw or can be pressed are collected. Plain containers and empty-sized nodes
    // are left out but still descended into, so a sprite deep inside a container is found.
    if ((dynamic_cast<engine::CCSprite*>(node) != nullptr || dynamic_cast<engine::CCLabelTTF*>(node) != nullptr ||
         dynamic_cast<engine::CCMenuItem*>(node) != nullptr ||
         dynamic_cast<engine::extension::CCScale9Sprite*>(node) != nullptr) &&
        size.width > 0 && size.height > 0) {
        out->emplace_back(path, node);
    }
    if (node->getChildren() == nullptr) return;
    for (unsigned int i = 0; i < node->getChildrenCount(); ++i) {
        // The path lists child indexes from the top, so "root/2/0" in a failure message means the
        // first child of the third child.
        ownPieces(static_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(i)), info,
                  path + "/" + std::to_string(i), out);
    }
}

// Nothing of the pop-up's own lies over its title's base, and the doubled line keeps clear of
// the explanation under it.
void expectClearOfTheTitle(engine::CCNode* popup, CommonInfo* info, engine::CCNode* doubled,
                           engine::CCNode* explain) {
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->getBasemap(), nullptr);
    const engine::CCRect base = screenstest::worldBox(info->getBasemap());
    // Without a height the title's base would not be a real area, and the overlap checks below
    // would prove little.
    ASSERT_GT(base.size.height, 0.0f);
    std::vector<std::pair<std::string, engine::CCNode*>> pieces;
    ownPieces(popup, info, "root", &pieces);
    // Guards against an empty pass: if the walk found next to nothing, the loop below would
    // succeed without having compared anything.
    ASSERT_GT(pieces.size(), 3u);
    for (const auto& [path, node] : pieces) EXPECT_FALSE(overlap(screenstest::worldBox(node), base)) << path;
    // When the line is hidden its box does not matter, and the explanation may occupy the same
    // place.
    if (doubled->isVisible()) EXPECT_FALSE(overlap(screenstest::worldBox(doubled), screenstest::worldBox(explain)));
}

TEST_F(TempleAwards, ThePlateAndFiguresStayUnderTheTitle) {
    // The order is fixed: the companion cannot be taken away again within the test, so the single
    // form has to run before the doubled one.
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "doubled" : "single");
        if (owned) ownCompanion();
        TempleAwardOne* one = openOne();
        ASSERT_NE(one, nullptr);
        one->setTaskResult(30, 15, "17");
        // Confirms that the intended form is really on screen; otherwise the layout checks could
        // run twice on the same form.
        ASSERT_EQ(one->getDoubleAwardNode()->isVisible(), owned);
        expectClearOfTheTitle(one, one->getInfo(), one->getDoubleAwardNode(), one->getAwardExplain());
        one->close();
        TempleAwardTwo* two = openTwo();
        ASSERT_NE(two, nullptr);
        two->setTaskResult(30, 15, "17");
        expectClearOfTheTitle(two, two->getInfo(), two->getDoubleAwardNode(), two->getAwardExplain());
        two->close();
    }
}

// The tutorial rings the button it asks the player to press, at a fixed place from the screen
// centre: the item award's middle button (242 and 243 points below it, for the first task's
// award and the won battle's), the capture offer's coin button (135 left, 175 below) and the
// captured mount's award's middle button (190 below; the award every screen shares, shown as
// the temple shows it).  The pop-ups stand at the screen centre, so their scene files put those
// buttons there.
TEST_F(TempleAwards, TheTutorialsRingsStandOnTheButtonsTheyPointAt) {
    struct Case {
        const char* what;
        engine::CCPoint ring;
    };
    TempleAwardTwo* two = openTwo();
    ASSERT_NE(two, nullptr);
    // The frame is dereferenced while the table of cases is built, before the loop's own null
    // check on the button, so it has to be asserted here.
    ASSERT_NE(two->getInfo(), nullptr);
    TempleCatchHorse* horse = openHorse();
    ASSERT_NE(horse, nullptr);
    // The registry hands back a general pop-up, so the cast also checks that the single award is
    // still the class whose middle button is measured.
    auto* mount = dynamic_cast<AwardInfoOne*>(HubRegistry::makePopup(PopupKind::SingleAward));
    ASSERT_NE(mount, nullptr);
    ASSERT_TRUE(screenkit::showPopup(mount, templetag::kHorseAward));
    ASSERT_NE(mount->getInfo(), nullptr);
    // Ring offsets are relative to this point, with y growing upwards: the capture offer's (-135,
    // -175) lies left of and below the centre.
    const engine::CCPoint centre = SmartRes::getInstance()->getCenter();
    const std::vector<std::pair<Case, engine::CCNode*>> cases = {
        {{"award, first task", engine::CCPoint(0, -242)}, two->getInfo()->getButton(1)},
        {{"award, won battle", engine::CCPoint(0, -243)}, two->getInfo()->getButton(1)},
        {{"capture offer", engine::CCPoint(-135, -175)}, horse->getLeftBtn()},
        {{"captured mount's award", engine::CCPoint(0, -190)}, mount->getInfo()->getButton(1)},
    };
    // The first two cases share one button although their rings differ by a point, so a single
    // position has to satisfy both.
    for (const auto& [row, button] : cases) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        const engine::CCRect box = screenstest::worldBox(button);
        ASSERT_GT(box.size.height, 0.0f);
        const engine::CCPoint ring = centre + row.ring;
        // Compares the middle of the button's box with the ring. The 8 points of tolerance on each
        // axis absorb the one-point difference between 242 and 243 and small shifts in the scene
        // file, but not a button moved elsewhere.
        EXPECT_NEAR(box.getMinX() + box.size.width / 2, ring.x, 8.0f);
        EXPECT_NEAR(box.getMinY() + box.size.height / 2, ring.y, 8.0f);
    }
}

TEST_F(TempleAwards, BindTheirSceneFiles) {
    screenstest::expectBindsContract<TempleAwardOneLoader>("TempleAwardOne");
    screenstest::expectBindsContract<TempleAwardTwoLoader>("TempleAwardTwo");
    screenstest::expectBindsContract<TempleCatchHorseLoader>("TempleCatchHorse");
}

TEST_F(TempleAwards, WithoutTheSpecialCompanionTheFiguresAreSingle) {
    for (const char* task : {"17", "404"}) {  // 404: a task id without a row
        SCOPED_TRACE(task);
        TempleAwardOne* one = openOne();
        ASSERT_NE(one, nullptr);
        one->setTaskResult(30, 15, task);
        EXPECT_EQ(labelText(one->getBelieverLabel()), "+30");
        EXPECT_EQ(labelText(one->getMeritLabel()), "+15");
        EXPECT_FALSE(one->getDoubleAwardNode()->isVisible());
        // The explanation rests at 0 when there is no doubled line above it; the doubled form
        // lifts it to 24.
        EXPECT_EQ(one->getAwardExplain()->getPosition().y, 0.0f);
        one->close();
    }
    // The doubled form only for the task that names the owned companion.
    ownCompanion();
    TempleAwardOne* one = openOne();
    // The companion is owned now, but a task without a row names nobody, so owning it must not
    // double anything.
    one->setTaskResult(30, 15, "404");
    EXPECT_EQ(labelText(one->getBelieverLabel()), "+30");
}

TEST_F(TempleAwards, OwningTheSpecialCompanionDoublesTheFiguresAndNamesIt) {
    ownCompanion();
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form);
        // The two classes are siblings, so one branch is cast to the base to give the conditional
        // a common type. From here on both forms are driven through that base alone.
        TempleAwardBase* award = form == 0 ? static_cast<TempleAwardBase*>(openOne()) : openTwo();
        ASSERT_NE(award, nullptr);
        award->setTaskResult(30, 15, "17");
        // The doubled form shows half the figure and a times two: 30 becomes "+15x2". Halving is
        // in whole numbers, so the merit of 15 below reads "+7x2".
        EXPECT_EQ(labelText(award->getBelieverLabel()), "+15x2");
        EXPECT_EQ(labelText(award->getMeritLabel()), "+7x2");
        engine::CCNode* line = award->getDoubleAwardNode();
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(award->getAwardExplain()->getPosition().y, 24.0f);
        // Tag 2 is the piece that carries the companion's name, which is looked up from the
        // template and not from the player's own copy.
        EXPECT_EQ(labelText(dynamic_cast<engine::CCLabelTTF*>(line->getChildByTag(2))), PersonManager::getInstance()->getNpcData("10005")->name);
        // Laid out left to right from the pieces' widths.
        float x = 0;
        // Tags 1 to 4 are the pieces in reading order, so each one must start where the truncated
        // sum of those before it ends.
        for (int tag = 1; tag <= 4; ++tag) {
            engine::CCNode* piece = line->getChildByTag(tag);
            EXPECT_FLOAT_EQ(piece->getPositionX(), x) << tag;
            x = std::trunc(x + piece->getContentSize().width);
        }
        // After the last piece the running sum is the width of the whole line.
        EXPECT_FLOAT_EQ(line->getContentSize().width, x);
        EXPECT_FLOAT_EQ(line->getContentSize().height, 42.0f);
        award->close();
    }
}

TEST_F(TempleAwards, TheDoubledLineTruncatesItsRunningSum) {
    // A hand-made line replaces the scene's, because the widths of real labels depend on the font
    // and might not show where the fractions are dropped.
    engine::CCNode* line = engine::CCNode::create();
    auto* background = engine::extension::CCScale9Sprite::create("image/ui/shenmiao/eft/disable/ui_hua_xuetiao02.png");
    ASSERT_NE(background, nullptr);
    // The last argument is the tag: the background sits at 0, outside the 1 to 4 used for the
    // pieces, so it is stretched and not placed in the row.
    line->addChild(background, 0, 0);
    const float widths[] = {50.6f, 80.2f, 40.9f, 30.0f};
    for (int tag = 1; tag <= 4; ++tag) {
        engine::CCNode* piece = engine::CCNode::create();
        piece->setContentSize(engine::CCSize(widths[tag - 1], 10));
        line->addChild(piece, 0, tag);
    }
    TempleAwardBase::layOutDoubleLine(line);
    // The sum is cut after every piece: 50.6 gives 50, 50 + 80.2 gives 130, 130 + 40.9 gives 170,
    // and 170 + 30 gives the width of 200. Cutting only the exact sums would give 171 for the last
    // piece and 201 for the width.
    const float expected[] = {0, 50, 130, 170};
    for (int tag = 1; tag <= 4; ++tag) EXPECT_FLOAT_EQ(line->getChildByTag(tag)->getPositionX(), expected[tag - 1]);
    EXPECT_FLOAT_EQ(background->getPreferredSize().width, 200);
    EXPECT_FLOAT_EQ(background->getPreferredSize().height, 42);
    EXPECT_FLOAT_EQ(line->getContentSize().width, 200);
}

TEST_F(TempleAwards, TheItemShowsItsNameFrameAndIconWithAFallback) {
    TempleAwardTwo* two = openTwo();
    ASSERT_NE(two, nullptr);
    // Created with one reference, which is given up right after the pop-up has been filled. The
    // getters below must therefore answer from what the pop-up itself keeps.
    auto* award = new AwardData();
    award->type = 7;
    award->id = "30001";
    // No frame exists under this code, which forces the icon onto the fallback picture checked
    // below.
    award->code = "nosuchcode";
    award->quality = "3";
    award->name = "回春丹";
    two->setAwardData(award);
    award->release();
    EXPECT_EQ(two->getAwardType(), 7);
    EXPECT_EQ(two->getAwardId(), "30001");
    EXPECT_EQ(labelText(two->getName()), "回春丹");
    engine::CCSpriteFrame* fallback = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("item025_b.png");
    // Asserted separately, so that a missing fallback frame is not mistaken for an icon that shows
    // the wrong picture.
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(two->getIcon()->isFrameDisplayed(fallback));
    // The icon opens the item's information: here a horse template posts its pop-up's request.
    modeltest::NotificationRecorder posts({"UIShowTemplateHorseInfo"});
    // The second award replaces the first in the same pop-up, so pressing the icon must follow the
    // new type and id and not those of the item.
    auto* horse = new AwardData();
    horse->type = 8;
    horse->id = "60001";
    two->setAwardData(horse);
    horse->release();
    EXPECT_TRUE(screenstest::press(two->getIconBG()));
    ASSERT_EQ(posts.entries().size(), 1u);
    // The notification carries the template id as a string object, not a number.
    EXPECT_EQ(std::string(static_cast<engine::CCString*>(posts.entries()[0].object)->getCString()), "60001");
}

TEST_F(TempleAwards, ClosingLowersTheTempleFlagAndReleasesAHeldLevelUp) {
    struct Row {
        bool levelUp, temple, posted;
    };
    // The post needs both flags. A level-up without the temple flag, or the temple flag alone,
    // closes quietly; only the last row expects a notification.
    const Row rows[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.levelUp << row.temple);
        // Every row sets both flags anew, before opening, so nothing that the previous close
        // changed can leak into this one.
        GameInfo::getInstance()->setLevelUpAward1(row.levelUp);
        GameInfo::getInstance()->setTempleActionPlaying(row.temple);
        modeltest::NotificationRecorder posts({"UIUpdateFightResult"});
        TempleAwardOne* one = openOne();
        ASSERT_NE(one, nullptr);
        // The frame's middle button closes it.
        one->close();
        EXPECT_EQ(TipManager::getInstance()->getTipByTag(templetag::kAwardOne), nullptr);
        // Checked for all rows: closing must leave the flag down whether or not it was raised
        // before.
        EXPECT_FALSE(GameInfo::getInstance()->isTempleActionPlaying());
        EXPECT_EQ(posts.entries().size(), row.posted ? 1u : 0u);
    }
}

// ---- The capture offer ----

class CatchHorse : public TempleAwards {
protected:
    void SetUp() override {
        TempleAwards::SetUp();
        if (HasFatalFailure()) return;
        horse_ = HorseManager::getInstance()->getHorseData("60001");
        ASSERT_NE(horse_, nullptr);
        // The template belongs to the shared horse table and the tests overwrite its quality, so
        // the original is kept for the teardown.
        quality_ = horse_->quality;
        Person* person = PersonManager::getInstance()->getPerson();
        // Enough for quality 1, which costs 40000 coin or 80 dollar, and too little for quality 2
        // at 160000 or 640. Tests about a shortage lower these themselves.
        person->coin = "100000";
        person->dollar = "100";
    }
    void TearDown() override {
        // The pointer is still null when SetUp stopped early, and then there is nothing to
        // restore.
        if (horse_ != nullptr) horse_->quality = quality_;
        GameInfo::getInstance()->setGuideMode(false);
        TempleAwards::TearDown();
    }
    TempleCatchHorse* offer(const std::string& quality) {
        // Written into the shared template before setHorseData, since the offer takes its price
        // from the quality found there.
        horse_->quality = quality;
        TempleCatchHorse* horse = openHorse();
        if (horse != nullptr) horse->setHorseData(60001);
        return horse;
    }
    // Returns null once the offer has closed, so comparing it with the earlier pointer shows
    // whether the same pop-up is still up.
    static TempleCatchHorse* shown() {
        return dynamic_cast<TempleCatchHorse*>(TipManager::getInstance()->getTipByTag(templetag::kCatchHorse));
    }
    HorseData* horse_ = nullptr;
    std::string quality_;
};

TEST_F(CatchHorse, PricesByQualityAndNoOfferOutsideTheTable) {
    struct Row {
        const char* quality;
        const char* coin;
        const char* dollar;
    };
    // Quality 0 has a price of "0" and is still an offer, whereas 9, -1 and the empty text have no
    // price at all. The two must not be confused.
    const Row rows[] = {{"0", "0", "0"},           {"1", "40000", "80"},     {"2", "160000", "640"},
                        {"3", "640000", "6400"},   {"4", "1280000", "12800"}, {"5", "2560000", "25600"},
                        {"9", "", ""},             {"-1", "", ""},           {"", "", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.quality);
        EXPECT_EQ(TempleCatchHorse::getCapturePrice(0, row.quality), row.coin);
        EXPECT_EQ(TempleCatchHorse::getCapturePrice(1, row.quality), row.dollar);
        TempleCatchHorse* horse = offer(row.quality);
        ASSERT_NE(horse, nullptr);
        EXPECT_EQ(horse->getCoinPrice(), row.coin);
        EXPECT_EQ(horse->getDollarPrice(), row.dollar);
        // An empty price text is the mark of no offer; "0" is not empty, so that row keeps its
        // buttons enabled.
        const bool offered = row.coin[0] != '\0';
        EXPECT_EQ(horse->getLeftBtn()->isEnabled(), offered);
        EXPECT_EQ(horse->getRightBtn()->isEnabled(), offered);
        EXPECT_EQ(labelText(horse->getNameLabel()), "青鬃马");
        // The handlers are called directly because a disabled button would swallow a press. This
        // shows that they refuse a missing price themselves and do not rely on the button being
        // disabled.
        horse->callBackLeftBtn(nullptr);
        horse->callBackRightBtn(nullptr);
        if (!offered) {
            commands().expectNothingSent();
            EXPECT_TRUE(boxes().boxes().empty());
        }
        // Pop-ups, boxes and sent commands are cleared after each row; otherwise what a priced row
        // left behind would count against the later rows that expect nothing.
        TipManager::getInstance()->removeAllTips();
        boxes().clear();
        commands().take();
        screenstest::hideWaitIndicator();
    }
}

TEST_F(CatchHorse, CoinCapturesAtOnceWhenThereIsEnough) {
    // Exactly the price is enough.
    PersonManager::getInstance()->getPerson()->coin = "40000";
    TempleCatchHorse* horse = offer("1");
    ASSERT_NE(horse, nullptr);
    EXPECT_TRUE(screenstest::press(horse->getLeftBtn()));
    // The word after the command is the payment choice: false for coin here, true for dollar in
    // the next test.
    commands().expectSent({"CaptureDefeatedHorse false"});
    EXPECT_EQ(shown(), nullptr);
    screenstest::hideWaitIndicator();
    // One coin short: notice 380, nothing sent, the offer stays.
    PersonManager::getInstance()->getPerson()->coin = "39999";
    horse = offer("1");
    EXPECT_TRUE(screenstest::press(horse->getLeftBtn()));
    commands().expectNothingSent();
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().boxes()[0].text, LangMgr::getInstance()->getText(380));
    EXPECT_EQ(boxes().boxes()[0].mode, 0);
    EXPECT_EQ(shown(), horse);
}

TEST_F(CatchHorse, DollarAsksFirstAndTheAnswerSendsOrLeavesTheOffer) {
    TempleCatchHorse* horse = offer("1");
    ASSERT_NE(horse, nullptr);
    EXPECT_TRUE(screenstest::press(horse->getRightBtn()));
    commands().expectNothingSent();
    ASSERT_EQ(boxes().boxes().size(), 1u);
    LangMgr* lang = LangMgr::getInstance();
    // The question is put together from two language texts around the price, then the horse's name
    // and a question mark.
    EXPECT_EQ(boxes().boxes()[0].text, lang->getText(632) + "80" + lang->getText(634) + "青鬃马?");
    EXPECT_EQ(horse->getTipState(), TempleCatchHorse::kAskConfirm);
    // Cancel: nothing sent, the offer stays.
    EXPECT_TRUE(boxes().answer(0, Answer::Cancel));
    commands().expectNothingSent();
    EXPECT_EQ(shown(), horse);
    EXPECT_TRUE(screenstest::press(horse->getRightBtn()));
    // The recorder keeps answered boxes, so the question asked by the second press is at index 1,
    // not 0.
    EXPECT_TRUE(boxes().answer(1, Answer::Ok));
    commands().expectSent({"CaptureDefeatedHorse true"});
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(CatchHorse, TooLittleDollarOffersTheTopUpEvenInTheTutorial) {
    // One below the price of 80, so the offer has to turn to the top-up question instead of the
    // purchase.
    PersonManager::getInstance()->getPerson()->dollar = "79";
    // Set from the start to show that the tutorial's shortcut does not skip the check for enough
    // dollar.
    GameInfo::getInstance()->setGuideMode(true);
    modeltest::NotificationRecorder posts({"UIChangeToRecharge"});
    TempleCatchHorse* horse = offer("1");
    ASSERT_NE(horse, nullptr);
    EXPECT_TRUE(screenstest::press(horse->getRightBtn()));
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().boxes()[0].text, LangMgr::getInstance()->getText(270));
    EXPECT_EQ(horse->getTipState(), TempleCatchHorse::kAskTopUp);
    EXPECT_TRUE(boxes().answer(0, Answer::Ok));
    EXPECT_EQ(posts.entries().size(), 1u);
    commands().expectNothingSent();
    EXPECT_EQ(shown(), horse);
    // Enough dollar in the tutorial: sent at once, without asking (the tutorial answers it).
    PersonManager::getInstance()->getPerson()->dollar = "80";
    modeltest::NotificationRecorder guided({"DataNewPlayerGuide"});
    EXPECT_TRUE(screenstest::press(horse->getRightBtn()));
    EXPECT_EQ(guided.entries().size(), 1u);
    // Still only the top-up box from before, which shows that the second press raised no
    // confirmation.
    EXPECT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(CatchHorse, TheTalentCountAndTheHorseInformation) {
    const GeniusIds kept = horse_->geniusids;
    // Five slots, of which "-1" and "0" stand for no talent, so two count and the label starts
    // with "2/".
    horse_->geniusids = {"70001", "-1", "0", "70002", "-1"};
    TempleCatchHorse* horse = offer("2");
    // Put back before the assertion, because a failed ASSERT leaves the test at once and would
    // leave the shared template changed. It also means that the label must have been filled while
    // the offer opened.
    horse_->geniusids = kept;
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(labelText(horse->getTalentLabel()), "2/" + horse_->geniusMaxNumber);
    modeltest::NotificationRecorder posts({"UIShowTemplateHorseInfo"});
    EXPECT_TRUE(screenstest::press(horse->getIconBG()));
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(std::string(static_cast<engine::CCString*>(posts.entries()[0].object)->getCString()), "60001");
}

TEST_F(CatchHorse, AHorseTheTableLacksOffersNothingAndOpensNothing) {
    TempleCatchHorse* horse = openHorse();
    ASSERT_NE(horse, nullptr);
    horse->setHorseData(99999999);
    // The button checks apply only when the lookup gave no horse, because what the table returns
    // for an unknown id is not fixed here. That nothing is sent is checked either way.
    if (horse->getHorse() == nullptr) {
        EXPECT_FALSE(horse->getLeftBtn()->isEnabled());
        EXPECT_FALSE(horse->getRightBtn()->isEnabled());
    }
    modeltest::NotificationRecorder posts({"UIShowTemplateHorseInfo"});
    horse->callBackLeftBtn(nullptr);
    horse->callBackRightBtn(nullptr);
    if (horse->getHorse() == nullptr) {
        // Called directly with no horse set: it must neither fail on the null horse nor post a
        // request.
        horse->callBackInfo(nullptr);
        EXPECT_TRUE(posts.entries().empty());
    }
    commands().expectNothingSent();
}

}  // namespace
