// The four kinds of stage list rows on the list cell read from "TaskCell", over the sample
// tables (scene 1: stages 50001, 50002, 50003, 50007, 50008 and the extra stage 50901): their
// button look and mark, stars, frame style and portrait, and what each press does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UILoading.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/messagebox/DT_MessageEx.h"
#include "Classes/ui/panel/task/TaskCell.h"
#include "Classes/ui/panel/task/TaskCellEx.h"
#include "Classes/ui/panel/task/TaskInfo.h"
#include "engine/touch/CCTouch.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/support/NumberParse.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/ui/task/StageTestSupport.h"
#include "tests/support/GameBundle.h"
#include "tests/support/game/GameTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::CCNode;
using stagetest::isGrey;
using stagetest::labelText;
using stagetest::shows;
using stagetest::stage;

// Keeps one cell on the running scene for the whole test. The stages behind it are the task
// manager's shared records, reached through stage(), so a change to one shows in the cell only
// after the row is filled again.
class StageRows : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        stagetest::loadTaskSheet();
        cell = stagetest::readScene<TaskCell, TaskCellLoader>("TaskCell");
        ASSERT_NE(cell, nullptr);
        // The fixture's own reference: the cell stays valid even when it is off the scene.
        // TearDown gives it back.
        cell->retain();
        running.scene()->addChild(cell);
        resetScene1();
        // Tests that set neither figure run on these, VIP 2 and 30 stamina.
        seed().figures("2", "30");
    }
    // Scene 1 all cleared but its last ordinary stage, which has one attempt used.
    static void resetScene1() {
        for (int id : {50001, 50002, 50003, 50007}) setStage(id, "3", "0");
        setStage(50008, "0", "1");
        setStage(50901, "0", "0");
    }
    void TearDown() override {
        // The cell leaves the scene and loses the fixture's reference before the base class takes
        // its own part down.
        cell->removeFromParentAndCleanup(true);
        cell->release();
        ScreenFixture::TearDown();
    }
    // Both figures stay text, as the records hold them, which lets a test store values such as
    // "05" or an empty string.
    static void setStage(int id, const char* star, const char* attacks) {
        stage(id)->star = star;
        stage(id)->attackCountToday = attacks;
    }
    static Person* person() { return PersonManager::getInstance()->getPerson(); }

    // Shows a row of `type` with `data` in the cell.
    TaskCellEx* showRow(unsigned int type, engine::CCObject* data) {
        DT_TaskLevelCell* row = DT_TaskLevelCell::create();
        row->setType(type);
        row->setData(data);
        cell->setLevelCell(row);
        // The row content belongs to the cell. It stays the same object while the kind of row
        // stays the same and is replaced when the kind changes, so a pointer from an earlier call
        // may be stale after a row of another kind.
        return cell->getRowObject();
    }
    TaskCellEx* showStage(int id) { return showRow(kTaskRowStage, stage(id)); }

    // The mark on a button image: the holder's one child, tagged with its state.
    static CCNode* markOf(engine::CCSprite* image) {
        CCNode* holder = image != nullptr ? image->getChildByTag(TaskCellEx::kMarkHolderTag) : nullptr;
        // Two marks count as a failure just like none: both give null, which is how the tests
        // notice a mark that was added without removing the old one.
        if (holder == nullptr || holder->getChildrenCount() != 1) return nullptr;
        return static_cast<CCNode*>(holder->getChildren()->objectAtIndex(0));
    }
    // "normal 2" / "disabled 3 grey": the images, the state of the mark and its look, equal on
    // both images.
    std::string look() {
        TaskCellEx* row = cell->getRowObject();
        CCNode* normal = markOf(row->getNormalSprite());
        CCNode* pressed = markOf(row->getSelectedSprite());
        if (normal == nullptr || pressed == nullptr) return "no mark";
        // Tag and greyness must agree on both images, or the button would change its mark while
        // pressed.
        if (normal->getTag() != pressed->getTag() || isGrey(normal) != isGrey(pressed)) return "marks differ";
        // Stays "other" when the two images are not a matching pair of the _005 family, for
        // instance one normal and one disabled.
        std::string images = "other";
        if (shows(row->getNormalSprite(), "bt_normal_005.png") && shows(row->getSelectedSprite(), "bt_down_005.png")) {
            images = "normal";
        } else if (shows(row->getNormalSprite(), "bt_disable_005.png") &&
                   shows(row->getSelectedSprite(), "bt_disable_005.png")) {
            images = "disabled";
        }
        // A used-up stage at VIP 1, for example, has both images disabled and a grey mark tagged
        // 2, which reads "disabled 2 grey".
        return images + " " + std::to_string(normal->getTag()) + (isGrey(normal) ? " grey" : "");
    }
    // Tags under the task node as used here: 0 the portrait holder, 1 the stage row's part, 2 the
    // award row's part, 3 the front background and 4 the back one.
    CCNode* stagePart() { return cell->getTaskNode()->getChildByTag(1); }
    int litStars() {
        int lit = 0;
        engine::CCArray* stars = stagePart()->getChildByTag(2)->getChildren();
        // Each star that shows the lit picture adds one; the unlit ones stay in the list with
        // another picture.
        for (unsigned i = 0; i < stars->count(); ++i) lit += shows(static_cast<CCNode*>(stars->objectAtIndex(i)), "bg_081.png");
        return lit;
    }
    engine::extension::CCScale9Sprite* background(int tag) {
        return dynamic_cast<engine::extension::CCScale9Sprite*>(cell->getTaskNode()->getChildByTag(tag));
    }
    static bool usesFile(engine::extension::CCScale9Sprite* sprite, const char* file) {
        // The cache hands out one texture per file, so the same pointer means the same picture. A
        // file that cannot be loaded gives null and must not count as a match.
        engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage(file);
        return sprite != nullptr && sprite->getBatchNode() != nullptr && texture != nullptr &&
               sprite->getBatchNode()->getTexture() == texture;
    }

    // Set in SetUp and valid until TearDown through the reference taken there.
    TaskCell* cell = nullptr;
};

