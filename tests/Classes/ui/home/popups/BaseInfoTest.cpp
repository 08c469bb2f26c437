// The player-info and settings pop-ups read from the bundle's scene files without GL: the
// figures and refill texts, the clock under the game clock (local time in UTC), the refresh
// on the rename reply, the priorities, the settings pop-up opened above it with its switches
// and rows, and the openers of the later screens through HomeLoaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/homePage/BaseInfo.h"
#include "Classes/ui/panel/homePage/SystemSetting.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "tests/Classes/ui/home/popups/PopupFixture.h"
#include "tests/support/hub/HubTestSupport.h"

namespace {

using engine::CCNode;

// Fixture for the player-info pop-up and the settings above it. Both live in the tip host, as in
// the game. Tests change the player record and then call refreshInfo() or post the rename reply,
// because an open pop-up does not follow the record by itself.
class BaseInfoTest : public hometest::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Two rows are enough: a temple at level 4 is measured against the next level's row, 5,
        // and the highest levels share row 36.
        table("XTempleExp.csv", {{{"level", "5"}, {"name", "庙五"}, {"believerRequirement", "500"}},
                                 {{"level", "36"}, {"name", "庙极"}, {"believerRequirement", "9000"}}});
    }
    BaseInfo* open() {
        // Tests that need the record filled before the first reading call start() themselves, and
        // it is not repeated here.
        if (!running) start();
        auto* info = dynamic_cast<BaseInfo*>(read("BaseInfo", BaseInfoLoader::loader(), true));
        EXPECT_NE(info, nullptr);
        // Added through the host rather than straight to the scene, so that the pop-ups opened
        // from this one become its neighbours in the same layer.
        if (info != nullptr) TipManager::getInstance()->addTip(info);
        frames(1);
        return info;
    }
    // A label that is not there reads as "?", which fails a text comparison with a clear message
    // instead of crashing on null.
    static std::string textOf(BaseInfo* info, const char* name) {
        engine::CCLabelTTF* label = info->label(name);
        return label != nullptr ? label->getString() : "?";
    }
    // Compares by frame name through the shared cache. A missing sprite and a frame that was never
    // loaded both give false, so neither can pass for a match.
    static bool shows(engine::CCSprite* sprite, const char* frame) {
        engine::CCSpriteFrame* wanted =
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
        return sprite != nullptr && wanted != nullptr && sprite->isFrameDisplayed(wanted);
    }
    // onSetting() hands nothing back, so the new pop-up is looked for by class among the host's
    // children. Null means that none was opened.
    SystemSetting* openSettings(BaseInfo* info) {
        info->onSetting(nullptr);
        frames(1);
        CCNode* host = TipManager::getInstance()->getTipLayer();
        for (unsigned int i = 0; i < host->getChildrenCount(); ++i) {
            if (auto* setting = dynamic_cast<SystemSetting*>(host->getChildren()->objectAtIndex(i)))
                return setting;
        }
        return nullptr;
    }
    // rfind() with position 0 can match at the very start alone, so this is a starts-with test,
    // and whatever a recorded call carries after its name does not matter.
    bool audioCalled(const std::string& prefix) const {
        const auto& calls = audio->calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
};

TEST_F(BaseInfoTest, RefillTextsFollowThePointsMissing) {
    struct Row {
        const char* points;
        const char* stamina;
        const char* qi;
        const char* god;
    };
    const std::vector<Row> rows = {
        {"30", "体力已满", "灵气已满", "神力已满"},
        {"31", "体力已满", "灵气已满", "神力已满"},
        {"29", "体力0.5小时", "灵气0.5小时", "神力0.5小时"},
        {"23", "体力3.5小时", "灵气3.5小时", "神力3.5小时"},
        {"0", "体力15.0小时", "灵气15.0小时", "神力15.0小时"},
    };
    BaseInfo* info = open();
    ASSERT_NE(info, nullptr);
    for (const Row& row : rows) {
        person->stamina = row.points;
        person->qi = row.points;
        person->godstamina = row.points;
        // The same pop-up serves all rows; this call rereads the record and rewrites the labels.
        info->refreshInfo();
        EXPECT_EQ(textOf(info, "staminaDes"), row.stamina) << row.points;
        EXPECT_EQ(textOf(info, "magicDes"), row.qi) << row.points;
        EXPECT_EQ(textOf(info, "energyDes"), row.god) << row.points;
        EXPECT_EQ(textOf(info, "staminaTTF"), std::string(row.points) + "/30");
    }
}

