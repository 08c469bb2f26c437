// The framed text area on the toolkit stage (it needs the platform view): its build, its
// 200-byte limit (text through the input-method dispatcher as the text bridge sends it, and
// typed through the bridge), its touches and log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/uiControl/KeTextFieldTTF.h"
#include "Classes/main/manager/LangMgr.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "tests/support/TestSupport.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

using engine::CCIMEDispatcher;
using engine::CCPoint;
using engine::CCSize;

namespace {

const char* const kBackground = "image/ui/common/disable/bg_026.png";

class TextArea : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override {
        ToolkitStage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        holder = engine::CCNode::create();
        holder->setPosition(CCPoint(320, 480));
        scene_->addChild(holder);
        field = KeTextFieldTTF::create(CCSize(356, 254), kBackground);
        ASSERT_NE(field, nullptr);
        holder->addChild(field);
    }
    // Text as the bridge hands it to the dispatcher.
    void send(const std::string& text) {
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), static_cast<int>(text.size()));
    }
    bool holdsKeyboard() { return CCIMEDispatcher::sharedDispatcher()->getHolder() == field->getInnerField(); }
    std::string text() { return field->getInnerField()->getString(); }

    enginetest::LogCapture log;
    engine::CCNode* holder = nullptr;
    KeTextFieldTTF* field = nullptr;
};

TEST_F(TextArea, BuildsItsPartsAndTakesTheKeyboardAtOnce) {
    EXPECT_TRUE(holdsKeyboard());
    engine::CCTextFieldTTF* inner = field->getInnerField();
    EXPECT_EQ(inner->getParent(), field);
    EXPECT_EQ(inner->getZOrder(), 1);
    EXPECT_FLOAT_EQ(inner->getPositionY(), 10);
    EXPECT_EQ(inner->getDelegate(), field);
    EXPECT_STREQ(inner->getPlaceHolder(), LangMgr::getInstance()->getText(582).c_str());
    EXPECT_FLOAT_EQ(inner->getDimensions().width, 326);
    EXPECT_FLOAT_EQ(inner->getDimensions().height, 244);
    EXPECT_EQ(inner->getColor().r, 238);
    EXPECT_EQ(inner->getColor().g, 227);
    EXPECT_EQ(inner->getColor().b, 217);
    ASSERT_NE(field->getBackground(), nullptr);
    EXPECT_EQ(field->getBackground()->getZOrder(), 0);
    EXPECT_FLOAT_EQ(field->getBackground()->getPositionY(), 20);
    EXPECT_FLOAT_EQ(field->getBackground()->getPreferredSize().width, 356);
    EXPECT_FLOAT_EQ(field->getContentSize().width, 356);
    EXPECT_FLOAT_EQ(field->getContentSize().height, 254);
    // The placeholder is not part of the text.
    EXPECT_EQ(field->getText(), "");
    EXPECT_EQ(log.count("发送的留言信息为===textStr=="), 1u);
}

// Fault: the field never ends above 200 bytes, and Return always gives the keyboard up.
// The typed text is private: reading it logs its length, never the text.
TEST_F(TextArea, ReadingTheTextLogsItsLengthOnly) {
    send("秘密 note");
    ASSERT_EQ(field->getText(), "秘密 note");
    EXPECT_EQ(log.count("发送的留言信息为===textStr== 11 bytes"), 1u);
    EXPECT_FALSE(log.contains("秘密"));
    EXPECT_FALSE(log.contains("note"));
}

