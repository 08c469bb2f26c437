// The home panel read from the bundle's scene file without a GL context: its buttons and what
// each asks for, the red dots, the chat dots on a manual clock, the hero picture, the temple
// effect, the temple label's text, the cell choice and the top bar's mode while it is shown.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/framework/net/NetConfig.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/ControllerRecords.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/ui/home/HomeFixture.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/net/NetTestSupport.h"

namespace hometest {
namespace {

using engine::CCNode;

// Every multi-byte character complete.
bool wholeUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the character's length: below 0x80 one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four. A stray continuation byte such as 0x90 matches none and gives 0.
        // For 名 (E5 90 8D), 0xE5 >> 4 is 0xE, so three bytes.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The size check must come before the inner loop: it catches a character cut off at the
        // end and keeps text[i + k] within the string.
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            // Each following byte must have 10 as its top two bits.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// One call seen by the effects manager's play observer. The parent is a borrowed pointer, so it is
// compared only while its panel is still in the scene.
struct Played {
    int type;
    CCNode* parent;
    bool loop;
};

// Adds to HomeTest a record of every effect play and the helpers that build the panel from its
// scene file, put it in the running scene and read its dots.
class MainInterfaceTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        UIEffectsManager::setPlayObserver(
            [this](int type, CCNode* parent, bool loop) { played.push_back({type, parent, loop}); });
    }
    void TearDown() override {
        // The observer captures this fixture, so it is taken off before the fixture goes; a later
        // play would otherwise write into a destroyed vector. Doing it ahead of the base tear-down
        // also keeps plays during that step out of the record.
        UIEffectsManager::setPlayObserver(nullptr);
        HomeTest::TearDown();
    }
    // Builds the panel without adding it to a scene. A wrong node type records a failure and
    // returns null; EXPECT is used because ASSERT can't be used in a function that returns a
    // value.
    MainInterface* read() {
        CCNode* node = GameHelper::createNodeFromCCB("ccb/", "MainInterface", MainInterfaceLoader::loader(), nullptr);
        auto* panel = dynamic_cast<MainInterface*>(node);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Adds a new panel on every call, at z 0 with tag 1. Tests that loop over rows remove their
    // panel before the next call, so two of them never listen to the same posts.
    MainInterface* show() {
        MainInterface* panel = read();
        if (panel != nullptr) running->scene()->addChild(panel, 0, 1);
        return panel;
    }
    void givePlayerNpc(const char* gender) {
        auto* npc = new NPC();
        npc->ismain = true;
        npc->gender = gender;
        person->addNpc(npc);
        // Gives up the reference that came from new, which leaves the person's list as the owner.
        npc->release();
    }
    // Observers run inside this call, so a test can check the result on the next line without
    // running a frame.
    static void post(const char* name) { engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name); }
    // Which of the chat dots 1-3 are shown, as "1", "12", "123" or "".
    static std::string speakDots(MainInterface* panel) {
        std::string shown;
        // The three children are used without a null check, so the speak node must already hold
        // dots tagged 1 to 3.
        for (int tag = 1; tag <= 3; ++tag) {
            if (panel->getSpeakNode()->getChildByTag(tag)->isVisible()) shown += std::to_string(tag);
        }
        return shown;
    }
    // A dot that hasn't been made yet counts as hidden, so this can be asked before the first
    // update post.
    static bool dotShown(MainInterface* panel, int tag) {
        CCNode* dot = panel->getItemDot(tag);
        return dot != nullptr && dot->isVisible();
    }

    std::vector<Played> played;
};

