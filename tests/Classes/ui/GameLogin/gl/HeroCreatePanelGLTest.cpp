// Character creation read from the bundle's "ccb/HeroCreatePanel" on the toolkit stage: the
// sample width and the first random name, the sex buttons tapped through the touch dispatcher,
// typed names through the name alert, the checks before sending (nothing reaches the game
// connection, the menu stays on, no flag changes), the creation question's two answers, the
// guide path without a question, the server's error replies and the caches at destruction.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/UILoading.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/GameLogin/HeroCreatePanel.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "tests/Classes/ui/GameLogin/gl/CreationStage.h"
#include "tools/gen_game_assets/Art.h"

using engine::CCNode;
using engine::CCPoint;

namespace {

using gametest::RecordingDialogs;

// Loads the creation panel, drives it with taps or direct calls to its handlers, and checks name,
// sex, picture, flags, menu and the commands sent. A name reaches the label by random draw,
// through the alert or by being set directly; callBackStart() then checks it and either sends at
// once, when the guide is needed, or asks a question whose answer sends. connect() must come first
// for a command to be recorded. On the guide path and after a declined question the menu is off
// from the send until the reply.
class HeroCreateStage : public logintest::CreationStage {
protected:
    HeroCreatePanel* openPanel() {
        // A failed load or a node of another class gives null here. It is returned before the
        // scene is touched, and the callers assert on it.
        auto* panel = dynamic_cast<HeroCreatePanel*>(
            GameHelper::createNodeFromCCB("ccb/", "HeroCreatePanel", HeroCreatePanelLoader::loader(), nullptr));
        if (panel == nullptr) return nullptr;
        panel->setPosition(SmartRes::getInstance()->getCenter());
        scene_->addChild(panel);
        step(2);
        return panel;
    }
    // A tap on the centre of a menu button.
    void press(CCNode* button) {
        // For a button of 100 by 40 the middle is (50, 20) in its own space; spot() turns that
        // into the world point at which the tap is made.
        const CCPoint at = spot(button, 0.5f, 0.5f);
        tap(at.x, at.y);
        step();
    }
    // Compares the sprite with the two hero pictures in the frame cache and returns the name of
    // the match, or an empty string when it shows neither. The picture sheet has to be loaded for
    // the lookup to work.
    std::string frameOf(engine::CCSprite* sprite) {
        for (const char* name : {"bg_juese_05.png", "bg_juese_06.png"}) {
            if (sprite->isFrameDisplayed(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name))) {
                return name;
            }
        }
        return "";
    }
    // The flags a refused name must leave alone, set to values the panel would change.
    void setFlags() {
        GameInfo::getInstance()->setStorySkipped(true);
        GameInfo::getInstance()->setGuideMode(true);
    }

    // Records from before the panel opens until the case ends, so cases clear it ahead of the step
    // they want to look at.
    gametest::BoxRecorder boxes;
};

// Builds each pairing of a family name with a given name: 3 families and 4 given names yield at
// most 12, as the set folds equal results. A table that cannot be opened or an empty family set
// gives an empty result, so a later count of 1 fails instead of passing unnoticed.
std::set<std::string> namesOf(const char* table, const char* column, const std::set<std::string>& families) {
    std::set<std::string> names;
    ConfigHelper helper;
    CSVFile* reader = helper.openFile((std::string("config/") + table).c_str());
    if (reader == nullptr) return names;
    while (reader->NextRow()) {
        // Declared inside the loop, so nothing of the previous row remains if a read leaves it
        // untouched.
        std::string given;
        reader->CSVRead(column, given);
        for (const std::string& family : families) names.insert(family + given);
    }
    reader->Close();
    return names;
}

// Reads the family names shared by the men's and women's tables. Repeats are folded, and an
// unreadable table gives an empty set.
std::set<std::string> familyNames() {
    std::set<std::string> families;
    ConfigHelper helper;
    CSVFile* reader = helper.openFile("config/HeroFirstName.csv");
    if (reader == nullptr) return families;
    while (reader->NextRow()) {
        std::string family;
        reader->CSVRead("FirstName", family);
        families.insert(family);
    }
    reader->Close();
    return families;
}

