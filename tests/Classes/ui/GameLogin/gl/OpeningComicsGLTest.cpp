// The opening story on the toolkit stage, its clock driven by frames of a fixed 0.05 s (drawn
// where a case looks, the others run through the scheduler only): the prologue's lines and times, both parts' dialogue scripts (boxes, labels and their texts,
// the posts and the end), typing by whole UTF-8 characters, the player's own line from a good
// and a bad language text, the portrait without a companion, and a part number it does not
// know.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/GameLogin/story/OpeningComicsStep.h"
#include "Classes/ui/guide/GuideSheet.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/ui/GameLogin/gl/CreationStage.h"

using engine::CCNode;
using engine::CCObject;
using engine::CCPoint;

namespace {

constexpr double kFrame = 0.05;
engine::TextImageRenderer g_platformTextRenderer = nullptr;

// "UIShowGameFroPreGuide" as the root layer receives it: the value, the text's references at
// that moment, and the temple task then; it releases the text as the root layer does.
class GuidePosts : public CCObject {
public:
    GuidePosts() {
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(GuidePosts::onPost), "UIShowGameFroPreGuide", nullptr);
    }
    ~GuidePosts() override { engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void onPost(CCObject* object) {
        auto* text = dynamic_cast<engine::CCString*>(object);
        ASSERT_NE(text, nullptr);
        values.push_back(text->getCString());
        references.push_back(text->retainCount());
        tasks.push_back(TempleManager::getInstance()->getCurrentTaskId());
        text->release();
    }
    std::vector<std::string> values;
    std::vector<unsigned> references;
    std::vector<std::string> tasks;
};

class StoryStage : public logintest::CreationStage {
protected:
    void SetUp() override {
        CreationStage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        TempleManager::getInstance()->setCurrentTaskId("");
    }
    // The player's own companion, its gender text `gender`.
    void giveCompanion(const std::string& gender) {
        auto* npc = new NPC();
        npc->ismain = true;
        npc->gender = gender;
        person()->addNpc(npc);
        npc->release();
    }
    OpeningComicsStep* addStory(int part, int z = 0) {
        OpeningComicsStep* story = OpeningComicsStep::create();
        if (story == nullptr) return nullptr;
        story->setAnchorPoint(CCPoint(0, 0));
        story->setPosition(CCPoint(0, 0));
        scene_->addChild(story, z, 13);
        story->showStep(part);
        story_ = story;
        clock_ = 0;
        return story;
    }
    // Frames of 0.05 s until the story's clock reaches `seconds` after showStep (counted on
    // from its last value once the story has left the scene).  The last of them is a whole
    // frame, drawn, so every state a case checks has been on the screen; the ones before it
    // move the story as a frame does (deferred callbacks, scheduler, end-of-frame pool drain)
    // without the drawing, most of a software-rendered frame's time.
    void runTo(double seconds) {
        for (int guard = 0; guard < 4000; ++guard) {
            if (story_ != nullptr && story_->isRunning()) clock_ = story_->getClock();
            if (clock_ + kFrame / 2 >= seconds) return;
            if (clock_ + kFrame * 3 / 2 >= seconds) {
                harness_.step(kFrame);
            } else {
                undrawnFrame();
            }
            clock_ += kFrame;
        }
        ADD_FAILURE() << "the story's clock never reached " << seconds;
    }
    // A frame of 0.05 s without its drawing.  The harness clock stays put, so the next drawn
    // frame's delta is again one frame.
    static void undrawnFrame() {
        engine::CCDirectorCaller::drainDeferredCallbacks();
        engine::CCDirector::sharedDirector()->getScheduler()->update(static_cast<float>(kFrame));
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    static std::string labelText(CCNode* node) {
        auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
        return label != nullptr ? label->getString() : "<none>";
    }
    static std::string boxText(OpeningComicsStep* story, int boxTag) {
        CCNode* box = story->getChildByTag(boxTag);
        return box != nullptr ? labelText(box->getChildByTag(OpeningComicsStep::kLabelTag)) : "<no box>";
    }
    static std::vector<std::string> prologue(OpeningComicsStep* story, int count) {
        std::vector<std::string> texts;
        for (int tag = 0; tag < count; ++tag) texts.push_back(labelText(story->getChildByTag(tag)));
        return texts;
    }
    static bool showsFrame(CCNode* node, const char* name) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(node);
        return sprite != nullptr &&
               sprite->isFrameDisplayed(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
    }

    OpeningComicsStep* story_ = nullptr;  // the latest added, while a case keeps it alive
    double clock_ = 0;
};

TEST_F(StoryStage, TheFirstPartsPrologueShowsALineASecondThenLeavesForTheDialogue) {
    giveCompanion(text(502));
    OpeningComicsStep* story = addStory(0);
    ASSERT_NE(story, nullptr);
    const std::vector<std::string> lines = {
        "三界千万年的动乱,", "造成了多少悲欢离合!", "妖皇的陨落,",     "盘古的传承,",
        "天庭的野心……",     OpeningComicsStep::playerLine(), "这一切都将在我的手里终结！"};
    EXPECT_EQ(OpeningComicsStep::playerLine(), LangMgr::getInstance()->formatText(544, "s", 100, "云飞"));
    const float centreY = SmartRes::getInstance()->getCenter().y;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        runTo(i + 1 - kFrame);
        EXPECT_EQ(story->getChildByTag(i), nullptr);
        runTo(i + 1);
        CCNode* label = story->getChildByTag(i);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(labelText(label), lines[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(label->getPositionX(), 320);
        EXPECT_FLOAT_EQ(label->getPositionY(), centreY + 6 * 30 - i * 60);
        // It waits half a second, then fades in over half a second.
        EXPECT_EQ(dynamic_cast<engine::CCLabelTTF*>(label)->getOpacity(), 0);
        runTo(i + 1.5);
        EXPECT_LT(dynamic_cast<engine::CCLabelTTF*>(label)->getOpacity(), 40);
        runTo(i + 1.75);
        EXPECT_GT(dynamic_cast<engine::CCLabelTTF*>(label)->getOpacity(), 80);
        EXPECT_LT(dynamic_cast<engine::CCLabelTTF*>(label)->getOpacity(), 200);
    }
    runTo(9);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(dynamic_cast<engine::CCLabelTTF*>(story->getChildByTag(i))->getOpacity(), 255) << i;
    EXPECT_EQ(story->getPrologueCount(), 7);
    runTo(9.5 - kFrame);
    EXPECT_EQ(prologue(story, 7), lines);
    EXPECT_EQ(story->getUpperBox(), nullptr);
    runTo(9.5);
    ASSERT_NE(story->getUpperBox(), nullptr);
    for (int tag = 0; tag < 7; ++tag) EXPECT_EQ(story->getChildByTag(tag), nullptr) << tag;
}

TEST_F(StoryStage, TheFirstPartsDialogueTypesItsThreeLinesPostsZeroThenEndsWithOne) {
    giveCompanion(text(502));
    GuidePosts posts;
    OpeningComicsStep* story = addStory(0);
    ASSERT_NE(story, nullptr);
    story->retain();
    const double d = 9.5;
    runTo(d);
    CCNode* upper = story->getUpperBox();
    ASSERT_NE(upper, nullptr);
    CCNode* portrait = upper->getChildByTag(OpeningComicsStep::kPortraitTag);
    EXPECT_TRUE(showsFrame(portrait, "rw_xingongneng_004.png"));
    const float h = portrait->getContentSize().height;
    const float p = portrait->getContentSize().width;
    EXPECT_FLOAT_EQ(upper->getPositionX(), 5);
    EXPECT_FLOAT_EQ(upper->getPositionY(), 960 - h - 50);
    EXPECT_EQ(story->getCurrentLabel(), upper->getChildByTag(OpeningComicsStep::kLabelTag));
    EXPECT_FLOAT_EQ(story->getCurrentLabel()->getPositionX(), p - 30);
    EXPECT_FLOAT_EQ(story->getCurrentLabel()->getPositionY(), h / 2);
    EXPECT_FLOAT_EQ(story->getCurrentLabel()->getAnchorPoint().y, 0.5f);
    EXPECT_EQ(boxText(story, OpeningComicsStep::kUpperBoxTag), " ");
    auto* back = dynamic_cast<engine::extension::CCScale9Sprite*>(upper->getChildByTag(OpeningComicsStep::kBackTag));
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getPreferredSize().width, 630);
    EXPECT_FLOAT_EQ(back->getPreferredSize().height, 162);
    EXPECT_EQ(back->getScaleY(), 0);

    // Line 7 from 0.55 s, one character every 0.025 s (two a frame).
    runTo(d + 0.55);
    EXPECT_EQ(story->getCurrentLine(), "主人！主人！快起来！！！");
    runTo(d + 0.65);
    EXPECT_EQ(boxText(story, OpeningComicsStep::kUpperBoxTag), "主人！主");
    runTo(d + 1.0);
    EXPECT_EQ(boxText(story, OpeningComicsStep::kUpperBoxTag), "主人！主人！快起来！！！");
    // The box has opened and the portrait popped.
    EXPECT_FLOAT_EQ(back->getScaleY(), 1);
    EXPECT_FLOAT_EQ(portrait->getScale(), 1);

    runTo(d + 2.05 - kFrame);
    EXPECT_EQ(story->getLowerBox(), nullptr);
    runTo(d + 2.05);
    CCNode* lower = story->getLowerBox();
    ASSERT_NE(lower, nullptr);
    CCNode* hero = lower->getChildByTag(OpeningComicsStep::kPortraitTag);
    EXPECT_TRUE(showsFrame(hero, "rw_xingongneng_001.png"));
    const CCPoint home = hero->getPosition();
    EXPECT_FLOAT_EQ(home.x, 630 - hero->getContentSize().width / 2 - 3);
    EXPECT_FLOAT_EQ(lower->getPositionY(), 480 - hero->getContentSize().height);
    EXPECT_EQ(story->getCurrentLabel(), lower->getChildByTag(OpeningComicsStep::kLabelTag));
    EXPECT_FLOAT_EQ(story->getCurrentLabel()->getPositionX(), 40);

    // The shake from 2.45 s for 0.4 s ends where it started.
    runTo(d + 2.6);
    EXPECT_EQ(story->getCurrentLine(), "别吵！什么事啊？");
    runTo(d + 2.9);
    EXPECT_EQ(hero->getPosition().x, home.x);
    EXPECT_EQ(hero->getPosition().y, home.y);
    EXPECT_EQ(boxText(story, OpeningComicsStep::kLowerBoxTag), "别吵！什么事啊？");

    runTo(d + 3.95);
    EXPECT_EQ(story->getCurrentLabel(), upper->getChildByTag(OpeningComicsStep::kLabelTag));
    EXPECT_FLOAT_EQ(story->getCurrentLabel()->getPositionY(), h / 2 + 45);
    EXPECT_FLOAT_EQ(story->getCurrentLabel()->getAnchorPoint().y, 1);
    EXPECT_EQ(story->getCurrentLine(), text(166));
    EXPECT_EQ(boxText(story, OpeningComicsStep::kUpperBoxTag), "");
    runTo(d + 4.2);
    EXPECT_NE(portrait->getRotation(), 0);
    EXPECT_NE(boxText(story, OpeningComicsStep::kUpperBoxTag), "");

    runTo(d + 5.65 - kFrame);
    EXPECT_EQ(boxText(story, OpeningComicsStep::kUpperBoxTag), text(166)) << "typed whole before the part ends";
    EXPECT_TRUE(posts.values.empty());
    runTo(d + 5.65);
    EXPECT_EQ(posts.values, std::vector<std::string>{"0"});
    runTo(d + 6.4);
    EXPECT_EQ(dynamic_cast<engine::CCSprite*>(hero)->getOpacity(), 0);
    EXPECT_EQ(story->getParent(), scene_);

    runTo(d + 6.65);
    EXPECT_EQ(story->getParent(), nullptr);
    EXPECT_EQ(posts.values, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(posts.tasks, (std::vector<std::string>{"", "49"}));
    // The poster's autoreleased text plus the reference it hands the receiver.
    EXPECT_EQ(posts.references, (std::vector<unsigned>{2u, 2u}));
    EXPECT_FALSE(story->isRunning());
    runTo(d + 10);
    EXPECT_EQ(posts.values.size(), 2u);
    enginetest::LogCapture log;
    story->release();
    step();
    EXPECT_EQ(log.count("OpeningComicsStep进入西沟"), 1u);
    // The guide sheet stays in the cache: the story counts among its users for the run, so no
    // other user's release drops it.
    EXPECT_NE(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("rw_xingongneng_004.png"), nullptr);
    EXPECT_GE(guide::GuideSheet::users(), 1);
}

TEST_F(StoryStage, TheSecondPartTypesFiveLinesInFullSizedBoxesAndEndsWithTwo) {
    giveCompanion(text(502));
    GuidePosts posts;
    OpeningComicsStep* story = addStory(1, 10);
    ASSERT_NE(story, nullptr);
    story->retain();
    runTo(1);
    EXPECT_EQ(labelText(story->getChildByTag(0)), "就这样");
    runTo(4);
    EXPECT_EQ(prologue(story, 4),
              (std::vector<std::string>{"就这样", "作为一名Kelvoran", "我过着波澜不惊的生活", "直到有一天"}));
    EXPECT_FLOAT_EQ(story->getChildByTag(0)->getPositionY(), SmartRes::getInstance()->getCenter().y + 3 * 30);
    const double d = 6.5;
    runTo(d - kFrame);
    EXPECT_EQ(story->getUpperBox(), nullptr);
    runTo(d);
    CCNode* upper = story->getUpperBox();
    ASSERT_NE(upper, nullptr);
    for (int tag : {OpeningComicsStep::kPortraitTag, OpeningComicsStep::kBackTag, OpeningComicsStep::kFrameTag}) {
        EXPECT_EQ(upper->getChildByTag(tag)->getScaleY(), 1) << tag;
    }
    EXPECT_FLOAT_EQ(story->getCurrentLabel()->getAnchorPoint().y, 1);

    struct Row {
        double at;
        int box;
        std::string line;
    };
    const Row rows[] = {
        {0.3, OpeningComicsStep::kUpperBoxTag, "主人，不好啦，妖皇带大军打上天庭了！"},
        {3.7, OpeningComicsStep::kLowerBoxTag, "什么！？"},
        {6.7, OpeningComicsStep::kUpperBoxTag, "是的，妖皇连乾坤鼎都打碎了！"},
        {8.2, OpeningComicsStep::kUpperBoxTag, "玉帝急令所有Kelvoran下界寻找乾坤鼎碎片。"},
        {9.7, OpeningComicsStep::kLowerBoxTag, "好！我们立刻下界出发吧！"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        runTo(d + row.at);
        EXPECT_EQ(story->getCurrentLine(), row.line);
        EXPECT_EQ(story->getCurrentLabel(), story->getChildByTag(row.box)->getChildByTag(OpeningComicsStep::kLabelTag));
        runTo(d + row.at + 1.45);
        EXPECT_EQ(boxText(story, row.box), row.line);
    }
    // The lower box appeared at 1.8 s with its backgrounds already at full size.
    CCNode* lower = story->getLowerBox();
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->getChildByTag(OpeningComicsStep::kBackTag)->getScaleY(), 1);
    EXPECT_TRUE(posts.values.empty());
    runTo(d + 11.2 - kFrame);
    EXPECT_EQ(story->getParent(), scene_);
    runTo(d + 11.2);
    EXPECT_EQ(story->getParent(), nullptr);
    EXPECT_EQ(posts.values, std::vector<std::string>{"2"});
    EXPECT_EQ(posts.tasks, std::vector<std::string>{""});
    story->release();
}

TEST_F(StoryStage, TypingAdvancesByWholeCharactersAndStopsAtTheEnd) {
    giveCompanion(text(502));
    OpeningComicsStep* story = addStory(0);
    ASSERT_NE(story, nullptr);
    runTo(9.5);
    ASSERT_NE(story->getCurrentLabel(), nullptr);
    struct Row {
        std::string line;
        std::vector<std::string> shown;
    };
    const Row rows[] = {
        {"ab", {"a", "ab"}},
        {"é!", {"é", "é!"}},
        {"中文", {"中", "中文"}},
        {"😀x", {"😀", "😀x"}},
        {"a\xe4\xb8", {"a", "a\xe4\xb8"}},  // a cut character ends the line, never beyond it
        {"", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        story->startTypingLine(row.line);
        EXPECT_EQ(labelText(story->getCurrentLabel()), "");
        std::vector<std::string> shown;
        for (int tick = 0; tick < 10 && story->isTyping(); ++tick) {
            story->typingTick();
            if (story->isTyping()) shown.push_back(labelText(story->getCurrentLabel()));
        }
        EXPECT_FALSE(story->isTyping());
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(story->getTypingPosition(), static_cast<int>(row.line.size()));
    }
}

// A line is laid out and drawn once, when its typing starts; the ticks after it, several in
// one frame or one a frame, reveal its characters without drawing the text again.
int g_textRenders = 0;
bool countingTextRenderer(engine::CCImage* image, const engine::ccTextImageRequest& request) {
    ++g_textRenders;
    return g_platformTextRenderer(image, request);
}

TEST_F(StoryStage, ALineIsDrawnOnceAndTheTicksRevealIt) {
    giveCompanion(text(502));
    OpeningComicsStep* story = addStory(0);
    ASSERT_NE(story, nullptr);
    runTo(9.5);
    ASSERT_NE(story->getCurrentLabel(), nullptr);
    g_platformTextRenderer = engine::CCTexture2D::setTextImageRenderer(&countingTextRenderer);
    g_textRenders = 0;
    story->startTypingLine("一二三四五六七八");
    EXPECT_EQ(g_textRenders, 1);
    EXPECT_TRUE(story->getCurrentLabel()->isShowingPage());
    story->update(0.075f);  // the ticks at 0.025, 0.05 and 0.075
    EXPECT_EQ(labelText(story->getCurrentLabel()), "一二三");
    EXPECT_EQ(story->getCurrentLabel()->getRevealedCharacters(), 3u);
    story->update(0.025f);
    EXPECT_EQ(labelText(story->getCurrentLabel()), "一二三四");
    EXPECT_EQ(story->getCurrentLabel()->getRevealedCharacters(), 4u);
    EXPECT_EQ(g_textRenders, 1);
    engine::CCTexture2D::setTextImageRenderer(g_platformTextRenderer);
}

TEST_F(StoryStage, ThePortraitFollowsTheCompanionsGenderAndWithoutOneIsTheSecond) {
    struct Row {
        const char* name;
        bool companion;
        bool male;  // the companion's gender text is 502
        const char* frame;
        size_t logged;
    };
    const Row rows[] = {
        {"male companion", true, true, "rw_xingongneng_001.png", 0},
        {"other companion", true, false, "rw_xingongneng_002.png", 0},
        {"no companion", false, false, "rw_xingongneng_002.png", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dropPerson();
        PersonManager::getInstance()->setPerson(new Person());
        if (row.companion) giveCompanion(row.male ? text(502) : text(502) + "x");
        enginetest::LogCapture log;
        OpeningComicsStep* story = addStory(0);
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(log.count("the player has no companion of its own"), row.logged);
        EXPECT_EQ(story->isMalePortrait(), row.male);
        runTo(9.5 + 2.05);
        ASSERT_NE(story->getLowerBox(), nullptr);
        EXPECT_TRUE(showsFrame(story->getLowerBox()->getChildByTag(OpeningComicsStep::kPortraitTag), row.frame));
        story->removeFromParent();
        story_ = nullptr;
    }
    // Without any player the story still plays, with an empty name in its line.
    dropPerson();
    OpeningComicsStep* story = addStory(0);
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(story->isMalePortrait());
    EXPECT_EQ(OpeningComicsStep::playerLine(), LangMgr::getInstance()->formatText(544, "s", 100, ""));
}

TEST_F(StoryStage, AnUnknownPartLeavesTheStoryEmptyAndSilent) {
    GuidePosts posts;
    for (int part : {2, -1}) {
        OpeningComicsStep* story = addStory(part);
        ASSERT_NE(story, nullptr);
        // Its clock never starts: twenty seconds of frames, the last drawn.
        for (int frame = 0; frame < 399; ++frame) undrawnFrame();
        harness_.step(kFrame);
        EXPECT_EQ(story->getChildrenCount(), 0u) << part;
        EXPECT_EQ(story->getParent(), scene_);
        story->removeFromParent();
        story_ = nullptr;
    }
    EXPECT_TRUE(posts.values.empty());
}

// The player's line from a language file of the test's own: text 544 with one %s takes the
// name (cut whole at 99 bytes); one whose conversions do not match shows as it is, logged.
TEST(StoryLine, ThePlayersLineFormatsOnlyAMatchingTextAndCutsOnACharacter) {
    enginetest::ensurePool();
    enginetest::TempDir bundle;
    gametest::useGameBundleCopy(bundle.path());
    const std::string lang = bundle.path() + "/lang/zh.xml";
    std::string xml = enginetest::readFile(lang);
    const std::string good = "<t key=\"544\"><s>而我%s，</s></t>";
    ASSERT_NE(xml.find(good), std::string::npos);
    auto person = new Person();
    PersonManager::getInstance()->setPerson(person);
    struct Row {
        std::string text;
        std::string name;
        std::string line;
        size_t refused;
    };
    const std::string longName(120, 'n');
    const std::string wide = std::string(90, 'n') + "天天天天";
    const Row rows[] = {
        {"而我%s，", "云飞", "而我云飞，", 0},
        {"而我%s，", longName, "而我" + std::string(99 - std::string("而我").size(), 'n'), 0},
        {"%s", wide, std::string(90, 'n') + "天天天", 0},
        {"而我%d，", "云飞", "而我%d，", 1},
        {"而我%s%s，", "云飞", "而我%s%s，", 1},
        {"而我", "云飞", "而我", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string edited = xml;
        edited.replace(edited.find(good), good.size(), "<t key=\"544\"><s>" + row.text + "</s></t>");
        std::ofstream(lang, std::ios::trunc) << edited;
        LangMgr::getInstance()->resetForTesting();
        LangMgr::getInstance()->loadLangFile();
        person->name = row.name;
        enginetest::LogCapture log;
        const std::string line = OpeningComicsStep::playerLine();
        EXPECT_EQ(line, row.line);
        EXPECT_LE(line.size(), 99u);
        EXPECT_EQ(log.count("format refused"), row.refused);
    }
    PersonManager::getInstance()->setPerson(nullptr);
    person->release();
    LangMgr::getInstance()->resetForTesting();
}

}  // namespace
