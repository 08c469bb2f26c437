// Questions by code through real message boxes, the player gates, refusals with the bundle's
// language texts, and the command builder with what reaches the game manager's connection.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/QuestionMap.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "tests/support/TestSupport.h"
#include "tests/support/game/ControllerFixture.h"
#include "tests/support/net/NetTestSupport.h"

using Answer = gametest::BoxRecorder::Answer;

namespace {

// ---- Questions ----

// Two questions: 1 with an OK and a cancel branch, 2 with an OK branch only.  Each branch
// writes what ran.
void askTwoQuestions(screenkit::QuestionMap& questions, std::vector<std::string>& ran) {
    // Each branch holds `ran` by reference, so the vector has to exist for as long as the map may
    // still run a branch. Code 2 gets no cancel branch on purpose: the table in expectBranches
    // needs a question whose cancel and close have nothing to run.
    questions.on(1, [&ran] { ran.push_back("ok 1"); });
    questions.onCancel(1, [&ran] { ran.push_back("cancel 1"); });
    questions.on(2, [&ran] { ran.push_back("ok 2"); });
}

// A panel that asks them.
class AskingPanel : public CCPanel {
public:
    // The branches are registered in the constructor body because `ran` is declared after
    // `questions`. While the initialiser list is building `questions`, the vector they refer to is
    // not constructed yet.
    AskingPanel() : questions(this) { askTwoQuestions(questions, ran); }
    static AskingPanel* create() { return panelCreate<AskingPanel>(); }
    // The three callbacks pass no code on. The map has to find it again from its owner, and the
    // sender is ignored, which lets a test call them with nullptr.
    void msgBoxCallBackOK(engine::CCObject*) override { questions.answerOk(); }
    void msgBoxCallBackCancel(engine::CCObject*) override { questions.answerCancel(); }
    void msgBoxCallBackClose(engine::CCObject*) override { questions.answerClose(); }

    screenkit::QuestionMap questions;
    std::vector<std::string> ran;
};

// The same questions asked by a pop-up, which keeps the code as its tip state.
class AskingPopup : public TipLayer, public MessageBoxCallBack {
public:
    AskingPopup() : questions(this) { askTwoQuestions(questions, ran); }
    static AskingPopup* create() { return panelCreate<AskingPopup>(); }
    // Declaring this init() would hide the other init overloads of TipLayer from users of this
    // class, and the using-declaration below brings them back.
    bool init() override { return TipLayer::init(0); }
    using TipLayer::init;
    void msgBoxCallBackOK(engine::CCObject*) override { questions.answerOk(); }
    void msgBoxCallBackCancel(engine::CCObject*) override { questions.answerCancel(); }
    void msgBoxCallBackClose(engine::CCObject*) override { questions.answerClose(); }