TEST_F(StageRows, TheCellBindsItsSceneFile) { screenstest::expectBindsContract<TaskCellLoader>("TaskCell"); }

// The stage row's button by the stage's state (closed: the stage before it not cleared).
TEST_F(StageRows, TheStageRowsButtonByTheStagesState) {
    struct Case {
        const char* label;
        int stage;
        const char* attacks;
        const char* stamina;
        const char* vip;
        const char* look;
    };
    // The daily limit is ten, so "10" is used up. Below that, lacking stamina does not change the
    // button; it matters only on the press. Once used up, VIP decides: at 2 the mark becomes 3 on
    // a normal button, at 1 the button is disabled with a grey mark 2.
    const Case cases[] = {
        {"open, attempts left", 50008, "1", "30", "0", "normal 2"},
        {"open, attempts left, no stamina", 50008, "1", "0", "0", "normal 2"},
        {"open, used up, VIP 2", 50008, "10", "30", "2", "normal 3"},
        {"open, used up, VIP 1", 50008, "10", "30", "1", "disabled 2 grey"},
        {"cleared, used up, VIP 1", 50007, "10", "30", "1", "disabled 2 grey"},
        // "05" is not "10" nor "5": compared as text, attempts are left.
        {"open, a padded count", 50008, "05", "30", "0", "normal 2"},
    };
    // The stages are not reset between cases, so each case sets all three inputs itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        stage(c.stage)->attackCountToday = c.attacks;
        person()->stamina = c.stamina;
        person()->vip = c.vip;
        showStage(c.stage);
        EXPECT_EQ(look(), c.look);
        EXPECT_TRUE(cell->getTaskNode()->isVisible());
        EXPECT_TRUE(stagePart()->isVisible());
        EXPECT_FALSE(cell->getTaskNode()->getChildByTag(2)->isVisible());
        EXPECT_EQ(labelText(stagePart()->getChildByTag(0)), stage(c.stage)->name);
    }
    // A closed stage: 50008 after an uncleared 50007.
    stage(50007)->star = "0";
    // 50008 still has "05" attempts from the last case, which leaves attempts open, so the grey
    // look comes from the uncleared stage before it alone.
    showStage(50008);
    EXPECT_EQ(look(), "disabled 2 grey");
    CCNode* mark = markOf(cell->getRowObject()->getNormalSprite());
    // A closed stage keeps the text of state 2, the same as an open one; only the look differs.
    EXPECT_EQ(labelText(mark), LangMgr::getInstance()->getText(290));
}

