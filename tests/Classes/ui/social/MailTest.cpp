// The mail screen without a GL context: the rows by mail kind (tabs, caption, colour, button
// and what the button does), the tabs and their offsets, the dots, the send date, and the
// mail-writing pop-up (titles by record, the send rules and its faults).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Classes/HelpPage.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/KeTextFieldTTF.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/mail/MailCell.h"
#include "Classes/ui/panel/mail/MailPanel.h"
#include "Classes/ui/panel/mail/SendMailPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "tests/Classes/ui/social/SocialTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using engine::ccColor3B;
using socialtest::letter;

// Kinds 0, 3, 4 and 9 expect this colour on the sender label. Kinds 1 and 2 expect kArena, and
// kinds 5 to 8 expect kPlain.
const ccColor3B kPlayer{101, 243, 0};
const ccColor3B kArena{250, 91, 52};
const ccColor3B kPlain{254, 172, 44};

// Compares channel by channel and gives a plain bool, so a mismatch reports only that the colours
// differ, not their values.
bool sameColour(const ccColor3B& a, const ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Looks the expected caption up by id in the same table the game uses, so the checks do not depend
// on the wording of the loaded language.
std::string MailTestText(int id) {
    return LangMgr::getInstance()->getText(id);
}

class MailScreen : public screenstest::ScreenFixture {
protected:
    // A failed ASSERT in the base SetUp only returns from that function, so the fatal failure is
    // asked for here before anything else touches the game's state. The social data is cleared
    // next, so each test seeds its mails into an empty box.
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        socialtest::clearSocial();
        // Registers the recording pop-up that writer() later looks for on top. The Answer cases
        // read the mail it was opened for from its target.
        socialtest::recordMailWriter();
    }
    // The mail screen after the frame that laid its list out.
    MailPanel* openMail() {
        auto* panel = screenstest::switchTo<MailPanel>(PanelType_Mail);
        step();
        return panel;
    }
    // The index counts within the tab on show, not within the whole box. Tests that reload the
    // list call this again instead of keeping an old cell.
    MailCell* row(MailPanel* panel, unsigned int index) {
        return screenstest::cellAt<MailCell>(panel->getTable(), index);
    }
    // Collects the ids in array order, so a comparison checks the order of the mails as well as
    // which ones are there. A null array gives an empty list.
    static std::vector<std::string> idsOf(engine::CCArray* mails) {
        std::vector<std::string> ids;
        for (unsigned int i = 0; mails != nullptr && i < mails->count(); ++i) {
            ids.push_back(static_cast<MailInfo*>(mails->objectAtIndex(i))->id);
        }
        return ids;
    }
    // The dots sit in one container, tagged 2 under the list head's check node, and each dot is
    // tagged with its tab index. A missing container gives null.
    engine::CCNode* dot(MailPanel* panel, int tab) {
        engine::CCNode* dots = panel->getListHead()->getCheckNode()->getChildByTag(2);
        return dots != nullptr ? dots->getChildByTag(tab) : nullptr;
    }
    // The field takes typed text as the keyboard hands it over.
    static void type(const std::string& typed) {
        engine::CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(typed.data(), static_cast<int>(typed.size()));
    }
    hubtest::RecordingMailWriter* writer() { return screenstest::topPopup<hubtest::RecordingMailWriter>(); }
};

// ---- One mail of each kind: its tabs, its row and its button ----

enum class Action { Answer, Arena, Follow, Claim, Nothing };

// One case of the table below. The kind and the two flags go into the seeded mail; tabs, caption,
// colour, button and action are what the screen must make of it.
struct KindRow {
    const char* name;
    int kind;
    bool attached;
    bool friendAdded;
    std::set<int> tabs;
    int caption;  // 0: the file's caption stays
    ccColor3B colour;
    // Stands for the button and its caption label together, since both are checked against this
    // one value.
    bool button;
    // What handling the mail leads to, even when the button is hidden: hiddenAnswer has no button
    // but still expects Answer.
    Action action;
};

// gtest finds this through the namespace of KindRow and prints the case's name in failures;
// without it the parameter would be shown as raw bytes.
void PrintTo(const KindRow& row, std::ostream* out) {
    *out << row.name;
}