TEST_F(BaseInfoTest, FiguresFromThePlayerRecord) {
    start();
    person->name = "云飞";
    person->id = "4242";
    person->level = "12";
    person->exp = "120";
    person->nextlevelexp = "500";
    person->merit = "33";
    person->believernumber = "77";
    // Level 4 looks up row 5, whose requirement of 500 is the maximum expected beside the 77
    // believers.
    person->templelevel = "4";
    // The team figure of 3 is made up of these two and one that counts without them.
    addNpc("2");
    addNpc("3");
    BaseInfo* info = open();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(textOf(info, "nameTTF"), "云飞");
    EXPECT_EQ(textOf(info, "idTTF"), "4242");
    EXPECT_EQ(textOf(info, "teamTTF"), "3/4");
    EXPECT_EQ(textOf(info, "expTTF"), "120/500");
    EXPECT_EQ(textOf(info, "meritTTF"), "33");
    EXPECT_EQ(textOf(info, "believerTTF"), "77/500");
    EXPECT_EQ(info->label("levelTTF")->getChildrenCount(), 1u);
    EXPECT_EQ(info->label("vipTTF")->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(info->label("vipTTF")->getScale(), 0.85f);
    EXPECT_TRUE(shows(info->getIconBG(), "bg_023.png"));
    EXPECT_TRUE(shows(info->getIcon(), "friend001_b.png"));

    // A next level of "0" shows the experience alone; temple level 36 and above use row 36.
    struct Row {
        const char* next;
        const char* temple;
        const char* exp;
        const char* believers;
    };
    // One level further would be 37 or 41, which the table lacks, so both rows must end at the
    // 9000 of level 36.
    for (const Row& row : std::vector<Row>{{"0", "36", "120", "77/9000"}, {"0", "40", "120", "77/9000"}}) {
        person->nextlevelexp = row.next;
        person->templelevel = row.temple;
        info->refreshInfo();
        EXPECT_EQ(textOf(info, "expTTF"), row.exp);
        EXPECT_EQ(textOf(info, "believerTTF"), row.believers) << row.temple;
    }
}

// A snapshot without experience or temple fields leaves them empty in the record; the pop-up
// shows 0 against the maximum rather than a blank before the "/".
TEST_F(BaseInfoTest, FiguresTheSnapshotLeftOutShowAsZero) {
    start();
    person->level = "12";
    person->templelevel = "4";
    person->nextlevelexp = "500";
    struct Row {
        const char* value;
        const char* exp;
        const char* stamina;
        const char* believers;
        const char* merit;
    };
    // A text that is no number, be it empty, a lone minus sign or one starting with a letter,
    // counts as 0. A real negative number is shown as it is, not raised to 0.
    const std::vector<Row> rows = {
        {"", "0/500", "0/30", "0/500", "0"},       {"-", "0/500", "0/30", "0/500", "0"},
        {"x1", "0/500", "0/30", "0/500", "0"},     {"7", "7/500", "7/30", "7/500", "7"},
        {"-3", "-3/500", "-3/30", "-3/500", "-3"},
    };
    BaseInfo* info = open();
    ASSERT_NE(info, nullptr);
    for (const Row& row : rows) {
        // One value goes into six fields, and each label then shows it against its own maximum:
        // 500 experience, 30 points, or the 500 believers of row 5. Merit has no maximum and
        // stands alone.
        person->exp = row.value;
        person->stamina = row.value;
        person->qi = row.value;
        person->godstamina = row.value;
        person->believernumber = row.value;
        person->merit = row.value;
        info->refreshInfo();
        EXPECT_EQ(textOf(info, "expTTF"), row.exp) << "'" << row.value << "'";
        EXPECT_EQ(textOf(info, "staminaTTF"), row.stamina) << "'" << row.value << "'";
        EXPECT_EQ(textOf(info, "magicTTF"), row.stamina) << "'" << row.value << "'";
        EXPECT_EQ(textOf(info, "energyTTF"), row.stamina) << "'" << row.value << "'";
        EXPECT_EQ(textOf(info, "believerTTF"), row.believers) << "'" << row.value << "'";
        EXPECT_EQ(textOf(info, "meritTTF"), row.merit) << "'" << row.value << "'";
    }
}

// The figures' plate and everything on it stay below the frame's title bar (the plate is drawn
// after the frame, so an overlap hides the title), and each figure stands on the plate.
TEST_F(BaseInfoTest, ThePlateLeavesTheTitleBarAndHoldsEveryFigure) {
    start();
    person->name = "云飞";
    person->exp = "120";
    person->nextlevelexp = "500";
    BaseInfo* info = open();
    ASSERT_NE(info, nullptr);
    // Boxes are taken to world space because the parts hang under different parents. Two opposite
    // corners are converted and sorted with min and abs, so a mirrored node still gives a box of
    // positive size.
    auto box = [](CCNode* node) {
        const engine::CCSize size = node->getContentSize();
        const engine::CCPoint a = node->convertToWorldSpace(engine::CCPoint(0, 0));
        const engine::CCPoint b = node->convertToWorldSpace(engine::CCPoint(size.width, size.height));
        return engine::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                              std::abs(b.y - a.y));
    };
    ASSERT_NE(info->getInfo()->getBasemap(), nullptr);
    const engine::CCRect bar = box(info->getInfo()->getBasemap());
    CCNode* plate = nullptr;
    for (unsigned int i = 0; i < info->getChildrenCount(); ++i) {
        auto* child = static_cast<CCNode*>(info->getChildren()->objectAtIndex(i));
        // The frame is passed over by identity, and the plate is then recognised by its class
        // among the direct children. If several children match, the last one is used.
        if (child != info->getInfo() && dynamic_cast<engine::extension::CCScale9Sprite*>(child) != nullptr)
            plate = child;
    }
    ASSERT_NE(plate, nullptr);
    const engine::CCRect under = box(plate);
    std::vector<std::pair<std::string, CCNode*>> parts = {
        {"plate", plate}, {"portrait", info->getIcon()}, {"quality frame", info->getIconBG()}};
    // The menu's children have no names to look up, so each goes in under the same word "button"
    // and is held to the same limits as the labels.
    for (unsigned int i = 0; i < info->getMenu()->getChildrenCount(); ++i) {
        parts.emplace_back("button", static_cast<CCNode*>(info->getMenu()->getChildren()->objectAtIndex(i)));
    }
    for (const char* name : {"nameTTF", "idTTF", "expTTF", "teamTTF", "meritTTF", "staminaTTF", "staminaDes",
                             "magicTTF", "magicDes", "energyTTF", "energyDes", "believerTTF", "timeTTF"}) {
        parts.emplace_back(name, info->label(name));
    }
    for (const auto& [name, node] : parts) {
        // The lookups above can give null, which box() would dereference.
        if (node == nullptr) continue;
        const engine::CCRect r = box(node);
        // Touching is allowed: a top edge exactly at the bar's lower edge passes.
        EXPECT_LE(r.getMaxY(), bar.getMinY()) << name << " reaches into the title bar";
        // The plate need not be compared with itself; the title bar is its one limit.
        if (node == plate) continue;
        EXPECT_TRUE(r.getMinX() >= under.getMinX() && r.getMaxX() <= under.getMaxX() &&
                    r.getMinY() >= under.getMinY() && r.getMaxY() <= under.getMaxY())
            << name << " off the plate";
    }
}