TEST_F(StageRows, AMarkIsPutOnceAndReplacedByAnother) {
    TaskCellEx* row = showStage(50008);
    // 2 and 3 come twice in a row to show that setting a state again adds no second mark, and the
    // later ones that a new state removes the old mark.
    for (int state : {2, 2, 3, 3, 4, 5, 6}) {
        SCOPED_TRACE(state);
        row->setBtnState(state);
        CCNode* mark = markOf(row->getNormalSprite());
        ASSERT_NE(mark, nullptr) << "exactly one mark";
        EXPECT_EQ(mark->getTag(), state);
        ASSERT_NE(markOf(row->getSelectedSprite()), nullptr);
    }
    // The loop ended on state 6, whose mark is a text; the picture belongs to state 3 alone among
    // the states tried here.
    EXPECT_TRUE(shows(markOf(row->getNormalSprite()), "ft_normal_037.png") == false);
    row->setBtnState(3);
    EXPECT_TRUE(shows(markOf(row->getNormalSprite()), "ft_normal_037.png"));
    // Pairs of a button state and the language text its mark shows. State 3 is left out because it
    // has no text.
    const std::pair<int, int> texts[] = {{2, 290}, {4, 520}, {5, 534}, {6, 511}};
    for (const auto& [state, id] : texts) {
        row->setBtnState(state);
        EXPECT_EQ(labelText(markOf(row->getSelectedSprite())), LangMgr::getInstance()->getText(id)) << state;
    }
    // A state without a mark empties both holders.
    row->setBtnState(7);
    // The holders themselves stay and only their children go. markOf cannot be used here, since it
    // gives null both for an empty holder and for a missing one.
    EXPECT_EQ(row->getNormalSprite()->getChildByTag(TaskCellEx::kMarkHolderTag)->getChildrenCount(), 0u);
    EXPECT_EQ(row->getSelectedSprite()->getChildByTag(TaskCellEx::kMarkHolderTag)->getChildrenCount(), 0u);
}

TEST_F(StageRows, StarsAreTheStarCountUpToThree) {
    // The count is held between 0 and 3: "5" lights three, while "-2" and an empty text light
    // none.
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"5", 3}, {"", 0}, {"-2", 0}};
    for (const auto& [star, lit] : cases) {
        SCOPED_TRACE(star);
        stage(50002)->star = star;
        showStage(50002);
        EXPECT_EQ(litStars(), lit);
        // There are three star nodes whatever the count, so lighting a star changes its picture
        // and not the number of children.
        EXPECT_EQ(stagePart()->getChildByTag(2)->getChildrenCount(), 3u);
    }
}

// Frame styles re-skin the two backgrounds at their size; the front gets its insets.
TEST_F(StageRows, FrameStylesPickTheBackgrounds) {
    struct Case {
        int style;
        const char* back;
        const char* front;
    };
    // Mind the names: style 0 uses bg_019.png and style 1 bg_19.png, two different files. A style
    // without an entry of its own, such as 7, looks like style 2.
    const Case cases[] = {
        {-1, "image/ui/common/disable/bg_071.png", "image/ui/common/disable/bg_021.png"},
        {0, "image/ui/common/disable/bg_070.png", "image/ui/common/disable/bg_019.png"},
        {1, "image/ui/common/disable/bg_070.png", "image/ui/common/disable/bg_19.png"},
        {2, "image/ui/common/disable/bg_071.png", "image/ui/common/disable/bg_020.png"},
        {7, "image/ui/common/disable/bg_071.png", "image/ui/common/disable/bg_020.png"},
    };
    TaskCellEx* row = showStage(50002);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        row->setFrameStyle(c.style);
        EXPECT_TRUE(usesFile(background(4), c.back));
        EXPECT_TRUE(usesFile(background(3), c.front));
        // Both backgrounds are measured after each change, because a new picture must not bring
        // its own size into a row laid out at 620 by 144.
        EXPECT_TRUE(background(3)->getContentSize().equals(engine::CCSize(620, 144)));
        EXPECT_TRUE(background(4)->getContentSize().equals(engine::CCSize(620, 144)));
        // The four insets are all different, so a mix-up of sides would show: 50 left, 30 top, 60
        // right, 40 bottom.
        EXPECT_FLOAT_EQ(background(3)->getInsetLeft(), 50);
        EXPECT_FLOAT_EQ(background(3)->getInsetTop(), 30);
        EXPECT_FLOAT_EQ(background(3)->getInsetRight(), 60);
        EXPECT_FLOAT_EQ(background(3)->getInsetBottom(), 40);
    }
    // The stage row takes the style of its difficulty.
    stage(50002)->difficulty = "1";
    // The difficulty is read when the row is filled, so the stage has to be shown again. "1" then
    // picks style 1 and its front.
    showStage(50002);
    EXPECT_TRUE(usesFile(background(3), "image/ui/common/disable/bg_19.png"));
}

