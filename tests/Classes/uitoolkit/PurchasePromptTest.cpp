// The purchase prompts: the extended box's lines and the centre's requests, answers and
// commands, GL-free under a running scene with a small written data set (VIP limits 2, 5, 8
// for levels 0 to 2; spirit prices 20, 30, 50) and a player of the case's choosing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/messagebox/MessageBoxEx.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "Classes/ui/panel/messagebox/MessageCenter.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ModelFixture.h"
#include "tests/support/uitoolkit/TestCells.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

using engine::CCNode;

namespace {

// Each id gets a text of "T" plus its number, so an expected piece such as "T357" names the text
// it came from. The three ids with a %s slot are set up apart in SetUp.
const int kTextIds[] = {13, 33, 114, 124, 135, 151, 164, 208, 251, 254, 327, 357, 411, 445, 471, 472, 560};

// One laid-out piece of a prompt: the text, colour and width come from its label, but the position
// comes from the node that wraps the label. The width can therefore be smaller than the node's
// when the node also holds an icon.
struct Piece {
    std::string text;
    engine::ccColor3B colour;
    engine::CCPoint at;
    float width;
};

// Each case first calls start, which SetUp leaves out so that a case can choose the player's VIP
// level, currency and purchase count. Prompts are then asked for by posting notifications, and the
// box that opens is read through box, pieces and texts and answered by calling its button
// callbacks directly. What the centre sends is read from hook.commands. Notifications are
// delivered synchronously, so the box can be looked up right after post.
class PurchasePrompt : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        for (int id : kTextIds) text(id, "T" + std::to_string(id));
        // The slot makes nested texts visible: text 124 put into text 138 reads "T138:T124", and a
        // limit of 5 in text 470 reads "T470:5".
        for (int id : {138, 437, 470}) text(id, "T" + std::to_string(id) + ":%s");
        // Level 2 is the highest row. Cases with VIP 2 or 7 use this to reach the lookups that
        // find no row for a level.
        table("XVip.csv", {{{"id", "0"}, {"level", "0"}, {"buyStaminaLimit", "2"}},
                           {{"id", "1"}, {"level", "1"}, {"buyStaminaLimit", "5"}},
                           {{"id", "2"}, {"level", "2"}, {"buyStaminaLimit", "8"}}});
        // The purchase count picks the row: count 0 costs 20, count 1 costs 30, and 2 or more
        // stays at 50.
        table("XSpiritPrice.csv", {{{"spiritPrice", "20"}}, {{"spiritPrice", "30"}}, {{"spiritPrice", "50"}}});
    }
    // Loads the data, stands the pop-up host in the scene and makes the player and a centre.
    void start(const char* vip = "1", const char* dollar = "100", const char* count = "0") {
        // The texts and tables have to be written before this call, which is why SetUp writes them
        // and start only loads.
        load();
        scenes = std::make_unique<uitoolkittest::ScopedTestScenes>();
        uitoolkittest::loadCommonSheet();
        // The tip manager outlives a single case, so a layer it still holds is let go before the
        // hub takes the current one.
        tips->releaseTipLayer();
        hub = CCNode::create();
        running.scene()->addChild(hub);
        hub->addChild(tips->getTipLayer(), 800);
        // The top-up case expects this flag to turn true, so it has to start out false here.
        GameInfo::getInstance()->setRechargeOpen(false);
        person = new Person();
        person->vip = vip;
        person->dollar = dollar;
        // The stamina, qi and god stamina counters get the same value, so a case can pass one
        // count whichever of the three purchases it asks for.
        person->buystaminatime = count;
        person->buyqitime = count;
        person->buygodstaminatime = count;
        // The person manager is shared by the process. Its former player is kept so that TearDown
        // can put it back.
        previousPerson = PersonManager::getInstance()->getPerson();
        PersonManager::getInstance()->setPerson(person);
        centre = MessageCenter::create();
        // This reference is the fixture's own. A case that wants the centre gone must release it,
        // set the pointer to null so that TearDown does not release it again, and drain the pool
        // for the reference left by create.
        centre->retain();
    }
    // The null checks cover a case that ended before start, or one that gave up its centre itself.
    void TearDown() override {
        if (centre != nullptr) centre->release();
        if (person != nullptr) {
            // The former player goes back before the release, so the manager is not left pointing
            // at a player whose reference has been given up.
            PersonManager::getInstance()->setPerson(previousPerson);
            person->release();
        }
        tips->releaseTipLayer();
        if (hub != nullptr) hub->removeFromParentAndCleanup(true);
        scenes.reset();
        ModelFixture::TearDown();
    }
    static void post(const char* name, engine::CCObject* object = nullptr) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    // Builds a prompt record with its arguments stored under integer keys: 9 holds the price and
    // 10 the stage id. The values keep the type they are passed with, which lets a case put a
    // number where a text is expected and the reverse.
    static DT_MessageEx* record(int type, std::vector<std::pair<int, engine::CCObject*>> args) {
        DT_MessageEx* made = DT_MessageEx::create();
        made->setType(type);
        // With no arguments the record gets no dictionary at all, so record(8, {}) also covers a
        // prompt without data.
        if (!args.empty()) {
            engine::CCDictionary* data = engine::CCDictionary::create();
            for (auto& arg : args) data->setObject(arg.second, arg.first);
            made->setData(data);
        }
        return made;
    }
    static engine::CCInteger* integer(int value) { return engine::CCInteger::create(value); }
    // The extended box the latest prompt opened, or null.
    MessageBoxEx* box() {
        MessageBoxPanel* panel = Singleton<MessageBoxManager>::getInstance()->getCurrentPanel();
        // The manager can still name a panel that has left the scene, so a panel without a parent
        // counts as closed.
        if (panel == nullptr || panel->getParent() == nullptr) return nullptr;
        // The cast gives null for a message box of another kind, so a case's ASSERT_NE also checks
        // that the box is the extended one.
        return dynamic_cast<MessageBoxEx*>(panel->getMessageBox());
    }
    // Counts the panels that are direct children of the scene. Unlike box, which sees just the
    // current panel, this reveals a second prompt stacked over the first or one that was left
    // behind.
    int openBoxes() {
        int count = 0;
        engine::CCArray* children = running.scene()->getChildren();
        // The children array can be null for a node that has had no children, hence the test
        // inside the loop condition.
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (dynamic_cast<MessageBoxPanel*>(children->objectAtIndex(i)) != nullptr) ++count;
        }
        return count;
    }
    // Reads the pieces in the order they were added, which is the order the expected lists use.
    // Every child of the content node must be a wrapper with its label as first child, because the
    // casts here are unchecked.
    static std::vector<Piece> pieces(MessageBoxEx* shown) {
        std::vector<Piece> out;
        engine::CCArray* children = shown->getContentNode()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
            auto* label = static_cast<engine::CCLabelTTF*>(node->getChildren()->objectAtIndex(0));
            out.push_back({label->getString(), label->getColor(), node->getPosition(),
                           label->getContentSize().width});
        }
        return out;
    }
    static std::vector<std::string> texts(MessageBoxEx* shown) {
        std::vector<std::string> out;
        for (const Piece& piece : pieces(shown)) out.push_back(piece.text);
        return out;
    }

    enginetest::RunningScene running;
    uitoolkittest::ScopedScreen screen{960};
    uitoolkittest::ScopedToolkitRegistry registry;
    uitoolkittest::ScopedCommandHook hook;
    std::unique_ptr<uitoolkittest::ScopedTestScenes> scenes;
    enginetest::LogCapture log;
    TipManager* tips = TipManager::getInstance();
    CCNode* hub = nullptr;
    Person* person = nullptr;
    Person* previousPerson = nullptr;
    MessageCenter* centre = nullptr;
};