TEST_F(HeroCreateStage, LoadsWithTheSampleWidthARandomMaleNameAndTheMalePicture) {
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    engine::CCLabelTTF* label = panel->getHeroNameLabel();
    ASSERT_NE(label, nullptr);
    // Copied before the label is overwritten with the sample on the next line, because
    // getHeroName() follows the label's text.
    const std::string shown = panel->getHeroName();
    label->setString(HeroCreatePanel::kNameSample);
    // Measures the sample in the panel's own label, so font and size are the ones the limit was
    // taken with.
    EXPECT_FLOAT_EQ(panel->getMaxNameWidth(), label->getContentSize().width);
    EXPECT_GT(panel->getMaxNameWidth(), 0);
    const std::set<std::string> men = namesOf("HeroMan.csv", "ManName", familyNames());
    // Separates an unreadable or empty table from a wrong name, which the next check would
    // otherwise report alike.
    ASSERT_FALSE(men.empty());
    EXPECT_EQ(men.count(shown), 1u) << shown;
    EXPECT_EQ(panel->getSex(), 1);
    EXPECT_EQ(frameOf(panel->getHeroPic()), "bg_juese_05.png");
    // Draws a new frame before the pixels are read.
    step();
    // A point a quarter across and three quarters up the picture: for 400 by 600 that is (100,
    // 450) in its own space.
    const CCPoint quarter = spot(panel->getHeroPic(), 0.25f, 0.75f);
    uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(quarter.x), static_cast<int>(quarter.y),
                                      "bg_juese_05.png", 24);
    // The background is in the texture cache, the touch dispatch on.
    EXPECT_NE(engine::CCTextureCache::sharedTextureCache()->textureForKey(HeroCreatePanel::kBackground), nullptr);
    EXPECT_TRUE(engine::CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(HeroCreateStage, ChoosingTheOtherSexDrawsItsNameCaptionAndPictureAndTheSameSexNothing) {
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const std::set<std::string> families = familyNames();
    const std::set<std::string> women = namesOf("HeroWoman.csv", "WomanName", families);
    const std::set<std::string> men = namesOf("HeroMan.csv", "ManName", families);
    struct Row {
        int tag;
        int sex;
        const std::set<std::string>* names;
        int caption;
        const char* frame;
    };
    // The order matters: the panel opens with sex 1, so the woman comes first and the man second,
    // and both first presses are real changes.
    const Row rows[] = {{2, 2, &women, 654, "bg_juese_06.png"}, {1, 1, &men, 653, "bg_juese_05.png"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        // A fresh capture per row, so the count of one belongs to this row's first press.
        enginetest::LogCapture log;
        press(row.tag == 1 ? panel->getHeroMan() : panel->getHeroLady());
        EXPECT_EQ(log.count("选择主角"), 1u);
        EXPECT_EQ(panel->getSex(), row.sex);
        EXPECT_EQ(row.names->count(panel->getHeroName()), 1u) << panel->getHeroName();
        EXPECT_EQ(std::string(panel->getSexCaption()->getString()), text(row.caption));
        // The old picture fades out before the frame changes.
        step(10);
        // The old picture is still shown after these ten steps and the one inside press(). After
        // 25 more the new frame is in place, and full opacity shows that the fade back in has
        // ended too.
        EXPECT_NE(frameOf(panel->getHeroPic()), row.frame);
        step(25);
        EXPECT_EQ(frameOf(panel->getHeroPic()), row.frame);
        EXPECT_EQ(panel->getHeroPic()->getOpacity(), 255);

        // The chosen sex again: the same name, no animation.
        const std::string name = panel->getHeroName();
        // The earlier animation is over by now, so an action found running after this press could
        // only have been started by it.
        press(row.tag == 1 ? panel->getHeroMan() : panel->getHeroLady());
        EXPECT_EQ(panel->getHeroName(), name);
        EXPECT_EQ(panel->getHeroPic()->numberOfRunningActions(), 0u);
    }
}

TEST_F(HeroCreateStage, TheRandomButtonDrawsFromTheCurrentSexWithoutMeasuring) {
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const std::set<std::string> women = namesOf("HeroWoman.csv", "WomanName", familyNames());
    panel->onSelectHero(panel->getHeroLady());
    // A random name never meets the width limit, even when the limit is below it.
    panel->getHeroNameLabel()->setString("x");
    enginetest::LogCapture log;
    // Twenty draws, since a single name from the women's table could be luck.
    for (int i = 0; i < 20; ++i) {
        panel->callBackRandomName(nullptr);
        EXPECT_EQ(women.count(panel->getHeroName()), 1u) << panel->getHeroName();
    }
    EXPECT_EQ(log.count("随即取名"), 20u);
    // A typed name that is too wide brings a toast, as the next case shows. None here means that
    // no drawn name was turned down.
    EXPECT_TRUE(boxes.toasts().empty());
}

TEST_F(HeroCreateStage, TypedNamesComeThroughTheAlertAndAWiderOneBringsTheOldBack) {
    RecordingDialogs dialogs;
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const std::string first = panel->getHeroName();
    enginetest::LogCapture log;
    press(panel->getNameButton());
    EXPECT_EQ(log.count("创建名字"), 1u);
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    // This reference is used up to the limit check and not later: the alerts opened in the loop
    // below extend the list and may move its elements.
    const RecordingDialogs::Alert& alert = dialogs.alerts[0];
    EXPECT_EQ(alert.title, text(378));
    EXPECT_EQ(alert.message, text(400));
    EXPECT_EQ(alert.button0, text(216));
    EXPECT_EQ(alert.button1, text(65));
    // The alert starts with the name now shown, so the player edits it instead of typing from
    // nothing.
    EXPECT_EQ(alert.initial, first);
    EXPECT_EQ(alert.limit, 255);

    struct Row {
        std::string typed;
        bool kept;  // the typed name stays
    };
    const std::string sample = HeroCreatePanel::kNameSample;
    // The limit is inclusive: the sample is exactly as wide as allowed and stays, and one more
    // character is refused. The row of Latin letters shows that width decides and not the number
    // of characters outside ASCII.
    const Row rows[] = {
        {"李逍遥", true},
        {sample, true},  // exactly the widest sample
        {sample + "啊", false},
        {"WWWWWWWWWWWWWWWWWWWW", false},
        {"", true},  // the start button decides about an empty name
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        boxes.clear();
        // What a refused name must return to. After the second row the label holds the sample, so
        // the third and fourth rows both fall back to it.
        const std::string before = panel->getHeroName();
        panel->callBackName(nullptr);
        // Answers the newest alert with button 1, which takes the text over. Button 0 leaves the
        // name alone, as shown after the loop.
        dialogs.press(dialogs.alerts.size() - 1, 1, row.typed);
        EXPECT_EQ(panel->getHeroName(), row.kept ? row.typed : before);
        EXPECT_EQ(boxes.toasts(), row.kept ? std::vector<std::string>{} : std::vector<std::string>{text(384)});
        if (!row.kept) {
            EXPECT_EQ(toastShown(), text(384));
        }
    }
    // The first button and a payload that is no text change nothing.
    panel->getHeroNameLabel()->setString("李逍遥");
    panel->callBackName(nullptr);
    dialogs.press(dialogs.alerts.size() - 1, 0, "别的");
    // Posts under the alert's notification name with a number as the payload. The panel must
    // ignore it and not treat the object as a string.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("Data_FromUIAlertView",
                                                                             engine::CCInteger::create(3));
    EXPECT_EQ(panel->getHeroName(), "李逍遥");
}

TEST_F(HeroCreateStage, NamesThatWouldBreakTheCommandAreRefusedBeforeAnythingIsSent) {
    connect();
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // "CreateCharacter " + name + " 10901" fits 99 bytes with 77 bytes of name.
    struct Row {
        std::string name;
        int refusal;  // language text, 0 sent
    };
    // The limit counts bytes: 16 for "CreateCharacter ", 77 for the name and 6 for " 10901" make
    // 99, so 78 letters are one too many. 75 letters and a two-byte character still fit. Text 399
    // covers empty names, ASCII and Unicode spaces and line breaks, control characters and
    // malformed UTF-8, such as a lead byte followed by "(" or an encoded surrogate.
    const Row rows[] = {
        {"李 逍遥", 399},
        {"李\t逍遥", 399},
        {"李\n逍遥", 399},
        {"李\u3000逍遥", 399},
        {"李\u00a0逍遥", 399},
        {"李\u2028逍遥", 399},
        {"李\xc2\x85逍遥", 399},
        {"李\x7f逍遥", 399},
        {"bad\xc3(", 399},
        {"\xed\xa0\x80", 399},
        {"", 399},
        {" ", 399},
        {std::string(78, 'n'), 384},
        {std::string(75, 'n') + "\xc3\xa9", 0},
        {std::string(77, 'n'), 0},
        {"李逍遥", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HeroCreatePanel::typedNameRefusal(row.name), row.refusal);
        // For accepted names only the verdict is checked in this loop; the two longest are sent
        // further down.
        if (row.refusal == 0) continue;
        boxes.clear();
        setFlags();
        gametest::CommandRecorder commands;
        // Set on the label directly, past the alert and its width check, so the start button's own
        // check has to catch the name.
        panel->getHeroNameLabel()->setString(row.name.c_str());
        panel->callBackStart(nullptr);
        EXPECT_TRUE(commands.commands().empty());
        EXPECT_EQ(boxes.toasts(), std::vector<std::string>{text(row.refusal)});
        EXPECT_EQ(toastShown(), text(row.refusal));
        // No question either: the name is checked before the player is asked about the story.
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_TRUE(panel->getMenu()->isTouchEnabled());
        EXPECT_TRUE(GameInfo::getInstance()->isStorySkipped());
        EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());
    }
    // What fits is sent whole, without a question when the server asked for the guide.
    GameInfo::getInstance()->setNeedShowGuide(true);
    for (const std::string& name : {std::string(77, 'n'), std::string(75, 'n') + "\xc3\xa9"}) {
        gametest::CommandRecorder commands;
        panel->getHeroNameLabel()->setString(name.c_str());
        panel->callBackStart(nullptr);
        EXPECT_EQ(commands.commands(), std::vector<std::string>{"CreateCharacter " + name + " 10901"});
        EXPECT_EQ(commands.commands()[0].size(), 99u);
        // Takes the place of the server's reply, so the second name starts from a panel that is no
        // longer waiting.
        panel->onCreateHeroResult(nullptr);
    }
}