// Style 1's front, missing from a bundle: the background keeps its look.
TEST_F(StageRows, AFrameFileMissingFromTheBundleKeepsTheBackground) {
    TaskCellEx* row = showStage(50002);
    // Starts from a style with another front, so that a front left alone can be told from one that
    // was changed.
    row->setFrameStyle(2);
    engine::CCTexture2D* front = background(3)->getBatchNode()->getTexture();
    enginetest::TempDir bundle;
    const std::string back = "image/ui/common/disable/bg_070.png";
    std::filesystem::create_directories(bundle.path() + "/image/ui/common/disable");
    // The temporary bundle holds the back picture of style 1 and not its front, so one of the two
    // changes can succeed and the other cannot.
    std::filesystem::copy_file(enginetest::gameBundleDir() + "/" + back, bundle.path() + "/" + back);
    engine::CCFileUtilsLinux::setBundleRoot(bundle.path());
    // The shared file utilities are dropped after the root changes, so that files are looked up in
    // the temporary bundle and not through the old instance.
    engine::CCFileUtils::purgeFileUtils();
    row->setFrameStyle(1);
    EXPECT_EQ(background(3)->getBatchNode()->getTexture(), front) << "no bg_19.png: the front stays";
    EXPECT_TRUE(usesFile(background(4), back.c_str()));
    // Points the root away from the temporary folder before the folder goes out of scope, and
    // drops the file utilities once more, so that later tests do not search it.
    engine::CCFileUtilsLinux::setBundleRoot("");
    engine::CCFileUtils::purgeFileUtils();
}

TEST_F(StageRows, ThePortraitIsTheStagesCompanion) {
    // 50008's companion is 10005 (quality 4).
    TaskCellEx* row = showStage(50008);
    // Under the portrait holder, tag 0 is the quality frame, 1 the head picture and 2 the menu
    // with the icon.
    CCNode* holder = cell->getTaskNode()->getChildByTag(0);
    // The frame follows the quality of the companion: 4 gives bg_024.png here, and 1 gives
    // bg_021.png further down.
    EXPECT_TRUE(shows(holder->getChildByTag(0), "bg_024.png"));
    EXPECT_TRUE(shows(holder->getChildByTag(1), "npc10005_b.png"));
    EXPECT_FALSE(dynamic_cast<engine::CCMenu*>(holder->getChildByTag(2))->isTouchEnabled()) << "the icon does nothing";
    // A head frame the cache lacks (and no fallback): the head keeps its picture.
    screenstest::ScopedFrames frames({}, {"npc10002_b.png", "friend001_b.png"});
    // The missing head must not stop the rest of the update: the frame still changes to the new
    // companion's quality.
    row->updateCell(stage(50007));
    EXPECT_TRUE(shows(holder->getChildByTag(0), "bg_021.png")) << "10002 is of quality 1";
    EXPECT_FALSE(shows(holder->getChildByTag(1), "npc10002_b.png"));
}

// Attacking: the command, the touch blocker and the analytics' start, then the focus; without
// stamina the stamina purchase instead, and the focus still.
TEST_F(StageRows, TheAttackAndItsFocus) {
    gametest::AnalyticsRecorder analytics;
    modeltest::NotificationRecorder posts({"UIBuyStamina", "UI_Task_SetLevelFocus", "UI_Task_MessageBox"});
    // Puts the blocker into a known hidden state, so that the visible one below can only come from
    // the press.
    UILoadingOfLocal::getInstance()->showLoading(false, false);
    // 50001 is the first stage and has none before it, so it is open even at "0".
    stage(50001)->star = "0";
    stage(50001)->attackCountToday = "0";
    TaskCellEx* row = showStage(50001);
    row->onButton(stage(50001));
    commands().expectSent({"AttackLevel 50001"});
    ASSERT_NE(UILoadingOfLocal::getInstance()->getLayer(), nullptr);
    EXPECT_TRUE(UILoadingOfLocal::getInstance()->getLayer()->isVisible()) << "the touch blocker";
    EXPECT_EQ(analytics.texts(), std::vector<std::string>{"onStageBegin(50001)"});
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(posts.entries()[0].name, "UI_Task_SetLevelFocus");
    // The focus travels as an integer although the record's id is text; the panel that receives it
    // ignores text payloads.
    EXPECT_EQ(dynamic_cast<engine::CCInteger*>(posts.entries()[0].object)->getValue(), 50001);
    posts.clear();
    analytics.clear();
    // Hides the first attack's blocker and wait indicator. Without this the check after the second
    // press would find the blocker still up.
    UILoadingOfLocal::getInstance()->showLoading(false, false);
    screenstest::hideWaitIndicator();

    person()->stamina = "0";
    // The press takes the other branch with "0" stamina: nothing is sent, no stage start is
    // recorded and no blocker appears, yet the focus still moves to the row.
    row->onButton(stage(50001));
    commands().expectNothingSent();
    EXPECT_EQ(stagetest::names(posts), (std::vector<std::string>{"UIBuyStamina", "UI_Task_SetLevelFocus"}));
    EXPECT_TRUE(analytics.texts().empty());
    EXPECT_FALSE(UILoadingOfLocal::getInstance()->getLayer()->isVisible());
    // An empty stamina counts as none.
    person()->stamina = "";
    row->onButton(stage(50001));
    commands().expectNothingSent();
    // The same two names and no more: this counts on names() having emptied the recorder when it
    // was read after the previous press.
    EXPECT_EQ(stagetest::names(posts), (std::vector<std::string>{"UIBuyStamina", "UI_Task_SetLevelFocus"}));
}