// Plain words are white and values orange. Both helpers compare the exact components, so a
// slightly different shade matches neither.
bool white(const engine::ccColor3B& c) { return c.r == 255 && c.g == 255 && c.b == 255; }
bool orange(const engine::ccColor3B& c) { return c.r == 233 && c.g == 158 && c.b == 61; }

// With VIP 1 and count 3 the prompt has ten pieces in three lines: 0 to 4 give the price and what
// it buys, 5 to 7 the count and the limit of 5, and 8 and 9 the next level, VIP2, with its limit
// of 8. Positions are computed from measured widths, so the case does not depend on the font.
TEST_F(PurchasePrompt, StaminaAtPriceTwentyLaysOutThreeLinesFromTheMeasuredWidths) {
    start("1", "100", "3");
    post("UIBuyStamina");
    MessageBoxEx* shown = box();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getType(), 2);
    const std::vector<Piece> p = pieces(shown);
    // This has to stop the case on a mismatch, since the checks below index up to piece 9.
    ASSERT_EQ(p.size(), 10u);
    // Count 3 is past the last of the three prices.
    const std::vector<std::string> expected = {"T357", "50", "T251", "10", "T138:T124",
                                               "T411", "3",  "T470:5", "VIP2", "T437:8"};
    EXPECT_EQ(texts(shown), expected);
    // The values are pieces 1, 3, 6 and 8: the price 50, the amount 10, the count 3 and VIP2.
    const bool valueAt[] = {false, true, false, true, false, false, true, false, true, false};
    for (size_t i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(valueAt[i] ? orange(p[i].colour) : white(p[i].colour));
    }
    // Each line starts at x -240, and every further piece stands 5 points after the end of the one
    // before.
    EXPECT_FLOAT_EQ(p[0].at.x, -240);
    EXPECT_FLOAT_EQ(p[0].at.y, 80);
    EXPECT_FLOAT_EQ(p[1].at.x, -240 + p[0].width + 5);
    // The next piece follows the price's node (its icon, drawn only with a GL context, is
    // checked in the GL suite).
    CCNode* priceNode = static_cast<CCNode*>(shown->getContentNode()->getChildren()->objectAtIndex(1));
    EXPECT_FLOAT_EQ(p[2].at.x, p[1].at.x + priceNode->getContentSize().width + 5);
    EXPECT_FLOAT_EQ(p[4].at.x, p[3].at.x + p[3].width + 5);
    for (int i : {1, 2, 3, 4}) EXPECT_FLOAT_EQ(p[i].at.y, 80);
    // The second line 95 below the first, the third below the second by its height and 5.
    EXPECT_FLOAT_EQ(p[5].at.x, -240);
    EXPECT_FLOAT_EQ(p[5].at.y, 80 - 95);
    // Child 5 is the first piece of the second line. Its height sets how far the third line drops:
    // 80 - 95 - 5 leaves -20, less that height.
    const float height = static_cast<CCNode*>(shown->getContentNode()->getChildren()->objectAtIndex(5))
                             ->getContentSize()
                             .height;
    EXPECT_FLOAT_EQ(p[8].at.x, -240);
    EXPECT_FLOAT_EQ(p[8].at.y, 80 - 95 - 5 - height);
    EXPECT_FLOAT_EQ(p[9].at.x, p[8].at.x + p[8].width + 5);
    // Always the dim layer and the close button; the own text stays empty.
    EXPECT_TRUE(shown->getDimLayer()->isVisible());
    EXPECT_TRUE(shown->getCloseButton()->isVisible());
    EXPECT_STREQ(shown->getMsgLabel()->getString(), "");
}