TEST_F(HeroCreateStage, TheGuidePathSendsAtOnceWithTheStoryOnAndTheMenuOff) {
    connect();
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->onSelectHero(panel->getHeroLady());
    panel->getHeroNameLabel()->setString("林月如");
    GameInfo::getInstance()->setNeedShowGuide(true);
    // Both flags are set to true first, so that the false values below are the panel's doing and
    // not left over.
    setFlags();
    gametest::CommandRecorder commands;
    enginetest::LogCapture log;
    panel->callBackStart(nullptr);
    EXPECT_EQ(log.count("开始游戏"), 1u);
    EXPECT_TRUE(boxes.boxes().empty());
    // The closing number follows the chosen sex: 10902 for the woman here, 10901 for the man in
    // the other cases.
    EXPECT_EQ(commands.commands(), std::vector<std::string>{"CreateCharacter 林月如 10902"});
    EXPECT_FALSE(GameInfo::getInstance()->isStorySkipped());
    EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
    EXPECT_FALSE(panel->getMenu()->isTouchEnabled());
    // No button answers until the reply, also with the network-wait indicator gone.
    Singleton<UILoading>::getInstance()->hideLoading();
    step();
    press(panel->getHeroMan());
    EXPECT_EQ(panel->getSex(), 2);
    // The reply's notification turns the menu back on. The same press that had no effect before
    // now changes the sex, which shows that the tap was well aimed the first time.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UICreateHeroResult");
    EXPECT_TRUE(panel->getMenu()->isTouchEnabled());
    step();
    press(panel->getHeroMan());
    EXPECT_EQ(panel->getSex(), 1);
}