// MailScreen is a plain fixture, so the parameter support is mixed in here to give TEST_P its
// GetParam().
class MailKinds : public MailScreen, public ::testing::WithParamInterface<KindRow> {};

TEST_P(MailKinds, ListsCaptionsAndActsByKind) {
    const KindRow& kind = GetParam();
    // The mail goes into the model before the screen opens, because the first layout has to find
    // it there.
    seed().mail(letter("9100", kind.kind, "百草谷来信", kind.attached, kind.friendAdded));
    MailPanel* panel = openMail();
    ASSERT_NE(panel, nullptr);
    // Checks off the command sent on entering, so the expectations further down name only what the
    // button itself causes.
    commands().expectSent({"ReadMail"});
    // Recording starts after the screen is open, so posts made while entering do not count towards
    // the single entry expected below.
    modeltest::NotificationRecorder posts({"MailResponse", "uiChangePanel"});
    for (int tab = 0; tab < MailPanel::kTabCount; ++tab) {
        // set::count gives 0 or 1, which is how many of the one seeded mail a tab may hold. For
        // "answer" with {0, 2}, tabs 0 and 2 hold one mail and tabs 1 and 3 hold none.
        EXPECT_EQ(panel->getMailByType(tab)->count(), kind.tabs.count(tab) ? 1u : 0u) << "tab " << tab;
    }
    MailCell* cell = row(panel, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(std::string(cell->getSenderLabel()->getString()), "百草谷来信");
    EXPECT_EQ(std::string(cell->getContentLabel()->getString()), "信中写道：百草谷来信");
    EXPECT_TRUE(sameColour(cell->getSenderLabel()->getColor(), kind.colour));
    EXPECT_EQ(cell->getButton()->isVisible(), kind.button);
    EXPECT_EQ(cell->getCaption()->isVisible(), kind.button);
    // The text is checked whether or not the caption is visible: hiddenAnswer must carry text 30
    // while hidden. With caption 0 the label keeps the single blank it was laid out with.
    EXPECT_EQ(std::string(cell->getCaption()->getString()), kind.caption != 0 ? MailTestText(kind.caption) : std::string(" "));

    MailInfo* mail = cell->getMail();
    ASSERT_NE(mail, nullptr);
    // Holds the record until the end, so the pointer comparisons below stay valid whatever the
    // press does to the row or the list.
    mail->retain();
    if (kind.button) {
        EXPECT_TRUE(screenstest::press(cell->getButton()));
    } else {
        EXPECT_FALSE(screenstest::press(cell->getButton())) << "a hidden button takes no press";
        // What the panel does for the kind, had a row handed it over.
        panel->cellCallBack(0, static_cast<engine::CCObject*>(mail));
    }
    // The same checks serve both routes, the pressed button and the direct call to the panel.
    switch (kind.action) {
        case Action::Answer:
            // The count is asserted, not just expected, because the next lines index the first
            // entry.
            ASSERT_EQ(posts.entries().size(), 1u);
            EXPECT_EQ(posts.entries()[0].name, "MailResponse");
            EXPECT_EQ(posts.entries()[0].object, mail);
            ASSERT_NE(writer(), nullptr) << "the hub opens the writing pop-up";
            // The pop-up must have received the very record of the row, compared by pointer, not
            // another mail with equal fields.
            EXPECT_EQ(writer()->target, mail);
            // Opening the pop-up is all that an answer does at this point; no command goes out
            // yet.
            commands().expectNothingSent();
            break;
        case Action::Arena: {
            ASSERT_EQ(posts.entries().size(), 1u);
            EXPECT_EQ(posts.entries()[0].name, "uiChangePanel");
            // The panel to change to travels as a boxed integer, so the object is cast and checked
            // before its value is read.
            auto* type = dynamic_cast<engine::CCInteger*>(posts.entries()[0].object);
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->getValue(), PanelType_PK);
            break;
        }
        case Action::Follow:
            // Only kind 3 without friendAdded comes here, and the command carries the sender's id.
            // With the flag set, the same kind is answered instead.
            commands().expectSent({"AddFriend 39100"});
            EXPECT_TRUE(posts.entries().empty());
            break;
        case Action::Claim:
            // Here the number is the mail's own id, unlike the follow command, which names the
            // sender.
            commands().expectSent({"GetAttach 9100"});
            EXPECT_TRUE(posts.entries().empty());
            break;
        case Action::Nothing:
            commands().expectNothingSent();
            EXPECT_TRUE(posts.entries().empty());
            break;
    }
    mail->release();
}

