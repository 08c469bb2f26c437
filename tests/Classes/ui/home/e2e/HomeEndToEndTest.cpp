// The main screen at the end of the road, in one process (roadtest::RoadTest: the real
// delegate and root layer with wireGameServices(), the build's bundle, the loopback account
// server and the scripted game server beside it).  The committed road script takes a new
// player from the logo through registration, server choice and creation (the question
// confirmed) to the hub; the home script logs in the level-12, VIP-2 character of the
// committed accounts list and opens the player-info and settings pop-ups.  Each screenshot
// line is checked by the node states and pixels of its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/homePage/BaseInfo.h"
#include "Classes/ui/panel/homePage/MainInterface.h"
#include "Classes/ui/panel/homePage/SystemSetting.h"
#include "Classes/ui/uiMain/BottomMenu.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/layers/CCMenu.h"
#include "tests/support/road/RoadFixture.h"

namespace {

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCPoint;
using roadtest::expectColourAt;
using roadtest::expectFrameShown;
using roadtest::expectSpriteShows;
using roadtest::inkInside;

// The road script's new player.
constexpr char kRoadPassword[] = "abc123";
// The centre of the top bar's background, clear of its labels.
const CCPoint kTopBarCentre(320, roadtest::kHeight - 37);

std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A colour under `layers` black dims of the common frame (alpha 155 each).
assetgen::Rgba dimmed(assetgen::Rgba colour, int layers) {
    for (int i = 0; i < layers; ++i) {
        colour.r = static_cast<uint8_t>(colour.r * 100 / 255);
        colour.g = static_cast<uint8_t>(colour.g * 100 / 255);
        colour.b = static_cast<uint8_t>(colour.b * 100 / 255);
    }
    return colour;
}

// The colour of the design point `at` in every channel but alpha (a dim layer's blend leaves
// its own alpha in the frame).
void expectRgbAt(const enginetest::Image& image, const CCPoint& at, const assetgen::Rgba& colour, const char* what) {
    SCOPED_TRACE(what);
    const enginetest::Rgba p =
        image.at(static_cast<int>(at.x), roadtest::kHeight - 1 - static_cast<int>(at.y));
    EXPECT_NEAR(p.r, colour.r, 4) << p;
    EXPECT_NEAR(p.g, colour.g, 4) << p;
    EXPECT_NEAR(p.b, colour.b, 4) << p;
}

// The label that is child 0 of the top bar block's child `tag` (1 coin, 2 dollar).
CCLabelTTF* blockLabel(CCNode* block, int tag) {
    CCNode* holder = block != nullptr ? block->getChildByTag(tag) : nullptr;
    return holder != nullptr ? dynamic_cast<CCLabelTTF*>(holder->getChildByTag(0)) : nullptr;
}

class HomeEndToEnd : public roadtest::RoadTest {
protected:
    // What the hub shows of the player `name` at `level`: the home panel with the hero
    // picture, the "体力 n/30" and "灵气 n/30" labels and the battle-power digits; the top bar at the top edge
    // with level, name, VIP digits, coin and dollar; the bottom menu's seven buttons at the
    // bottom edge.
    void checkHome(const enginetest::Image& image, const std::string& level, const std::string& name) {
        HelpPage* page = hub();
        ASSERT_NE(page, nullptr) << runLog();
        EXPECT_EQ(page->getCurrentPanelType(), 0);
        auto* home = dynamic_cast<MainInterface*>(page->getCurrentPanel());
        ASSERT_NE(home, nullptr);
        const Person* person = PersonManager::getInstance()->getPerson();
        ASSERT_NE(person, nullptr);

        expectSpriteShows(image, home->getHero(), "bg_zhujiemian_010.png");
        for (CCLabelTTF* label : {home->getStaminaLabel(), home->getEnergyLabel()}) {
            EXPECT_TRUE(std::regex_match(std::string(label->getString()), std::regex("(体力|灵气) [0-9]+/30")))
                << label->getString();
            EXPECT_GT(inkInside(image, label), 20) << label->getString();
        }
        ASSERT_FALSE(person->battlepower.empty());
        const std::string firstDigit = "ft_" + person->battlepower.substr(0, 1) + "_3.png";
        expectFrameShown(image, home->getPowerLabel(), firstDigit.c_str());

        TopMenu* top = TopMenu::getInstance();
        EXPECT_EQ(top->getParent(), page);
        EXPECT_FLOAT_EQ(top->getParent()->convertToWorldSpace(top->getPosition()).y, roadtest::kHeight - 37);
        expectColourAt(image, kTopBarCentre, assetgen::assetColor("bg_073.png"), "the top bar");
        TopMenuLayer* bar = top->getLayer();
        EXPECT_EQ(std::string(bar->getLevelLabel()->getString()), level);
        EXPECT_EQ(std::string(bar->getNameLabel()->getString()), name);
        EXPECT_GT(inkInside(image, bar->getLevelLabel()), 10);
        EXPECT_GT(inkInside(image, bar->getNameLabel()), 20);
        EXPECT_TRUE(bar->getNormalNode()->isVisible());
        const std::string vipDigit = "ft_" + person->vip + "_1.png";
        expectFrameShown(image, bar->getVipNum(), vipDigit.c_str());
        for (int tag : {1, 2}) {
            CCLabelTTF* label = blockLabel(bar->getNormalNode(), tag);
            ASSERT_NE(label, nullptr) << tag;
            EXPECT_EQ(std::string(label->getString()), tag == 1 ? person->coin : person->dollar);
            EXPECT_GT(inkInside(image, label), 10) << tag;
        }

        BottomMenu* bottom = BottomMenu::getInstance();
        EXPECT_EQ(bottom->getParent(), page);
        EXPECT_FLOAT_EQ(bottom->getParent()->convertToWorldSpace(bottom->getPosition()).y, 0);
        for (int n = 0; n < BottomMenu::kButtonCount; ++n) {
            SCOPED_TRACE(n);
            engine::CCMenuItemSprite* button = bottom->getButton(n);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible());
            auto* picture = dynamic_cast<engine::CCSprite*>(button->getNormalImageNode());
            const std::string frame = "ic_00" + std::to_string(n + 2) + ".png";
            ASSERT_NE(picture, nullptr);
            // A shown red dot sits on the picture's upper left part: its own quarter point is
            // checked then.
            if (bottom->isPointShown(n)) {
                EXPECT_TRUE(picture->isFrameDisplayed(
                    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str())));
                expectSpriteShows(image, dynamic_cast<engine::CCSprite*>(button->getChildByTag(BottomMenu::kDotTag)),
                                  "bg_072.png");
            } else {
                expectSpriteShows(image, picture, frame.c_str());
            }
        }
    }

    // The hub never said it has no panel to show (text 577).
    void expectNoPanelToast() {
        for (const std::string& toast : boxes.toasts()) EXPECT_NE(toast, LangMgr::getInstance()->getText(577));
    }

    // The pop-up host's child of class T, or null.
    template <class T>
    T* popup() {
        CCNode* host = TipManager::getInstance()->getTipLayer();
        engine::CCArray* children = host != nullptr ? host->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
        }
        return nullptr;
    }
};