TEST_F(BaseInfoTest, TheClockAdvancesEachSecondAndTheRenameReplyRefreshes) {
    BaseInfo* info = open();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(textOf(info, "timeTTF"), "07:05:09");
    // 9 * 3600 + 5 * 60 + 3 is 32703 seconds, and hours, minutes and seconds each come out padded
    // to two digits.
    EXPECT_EQ(BaseInfo::clockText(9 * 3600 + 5 * 60 + 3), "09:05:03");
    struct Step {
        int seconds;
        const char* shown;
    };
    // The 61 seconds carry the time over a minute: 07:05:11 becomes 07:06:12.
    for (const Step& step : std::vector<Step>{{1, "07:05:10"}, {1, "07:05:11"}, {61, "07:06:12"}}) {
        for (int s = 0; s < step.seconds; ++s) {
            // Both moves are needed. The game clock supplies the time to show, while the step
            // drives the update that writes it into the label. Going second by second lets that
            // update run as it does in play.
            clock->advance(1);
            running->step(1.0);
        }
        EXPECT_EQ(textOf(info, "timeTTF"), step.shown);
    }
    // Other fields wait for the rename reply (or a reopening).
    person->name = "新名";
    person->stamina = "0";
    // Two more seconds pass and the new name still does not appear, so the clock's update leaves
    // the other labels alone.
    frames(2, 1.0);
    EXPECT_NE(textOf(info, "nameTTF"), "新名");
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateChangeName");
    // No frame runs after the post, so the refresh must happen inside the notification itself. It
    // covers the whole record: stamina 0 lacks 30 points, hence 15.0 hours.
    EXPECT_EQ(textOf(info, "nameTTF"), "新名");
    EXPECT_EQ(textOf(info, "staminaDes"), "体力15.0小时");
}