// Kinds 3 and 6 appear twice because a flag changes their result: friendAdded turns Follow into
// Answer, and a mail without its attachment loses the Claim button. The names become part of the
// test names, so they must be unique and contain no blanks.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, MailKinds,
    ::testing::Values(KindRow{"answer", 0, false, false, {0, 2}, 436, kPlayer, true, Action::Answer},
                      KindRow{"arena1", 1, false, false, {0, 1}, 497, kArena, true, Action::Arena},
                      KindRow{"arena2", 2, false, false, {0, 1}, 497, kArena, true, Action::Arena},
                      KindRow{"stranger", 3, false, false, {0, 2}, 30, kPlayer, true, Action::Follow},
                      KindRow{"friend", 3, false, true, {0, 2}, 189, kPlayer, true, Action::Answer},
                      KindRow{"hiddenAnswer", 4, false, false, {0, 2}, 30, kPlayer, false, Action::Answer},
                      KindRow{"plain", 5, false, false, {0, 2}, 0, kPlain, false, Action::Nothing},
                      KindRow{"gift", 6, true, false, {0, 3}, 520, kPlain, true, Action::Claim},
                      KindRow{"giftTaken", 6, false, false, {0, 3}, 0, kPlain, false, Action::Nothing},
                      KindRow{"notice7", 7, false, false, {0}, 0, kPlain, false, Action::Nothing},
                      KindRow{"notice8", 8, false, false, {0}, 0, kPlain, false, Action::Nothing},
                      KindRow{"reply9", 9, false, false, {0}, 497, kPlayer, true, Action::Answer}),
    [](const ::testing::TestParamInfo<KindRow>& info) { return std::string(info.param.name); });

// ---- Tabs, offsets and dots ----