// Used up at VIP 2: the purchase of more attempts at the next purchase's price.
TEST_F(StageRows, UsedUpAttemptsOfferMoreAtTheNextPrice) {
    modeltest::NotificationRecorder posts({"UI_Task_MessageBox"});
    stage(50008)->attackCountToday = "10";
    // One purchase already made means the next price is the one at index 1, the second in the
    // list, which is 40.
    TaskManager::getInstance()->setBoughtResetTimes(1);
    TaskCellEx* row = showStage(50008);
    row->onButton(stage(50008));
    commands().expectNothingSent();
    ASSERT_EQ(posts.entries().size(), 1u);
    auto* request = dynamic_cast<DT_MessageEx*>(posts.entries()[0].object);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->getType(), 1);
    int price = 0;
    // Fatal, since price would otherwise still be 0 and the comparisons below would say nothing
    // about the request.
    ASSERT_TRUE(request->intArg(DT_MessageEx::kPriceKey, &price));
    EXPECT_EQ(price, engine::c_atoi(TaskManager::getInstance()->getLevelResetPrice(1)->getCString()));
    EXPECT_EQ(price, 40) << "the sample table's second price";
    // The stage goes into the request as text, unlike the focus post, which carries an integer.
    auto* id = dynamic_cast<engine::CCString*>(request->getData()->objectForKey(DT_MessageEx::kStageKey));
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id->getCString(), "50008");
    posts.clear();

    // Without a price table: no prompt and no toast, one line.
    engine::CCArray* prices = TaskManager::getInstance()->getLevelResetPriceList();
    // The price list is the manager's own and shared by all tests, so its entries are copied
    // aside, which also keeps them alive while the list is empty, and put back right after the
    // press.
    engine::CCArray* kept = engine::CCArray::create();
    kept->addObjectsFromArray(prices);
    prices->removeAllObjects();
    enginetest::LogCapture log;
    row->onButton(stage(50008));
    prices->addObjectsFromArray(kept);
    EXPECT_TRUE(posts.entries().empty());
    boxes().expectNoToast();
    commands().expectNothingSent();
    // The line names the index that was looked up, 1, and not a stage.
    EXPECT_TRUE(log.contains("stage: no attempt price for 1"));
}