TEST_F(BaseInfoTest, PrioritiesAndTheRenameRequest) {
    BaseInfo* info = open();
    ASSERT_NE(info, nullptr);
    // The values step down from p = -3000: the frame gets p - 1, the frame's menu p - 2 and the
    // pop-up's own menu p - 3.
    info->setLayerPriority(-3000);
    EXPECT_EQ(info->getTouchPriority(), -3000);
    EXPECT_EQ(info->getInfo()->getTouchPriority(), -3001);
    EXPECT_EQ(info->getInfo()->getMenu()->getTouchPriority(), -3002);
    EXPECT_EQ(info->getMenu()->getTouchPriority(), -3003);
    posts->clear();
    // The button merely posts the request. Opening the rename pop-up is the host's work, and this
    // pop-up stays where it is.
    info->onTurnName(nullptr);
    EXPECT_EQ(posted(), (std::vector<std::string>{"UIShowChangeNameInfo"}));
    EXPECT_NE(info->getParent(), nullptr);
}

TEST_F(BaseInfoTest, SettingsOpenAboveWithTheirSwitchesAndRows) {
    BaseInfo* info = open();
    ASSERT_NE(info, nullptr);
    SystemSetting* setting = openSettings(info);
    ASSERT_NE(setting, nullptr);
    EXPECT_NE(info->getParent(), nullptr);
    EXPECT_TRUE(setting->getPosition().equals(SmartRes::getInstance()->getCenter()));
    // A first run shows both switches on.
    EXPECT_TRUE(shows(setting->getMusicStatus(), SystemSetting::kOnFrame));
    EXPECT_TRUE(shows(setting->getEffectStatus(), SystemSetting::kOnFrame));
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();

    audio->clear();
    setting->onMusic(nullptr);
    // The fallback is the opposite of the expected value here and in the later reads of the
    // switches. A key that was never written would return the fallback and fail the check.
    EXPECT_FALSE(defaults->getBoolForKey("musicCtrl", true));
    EXPECT_TRUE(audioCalled("stopBackgroundMusic"));
    EXPECT_TRUE(shows(setting->getMusicStatus(), SystemSetting::kOffFrame));
    audio->clear();
    // The second press must undo all three effects of the first: the stored setting, the sound and
    // the picture.
    setting->onMusic(nullptr);
    EXPECT_TRUE(defaults->getBoolForKey("musicCtrl", false));
    EXPECT_TRUE(audioCalled("playBackgroundMusic"));
    EXPECT_TRUE(shows(setting->getMusicStatus(), SystemSetting::kOnFrame));

    // Both off: the audio engine is shut down.
    setting->onMusic(nullptr);
    // Music is already off at this point. Clearing the record now means that the "end" found below
    // was caused by the effect switch.
    audio->clear();
    setting->onEffect(nullptr);
    EXPECT_FALSE(defaults->getBoolForKey("effectCtrl", true));
    EXPECT_TRUE(shows(setting->getEffectStatus(), SystemSetting::kOffFrame));
    EXPECT_TRUE(audioCalled("end"));

    // Without the notice board rows 2 and 3 are hidden and their menus keep their priority.
    for (int row = 0; row <= 3; ++row) {
        EXPECT_EQ(setting->getInfoNode()->getChildByTag(row)->isVisible(), row < 2) << row;
        // A row's menu counts as reacting when it has been given -2149. Visibility and priority
        // are checked separately, since hiding a row does not by itself show that its menu was
        // left out.
        const bool reacts = setting->getRowMenu(row)->getTouchPriority() == -2149;
        EXPECT_EQ(reacts, row < 2) << row;
    }
    // The host's priority: the frame gets p itself.
    setting->setLayerPriority(-2500);
    EXPECT_EQ(setting->getTouchPriority(), -2500);
    EXPECT_EQ(setting->getInfo()->getTouchPriority(), -2500);
    EXPECT_EQ(setting->getInfo()->getMenu()->getTouchPriority(), -2501);
}