    screenkit::QuestionMap questions;
    std::vector<std::string> ran;
};

// Panel and pop-up go through one shared table, so both kinds of owner must give the same
// branches. They differ only in where the code is recorded, and each test supplies a getter for
// that.
class KitQuestions : public gametest::ControllerFixture {
protected:
    // Owner must have `questions` and `ran` members and convert to MessageBoxCallBack. `recorded`
    // is called again after each ask, because the code it reads changes from row to row.
    template <class Owner>
    void expectBranches(Owner* owner, const std::function<int()>& recorded) {
        struct Row {
            int code;
            Answer answer;
            std::vector<std::string> ran;
        };
        // Closing a box counts as cancelling it: code 1 closed gives "cancel 1". Code 2 has no
        // cancel branch, so cancel and close both run nothing, and so does an OK to the
        // unregistered code 3.
        const Row rows[] = {
            {1, Answer::Ok, {"ok 1"}},     {2, Answer::Ok, {"ok 2"}},
            {1, Answer::Cancel, {"cancel 1"}}, {2, Answer::Cancel, {}},
            {1, Answer::Close, {"cancel 1"}},  {2, Answer::Close, {}},
            {3, Answer::Ok, {}},  // asked with a code nobody registered
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << "code " << row.code << " answer " << static_cast<int>(row.answer));
            // Both records start empty for each row, so the box at index 0 and the entries in
            // `ran` can only come from this row's question.
            owner->ran.clear();
            boxes.clear();
            owner->questions.ask(row.code, "问题", 1);
            EXPECT_EQ(recorded(), row.code);
            // An assertion and not an expectation, because the next line indexes the list and an
            // empty one must end the helper first.
            ASSERT_EQ(boxes.boxes().size(), 1u);
            const MessageBoxManager::BoxShown& box = boxes.boxes()[0];
            EXPECT_EQ(box.text, "问题");
            EXPECT_EQ(box.mode, 1);
            // AskingPopup has the callback as its second base, so the cast gives the address of
            // that part of the object, which need not be the address of the popup itself.
            EXPECT_EQ(box.target, static_cast<MessageBoxCallBack*>(owner));
            // The question was asked with three arguments, so these two lines check the defaults:
            // dimmed, and without the close option.
            EXPECT_TRUE(box.dim);
            EXPECT_FALSE(box.close);
            ASSERT_TRUE(boxes.answer(0, row.answer));
            EXPECT_EQ(owner->ran, row.ran);
        }
    }
};

TEST_F(KitQuestions, APanelsAnswersRunTheBranchOfTheCodeItRecordedAsItsMessageType) {
    AskingPanel* panel = AskingPanel::create();
    expectBranches(panel, [panel] { return panel->getMsgType(); });
}

TEST_F(KitQuestions, APopupsAnswersRunTheBranchOfTheCodeItRecordedAsItsTipState) {
    AskingPopup* popup = AskingPopup::create();
    expectBranches(popup, [popup] { return popup->getTipState(); });
}

TEST_F(KitQuestions, TheBoxTakesTheModeDimAndCloseAsAskedAndACodeSetElsewhereIsFollowed) {
    AskingPanel* panel = AskingPanel::create();
    // The last two arguments are dim and close, both set to the opposite of their defaults so that
    // a value dropped on the way to the box would show.
    panel->questions.ask(2, "只有一个按钮", 0, false, true);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].mode, 0);
    EXPECT_FALSE(boxes.boxes()[0].dim);
    EXPECT_TRUE(boxes.boxes()[0].close);
    // The owner's own record is the one read at the answer.
    panel->setMsgType(1);
    // The question recorded code 2, and the line above replaced it with 1. "ok 2" here would mean
    // that the map had kept a copy of its own. The callback is called directly, so the box itself
    // plays no part.
    panel->msgBoxCallBackOK(nullptr);
    EXPECT_EQ(panel->ran, std::vector<std::string>{"ok 1"});
}

TEST_F(KitQuestions, ABoxStillOpenWhenItsAskerIsDestroyedOnlyClosesWhenAnswered) {
    for (Answer answer : {Answer::Ok, Answer::Cancel, Answer::Close}) {
        SCOPED_TRACE(static_cast<int>(answer));
        boxes.clear();
        // Made with new and not with create(), so the test holds the reference itself and the
        // popup can be destroyed at a chosen moment instead of when a pool is drained.
        auto* popup = new AskingPopup();
        ASSERT_TRUE(popup->init());
        popup->questions.ask(1, "问题", 1);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        // Fetched while the asker is alive, because the box panel is what the test goes on looking
        // at after the asker has gone.
        MessageBoxPanel* panel = boxes.boxes()[0].panel;
        ASSERT_NE(panel, nullptr);
        // Shows that the callback was set to begin with. Without this check, the null expected
        // after the release would prove nothing.
        ASSERT_EQ(panel->getMessageBox()->getCallback(), static_cast<MessageBoxCallBack*>(popup));
        // Gives up the reference from new. The popup's destruction has to clear the box's
        // callback, or a later answer would call into freed memory.
        popup->release();
        EXPECT_EQ(panel->getMessageBox()->getCallback(), nullptr);
        // Answered, the box calls nobody and leaves.
        ASSERT_TRUE(boxes.answer(0, answer));
        EXPECT_EQ(panel->getParent(), nullptr);
    }
}