// The new player: registration, server choice and creation with the question confirmed,
// against a game server that counts a new character as past the tutorial.
class HomeRoad : public HomeEndToEnd {
protected:
    void SetUp() override {
        gameOptions.newCharacterGuideStep = 11;
        secrets = {kRoadPassword};
        HomeEndToEnd::SetUp();
    }
};

TEST_F(HomeRoad, TheRoadScriptEndsOnTheMainScreen) {
    gametest::CommandRecorder commands;
    std::map<std::string, bool> shots;
    std::string heroName;
    playScript(HOME_ROAD_SCRIPT, 700, [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        const enginetest::Image& image = harness.frame();
        if (path == "road-1-logo.png") {
            checkLogo(image);
        } else if (path == "road-2-login.png") {
            checkLoginPanel(image);
        } else if (path == "road-3-servers.png") {
            checkServerChoice(image);
        } else if (path == "road-4-create.png") {
            heroName = checkCreation(image);
        } else if (path == "road-5-home.png") {
            checkHome(image, "1", heroName);
        }
    });
    if (HasFatalFailure()) return;
    for (const char* name :
         {"road-1-logo.png", "road-2-login.png", "road-3-servers.png", "road-4-create.png", "road-5-home.png"}) {
        EXPECT_TRUE(shots[name]) << name;
    }
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    // The question was confirmed: the story skipped, the creation sent once.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(GameInfo::getInstance()->isStorySkipped());
    EXPECT_EQ(root()->getChildByTag(UIMain::kTagComics), nullptr);
    EXPECT_EQ(std::count(commands.commands().begin(), commands.commands().end(), "CreateCharacter " + heroName + " 10901"),
              1);
    expectNoPanelToast();
    ASSERT_TRUE(game->character("newuser").has_value());
    EXPECT_EQ(game->character("newuser")->guideStep, 11);
    const std::vector<std::string> seen = game->commands();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "PlatformLogin");
}