TEST_F(BaseInfoTest, WithTheNoticeBoardAllFourRowsReact) {
    start();
    // This flag is what brings in rows 2 and 3. It is set before the settings are opened, so that
    // they find it when they arrange their rows.
    GameInfo::getInstance()->activityopening6 = true;
    BaseInfo* info = open();
    ASSERT_NE(info, nullptr);
    SystemSetting* setting = openSettings(info);
    ASSERT_NE(setting, nullptr);
    for (int row = 0; row <= 3; ++row) {
        EXPECT_TRUE(setting->getInfoNode()->getChildByTag(row)->isVisible()) << row;
        EXPECT_EQ(setting->getRowMenu(row)->getTouchPriority(), -2149) << row;
    }
    // The flag sits in a singleton that outlives the pop-ups, so it is turned off again for
    // whatever runs next.
    GameInfo::getInstance()->activityopening6 = false;
}

// The later screens' classes as a test registers them.
class TestBoard : public engine::CCLayer {
public:
    // The layer is returned autoreleased: it must be added to a parent or retained before the pool
    // is next emptied, or it is gone.
    static TestBoard* create() {
        auto* node = new TestBoard();
        node->init();
        node->autorelease();
        return node;
    }
};
class TestBoardLoader : public engine::CCNodeLoaderFor<TestBoardLoader, TestBoard> {
public:
    // Wraps the inherited loader() in a function returning the base pointer, the form whose
    // address is handed to HomeLoaders::set() below.
    static engine::CCNodeLoader* loaderNode() { return loader(); }
};

// Converted to int so that the count can be used in signed sums and as a loop bound.
int hostCount() { return static_cast<int>(TipManager::getInstance()->getTipLayer()->getChildrenCount()); }

TEST_F(BaseInfoTest, LaterScreensOpenOnlyThroughARegisteredLoader) {
    start();
    // The scene file is in place from the start, so when the first onCDKey() opens nothing, the
    // lack of a loader is the reason and not the lack of a file.
    hubtest::writeScene(bundle.path(), "CDKeyPanel", "CDKeyPanel");
    BaseInfo* info = open();
    ASSERT_NE(info, nullptr);
    SystemSetting* setting = openSettings(info);
    ASSERT_NE(setting, nullptr);
    // The host already holds the player-info and settings pop-ups, so the checks count from here
    // and not from zero.
    const int before = hostCount();
    setting->onAnnounce(nullptr);
    setting->onCDKey(nullptr);
    EXPECT_EQ(hostCount(), before);

    // Both names may share one loader, because the test looks at the number, class and position of
    // what opens and not at which name opened it.
    HomeLoaders::set("GongGao", &TestBoardLoader::loaderNode);
    HomeLoaders::set("CDKeyPanel", &TestBoardLoader::loaderNode);
    setting->onAnnounce(nullptr);
    setting->onCDKey(nullptr);
    ASSERT_EQ(hostCount(), before + 2);
    CCNode* host = TipManager::getInstance()->getTipLayer();
    // New pop-ups are appended after the existing ones, so the two openings are found at the
    // indexes before and before + 1.
    for (int i = before; i < before + 2; ++i) {
        auto* board =
            dynamic_cast<TestBoard*>(host->getChildren()->objectAtIndex(static_cast<unsigned int>(i)));
        ASSERT_NE(board, nullptr) << i;
        EXPECT_TRUE(board->getPosition().equals(SmartRes::getInstance()->getCenter()));
    }
    // Opening a further screen leaves the settings open beneath it.
    EXPECT_NE(setting->getParent(), nullptr);
}

}  // namespace

namespace {

// A language file whose refill texts carry conversions other than the one number: each is
// shown as it stands, never used as a format.
TEST_F(BaseInfoTest, RefillTextsWithOtherConversionsShowAsTheyStand) {
    // The three texts go wrong in different ways: a string conversion in the number's place, an
    // integer conversion followed by %n, and the fitting %.1f followed by one conversion too many.
    // Used as a format with a single number, %s would take it for a pointer and %n would write to
    // memory, which is undefined behaviour.
    ModelFixture::text(532, "体力%s小时");
    ModelFixture::text(448, "灵气%d%n");
    ModelFixture::text(521, "神力%.1f%s");
    BaseInfo* info = open();
    ASSERT_NE(info, nullptr);
    // With 10 of 30 points 20 are missing, so the refill texts are chosen and not the ones for a
    // full bar. A proper text would read 10.0 hours here.
    person->stamina = "10";
    person->qi = "10";
    person->godstamina = "10";
    info->refreshInfo();
    EXPECT_EQ(textOf(info, "staminaDes"), "体力%s小时");
    EXPECT_EQ(textOf(info, "magicDes"), "灵气%d%n");
    EXPECT_EQ(textOf(info, "energyDes"), "神力%.1f%s");
}

}  // namespace