// Builds the boxes directly, without the centre, so neither the price check nor the open record
// plays a part. For VIP 2 the limit is 8 and the next level shows as VIP3, but with no row for
// level 3 its limit repeats the highest, 8. For VIP 0 the two limits are 2 and 5. Types 2 and 6
// are left to the stamina and top-up cases.
TEST_F(PurchasePrompt, EachTypeBuildsItsPieces) {
    struct Row {
        int type;
        const char* vip;
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {1, "1", {"T327", "20", "T114"}},
        {3, "2", {"T357", "20", "T251", "10", "T138:T151", "T411", "0", "T470:8", "VIP3", "T437:8"}},
        {4, "0", {"T357", "20", "T251", "10", "T138:T33", "T411", "0", "T470:2", "VIP1", "T437:5"}},
        {5, "1", {"T164", "VIP", "T560"}},
        {7, "1", {"T357", "20", "T13"}},
        {8, "1", {"T471", "0", "T445", "T357", "50", "T135", "5", "T254"}},
    };
    start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // The level is read when setMsg builds the lines, so it has to be changed before that
        // call.
        person->vip = row.vip;
        MessageBoxEx* made = MessageBoxEx::create();
        ASSERT_NE(made, nullptr);
        running.scene()->addChild(made);
        made->setType(row.type);
        // Every type gets the same two arguments, and those a type does not use leave no trace:
        // the stage id "7" appears in no row, and type 8 shows 50 although the record says 20.
        DT_MessageEx* rec = record(row.type, {{9, integer(20)}, {10, engine::CCString::create("7")}});
        made->setMsg(rec, row.type, nullptr, false, false);
        EXPECT_EQ(texts(made), row.texts);
        made->removeFromParent();
    }
}

