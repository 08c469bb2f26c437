// The mail-writing pop-up on the off-screen context (its text area takes the keyboard, which
// needs the platform view): its title by record, its frame and priorities, the send rules
// (blanks as "|", refusals with text 446 and the text kept, the empty text, the close button,
// no record), and a typed text that never reaches a log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/KeTextFieldTTF.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/mail/MailPanel.h"
#include "Classes/ui/panel/mail/SendMailPanel.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/ui/social/SocialTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"

namespace {

// Drives the mail-writing pop-up by posting "MailResponse" with a record, as the game's screens
// do, and then calling the pop-up's own onSend() and onClose(). writer() fetches whatever pop-up
// that post put on top, so a test must post first and fetch afterwards. What came of it is read
// from the recorded commands, the recorded toasts, the captured log and the pop-up's own getters.
// A refused send is recognised by the same pop-up still being on top with its text unchanged, a
// successful one by that pop-up no longer being there.
class MailWriterGL : public screenstest::ScreenGLFixture {
protected:
    void SetUp() override {
        ScreenGLFixture::SetUp();
        // A skip or fatal failure inside the base SetUp() returns from that function alone, so it
        // has to be asked for here before anything else is prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        socialtest::clearSocial();
    }
    // Null when the top pop-up is not a SendMailPanel, so callers assert on it before use.
    SendMailPanel* writer() { return screenstest::topPopup<SendMailPanel>(); }
    // "MailResponse" for a mail of `sender` about `subject`, as the mail screen posts it.
    static void answerMailOf(const std::string& sender, const std::string& subject) {
        auto* mail = new MailInfo();
        mail->sendername = sender;
        mail->subject = subject;
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("MailResponse", mail);
        // Gives up the reference that new created. Tests go on using the pop-up after this, so
        // nothing they do may count on the caller keeping the mail alive.
        mail->release();
    }
};

// ---- The writing pop-up ----

TEST_F(MailWriterGL, TitlesEachKindOfRecord) {
    auto* opponent = new ArenaData();
    opponent->name = "赤霞仙子";
    opponent->level = "33";
    auto* entry = new FriendArena();
    entry->name = "萧寒江";
    entry->level = "52";
    auto* mail = new MailInfo();
    mail->sendername = "林清瑶";
    mail->subject = "近来可好";
    auto* line = new Speaks();
    line->speakername = "苏小雨";
    struct Row {
        const char* name;
        engine::CCObject* record;
        std::string receiver;
        std::string title;
    };
    LangMgr* lang = LangMgr::getInstance();
    // Arena and friend records fill text 163 with name and level, a mail fills text 229 with its
    // subject, and a chat line fills text 113 with its speaker. For the mail, receiver and title
    // therefore come from different fields: 林清瑶 receives, 近来可好 is in the title.
    const Row rows[] = {
        {"arena", opponent, "赤霞仙子", lang->formatText(163, "ss", 100, "赤霞仙子", "33")},
        {"friend", entry, "萧寒江", lang->formatText(163, "ss", 100, "萧寒江", "52")},
        {"mail", mail, "林清瑶", lang->formatText(229, "s", 100, "近来可好")},
        {"chat", line, "苏小雨", lang->formatText(113, "s", 100, "苏小雨")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("MailResponse", row.record);
        SendMailPanel* popup = writer();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getReceiver(), row.receiver);
        EXPECT_EQ(popup->getSendTitle(), row.title);
        EXPECT_EQ(std::string(popup->getTitleLabel()->getString()), row.title);
        // Closed before the next row posts, so that writer() then finds the pop-up of that row and
        // not this one.
        popup->onClose(nullptr);
    }
    // Another record, or none, changes nothing: the file's line stays.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("MailResponse", engine::CCArray::create());
    // A CCArray is none of the four record kinds; the pop-up still opens, with an empty receiver
    // and its default title.
    ASSERT_NE(writer(), nullptr);
    EXPECT_EQ(writer()->getReceiver(), "");
    EXPECT_EQ(std::string(writer()->getTitleLabel()->getString()), "写给好友");
    // The casts give the four pointers one common type, which the braced list needs. Releasing
    // comes last because the rows above hold plain pointers without a reference of their own.
    for (engine::CCObject* record : {static_cast<engine::CCObject*>(opponent), static_cast<engine::CCObject*>(entry),
                                     static_cast<engine::CCObject*>(mail), static_cast<engine::CCObject*>(line)}) {
        record->release();
    }
    commands().expectNothingSent();
}

TEST_F(MailWriterGL, TheWritingPopupSitsInItsFrameWithTheFieldInFront) {
    answerMailOf("林清瑶", "问候");
    SendMailPanel* popup = writer();
    ASSERT_NE(popup, nullptr);
    CommonInfo* frame = popup->getInfo();
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->getPopupSize().width, 476);
    EXPECT_FLOAT_EQ(frame->getPopupSize().height, 634);
    EXPECT_EQ(frame->getBtnMode(), 1);
    EXPECT_FALSE(frame->getTitleSprite()->isVisible());
    EXPECT_FALSE(frame->getSubTitleLabel()->isVisible());
    KeTextFieldTTF* field = popup->getField();
    ASSERT_NE(field, nullptr);
    // The field hangs on the pop-up itself, not on the frame, and its z-order of 1 is what places
    // it in front.
    EXPECT_EQ(field->getParent(), popup);
    EXPECT_EQ(field->getZOrder(), 1);
    EXPECT_FLOAT_EQ(field->getPositionY(), -11);
    // The host gave the first pop-up its priority: the field ten before it, the frame at it.
    const int priority = popup->getLayerPriority();
    EXPECT_EQ(priority, -2048);
    // A lower number is offered the touch earlier. With -2048 for the pop-up, the field gets
    // -2058, the frame's menu -2049 and the frame -2048, so the field is asked first, then the
    // buttons, then the frame behind them.
    EXPECT_EQ(field->getTouchPriority(), priority - 10);
    EXPECT_EQ(frame->getLayerPriority(), priority);
    EXPECT_EQ(frame->getMenu()->getTouchPriority(), priority - 1);
}