// Looks up each handler by the name the scene file uses and calls it, so both the name table and
// the handler are covered. The wanted screen arrives as a CCInteger on one uiChangePanel post.
TEST_F(MainInterfaceTest, EachButtonAsksTheHubForItsScreen) {
    MainInterface* panel = show();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPanelType(), 0);
    const std::vector<std::pair<const char*, int>> rows = {
        {"onEquip", 13}, {"onMagicTool", 14}, {"onHorse", 15}, {"onProp", 7},  {"onFriends", 9},
        {"onDisciple", 12}, {"onMail", 8},    {"onChat", 10},  {"onActivity", 18}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        // A new recorder for each row makes the count of one post belong to this button alone.
        modeltest::NotificationRecorder posts({"uiChangePanel"});
        engine::SEL_MenuHandler handler = panel->onResolveCCBCCMenuItemSelector(panel, row.first);
        // Has to stop the test on null, because calling through a null member pointer is
        // undefined.
        ASSERT_NE(handler, nullptr);
        (panel->*handler)(nullptr);
        ASSERT_EQ(posts.entries().size(), 1u);
        auto* value = dynamic_cast<engine::CCInteger*>(posts.entries()[0].object);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getValue(), row.second);
    }
    // These names are only resolved here, since they don't ask for a panel by number; the next two
    // tests call their handlers.
    for (const char* name : {"onKarma", "onFane", "callBackBaseInfo"}) {
        EXPECT_NE(panel->onResolveCCBCCMenuItemSelector(panel, name), nullptr) << name;
    }
    // The lookup refuses an unknown name, a target that isn't this panel, and a known name asked
    // for as a control selector.
    EXPECT_EQ(panel->onResolveCCBCCMenuItemSelector(panel, "onNothing"), nullptr);
    EXPECT_EQ(panel->onResolveCCBCCMenuItemSelector(nullptr, "onEquip"), nullptr);
    EXPECT_EQ(panel->onResolveCCBCCControlSelector(panel, "onEquip"), nullptr);
}

// Unlike the buttons above, this one sends a command over the game connection and posts no panel
// change.
TEST_F(MainInterfaceTest, TheTempleButtonSendsTheTaskRequestSequenced) {
    MainInterface* panel = show();
    // A game connection whose thread never starts: what goes out reaches the recorder only.
    nettest::NetEnvironment net{[](NetConfig& config) {
        // Returns true without running the function it was handed, so no second thread touches the
        // connection during the test.
        config.threadStarter = [](std::function<void()>, std::thread*) { return true; };
    }};
    GameManager::getInstance()->connect("acc", "pw");
    GameInfo::getInstance()->setLoginSent(true);
    gametest::CommandRecorder commands;
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    panel->onFane(nullptr);
    EXPECT_EQ(commands.commands(), std::vector<std::string>{"GetCurrentTempleTask"});
    EXPECT_TRUE(posts.entries().empty());
    // The managers are shared instances that outlive this test, so the connection and the login
    // mark are undone here, while the net environment they were set up in still exists.
    GameManager::getInstance()->closeSocket();
    GameInfo::getInstance()->setLoginSent(false);
}

// With no loader registered for a pop-up, the handlers must log the missing name and leave the
// host empty instead of adding a null child.
TEST_F(MainInterfaceTest, PopUpsWithoutALoaderOpenNothing) {
    MainInterface* panel = show();
    engine::CCNode* host = TipManager::getInstance()->getTipLayer();
    running->scene()->addChild(host);
    enginetest::LogCapture log;
    panel->onKarma(nullptr);
    panel->callBackBaseInfo(nullptr);
    // The top bar has its own way to the same pop-up, which is why BaseInfo is expected twice in
    // the log and TianyuanLayer once.
    TopMenu::getInstance()->getLayer()->callBackBaseInfo(nullptr);
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_EQ(log.count("home: no loader for TianyuanLayer"), 1u);
    EXPECT_EQ(log.count("home: no loader for BaseInfo"), 2u);
}