// An unknown type gets the same text as types 1 to 4 but is logged. The check for a silent log
// must therefore come before the call with 9.
TEST_F(PurchasePrompt, TheShortageTextFollowsTheLackingType) {
    start();
    log.clear();
    EXPECT_EQ(MessageBoxEx::shortageText(7), "T208");
    for (int type : {1, 2, 3, 4}) EXPECT_EQ(MessageBoxEx::shortageText(type), "T472") << type;
    EXPECT_FALSE(log.contains("shortage of prompt"));
    EXPECT_EQ(MessageBoxEx::shortageText(9), "T472");
    EXPECT_EQ(log.count("MessageBoxEx: shortage of prompt 9"), 1u);
}

// Type 8 lays out nine pieces and type 7 three. Finding exactly those three shows that the second
// call removed the first prompt's pieces instead of adding to them.
TEST_F(PurchasePrompt, SettingTwiceKeepsOnlyTheSecondPromptsLines) {
    start();
    MessageBoxEx* made = MessageBoxEx::create();
    running.scene()->addChild(made);
    made->setMsg(record(8, {}), 8, nullptr, false, false);
    made->setMsg(record(7, {{9, integer(20)}}), 7, nullptr, false, false);
    EXPECT_EQ(texts(made), (std::vector<std::string>{"T357", "20", "T13"}));
    // A text is no record: the plain box's null text.
    log.clear();
    made->setMsg("words", 1, nullptr, false, false);
    EXPECT_TRUE(log.contains("MessageBoxEx: no prompt record"));
}