// The refusals: a toast each, nothing sent.
TEST_F(StageRows, Refusals) {
    struct Case {
        const char* label;
        unsigned int type;
        int stage;
        const char* vip;
        // Runs after the reset and changes only what its refusal needs; what it leaves in the
        // shared stages is undone by the reset of the next case.
        std::function<void()> setUp;
        int text;
    };
    // The extra stage case at VIP 9 gets the same toast 242 as an ordinary stage below VIP 2: a
    // high VIP offers no further attempts for an extra stage.
    const Case cases[] = {
        {"a closed stage", kTaskRowStage, 50008, "2", [] { stage(50007)->star = "0"; }, 390},
        {"used up below VIP 2", kTaskRowStage, 50008, "1", [] { stage(50008)->attackCountToday = "10"; }, 242},
        {"an extra stage before three stars", kTaskRowExtra, 50901, "2", [] {}, 219},
        {"an extra stage used up", kTaskRowExtra, 50901, "9",
         [] {
             stage(50008)->star = "3";
             stage(50901)->attackCountToday = "10";
         },
         242},
    };
    modeltest::NotificationRecorder posts({"UIBuyStamina", "UI_Task_SetLevelFocus", "UI_Task_MessageBox"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        resetScene1();
        c.setUp();
        person()->vip = c.vip;
        // The row is filled after the stages and the VIP are set, so its look and the press work
        // from the same state.
        TaskCellEx* row = showRow(c.type, stage(c.stage));
        row->onButton(stage(c.stage));
        boxes().expectToast(c.text);
        commands().expectNothingSent();
        // A refusal also leaves the focus alone, unlike the press without stamina, which still
        // posts it.
        EXPECT_TRUE(posts.entries().empty());
    }
}

// The extra stage row: usable once every ordinary stage has three stars and attempts are left.
TEST_F(StageRows, TheExtraStageRow) {
    TaskCellEx* row = showRow(kTaskRowExtra, stage(50901));
    EXPECT_TRUE(cell->getTaskExNode()->isVisible());
    EXPECT_FALSE(cell->getTaskNode()->isVisible());
    EXPECT_EQ(labelText(cell->getTaskExNode()->getChildByTag(1)), LangMgr::getInstance()->getText(295));
    // 50008 has no star yet, which is enough to keep the extra stage disabled while the other four
    // ordinary stages have three.
    EXPECT_EQ(look(), "disabled 5 grey");
    stage(50008)->star = "3";
    // The stars are read on the update, so the button keeps its old look until this call.
    row->updateCell(stage(50901));
    EXPECT_EQ(look(), "normal 5");
    row->onButton(stage(50901));
    commands().expectSent({"AttackLevel 50901"});
}

// The award row: usable when every ordinary stage has three stars, whatever the extra stage.
TEST_F(StageRows, TheAwardRow) {
    TaskScene* scene = TaskManager::getInstance()->getTaskScene(1);
    // The data of an award row is the scene and not a stage.
    TaskCellEx* row = showRow(kTaskRowAward, scene);
    EXPECT_FALSE(stagePart()->isVisible());
    EXPECT_TRUE(cell->getTaskNode()->getChildByTag(2)->isVisible());
    EXPECT_EQ(look(), "disabled 4 grey");
    // The same front picture as frame style -1.
    EXPECT_TRUE(usesFile(background(3), "image/ui/common/disable/bg_021.png"));
    row->onButton(scene);
    boxes().expectToast(199);
    commands().expectNothingSent();

    stage(50008)->star = "3";
    // Makes sure the extra stage is still without stars, so that the award opening below proves it
    // is not counted.
    ASSERT_EQ(stage(50901)->star, "0");
    row->updateCell(scene);
    EXPECT_EQ(look(), "normal 4");
    CCNode* holder = cell->getTaskNode()->getChildByTag(0);
    // Here the icon can be pressed, while in a stage row it is switched off.
    EXPECT_TRUE(dynamic_cast<engine::CCMenu*>(holder->getChildByTag(2))->isTouchEnabled());
    EXPECT_TRUE(shows(holder->getChildByTag(1), "item40001_b.png"));
    modeltest::NotificationRecorder posts({"UIGetLevelRecord", "UI_Task_RefreshLevel"});
    row->onButton(scene);
    // The command carries the scene's id. Unlike an attack it posts no focus and raises no
    // blocker.
    commands().expectSent({"EatPeach 1"});
    EXPECT_TRUE(posts.entries().empty()) << "no post";
    EXPECT_EQ(UILoadingOfLocal::getInstance()->getLayer() != nullptr && UILoadingOfLocal::getInstance()->getLayer()->isVisible(),
              false) << "no touch blocker";

    // The icon opens what the award gives, whatever the stars; without an award nothing.
    modeltest::NotificationRecorder opened({"UIShowTemplateEquipeInfo", "UIShowNPCInfo", "UIShowTemplateItemInfo"});
    // The award text decides which window opens: this one, beginning with 5, leads to the
    // equipment's.
    scene->awardStr = "5:30012:1";
    row->onIcon(scene);
    EXPECT_EQ(stagetest::names(opened), std::vector<std::string>{"UIShowTemplateEquipeInfo"});
    scene->awardStr = "0";
    row->updateCell(scene);
    EXPECT_FALSE(dynamic_cast<engine::CCMenu*>(holder->getChildByTag(2))->isTouchEnabled());
    // Called directly, past the disabled menu: with "0" as the award the handler itself must open
    // nothing.
    row->onIcon(scene);
    EXPECT_TRUE(opened.entries().empty());
    // The scene is shared with the other tests, so it gets back an award for item 40001, the one
    // pictured above.
    scene->awardStr = "7:40001:2";
}

// The next-scene row: one button, one mark; a press posts the row's own integer.
TEST_F(StageRows, TheNextSceneRow) {
    engine::CCInteger* next = engine::CCInteger::create(1);
    TaskCellEx* row = showRow(kTaskRowNextScene, next);
    // A second fill on purpose: it must leave one button with one mark, which the child counts
    // below prove.
    row->updateCell(next);
    ASSERT_NE(cell->getButton(), nullptr);
    EXPECT_EQ(cell->getButtonMenu()->getChildrenCount(), 1u);
    CCNode* mark = markOf(row->getNormalSprite());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getTag(), 6);
    // This row has button images of its own, the _020 family, in place of the _005 images of the
    // other rows.
    EXPECT_TRUE(shows(row->getNormalSprite(), "bt_normal_020.png"));
    EXPECT_TRUE(shows(row->getSelectedSprite(), "bt_down_020.png"));
    modeltest::NotificationRecorder posts({"UI_Task_SceneSelect"});
    row->onButton(next);
    ASSERT_EQ(posts.entries().size(), 1u);
    // Compared by address: the row passes on the very object it was given and builds no new
    // integer.
    EXPECT_EQ(posts.entries()[0].object, next);
    row->onButton(engine::CCString::create("1"));
    EXPECT_EQ(posts.entries().size(), 1u) << "anything but an integer is ignored";
}