TEST_F(MainInterfaceTest, TheRedDotsAreMadeOnceAndToggled) {
    MainInterface* panel = show();
    struct Row {
        int flags;
        bool unreadMail;
        bool dot1, dot2, dot3;
    };
    // The flag bits and the dot tags are crossed: value 2 lights dot 1 and value 1 lights dot 2,
    // so 3 lights both. Dot 3 ignores the flags and follows unread mail; the row {1, true}
    // therefore expects dots 2 and 3.
    const std::vector<Row> rows = {
        {3, false, true, true, false}, {0, false, false, false, false}, {1, true, false, true, true},
        {2, false, true, false, false}, {3, true, true, true, true},
    };
    std::vector<CCNode*> dots;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        RemindManager::getInstance()->setFlags(row.flags);
        person->getMailList()->removeAllObjects();
        if (row.unreadMail) {
            auto* mail = new MailInfo();
            // An attachment with status "1" is what makes this mail count as unread for dot 3.
            mail->hasattachment = true;
            mail->status = "1";
            person->addMail(mail);
            mail->release();
        }
        post("UPDATEPANELPOINT");
        EXPECT_EQ(dotShown(panel, 1), row.dot1);
        EXPECT_EQ(dotShown(panel, 2), row.dot2);
        EXPECT_EQ(dotShown(panel, 3), row.dot3);
        std::vector<CCNode*> now = {panel->getItemDot(1), panel->getItemDot(2), panel->getItemDot(3)};
        // From the second row on, the same three pointers must come back: an update shows or hides
        // the existing dots and doesn't build new ones.
        if (!dots.empty()) {
            EXPECT_EQ(now, dots);
        }
        dots = now;
    }
    // The mail post alone touches only the mail dot.
    person->getMailList()->removeAllObjects();
    // The flags are still 3 from the last row, so dot 1 stays lit while the emptied mail list puts
    // out dot 3.
    post("MailUpdateUI");
    EXPECT_FALSE(dotShown(panel, 3));
    EXPECT_TRUE(dotShown(panel, 1));
    for (int tag = 1; tag <= 3; ++tag) {
        CCNode* item = panel->getTopMenu()->getChildByTag(tag);
        // Counts the tagged children under each button. After five panel posts and one mail post
        // there must still be one dot each, not a pile of them hiding one another.
        int withDotTag = 0;
        for (unsigned i = 0; i < item->getChildrenCount(); ++i) {
            if (static_cast<CCNode*>(item->getChildren()->objectAtIndex(i))->getTag() == MainInterface::kDotTag) ++withDotTag;
        }
        EXPECT_EQ(withDotTag, 1) << tag;
    }
}

// Follows one full cycle on the manual clock: no dot, one, two, three, none, then one again.
// Opening the chat stops it, and a later message starts it from the beginning.
TEST_F(MainInterfaceTest, TheChatDotsCountUpEveryFourTenthsOfASecond) {
    MainInterface* panel = show();
    ASSERT_EQ(panel->getSpeakNode()->getChildrenCount(), 3u);
    post("uiSpeak");
    EXPECT_TRUE(panel->isSpeakRunning());
    EXPECT_TRUE(MainInterface::isSpeakRemind());
    EXPECT_EQ(speakDots(panel), "");
    // Frames of 20 ms; each check falls 50 ms before or after a step (0.1 s, then every 0.4 s).
    const std::vector<std::pair<double, std::string>> checks = {
        {0.05, ""}, {0.1, "1"}, {0.4, "12"}, {0.4, "123"}, {0.4, ""}, {0.4, "1"}};
    // The checks fall at 0.05, 0.15, 0.55, 0.95, 1.35 and 1.75 s, between the steps at 0.1, 0.5,
    // 0.9, 1.3 and 1.7 s. The extra post comes at 0.55 s; had it restarted the count, the check at
    // 0.95 s would find "1" instead of "123".
    for (size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(i);
        running->run(checks[i].first, 0.02);
        EXPECT_EQ(speakDots(panel), checks[i].second);
        // A second message while they run changes nothing.
        if (i == 2) post("uiSpeak");
    }
    // Opening the chat ends the count and clears the mark. The dots stay as they were, so 0.8 s
    // later, time enough for two steps, "1" is still shown.
    panel->onChat(nullptr);
    EXPECT_FALSE(panel->isSpeakRunning());
    EXPECT_FALSE(MainInterface::isSpeakRemind());
    running->run(0.8, 0.02);
    EXPECT_EQ(speakDots(panel), "1");
    // The next message starts again from no dot.
    post("uiSpeak");
    EXPECT_EQ(speakDots(panel), "");
    // 0.15 s is just past the first step at 0.1 s, so a restarted count shows one dot.
    running->run(0.15, 0.02);
    EXPECT_EQ(speakDots(panel), "1");
}

// The mark outlives the screen: a new one built while it is set shows no dots until the chat
// screen was opened.
TEST_F(MainInterfaceTest, AScreenBuiltWhileTheMarkIsSetShowsNoDots) {
    MainInterface* first = show();
    post("uiSpeak");
    // The mark is static, not part of the panel, so destroying this screen doesn't clear it.
    first->removeFromParentAndCleanup(true);
    MainInterface* second = show();
    post("uiSpeak");
    EXPECT_FALSE(second->isSpeakRunning());
    // Long enough to pass the first step at 0.1 s, so a count started by mistake would show a dot.
    running->run(0.5, 0.02);
    EXPECT_EQ(speakDots(second), "");
    // Clears the mark, after which the same post that was ignored above starts the count.
    second->onChat(nullptr);
    post("uiSpeak");
    EXPECT_TRUE(second->isSpeakRunning());
}