TEST_F(HeroCreateStage, TheQuestionConfirmedSkipsTheStoryAndPresetsTheBattlePower) {
    connect();
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->getHeroNameLabel()->setString("李逍遥");
    GameInfo::getInstance()->setGuideMode(true);
    gametest::CommandRecorder commands;
    // The fixture's SetUp() left the guide request off, so the start button asks instead of
    // sending.
    panel->callBackStart(nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const MessageBoxManager::BoxShown& box = boxes.boxes()[0];
    EXPECT_EQ(box.text, text(512));
    EXPECT_NE(box.mode, 0);
    // The panel is converted to the callback base before comparing, as the address of a base part
    // can differ from that of the whole object.
    EXPECT_EQ(box.target, static_cast<MessageBoxCallBack*>(panel));
    EXPECT_TRUE(box.dim);
    EXPECT_FALSE(box.close);
    // Nothing goes out while the question is open; the answer does the sending.
    EXPECT_TRUE(commands.commands().empty());

    ASSERT_TRUE(boxes.answer(0, gametest::BoxRecorder::Answer::Ok));
    EXPECT_EQ(commands.commands(), std::vector<std::string>{"CreateCharacter 李逍遥 10901"});
    EXPECT_TRUE(GameInfo::getInstance()->isStorySkipped());
    EXPECT_TRUE(GameInfo::getInstance()->isGuideMode());
    // Confirming writes the power into both fields as text. Declining, in the next case, leaves
    // the first at "0".
    EXPECT_EQ(person()->battlepower, "1783");
    EXPECT_EQ(person()->battlePowerBefore, "1783");
    // The network-wait indicator blocks touches meanwhile; the menu stays on.
    EXPECT_TRUE(panel->getMenu()->isTouchEnabled());
}

TEST_F(HeroCreateStage, TheQuestionDeclinedPlaysTheStoryAndSwitchesTheMenuOff) {
    connect();
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->onSelectHero(panel->getHeroLady());
    panel->getHeroNameLabel()->setString("林月如");
    // Starts from true for both flags, so that the declined question visibly clears them.
    setFlags();
    gametest::CommandRecorder commands;
    panel->callBackStart(nullptr);
    // Declining ends as the guide path does: the command goes out, the story is on and the menu is
    // off until the reply.
    ASSERT_TRUE(boxes.answer(0, gametest::BoxRecorder::Answer::Cancel));
    EXPECT_EQ(commands.commands(), std::vector<std::string>{"CreateCharacter 林月如 10902"});
    EXPECT_FALSE(GameInfo::getInstance()->isStorySkipped());
    EXPECT_FALSE(GameInfo::getInstance()->isGuideMode());
    EXPECT_FALSE(panel->getMenu()->isTouchEnabled());
    EXPECT_EQ(person()->battlepower, "0");
}

TEST_F(HeroCreateStage, WithoutAConnectionNothingIsSentAndTheMenuStaysOn) {
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->getHeroNameLabel()->setString("李逍遥");
    gametest::CommandRecorder commands;
    // The declined answer is the path that turns the menu off when it sends. Without connect()
    // nothing is sent, so the menu must stay on, or no reply would ever come to restore it.
    panel->msgBoxCallBackCancel(nullptr);
    EXPECT_TRUE(commands.commands().empty());
    EXPECT_TRUE(panel->getMenu()->isTouchEnabled());
}

TEST_F(HeroCreateStage, ErrorRepliesShowTheirTextAndTurnTheMenuBackOn) {
    connect();
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->getHeroNameLabel()->setString("李逍遥");
    const struct {
        int error;
        int text;
    } rows[] = {{1, 334}, {2, 309}, {3, 269}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        // With the guide wanted, the start button sends without a question and switches the menu
        // off, which is the state an error reply has to undo.
        GameInfo::getInstance()->setNeedShowGuide(true);
        panel->callBackStart(nullptr);
        // Proves that the menu is off before the reply, so the later check shows a change.
        // Stopping here keeps a failed send from being read as a good reply.
        ASSERT_FALSE(panel->getMenu()->isTouchEnabled());
        boxes.clear();
        Q7::Protocol::CreateCharacterResult reply;
        reply.set_error(static_cast<Q7::Protocol::CreateAccountError>(row.error));
        // Delivered under the message's name, so the reply reaches the panel through the game's
        // own handling and not by a direct call to the panel.
        gametest::dispatch("CreateCharacterResult", reply);
        EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{text(row.text)});
        EXPECT_TRUE(panel->getMenu()->isTouchEnabled());
        // The sex and name stay.
        EXPECT_EQ(panel->getHeroName(), "李逍遥");
        EXPECT_EQ(panel->getSex(), 1);
    }
}

TEST_F(HeroCreateStage, LeavingDropsTheObserversAndDestructionTheSheetAndBackground) {
    HeroCreatePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Keeps the panel alive outside the scene, so the post below tests whether it still listens
    // and the later release decides when it is destroyed.
    panel->retain();
    panel->removeFromParent();
    // Out of the scene it takes no typed name.
    const std::string name = panel->getHeroName();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("Data_FromUIAlertView",
                                                                             engine::CCString::create("李逍遥"));
    EXPECT_EQ(panel->getHeroName(), name);
    // The picture is still cached while the panel exists, so its absence after the release is the
    // result of the destruction.
    ASSERT_NE(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_juese_06.png"), nullptr);
    // Drops the last reference, which runs the destructor that clears the sheet's frames and both
    // textures from the caches.
    panel->release();
    step();
    EXPECT_EQ(engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_juese_06.png"), nullptr);
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->textureForKey(HeroCreatePanel::kBackground), nullptr);
    EXPECT_EQ(engine::CCTextureCache::sharedTextureCache()->textureForKey(HeroCreatePanel::kSheetTexture), nullptr);
}

}  // namespace