TEST_F(TextArea, TheLimitCountsBytesAndRefusesWholeInsertions) {
    const std::string han = "中";  // three bytes
    struct Row {
        const char* name;
        std::string before;
        std::string typed;
        bool accepted;
    };
    std::string han66;
    for (int i = 0; i < 66; ++i) han66 += han;
    const Row rows[] = {
        {"199 + one byte", std::string(199, 'a'), "a", true},
        {"199 + three bytes", std::string(199, 'a'), han, false},
        {"198 + two bytes", std::string(198, 'a'), "ab", true},
        {"198 bytes of Han + one more", han66, han, false},
        {"195 + five", std::string(195, 'a'), "abcde", true},
        {"195 + six", std::string(195, 'a'), "abcdef", false},
        {"200 + one", std::string(200, 'a'), "a", false},
        {"empty + 201", "", std::string(201, 'b'), false},
    };
    for (const Row& row : rows) {
        field->setText(row.before);
        log.clear();
        send(row.typed);
        EXPECT_EQ(text(), row.accepted ? row.before + row.typed : row.before) << row.name;
        EXPECT_LE(text().size(), 200u) << row.name;
        const std::string line = std::string(row.accepted ? "可以输入" : "禁止输入") +
                                 ", 当前字符串长度==" + std::to_string(row.before.size()) + ",上限为200";
        EXPECT_EQ(log.count(line), 1u) << row.name;
        EXPECT_TRUE(holdsKeyboard()) << row.name;
    }
    // Return with a full field: accepted, the keyboard goes.
    field->setText(std::string(200, 'a'));
    send("\n");
    EXPECT_FALSE(holdsKeyboard());
    EXPECT_EQ(text().size(), 200u);
}

TEST_F(TextArea, TextBeforeANewlineIsCheckedThenReturnDetaches) {
    field->setText(std::string(199, 'a'));
    send(std::string("xy\n"));  // refused whole, newline included
    EXPECT_EQ(text().size(), 199u);
    EXPECT_TRUE(holdsKeyboard());
    send(std::string("x\n"));
    EXPECT_EQ(text().size(), 200u);
    EXPECT_FALSE(holdsKeyboard());
}

TEST_F(TextArea, DeletingIsAlwaysAllowed) {
    field->setText(std::string(200, 'a'));
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(text().size(), 199u);
    field->setText("中");
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(text(), "");
}

TEST_F(TextArea, ATapInsideAsksForTheKeyboardAgainAndOneOutsideIsNotClaimed) {
    ToolkitStage::type("\n");  // Return through the bridge: the view takes touches again
    ASSERT_FALSE(holdsKeyboard());
    // The field stands at the origin of a holder at (320, 480): its rectangle is the frame
    // around that point.
    step();  // as a script does: the tap comes a frame after Return
    log.clear();
    tap(600, 900);
    EXPECT_EQ(log.count("contain false"), 1u);
    EXPECT_FALSE(holdsKeyboard());
    EXPECT_FALSE(engine::platform::TextInputBridge::isActive());
    tap(320, 480);
    EXPECT_EQ(log.count("contain true"), 1u);
    EXPECT_TRUE(holdsKeyboard());
    EXPECT_TRUE(engine::platform::TextInputBridge::isActive());
}

TEST_F(TextArea, TypedThroughTheBridgeUntilReturn) {
    EXPECT_TRUE(engine::platform::TextInputBridge::isActive());
    // The placeholder shows while the field is empty.
    EXPECT_STREQ(field->getInnerField()->engine::CCLabelTTF::getString(), LangMgr::getInstance()->getText(582).c_str());
    ToolkitStage::type("你好, world");
    EXPECT_EQ(text(), "你好, world");
    // The insertion answers log lengths, never the typed text.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("world"), std::string::npos) << line;
    ToolkitStage::type("\n");
    EXPECT_FALSE(holdsKeyboard());
    EXPECT_FALSE(engine::platform::TextInputBridge::isActive());
    ToolkitStage::type("more");
    EXPECT_EQ(text(), "你好, world");
}

TEST_F(TextArea, ReturnWithAFullFieldThroughTheBridgeHidesTheKeyboard) {
    field->setText(std::string(200, 'a'));
    ToolkitStage::type("\n");
    EXPECT_FALSE(engine::platform::TextInputBridge::isActive());
}

}  // namespace