TEST_F(MailWriterGL, SendingTurnsBlanksIntoBarsAndClosesThePopup) {
    struct Row {
        const char* name;
        std::string subject;
        std::string typed;
        std::string sent;  // "" nothing: the pop-up stays with toast 446
    };
    LangMgr* lang = LangMgr::getInstance();
    const std::string title = lang->formatText(229, "s", 100, "hi there");
    std::string barred = title;
    // The command separates its words by blanks, so a blank inside the title has to become a bar
    // for the title to stay one word.
    std::replace(barred.begin(), barred.end(), ' ', '|');
    // One bar stands for one blank, without merging: two blanks give "a||b", and three blanks
    // alone give "|||", which counts as a text and is sent. A tab is not turned into a bar; it
    // refuses the send.
    const Row rows[] = {
        {"a blank in the subject", "hi there", "hello", "SendMail 林清瑶 " + barred + " hello"},
        {"two blanks", "问候", "a  b", "SendMail 林清瑶 " + lang->formatText(229, "s", 100, "问候") + " a||b"},
        {"blanks only", "问候", "   ", "SendMail 林清瑶 " + lang->formatText(229, "s", 100, "问候") + " |||"},
        {"a tab", "问候", "a\tb", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        answerMailOf("林清瑶", row.subject);
        SendMailPanel* popup = writer();
        ASSERT_NE(popup, nullptr);
        popup->getField()->setText(row.typed);
        // Forgets earlier toasts, so the checks below see just what this row's send raises.
        boxes().clear();
        popup->onSend(nullptr);
        if (row.sent.empty()) {
            commands().expectNothingSent();
            boxes().expectToast(446);
            EXPECT_EQ(writer(), popup) << "the pop-up stays";
            EXPECT_EQ(popup->getField()->getText(), row.typed) << "with the text";
            popup->onClose(nullptr);
        } else {
            commands().expectSent({row.sent});
            boxes().expectNoToast();
            // The text is the command's last word, since its own blanks are bars by now: for "a
            // b" the part after the last blank is "a||b". The closed pop-up is read here, before
            // step() runs the next frame.
            EXPECT_EQ(popup->getContent(), row.sent.substr(row.sent.rfind(' ') + 1));
            EXPECT_NE(writer(), popup) << "closed";
        }
        step();
    }
}

TEST_F(MailWriterGL, ACommandPastItsLimitIsRefusedWholeAndTheTextKept) {
    auto* entry = new FriendArena();
    entry->name = std::string(40, 'n');
    entry->level = "30";
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("MailResponse", entry);
    entry->release();
    SendMailPanel* popup = writer();
    ASSERT_NE(popup, nullptr);
    // The field takes text while below 200 bytes; the title and the name fill the rest.
    const std::string full(200 - 0, 'w');
    type(full);
    ASSERT_EQ(popup->getField()->getText().size(), 200u);
    // "SendMail " is 9 bytes, the name 40, the two separating blanks 1 each and the text 200,
    // which makes 251 plus the title. The check below thus needs a title of at least 49 bytes; it
    // fails here if the title's wording ever gets too short for the case to be over the limit.
    const size_t line = 9 + 40 + 1 + popup->getSendTitle().size() + 1 + 200;
    ASSERT_GT(line, 299u);
    popup->onSend(nullptr);
    commands().expectNothingSent();
    boxes().expectToast(446);
    EXPECT_EQ(writer(), popup);
    // Refused whole means that nothing is cut to fit: the 200 bytes are still in the field.
    EXPECT_EQ(popup->getField()->getText(), full);
}

TEST_F(MailWriterGL, AnEmptyTextStaysTheCloseButtonSendsNothingAndNoRecordSendsNothing) {
    // Has to exist before the send, because the empty text is recognised by its log line.
    enginetest::LogCapture log;
    answerMailOf("林清瑶", "问候");
    SendMailPanel* popup = writer();
    ASSERT_NE(popup, nullptr);
    popup->onSend(nullptr);
    EXPECT_TRUE(log.contains("不能发空邮件"));
    EXPECT_EQ(writer(), popup);
    // With a text in the field, the close button is shown to discard it and not to send it.
    popup->getField()->setText("再会");
    popup->onClose(nullptr);
    EXPECT_NE(writer(), popup);
    commands().expectNothingSent();
    step();
    // "MailResponse" without a record: no receiver, so nothing goes out.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("MailResponse");
    ASSERT_NE(writer(), nullptr);
    // A text is entered so that the refusal comes from the missing receiver and not from the
    // empty-text rule tested above.
    writer()->getField()->setText("你好");
    writer()->onSend(nullptr);
    commands().expectNothingSent();
    boxes().expectToast(446);
    ASSERT_NE(writer(), nullptr);
}

TEST_F(MailWriterGL, BindsItsScenesContract) {
    screenstest::expectBindsContract<SendMailPanelLoader>("SendMailPanel");
}

TEST_F(MailWriterGL, TypedTextIsSentButNeverLogged) {
    // Capturing starts before the screen opens, so lines written at any later point of the run are
    // searched too.
    enginetest::LogCapture log;
    seed().mail(socialtest::letter("1", 0, "问候"));
    ASSERT_NE(screenstest::switchTo<MailPanel>(PanelType_Mail), nullptr);
    step();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "MailResponse", socialtest::player()->getMailList()->objectAtIndex(0));
    step();
    SendMailPanel* popup = writer();
    ASSERT_NE(popup, nullptr);
    type("秘密 text");
    step();
    ASSERT_EQ(popup->getField()->getText(), "秘密 text");
    popup->onSend(nullptr);
    const std::vector<std::string> sent = commands().take();
    // Two commands have gone out by now, and the mail's is the second.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find(" 秘密|text"), std::string::npos) << "the command reached the connection";
    // Shows that the send does leave a log line, without which the search below would prove
    // nothing.
    EXPECT_TRUE(log.contains("SendMail: "));
    step(2);
    // Matches the whole word, so that a log line with "context" or "textures" in it does not count
    // as the typed text. The Chinese part needs no such care and is searched for as plain bytes.
    const std::regex word("\\btext\\b");
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("秘密"), std::string::npos) << line;
        EXPECT_FALSE(std::regex_search(line, word)) << line;
    }
}

}  // namespace