// ---- Gates and refusals ----

class KitGates : public gametest::ControllerFixture {
protected:
    // The person manager is a singleton and outlives the test, so it is told to forget the player
    // before the test gives up its own reference.
    void TearDown() override {
        PersonManager::getInstance()->setPerson(nullptr);
        // The refusal tests never call givePlayer, which leaves this pointer null.
        if (player != nullptr) player->release();
    }
    // Call it once per test at most. `player` remembers one object, so a second call would lose
    // the first reference and TearDown could not release it.
    Person* givePlayer() {
        player = new Person();
        PersonManager::getInstance()->setPerson(player);
        return player;
    }
    Person* player = nullptr;
};

TEST_F(KitGates, EqualIsEnoughAndTheTextIsReadAsADecimalNumber) {
    Person* person = givePlayer();
    const screenkit::Gate gate;
    struct Row {
        const char* value;
        int64_t wanted;
        bool passes;
    };
    // "05" is 5, so a leading zero does not mean octal. Empty text and "abc" count as 0, which is
    // why empty text passes when 0 is wanted but fails at 1. The last row compares 9000000000 with
    // 8999999999, both beyond a 32-bit int, so amounts need 64 bits.
    const Row rows[] = {
        {"20", 20, true}, {"19", 20, false}, {"05", 5, true},  {"", 1, false}, {"", 0, true},
        {"abc", 1, false}, {"21", 20, true}, {"-3", 0, false}, {"9000000000", 8999999999, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "\"" << row.value << "\" against " << row.wanted);
        // All five fields get the same text, so one row puts every test of the gate through the
        // same parsing.
        person->level = row.value;
        person->vip = row.value;
        person->coin = row.value;
        person->dollar = row.value;
        person->merit = row.value;
        // Level and VIP tests take an int. The row that wants 8999999999 would not survive the
        // cast, so only the currencies are checked with it.
        if (row.wanted <= INT_MAX) {
            EXPECT_EQ(gate.levelAtLeast(static_cast<int>(row.wanted)), row.passes);
            EXPECT_EQ(gate.vipAtLeast(static_cast<int>(row.wanted)), row.passes);
        }
        EXPECT_EQ(gate.canAfford(screenkit::Currency::Coin, row.wanted), row.passes);
        EXPECT_EQ(gate.canAfford(screenkit::Currency::Dollar, row.wanted), row.passes);
        EXPECT_EQ(gate.canAfford(screenkit::Currency::Merit, row.wanted), row.passes);
    }
}

TEST_F(KitGates, EachTestReadsItsOwnFieldAndNoPlayerPassesNothing) {
    Person* person = givePlayer();
    // The five values differ, so reading a neighbour's field shows up: a VIP test that read the
    // dollars would see 7 and wrongly pass 3.
    person->level = "30";
    person->vip = "2";
    person->coin = "100";
    person->dollar = "7";
    person->merit = "55";
    const screenkit::Gate gate;
    EXPECT_TRUE(gate.levelAtLeast(30));
    EXPECT_FALSE(gate.levelAtLeast(31));
    EXPECT_TRUE(gate.vipAtLeast(2));
    EXPECT_FALSE(gate.vipAtLeast(3));
    EXPECT_TRUE(gate.canAfford(screenkit::Currency::Coin, 100));
    EXPECT_FALSE(gate.canAfford(screenkit::Currency::Coin, 101));
    EXPECT_TRUE(gate.canAfford(screenkit::Currency::Dollar, 7));
    EXPECT_FALSE(gate.canAfford(screenkit::Currency::Dollar, 8));
    EXPECT_TRUE(gate.canAfford(screenkit::Currency::Merit, 55));
    EXPECT_FALSE(gate.canAfford(screenkit::Currency::Merit, 56));

    // A gate on a given player reads that one, whoever is current.
    Person other;
    other.level = "80";
    // The current player is only level 30, so passing 80 shows that the given player was read.
    EXPECT_TRUE(screenkit::Gate(&other).levelAtLeast(80));
    // A null player given explicitly does not fall back to the current one, whose level 30 would
    // have passed 0.
    EXPECT_FALSE(screenkit::Gate(nullptr).levelAtLeast(0));

    // The gate was built while a player was set, and it now has to fail. It therefore looks up the
    // current player at each test and does not keep the one it started with.
    PersonManager::getInstance()->setPerson(nullptr);
    // Zero is the telling amount: a player with empty fields would pass it, so false can only mean
    // that there is no player.
    EXPECT_FALSE(gate.levelAtLeast(0));
    EXPECT_FALSE(gate.vipAtLeast(0));
    EXPECT_FALSE(gate.canAfford(screenkit::Currency::Coin, 0));
}