// Only the exact text 男 selects picture 010. Everything else, including an empty gender and
// "male", falls to 011.
TEST_F(MainInterfaceTest, TheHeroPictureFollowsTheGender) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"男", "bg_zhujiemian_010.png"}, {"女", "bg_zhujiemian_011.png"}, {"", "bg_zhujiemian_011.png"},
        {"male", "bg_zhujiemian_011.png"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        // Leaves a single main NPC for each row, put in place before the panel is built so that
        // the new panel reads this row's gender.
        person->getNpcList()->removeAllObjects();
        givePlayerNpc(row.first);
        MainInterface* panel = show();
        EXPECT_TRUE(shows(panel->getHero(), row.second));
        EXPECT_TRUE(panel->getHero()->isVisible());
        panel->removeFromParentAndCleanup(true);
    }
}

// Either guide keeps the looping effect from starting, but only the new function guide also hides
// the hero.
TEST_F(MainInterfaceTest, TheTempleEffectPlaysOutsideBothGuides) {
    struct Row {
        const char* name;
        bool guide, newFun;
        bool effect, heroShown;
    };
    const std::vector<Row> rows = {{"plain", false, false, true, true},
                                   {"tutorial", true, false, false, true},
                                   {"new function guide", false, true, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameInfo::getInstance()->setGuideMode(row.guide);
        GameInfo::getInstance()->setNewFunGuide(row.newFun);
        // Drops the previous row's play, so that a size of 1 means this panel started one effect.
        // The guide flags are likewise set before the panel is shown, since that is when it
        // decides.
        played.clear();
        MainInterface* panel = show();
        if (row.effect) {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0].type, MainInterface::kTempleEffect);
            EXPECT_EQ(played[0].parent, panel->getEffectNode());
            EXPECT_TRUE(played[0].loop);
        } else {
            EXPECT_TRUE(played.empty());
        }
        EXPECT_EQ(panel->getHero()->isVisible(), row.heroShown);
        panel->removeFromParentAndCleanup(true);
    }
}

// Stamina and qi are shown as the text they hold, so "abc" passes through unchanged. The battle
// power is drawn by a child node under a label whose own text is one blank.
TEST_F(MainInterfaceTest, TheLabelsShowThePlayersValues) {
    person->stamina = "17";
    person->qi = "abc";
    person->battlepower = "4321";
    person->name = "Rowan";
    MainInterface* panel = show();
    // Each figure names what it counts (texts 124 and 151).
    EXPECT_EQ(std::string(panel->getStaminaLabel()->getString()), LangMgr::getInstance()->getText(124) + " 17/30");
    EXPECT_EQ(std::string(panel->getEnergyLabel()->getString()), LangMgr::getInstance()->getText(151) + " abc/30");
    EXPECT_STREQ(panel->getPowerLabel()->getString(), " ");
    EXPECT_EQ(panel->getPowerLabel()->getChildrenCount(), 1u);
    EXPECT_EQ(panel->getTempleName()->getString(), LangMgr::getInstance()->formatText(522, "s", 100, "Rowan"));
    EXPECT_NE(std::string(panel->getTempleName()->getString()).find("Rowan"), std::string::npos);
    // A name is an argument, never a format, and a long one is cut on a character boundary.
    person->name = "%s%n";
    // Each 名 takes three bytes, so the name is 4 + 120 = 124 bytes, over the limit of 100 before
    // the surrounding text is added. The cut can then land inside a character, which the UTF-8
    // check below would catch.
    for (int i = 0; i < 40; ++i) person->name += "名";
    post("UIUpdateChangeName");
    const std::string shown = panel->getTempleName()->getString();
    // 99 bytes are what a 100-byte buffer holds beside its terminator.
    EXPECT_LE(shown.size(), 99u);
    EXPECT_NE(shown.find("%s%n"), std::string::npos);
    EXPECT_TRUE(wholeUtf8(shown)) << shown;
    post("UIUpdatePersonData");
    // A refresh must replace the digits node; a second child would mean the new digits lie over
    // the old ones.
    EXPECT_EQ(panel->getPowerLabel()->getChildrenCount(), 1u);
}