// A price equal to the currency is enough, while a count equal to the limit is already too many.
// With VIP 1 the limit is 5, so count 4 still buys, at price 50 out of 100, and count 5 leads to
// the type 5 prompt. Level 7 has no row and so a limit of 0, which count 0 already reaches.
TEST_F(PurchasePrompt, ConfirmingChecksPriceAndVipLimit) {
    struct Row {
        const char* name;
        const char* vip;
        const char* dollar;
        const char* count;
        std::vector<std::string> commands;
        int nextType;  // the prompt open afterwards, 0 none
    };
    const Row rows[] = {
        {"price equals the currency", "1", "20", "0", {"BuyStamina"}, 0},
        {"price one over the currency", "1", "19", "0", {}, 6},
        {"count one under the limit", "1", "100", "4", {"BuyStamina"}, 0},
        {"count at the limit", "1", "100", "5", {}, 5},
        {"a level without a row", "7", "100", "0", {}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The first row starts the fixture. Later rows keep the same centre and only change the
        // player, so they also show that nothing from an earlier prompt blocks the next.
        if (person == nullptr) start(row.vip, row.dollar, row.count);
        person->vip = row.vip;
        person->dollar = row.dollar;
        person->buystaminatime = row.count;
        hook.commands.clear();
        post("UIBuyStamina");
        MessageBoxEx* shown = box();
        ASSERT_NE(shown, nullptr);
        shown->callBackSure(nullptr);
        EXPECT_EQ(hook.commands, row.commands);
        DT_MessageEx* open = centre->getOpenRecord();
        // Type 6 is the top-up offer for missing currency and type 5 the prompt for a reached
        // limit. After a purchase the open record is gone.
        EXPECT_EQ(open != nullptr ? open->getType() : 0, row.nextType);
        // A prompt left open would make the centre ignore the next row's request, so it is closed
        // first.
        if (open != nullptr) box()->callBackClose(nullptr);
        EXPECT_EQ(centre->getOpenRecord(), nullptr);
    }
}

TEST_F(PurchasePrompt, AMissingVipRowShowsALimitOfZero) {
    start("7");
    post("UIBuyQi");
    ASSERT_NE(box(), nullptr);
    // The qi prompt has the same ten-piece layout as stamina: piece 7 is the player's own limit
    // and piece 9 that of the next level.
    EXPECT_EQ(texts(box())[7], "T470:0");
    // Above the table's highest level, the next row is the highest one.
    EXPECT_EQ(texts(box())[9], "T437:8");
}

// Both ways in are tried, a named request (UIBuyQi, type 3) and a ready record (type 8). Each is
// dropped with a log line, not queued, and the stamina prompt stays in charge of the answer.
TEST_F(PurchasePrompt, ASecondRequestWhileAPromptIsOpenIsIgnored) {
    start();
    post("UIBuyStamina");
    MessageBoxEx* first = box();
    ASSERT_NE(first, nullptr);
    log.clear();
    post("UIBuyQi");
    post("UI_Task_MessageBox", record(8, {}));
    EXPECT_EQ(log.count("MessageCenter: prompt 3 ignored, 2 open"), 1u);
    EXPECT_EQ(log.count("MessageCenter: prompt 8 ignored, 2 open"), 1u);
    EXPECT_EQ(box(), first);
    EXPECT_EQ(openBoxes(), 1);
    ASSERT_NE(centre->getOpenRecord(), nullptr);
    EXPECT_EQ(centre->getOpenRecord()->getType(), 2);
    // The open prompt still answers as before.
    first->callBackSure(nullptr);
    EXPECT_EQ(hook.commands, std::vector<std::string>{"BuyStamina"});
}

TEST_F(PurchasePrompt, AnEmptyPriceListOpensNothing) {
    start();
    // The price list is read once per process: the case gives its rows back.
    engine::CCArray* prices = TaskManager::getInstance()->getSpiritPriceList();
    // The copy retains the rows, so they survive the removal from the live list below.
    engine::CCArray* kept = engine::CCArray::createWithArray(prices);
    prices->removeAllObjects();
    log.clear();
    post("UIBuyGodStamina");
    // The checks up to the restore must stay EXPECT: an ASSERT would return early and leave the
    // shared price list empty for later cases.
    EXPECT_EQ(openBoxes(), 0);
    EXPECT_EQ(centre->getOpenRecord(), nullptr);
    EXPECT_TRUE(log.contains("MessageCenter: no spirit prices, prompt 4 not opened"));
    prices->addObjectsFromArray(kept);
}

// Types outside 1 to 8 are refused, and so are records whose argument is absent or of the wrong
// kind: the price has to be an integer and the stage id a text. A refusal leaves no open record,
// so the rows do not block one another.
TEST_F(PurchasePrompt, RecordsWhoseArgumentsDoNotFitTheirTypeAreRefused) {
    start();
    struct Row {
        const char* name;
        DT_MessageEx* record;
    };
    const Row rows[] = {
        {"type 0", record(0, {})},
        {"type 9", record(9, {})},
        {"type 1 without a stage", record(1, {{9, integer(20)}})},
        {"type 1 with a numeric stage", record(1, {{9, integer(20)}, {10, integer(7)}})},
        {"type 2 without a price", record(2, {})},
        {"type 7 price as text", record(7, {{9, engine::CCString::create("20")}})},
        {"type 6 without a lacking type", record(6, {{9, integer(3)}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        post("UI_Task_MessageBox", row.record);
        EXPECT_EQ(openBoxes(), 0);
        EXPECT_EQ(centre->getOpenRecord(), nullptr);
        EXPECT_TRUE(log.contains("refused, its arguments do not fit"));
    }
    // An object that is no record at all must not open a box either.
    post("UI_Task_MessageBox", engine::CCString::create("not a record"));
    EXPECT_EQ(openBoxes(), 0);
}

// The player has no currency, so the priced rows use price 0, which 0 still covers. The stage id
// becomes part of the command text, so "1 BuyStamina" must not get through and add a word of its
// own. The id of 21 digits is longer than any 64-bit number and is dropped too.
TEST_F(PurchasePrompt, EachActionSendsItsCommandThroughTheHook) {
    struct Row {
        const char* name;
        DT_MessageEx* record;
        std::vector<std::string> commands;
    };
    start("1", "0");
    const Row rows[] = {
        {"attack times", record(1, {{9, integer(0)}, {10, engine::CCString::create("10203")}}),
         {"BuyAttackLevelTimes 10203"}},
        {"a stage id that is no number",
         record(1, {{9, integer(0)}, {10, engine::CCString::create("1 BuyStamina")}}), {}},
        {"a stage id of 21 digits", record(1, {{9, integer(0)}, {10, engine::CCString::create("123456789012345678901")}}),
         {}},
        {"cool-down", record(7, {{9, integer(0)}}), {"CoolDownSweepLevel"}},
        // No price to check: a player without currency still revives.
        {"revive", record(8, {}), {"BuyLiudaoReviveTime"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hook.commands.clear();
        post("UI_Task_MessageBox", row.record);
        MessageBoxEx* shown = box();
        ASSERT_NE(shown, nullptr);
        shown->callBackSure(nullptr);
        EXPECT_EQ(hook.commands, row.commands);
        // These types close on OK even when the stage id was rejected and no command went out,
        // unlike the qi and god stamina boxes.
        EXPECT_EQ(openBoxes(), 0);
    }
}

TEST_F(PurchasePrompt, OkLeavesAPurchaseBoxOpenAgainDoesNothingCloseClosesIt) {
    start();
    // The first pair is spelled out so that the list's element type can be deduced; the second
    // pair's braces then convert to it.
    for (const auto& [request, command] : {std::pair<const char*, const char*>{"UIBuyQi", "BuyQi"},
                                           {"UIBuyGodStamina", "BuyGodStamina"}}) {
        SCOPED_TRACE(request);
        hook.commands.clear();
        post(request);
        MessageBoxEx* shown = box();
        ASSERT_NE(shown, nullptr);
        shown->callBackSure(nullptr);
        EXPECT_EQ(hook.commands, std::vector<std::string>{command});
        EXPECT_EQ(openBoxes(), 1);
        shown->callBackSure(nullptr);
        // The command list is not cleared between the two OKs, so a size of 1 means that a double
        // tap buys once.
        EXPECT_EQ(hook.commands.size(), 1u);
        shown->callBackClose(nullptr);
        EXPECT_EQ(openBoxes(), 0);
    }
}

TEST_F(PurchasePrompt, ACentreThatGoesTakesItsOpenBoxWithIt) {
    start();
    post("UIBuyGodStamina");
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(openBoxes(), 1);
    // The box is closed by the centre's end, not by this release alone, as the reference from
    // create lasts until the pool drains.
    centre->release();
    centre = nullptr;
    enginetest::drainPool();  // the centre's last reference
    EXPECT_EQ(openBoxes(), 0);
}

// The player's count goes 0, 1, 2, which gives the prices 20, 30 and 50. The currency stays at 100
// and the count under the limit of 5, so each confirmation buys.
TEST_F(PurchasePrompt, TheStaminaChainOffersTheNextPriceUntilCancel) {
    start();
    post("UIBuyStamina");
    for (const char* price : {"20", "30", "50"}) {
        SCOPED_TRACE(price);
        MessageBoxEx* shown = box();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(texts(shown)[1], price);
        shown->callBackSure(nullptr);
        // The server's answer: one more purchase, then the same request again.
        person->buystaminatime = std::to_string(engine::c_atoi(person->buystaminatime.c_str()) + 1);
        post("UIBuyStamina");
        EXPECT_EQ(openBoxes(), 1);  // the confirmed box gave way to the next
    }
    // This cancels the fourth box, opened by the last request in the loop. It sends nothing, which
    // is why three commands remain.
    box()->callBackCancel(nullptr);
    EXPECT_EQ(hook.commands, (std::vector<std::string>{"BuyStamina", "BuyStamina", "BuyStamina"}));
    EXPECT_EQ(openBoxes(), 0);
    EXPECT_EQ(centre->getOpenRecord(), nullptr);
}

TEST_F(PurchasePrompt, ConfirmingATopUpOfferOpensTheRechargePopUp) {
    start("1", "0");
    // The pop-up has to be registered before the offer is confirmed, since that is when the centre
    // opens it.
    ASSERT_TRUE(uitoolkittest::registerTestPopup(ToolkitPopup::RechargeInfo));
    post("UIBuyGodStamina");
    box()->callBackSure(nullptr);
    // Not enough currency: the type-6 offer replaced the purchase box.
    MessageBoxEx* offer = box();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getType(), 6);
    EXPECT_EQ(openBoxes(), 1);
    // The lacking type here is 4, whose shortage text is 472. The offer shows it in the box's own
    // label, which the stamina prompt leaves empty.
    EXPECT_STREQ(offer->getMsgLabel()->getString(), "T472");
    offer->callBackSure(nullptr);
    EXPECT_TRUE(hook.commands.empty());
    EXPECT_EQ(openBoxes(), 0);
    EXPECT_TRUE(GameInfo::getInstance()->isRechargeOpen());
    CCNode* popup = tips->getTipByTag(MessageCenter::kRechargeTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->getPositionX(), 320);
    // Half of the 960 that the fixture gives its screen.
    EXPECT_FLOAT_EQ(popup->getPositionY(), 480);
}

// With a currency of 10, a price of 10 buys and runs the callback, while 11 leads to the top-up
// offer. Neither that switch nor cancelling the offer may run it.
TEST_F(PurchasePrompt, ACallbackRunsOnlyAfterAConfirmedPrompt) {
    start("1", "10");
    struct Target : engine::CCObject {
        void ran(engine::CCObject* object) { seen.push_back(object); }
        std::vector<engine::CCObject*> seen;
    };
    auto* target = new Target();
    target->autorelease();
    // The action is made with a null object, so the record that arrives in ran is put in by the
    // centre when the prompt is confirmed.
    centre->setCallback(engine::CCCallFuncO::create(target, callfuncO_selector(Target::ran), nullptr));
    DT_MessageEx* cheap = record(7, {{9, integer(10)}});
    post("UI_Task_MessageBox", cheap);
    box()->callBackSure(nullptr);
    ASSERT_EQ(target->seen.size(), 1u);
    // Compares the pointer: the callback gets the very record that was posted, not a copy.
    EXPECT_EQ(target->seen[0], cheap);
    post("UI_Task_MessageBox", record(7, {{9, integer(11)}}));
    box()->callBackSure(nullptr);
    EXPECT_EQ(target->seen.size(), 1u);  // the shortage offer instead
    box()->callBackCancel(nullptr);
    EXPECT_EQ(target->seen.size(), 1u);
    // The target belongs to this case, so the centre should not keep a callback to it.
    centre->setCallback(nullptr);
}

// Once the centre is destroyed its observers must be gone as well. One left registered would make
// these posts call into a freed object.
TEST_F(PurchasePrompt, RequestsWithoutACentreDoNothing) {
    start();
    centre->release();
    centre = nullptr;
    enginetest::drainPool();
    post("UIBuyStamina");
    post("UI_Task_MessageBox", record(8, {}));
    EXPECT_EQ(openBoxes(), 0);
}

}  // namespace