TEST_F(KitGates, RefusalsToastTheTextWithItsArgumentsAndAnswerFalse) {
    LangMgr* lang = LangMgr::getInstance();
    // Stops the test if the bundle's texts are not loaded, before the table below builds strings
    // from what getString answers. Building a std::string from null is undefined.
    ASSERT_NE(lang->getString(63), nullptr);
    struct Row {
        const char* what;
        // Kept as a function so that the refusal runs inside the loop, after the recorded toasts
        // are cleared, and not while the table is being built.
        std::function<bool()> refusal;
        std::string toast;
    };
    // refuse works out the kind from the argument's type, "d" for a number and "s" for a text.
    // refuseWith is told the kinds, one letter for each argument.
    const Row rows[] = {
        {"plain", [] { return screenkit::refuse(577); }, lang->getString(577)},
        {"one number", [] { return screenkit::refuse(63, 20); }, lang->formatText(63, "d", 100, 20)},
        {"one text", [] { return screenkit::refuse(138, "玄霄"); }, lang->formatText(138, "s", 100, "玄霄")},
        {"two numbers", [] { return screenkit::refuseWith(304, "dd", 3, 4); }, lang->formatText(304, "dd", 100, 3, 4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        boxes.clear();
        EXPECT_FALSE(row.refusal());
        EXPECT_EQ(boxes.toasts(), std::vector<std::string>{row.toast});
        // The expected text comes from formatText as well, so both sides could agree on an
        // unformatted text. A leftover percent sign would give that away.
        EXPECT_EQ(row.toast.find('%'), std::string::npos);
    }
    // One result is spelled out in full, so the test does not rest only on comparing formatText
    // with itself.
    EXPECT_EQ(lang->formatText(63, "d", 100, 20), "历练需要20级才能开启");
}

TEST_F(KitGates, AnAbsentIdToastsNothingAndAMismatchedTextShowsUnformatted) {
    enginetest::LogCapture log;
    // Each call uses an id of its own, so that the log lines can be counted per call below.
    EXPECT_FALSE(screenkit::refuse(99991));
    EXPECT_FALSE(screenkit::refuse(99992, 5));
    EXPECT_FALSE(screenkit::refuse(99993, "x"));
    EXPECT_FALSE(screenkit::refuseWith(99994, "dd", 1, 2));
    // Text 63 exists, so here it is the null argument alone that keeps the toast from appearing.
    EXPECT_FALSE(screenkit::refuse(63, static_cast<const char*>(nullptr)));
    EXPECT_TRUE(boxes.toasts().empty());
    for (const char* id : {"99991", "99992", "99993", "99994"}) EXPECT_EQ(log.count(std::string("no text for id ") + id), 1u);

    // The kinds do not match the text's conversions: the text as it is, and the guard's line.
    EXPECT_FALSE(screenkit::refuseWith(304, "d", 3));
    EXPECT_EQ(boxes.toasts(), std::vector<std::string>{LangMgr::getInstance()->getString(304)});
    EXPECT_EQ(log.count("format refused"), 1u);
}

// ---- Commands ----

struct CommandRow {
    const char* what;
    std::function<screenkit::Command()> build;
    bool ok;
    const char* text;  // when ok
    // Arguments count from 1 and the command word is position 0. A command with nothing refused
    // answers -1.
    int refusedAt;     // otherwise
};

TEST(KitCommands, EveryArgumentIsCheckedForWhatItIs) {
    using screenkit::Command;
    const std::string chinese = "你好 世界";
    // An id is an optional minus and digits, at most twenty bytes: "-9223372036854775808" just
    // fits and twenty-one digits do not. Blanks separate arguments, so raw refuses them while
    // freeText turns them into bars: "hello big world" goes out as "hello|big|world". Free text at
    // its limit of 4 passes with "abcd" and fails with "abcde". A refusal is final: after id("x")
    // fails at 1, a bad second id does not move the position.
    const CommandRow rows[] = {
        {"ids", [] { return Command("Equip").id("1001").id(std::string("2002")); }, true, "Equip 1001 2002", -1},
        {"negative id", [] { return Command("W").id("-1"); }, true, "W -1", -1},
        {"twenty bytes", [] { return Command("W").id("-9223372036854775808"); }, true, "W -9223372036854775808", -1},
        {"empty id", [] { return Command("W").id("1").id(""); }, false, nullptr, 2},
        {"letters in an id", [] { return Command("W").id("12a"); }, false, nullptr, 1},
        {"twenty-one digits", [] { return Command("W").id("123456789012345678901"); }, false, nullptr, 1},
        {"a lone minus", [] { return Command("W").id("-"); }, false, nullptr, 1},
        {"a blank inside an id", [] { return Command("W").id("10 01"); }, false, nullptr, 1},
        {"a null id", [] { return Command("W").id(static_cast<const char*>(nullptr)); }, false, nullptr, 1},
        {"numbers", [] { return Command("W").num(-5).num(INT64_MAX); }, true, "W -5 9223372036854775807", -1},
        {"flags and words",
         [] { return Command("RefreshHorseGenius").id("60001").num(2).flag(false).raw("x").flag(true); }, true,
         "RefreshHorseGenius 60001 2 false x true", -1},
        {"a word with a blank", [] { return Command("W").raw("a b"); }, false, nullptr, 1},
        {"an empty word", [] { return Command("W").num(1).raw(""); }, false, nullptr, 2},
        {"a refused command word", [] { return Command("Send Mail").num(1); }, false, nullptr, 0},
        {"free text with blanks", [] { return Command("Chat").freeText("hello big world", 99); }, true,
         "Chat hello|big|world", -1},
        {"Chinese free text", [chinese] { return Command("Chat").freeText(chinese, 99); }, true, "Chat 你好|世界", -1},
        {"free text at its limit", [] { return Command("Chat").freeText("abcd", 4); }, true, "Chat abcd", -1},
        {"free text over its limit", [] { return Command("Chat").freeText("abcde", 4); }, false, nullptr, 1},
        {"tab", [] { return Command("Chat").freeText("a\tb", 99); }, false, nullptr, 1},
        {"line feed", [] { return Command("Chat").freeText("a\nb", 99); }, false, nullptr, 1},
        {"DEL", [] { return Command("Chat").freeText("a\x7F", 99); }, false, nullptr, 1},
        {"invalid UTF-8", [] { return Command("Chat").freeText("a\xC3\x28", 99); }, false, nullptr, 1},
        {"cut UTF-8", [] { return Command("Chat").freeText("\xE4\xBD", 99); }, false, nullptr, 1},
        {"empty free text", [] { return Command("Chat").num(3).freeText("", 99); }, false, nullptr, 2},
        {"the first refusal counts", [] { return Command("W").id("x").id("y"); }, false, nullptr, 1},
    };
    for (const CommandRow& row : rows) {
        SCOPED_TRACE(row.what);
        const screenkit::Command command = row.build();
        EXPECT_EQ(command.ok(), row.ok);
        if (row.ok) {
            EXPECT_EQ(command.text(), row.text);
            EXPECT_EQ(command.refusedAt(), -1);
        } else {
            // Only the position is checked after a refusal. Nothing here relies on what text()
            // holds then, so ask ok() first.
            EXPECT_EQ(command.refusedAt(), row.refusedAt);
        }
    }
}

// What the game manager hands to a connection whose thread never starts.
class KitCommandSends : public gametest::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        // The starter answers true without running the function it is given, so the connection
        // takes its thread as started and nothing is exchanged with a server.
        net = std::make_unique<nettest::NetEnvironment>(
            [](NetConfig& config) { config.threadStarter = [](std::function<void()>, std::thread*) { return true; }; });
        GameManager::getInstance()->connect("acc", "pw");
        // Ordinary commands are held back until the login counts as sent, so without this flag the
        // recorder would see only unsequenced ones.
        GameInfo::getInstance()->setLoginSent(true);
        commands = std::make_unique<gametest::CommandRecorder>();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp. The network environment goes last, so that
        // closing the socket still happens inside it.
        commands.reset();
        GameManager::getInstance()->closeSocket();
        // The flag lives in a singleton, and left set it would carry over into later tests.
        GameInfo::getInstance()->setLoginSent(false);
        net.reset();
    }
    std::unique_ptr<nettest::NetEnvironment> net;
    std::unique_ptr<gametest::CommandRecorder> commands;
};