// A malformed id from the tables sends nothing, and neither blocker nor analytics follow.
TEST_F(StageRows, AMalformedIdSendsNoAttack) {
    gametest::AnalyticsRecorder analytics;
    // The blocker is hidden first, so one left by an earlier test cannot be mistaken for this
    // press.
    UILoadingOfLocal::getInstance()->showLoading(false, false);
    TaskCellEx* row = showStage(50008);
    const std::string id = stage(50008)->id;
    // The id is changed in the shared record itself. The text kept above goes back right after the
    // press and before the checks, so no other test meets the broken id.
    stage(50008)->id = "50008;Buy";
    row->onButton(stage(50008));
    stage(50008)->id = id;
    commands().expectNothingSent();
    EXPECT_TRUE(analytics.texts().empty());
    // The layer may not exist at all, which is as good as hidden here.
    EXPECT_FALSE(UILoadingOfLocal::getInstance()->getLayer() != nullptr &&
                 UILoadingOfLocal::getInstance()->getLayer()->isVisible());
}

// The cell across row kinds: a new row content and the kind's size and button place; the
// details come with an open row at (0, -280), stay while it stays open and go when it folds.
TEST_F(StageRows, TheCellAcrossRowKindsAndItsDetails) {
    TaskCellEx* stageRow = showStage(50008);
    EXPECT_TRUE(cell->getContentSize().equals(engine::CCSize(620, 144)));
    EXPECT_FLOAT_EQ(cell->getBtnNode()->getPositionX(), 215);
    // The same address means that a list reusing this cell for another stage does not build its
    // content again.
    EXPECT_EQ(showStage(50007), stageRow) << "the same kind keeps its content";
    TaskCellEx* next = showRow(kTaskRowNextScene, engine::CCInteger::create(1));
    // stageRow is only compared as an address from here on; the cell may have released that
    // content when the kind changed.
    EXPECT_NE(next, stageRow);
    EXPECT_NE(dynamic_cast<TaskCellExBtn*>(next), nullptr);
    // The next-scene row is 90 high where the others are 144, and its button sits at 0 and not at
    // 215, so both have to be set anew when a cell changes its kind.
    EXPECT_TRUE(cell->getContentSize().equals(engine::CCSize(620, 90)));
    EXPECT_FLOAT_EQ(cell->getBtnNode()->getPositionX(), 0);
    EXPECT_FALSE(cell->getTaskNode()->isVisible());
    EXPECT_FALSE(cell->getTaskExNode()->isVisible());

    // Built by hand and kept, since showRow makes a new closed row each time and this test needs
    // to open and fold the same one.
    DT_TaskLevelCell* open = DT_TaskLevelCell::create();
    open->setType(kTaskRowStage);
    open->setData(stage(50008));
    open->setOpen(true);
    cell->setLevelCell(open);
    TaskInfo* details = cell->getDetails();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->getPosition().equals(engine::CCPoint(0, -280)));
    // A negative order draws the details behind the cell's other children.
    EXPECT_EQ(details->getZOrder(), -1);
    EXPECT_EQ(details->getLevelData(), stage(50008));
    cell->setLevelCell(open);
    EXPECT_EQ(cell->getDetails(), details) << "a refill keeps the details";
    open->setOpen(false);
    // Folding takes effect only when the row is given to the cell again; setOpen alone changes
    // just the data.
    cell->setLevelCell(open);
    EXPECT_EQ(cell->getDetails(), nullptr);
    // The pointer being cleared is not enough: the node must also be gone from the cell's
    // children.
    EXPECT_EQ(cell->getChildByTag(TaskCell::kDetailTag), nullptr);
}