TEST_F(MailScreen, EnteringSendsReadMailAndShowsTabZeroInTheModelsOrder) {
    // The kinds are seeded out of numeric order (1, 6, 0), so tab 0 showing "1", "2", "3" proves
    // that it follows the box and does not sort by kind.
    seed().mail(letter("1", 1, "竞技战报")).mail(letter("2", 6, "贺礼", true)).mail(letter("3", 0, "问候"));
    MailPanel* panel = openMail();
    ASSERT_NE(panel, nullptr);
    commands().expectSent({"ReadMail"});
    EXPECT_EQ(panel->getCurrentTab(), 0);
    EXPECT_EQ(panel->getListHead()->getSelectedTab(), 0);
    EXPECT_EQ(idsOf(panel->getMailByType(0)), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(idsOf(panel->getMailByType(1)), (std::vector<std::string>{"1"}));
    EXPECT_EQ(idsOf(panel->getMailByType(2)), (std::vector<std::string>{"3"}));
    EXPECT_EQ(idsOf(panel->getMailByType(3)), (std::vector<std::string>{"2"}));
    // One past the last tab and one before the first both give null, not an empty array.
    EXPECT_EQ(panel->getMailByType(4), nullptr);
    EXPECT_EQ(panel->getMailByType(-1), nullptr);
    // The table works on the panel's own array, the same pointer and not a copy.
    EXPECT_EQ(panel->getTable()->getDataArray(), panel->getMailByType(0));
    // The records are the model's own.
    EXPECT_EQ(panel->getMailByType(0)->objectAtIndex(0), socialtest::player()->getMailList()->objectAtIndex(0));
}

// A server's 64 KiB subject and text reach the row's labels cut to what each label shows.
TEST_F(MailScreen, ALongSubjectReachesItsLabelCut) {
    const std::string subject(64 * 1024, 'S');
    seed().mail(letter("1", 0, subject));
    MailPanel* panel = openMail();
    ASSERT_NE(panel, nullptr);
    MailCell* cell = row(panel, 0);
    ASSERT_NE(cell, nullptr);
    for (engine::CCLabelTTF* label : {cell->getSenderLabel(), cell->getContentLabel()}) {
        ASSERT_NE(label, nullptr);
        // The content label puts a fixed lead-in before the subject, so its full text is longer
        // and is cut at another place than the sender's.
        const std::string full = label == cell->getSenderLabel() ? subject : "信中写道：" + subject;
        const std::string shown = label->getString();
        EXPECT_EQ(shown, GameHelper::cutToLabel(full, label->getFontSize(), label->getDimensions().width,
                                                label->getDimensions().height));
        // Without this bound the test would also pass if cutToLabel returned the whole text, since
        // both sides of the check above would then agree.
        EXPECT_LT(shown.size(), 4096u);
        // What is shown must be a plain beginning of the full text, with nothing added at the cut.
        EXPECT_EQ(full.compare(0, shown.size(), shown), 0);
    }
}

TEST_F(MailScreen, TheShownTabPressedAgainNeitherReloadsNorScrolls) {
    for (int i = 0; i < 8; ++i) seed().mail(letter(std::to_string(100 + i), 0, "来信" + std::to_string(i)));
    MailPanel* panel = openMail();
    ASSERT_NE(panel, nullptr);
    CCTableViewLayer* host = panel->getTable();
    // The inner table view is remembered by address: the same pointer later means that the list
    // was kept, another one that it was rebuilt.
    engine::extension::CCTableView* before = host->getTableView();
    engine::CCPoint middle = host->getContentOffset();
    middle.y += 300;
    host->setOffsetClamped(middle);
    // The offset is read back because the move may have been clamped, so the middle asked for need
    // not be the one reached.
    const engine::CCPoint scrolled = host->getContentOffset();
    engine::CCMenu* tabs = panel->getListHead()->tabMenu();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(screenstest::press(static_cast<engine::CCMenuItem*>(tabs->getChildByTag(0))));
    EXPECT_EQ(host->getTableView(), before) << "not rebuilt";
    EXPECT_FLOAT_EQ(host->getContentOffset().y, scrolled.y) << "not scrolled";
    // Another tab rebuilds the list with its mails, from the first.
    EXPECT_TRUE(screenstest::press(static_cast<engine::CCMenuItem*>(tabs->getChildByTag(2))));
    EXPECT_NE(host->getTableView(), before);
    EXPECT_EQ(panel->getCurrentTab(), 2);
    EXPECT_EQ(host->getDataArray(), panel->getMailByType(2));
}

TEST_F(MailScreen, AnUpdateKeepsTheOffsetOfFiveMailsOrMoreAndReturnsFewerToTheTop) {
    // Five and four are the two sides of the limit at which an update starts to keep the offset.
    for (const int count : {5, 4}) {
        SCOPED_TRACE(count);
        socialtest::clearSocial();
        for (int i = 0; i < count; ++i) seed().mail(letter(std::to_string(200 + i), 0, "来信"));
        // Leaves the mail screen first, so that the second round enters it anew with its own
        // mails.
        screenstest::switchTo(PanelType_Interface);
        MailPanel* panel = openMail();
        ASSERT_NE(panel, nullptr);
        CCTableViewLayer* host = panel->getTable();
        // Visits both edges to note their offsets and finishes at the end, so that a return to the
        // top shows as a change.
        host->scrollToEdge(true);
        const engine::CCPoint end = host->getContentOffset();
        host->scrollToEdge(false);
        const engine::CCPoint top = host->getContentOffset();
        host->scrollToEdge(true);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("MailUpdateUI");
        EXPECT_FLOAT_EQ(host->getContentOffset().y, count >= 5 ? end.y : top.y);
    }
}

TEST_F(MailScreen, TabThreesDotFollowsTheWholeMailBoxOnEveryTab) {
    seed().mail(letter("1", 0, "问候")).mail(letter("2", 6, "贺礼", true));
    MailPanel* panel = openMail();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(dot(panel, 3), nullptr);
    EXPECT_TRUE(dot(panel, 3)->isVisible());
    // Tab 2 does not hold the gift, so the dot can only be right if it is worked out from the
    // whole box.
    panel->showTab(2);
    // The attachment is taken: the dot goes whichever tab is shown.
    static_cast<MailInfo*>(socialtest::player()->getMailList()->objectAtIndex(1))->hasattachment = false;
    // Changing the flag in the model redraws nothing by itself; the panel refreshes on this
    // notification.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("MailUpdateUI");
    for (int tab = 0; tab < MailPanel::kTabCount; ++tab) EXPECT_FALSE(dot(panel, tab)->isVisible()) << tab;
    EXPECT_EQ(panel->getCurrentTab(), 2);
}

TEST_F(MailScreen, AClaimedAttachmentLosesItsButtonWhenTheReplyComes) {
    seed().mail(letter("9003", 6, "开服贺礼", true));
    screenstest::ReplyScript replies;
    // The script answers the claim with a reply for the same mail id, 9003, which is what takes
    // the attachment away.
    replies.on("GetAttach", [](const std::string&) { return socialtest::attachReply(9003); });
    MailPanel* panel = openMail();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(row(panel, 0)->getButton()->isVisible());
    EXPECT_TRUE(screenstest::press(row(panel, 0)->getButton()));
    // Gives the reply time to arrive and the screen time to follow. The row is then fetched again,
    // as the list may have been reloaded.
    step(2);
    EXPECT_FALSE(row(panel, 0)->getButton()->isVisible());
    EXPECT_FALSE(dot(panel, 3)->isVisible());
}

TEST_F(MailScreen, AnUpdateBeforeAnyTabIsShownFillsTheArraysAndReloadsNothing) {
    seed().mail(letter("1", 0, "问候"));
    MailPanel* panel = MailPanel::create();
    ASSERT_NE(panel, nullptr);
    // The panel is in no scene that would hold it, so the test keeps its own reference until the
    // release below.
    panel->retain();
    EXPECT_EQ(panel->getCurrentTab(), -1);
    // Added after the panel was created, so the count of 2 below can only come from the update.
    seed().mail(letter("2", 6, "贺礼", true));
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("MailUpdateUI");
    EXPECT_EQ(panel->getCurrentTab(), -1);
    EXPECT_EQ(panel->getMailByType(0)->count(), 2u);
    EXPECT_EQ(panel->getTable()->getTableView(), nullptr) << "no list built yet";
    panel->release();
    // A panel that never entered the scene stopped observing when it went.
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("MailUpdateUI");
}

TEST_F(MailScreen, ARowReusedForAMailWithoutActionHidesTheButton) {
    seed().mail(letter("1", 6, "贺礼", true));
    MailPanel* panel = openMail();
    MailCell* cell = row(panel, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->getButton()->isVisible());
    for (const int kind : {7, 8}) {
        auto* notice = new MailInfo();
        notice->type = kind;
        cell->updateCell(notice);
        // From here on the test has no reference of its own, yet the row must still return this
        // mail.
        notice->release();
        EXPECT_FALSE(cell->getButton()->isVisible()) << kind;
        EXPECT_EQ(cell->getMail(), notice) << "the row keeps its mail";
        // Back to the gift, so that each round starts from a visible button and hiding it is a
        // real change.
        cell->updateCell(socialtest::player()->getMailList()->objectAtIndex(0));
        ASSERT_TRUE(cell->getButton()->isVisible());
    }
    // Something that is no mail leaves the row without one: its button hands nothing over.
    cell->updateCell(engine::CCArray::create());
    EXPECT_EQ(cell->getMail(), nullptr);
    cell->callBackBtnMail(nullptr);
    // ReadMail from entering is the only command, so the call on a row without a mail sent
    // nothing.
    commands().expectSent({"ReadMail"});
}

TEST_F(MailScreen, TheSendDateIsLocalTimeWithSecondsAndTheEpochForNoNumber) {
    // The expected texts are UTC readings, so the test needs a run whose local time is UTC.
    // 1700000000 is 19675 full days and 80000 seconds, and 80000 seconds are 22:13:20.
    EXPECT_EQ(MailCell::sendTimeText("1700000000"), "2023/11/14 22:13:20");
    EXPECT_EQ(MailCell::sendTimeText("0"), "1970/01/01 00:00:00");
    // Text that is no number and empty text both count as 0 seconds.
    EXPECT_EQ(MailCell::sendTimeText("昨天"), "1970/01/01 00:00:00");
    EXPECT_EQ(MailCell::sendTimeText(""), "1970/01/01 00:00:00");
    seed().mail(letter("1", 0, "问候"));
    MailPanel* panel = openMail();
    EXPECT_EQ(std::string(row(panel, 0)->getTimeLabel()->getString()), "2023/11/14 22:13:20");
    EXPECT_EQ(std::string(row(panel, 0)->getTitleLabel()->getString()), "来信：") << "the file's caption stays";
}

}  // namespace