// The player of the committed accounts list, logged in through the login layer.
class HomeExistingPlayer : public HomeEndToEnd {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(accountloop::parseAccountLines(readAll(HOME_ACCOUNTS), &accountLines, &error)) << error;
        for (const accountloop::AccountLine& line : accountLines) secrets.push_back(line.account.password);
        HomeEndToEnd::SetUp();
    }
};

TEST_F(HomeExistingPlayer, TheHomeScriptOpensPlayerInfoAndSettings) {
    ASSERT_EQ(accountLines.size(), 1u);
    ASSERT_TRUE(accountLines[0].character.has_value());
    const accountloop::GameCharacter veteran = *accountLines[0].character;
    EXPECT_EQ(veteran.level, 12);
    EXPECT_EQ(veteran.vip, 2);
    gametest::CommandRecorder commands;
    std::map<std::string, bool> shots;
    playScript(HOME_SCRIPT, 600, [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        const enginetest::Image& image = harness.frame();
        if (path == "home.png") {
            checkHome(image, "12", veteran.name);
            EXPECT_EQ(PersonManager::getInstance()->getPerson()->vip, "2");
        } else if (path == "baseinfo.png") {
            auto* info = popup<BaseInfo>();
            ASSERT_NE(info, nullptr);
            EXPECT_FLOAT_EQ(info->getPositionX(), SmartRes::getInstance()->getCenter().x);
            EXPECT_FLOAT_EQ(info->getPositionY(), SmartRes::getInstance()->getCenter().y);
            CCLabelTTF* clock = info->label("timeTTF");
            ASSERT_NE(clock, nullptr);
            EXPECT_TRUE(std::regex_match(std::string(clock->getString()), std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")))
                << clock->getString();
            EXPECT_GT(inkInside(image, clock), 20);
            EXPECT_EQ(std::string(info->label("nameTTF")->getString()), veteran.name);
            // The hub under the frame's dim: the top bar's background at 100/255 of its colour.
            expectRgbAt(image, kTopBarCentre, dimmed(assetgen::assetColor("bg_073.png"), 1), "the dimmed top bar");
        } else if (path == "settings.png") {
            auto* info = popup<BaseInfo>();
            auto* setting = popup<SystemSetting>();
            ASSERT_NE(info, nullptr);
            ASSERT_NE(setting, nullptr);
            CCNode* host = TipManager::getInstance()->getTipLayer();
            EXPECT_GT(host->getChildren()->indexOfObject(setting), host->getChildren()->indexOfObject(info))
                << "drawn above the player info";
            EXPECT_LT(setting->getTouchPriority(), info->getTouchPriority());
            EXPECT_TRUE(SoundManager::getInstance()->isMusicOn());
            expectSpriteShows(image, setting->getMusicStatus(), SystemSetting::kOnFrame);
            expectSpriteShows(image, setting->getEffectStatus(), SystemSetting::kOnFrame);
            expectRgbAt(image, kTopBarCentre, dimmed(assetgen::assetColor("bg_073.png"), 2), "the hub under both");
        }
    });
    if (HasFatalFailure()) return;
    for (const char* name : {"home.png", "baseinfo.png", "settings.png"}) EXPECT_TRUE(shots[name]) << name;
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    EXPECT_EQ(GameInfo::getInstance()->getLoginTokenAccount(), accountLines[0].account.name);
    EXPECT_EQ(creation(), nullptr);
    expectNoPanelToast();
    for (const std::string& sent : commands.commands()) EXPECT_EQ(sent.rfind("CreateCharacter", 0), std::string::npos);
    EXPECT_EQ(game->commands().front(), "PlatformLogin");
}

}  // namespace