// A touch that begins outside the row's front background is not the cell's; one inside is,
// without taking it from the list.
TEST_F(StageRows, TheCellWatchesTouchesOnItsRowOnly) {
    showStage(50008);
    cell->setPosition(engine::CCPoint(320, 480));
    auto touchAt = [](float x, float y) {
        auto* touch = new engine::CCTouch();
        // Autoreleased, so each touch lives until the pool is drained and the tests need not
        // release it.
        touch->setTouchInfo(0, x, y);
        touch->autorelease();
        return touch;
    };
    // Lets a touch keep the numbers it is given, so positions can be written directly in scene
    // coordinates. The old converter is kept and put back at the end, as it is shared by all
    // tests.
    engine::ViewToGLConverter previous =
        engine::setViewToGLConverter([](const engine::CCPoint& point) { return point; });
    // Centred on (320, 480), a front of 620 by 144 spans x 10 to 630 and y 408 to 552. The touches
    // at y 560 and at x 5 therefore fall just outside.
    EXPECT_TRUE(cell->ccTouchBegan(touchAt(320, 480), nullptr));
    EXPECT_FALSE(cell->ccTouchBegan(touchAt(320, 480 + 80), nullptr)) << "above the row";
    EXPECT_FALSE(cell->ccTouchBegan(touchAt(5, 480), nullptr)) << "left of the row";
    // Not in a list: a touch that ends is never inside its visible part.
    cell->ccTouchEnded(touchAt(320, 480), nullptr);
    EXPECT_FALSE(cell->isTouchInView());
    engine::setViewToGLConverter(std::move(previous));
}

// These checks are static and take the record alone, so a plain TEST with a local stage is enough
// and no cell is needed.
TEST(StageRowTests, OpenThreeStarAndBlockedStates) {
    // Without tables: the previous stage is missing, so a stage at "0" is open.
    TaskLevel level;
    level.id = "50001";
    level.star = "0";
    EXPECT_TRUE(TaskCellEx::isLevelOpen(&level));
    level.star = "";
    EXPECT_TRUE(TaskCellEx::isLevelOpen(&level)) << "an empty star counts as open";
    // Count and limit are equal as texts, which is what makes a stage used up.
    level.attackCountToday = "5";
    level.dailyLimit = "5";
    EXPECT_TRUE(TaskCellEx::isUsedUp(&level));
    level.attackCountToday = "05";
    // "05" has the value of the limit but not its text, so attempts are still left; an empty count
    // is likewise not the limit.
    EXPECT_FALSE(TaskCellEx::isUsedUp(&level));
    level.attackCountToday = "";
    EXPECT_FALSE(TaskCellEx::isUsedUp(&level));
    // With no stage to fail the condition the answer is true, and a null scene is treated the same
    // way.
    EXPECT_TRUE(TaskCellEx::isSceneAllThreeStar(nullptr)) << "a scene without stages";
}

// A row content whose task node lacks the children it expects skips those steps, with one line
// per kind of row and tag.
TEST_F(StageRows, AMissingChildIsSkipped) {
    enginetest::LogCapture log;
    // Made without a cell, so the row has no more than the empty node it is given next.
    TaskCellExLevel* row = TaskCellExLevel::create();
    row->setTaskNode(CCNode::create());
    row->updateCell(stage(50002));
    // The second update runs into the same missing children and must stay silent, or a scrolling
    // list would fill the log.
    row->updateCell(stage(50002));
    // Child 1 is the stage row's part and child 3 the front background: the update goes on past
    // the first gap and reports the second as well.
    EXPECT_EQ(log.count("stage: the stage row finds no child 1 under its node"), 1u);
    EXPECT_EQ(log.count("stage: the stage row finds no child 3 under its node"), 1u);
}

}  // namespace