TEST_F(KitCommandSends, AnAcceptedCommandIsSentAndARefusedOneLogsItsWordAndPositionOnly) {
    EXPECT_TRUE(screenkit::Command("Equip").id("1001").id("2002").send());
    EXPECT_EQ(commands->commands(), std::vector<std::string>{"Equip 1001 2002"});

    commands->clear();
    enginetest::LogCapture log;
    EXPECT_FALSE(screenkit::Command("Equip").id("1001").id("20z2").send());
    // The control byte in the middle makes the text unacceptable. It is the second argument, like
    // the bad id above, so both log lines name position 2.
    EXPECT_FALSE(screenkit::Command("SendMail").id("7").freeText("秘密\x01内容", 99).send());
    EXPECT_TRUE(commands->commands().empty());
    EXPECT_EQ(log.count("command Equip not sent: argument 2 refused"), 1u);
    EXPECT_EQ(log.count("command SendMail not sent: argument 2 refused"), 1u);
    // Arguments can hold what a player typed, so no log line may repeat them. The searched text
    // stands before the control byte, so logging just the acceptable beginning would be noticed
    // too.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("20z2"), std::string::npos) << line;
        EXPECT_EQ(line.find("秘密"), std::string::npos) << line;
    }
}

TEST_F(KitCommandSends, TheUnsequencedFlagReachesTheGameManager) {
    // Before the login only unsequenced commands go out.
    GameInfo::getInstance()->setLoginSent(false);
    EXPECT_TRUE(screenkit::Command("JubaopenStatus").send(true));
    // True although nothing goes out, as the next line shows. The answer tells that the command
    // was well formed and handed on, not that it reached the connection.
    EXPECT_TRUE(screenkit::Command("GetCurrentTempleTask").send());
    EXPECT_EQ(commands->commands(), std::vector<std::string>{gametest::unsequenced("JubaopenStatus")});
    // After it both go out, each as it was sent.
    GameInfo::getInstance()->setLoginSent(true);
    commands->clear();
    // Exactly two commands are expected after this, so the one withheld before the login must not
    // be sent along with them.
    EXPECT_TRUE(screenkit::Command("JubaopenStatus").send(true));
    EXPECT_TRUE(screenkit::Command("GetCurrentTempleTask").send());
    EXPECT_EQ(commands->commands(),
              (std::vector<std::string>{gametest::unsequenced("JubaopenStatus"), "GetCurrentTempleTask"}));
}

}  // namespace