// Like stamina and qi, the battle power's digits follow a caption that says what they count:
// a label 战力 on the same line, ending before the digits start.
TEST_F(MainInterfaceTest, TheBattlePowerHasItsCaptionBeforeTheDigits) {
    person->battlepower = "4321";
    MainInterface* panel = show();
    engine::CCLabelTTF* power = panel->getPowerLabel();
    ASSERT_NE(power, nullptr);
    engine::CCNode* line = power->getParent();
    ASSERT_NE(line, nullptr);
    engine::CCLabelTTF* caption = nullptr;
    engine::CCArray* children = line->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        auto* label = dynamic_cast<engine::CCLabelTTF*>(children->objectAtIndex(i));
        // Finds the caption by its whole text, because it has no accessor on the panel. It must be
        // a sibling of the digits, which also puts both bounding boxes in the same parent's
        // coordinates.
        if (label != nullptr && std::string(label->getString()) == "战力") caption = label;
    }
    ASSERT_NE(caption, nullptr);
    const engine::CCRect captionBox = caption->boundingBox();
    const engine::CCRect powerBox = power->boundingBox();
    // Together these two limits want the caption's right edge at or left of the digits' left edge,
    // by less than 20. With digits starting at 300, an edge at 281 to 300 passes, while 280 or 301
    // fails.
    EXPECT_LE(captionBox.getMaxX(), powerBox.getMinX());
    EXPECT_GT(captionBox.getMaxX(), powerBox.getMinX() - 20) << "beside the digits, not apart from them";
    // Being on the same line means that the caption's box spans the middle height of the digits,
    // so fonts of different sizes needn't share an edge.
    const float middle = (powerBox.getMinY() + powerBox.getMaxY()) / 2;
    EXPECT_LT(captionBox.getMinY(), middle);
    EXPECT_GT(captionBox.getMaxY(), middle);
    // Clear of the qi figure before it.
    EXPECT_GE(captionBox.getMinX(), panel->getEnergyLabel()->boundingBox().getMaxX());
}

// A touch alone does nothing; the selection stores the cell's index as text and then asks for
// panel 1. A child with the blocking tag stops both, so neither the post count nor the stored "4"
// changes for cell 6.
TEST_F(MainInterfaceTest, ACellChoiceOpensTheLineUpUnlessAPopUpCoversTheScreen) {
    MainInterface* panel = show();
    modeltest::NotificationRecorder posts({"uiChangePanel"});
    GameInfo::getInstance()->setRenwuSubPage("0");
    panel->onCellTouched(4);
    EXPECT_TRUE(posts.entries().empty());
    panel->onCellSelected(4);
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(dynamic_cast<engine::CCInteger*>(posts.entries()[0].object)->getValue(), 1);
    EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), "4");
    panel->addChild(CCNode::create(), 0, MainInterface::kBlockingChildTag);
    panel->onCellSelected(6);
    EXPECT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(GameInfo::getInstance()->getRenwuSubPage(), "4");
}

// Showing the panel hides the bar's strip and removing it brings the strip back. The bar's z-order
// stays in front throughout.
TEST_F(MainInterfaceTest, TheTopBarHidesItsStripWhileTheScreenIsShown) {
    TopMenu* bar = TopMenu::getInstance();
    running->scene()->addChild(bar, TopMenu::kFrontZ);
    MainInterface* panel = show();
    EXPECT_EQ(bar->getZOrder(), TopMenu::kFrontZ);
    EXPECT_FALSE(bar->getLayer()->getTopBottom()->isVisible());
    // Removal with cleanup would drop the last reference, and the panel is still read afterwards;
    // the release at the end balances this.
    panel->retain();
    panel->removeFromParentAndCleanup(true);
    EXPECT_EQ(bar->getZOrder(), TopMenu::kFrontZ);
    EXPECT_TRUE(bar->getLayer()->getTopBottom()->isVisible());
    // Its observers went with it.
    RemindManager::getInstance()->setFlags(3);
    post("UPDATEPANELPOINT");
    EXPECT_FALSE(dotShown(panel, 1));
    panel->release();
}

}  // namespace
}  // namespace hometest
