// The rename pop-up read from the bundle's scene files without GL: the name rules (white
// space, control characters and broken UTF-8 refused like a blank), the cost rule and the
// top-up box, the random name by sex, the priorities, the reply that closes it, and the
// pop-up host's road from "UIShowChangeNameInfo".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/homePage/BaseInfoChangeName.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/editbox/CCEditBox.h"
#include "tests/Classes/ui/home/popups/PopupFixture.h"

namespace {

using engine::extension::CCEditBox;

// Fixture for the rename pop-up. Tests call open() to get a shown pop-up, then drive its handlers
// directly and read the results from the recorders for commands, message boxes and posts.
class BaseInfoChangeNameTest : public hometest::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Each name table holds a single row, so the random name has one possible outcome per sex
        // and can be compared exactly: 李 with 云飞, or 李 with 若雪.
        table("HeroFirstName.csv", {{{"FirstName", "李"}}});
        table("HeroMan.csv", {{{"ManName", "云飞"}}});
        table("HeroWoman.csv", {{{"WomanName", "若雪"}}});
    }
    // The pop-up read as the host reads it, with `items` rename items and `dollars`.
    BaseInfoChangeName* open(int items, const std::string& dollars) {
        // A test may open several pop-ups in a row, or call start() itself to prepare something
        // first; the start happens once either way.
        if (!running) start();
        person->dollar = dollars;
        if (items > 0) {
            // With items at 0 no item is added at all, rather than one with a count of 0. The new
            // item comes with one reference, given up after addItem(), so from then on the player
            // record keeps it alive.
            auto* item = new sClient::Item();
            item->id = "77";
            item->typeID = "40043";
            item->count = std::to_string(items);
            person->addItem(item);
            item->release();
        }
        // The cast yields null when the scene's root is of another class. ASSERT macros cannot be
        // used in a function that returns a value, so the failure is recorded here and each caller
        // stops on null itself.
        auto* popup = dynamic_cast<BaseInfoChangeName*>(
            read("BaseInfoChangeName", BaseInfoChangeNameLoader::loader(), true));
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) show(popup);
        return popup;
    }
};

// A refusal of 0 accepts the name. 265 answers an empty text, 399 a forbidden character or broken
// encoding, and 384 a name that is too long.
TEST_F(BaseInfoChangeNameTest, NameRulesRefuseBlanksControlsAndBrokenText) {
    struct Row {
        std::string text;
        int refusal;
    };
    const std::string six = "名名名名名名";
    // The length limit works out at 18 bytes: six Chinese characters of three bytes fit exactly, a
    // seventh makes 21, and 19 letters are one too many. The broken texts include a three-byte
    // character cut after two bytes and an overlong form. Literals such as "\x7f" "b" are split
    // because the b would otherwise be read as another hex digit.
    const std::vector<Row> rows = {
        {"ab cd", 399},            {"ab\tcd", 399},          {"ab\ncd", 399},         {"ab\rcd", 399},
        {"名\u3000字", 399},        {"a\u00a0b", 399},         {"a\u2003b", 399},        {"a\x7f" "b", 399},
        {"a\u0085b", 399},         {"a\u0090b", 399},         {"\xff\xfe", 399},        {"ab\xe5\x90", 399},
        {"\xc0\xaf", 399},         {"a\x01" "b", 399},        {"\x1b[0m", 399},        {"", 265},                 {six, 0},                 {six + "名", 384},
        {std::string(18, 'a'), 0}, {std::string(19, 'a'), 384}, {"王者", 0}};
    for (const Row& row : rows) EXPECT_EQ(BaseInfoChangeName::nameRefusal(row.text), row.refusal) << row.text;
}

// A rename costs one item or 100 dollars. Each row gives what the player owns and types, then the
// commands, toasts and box texts expected.
TEST_F(BaseInfoChangeNameTest, ConfirmSendsOrOffersTheTopUp) {
    struct Row {
        int items;
        const char* dollars;
        const char* typed;
        std::vector<std::string> sent;
        std::vector<std::string> toasts;
        std::vector<std::string> boxTexts;
    };
    // The first three rows test the cost: an item with no dollars, exactly 100 dollars, and 99,
    // which falls one short. The refused names come with both an item and 500 dollars, so the name
    // alone can be the cause.
    const std::vector<Row> rows = {
        {1, "0", "云飞", {"ChangeName 云飞"}, {}, {}},
        {0, "100", "云飞", {"ChangeName 云飞"}, {}, {}},
        {0, "99", "云飞", {}, {}, {"元宝不足"}},
        {1, "500", "云\t飞", {}, {"名字有空格"}, {}},
        {1, "500", "云飞 x", {}, {"名字有空格"}, {}},
        {1, "500", "云\u3000飞", {}, {"名字有空格"}, {}},
        {1, "500", "", {}, {"名字为空"}, {}},
        {1, "500", "云飞云飞云飞云", {}, {"名字太长"}, {}},
    };
    for (const Row& row : rows) {
        BaseInfoChangeName* popup = open(row.items, row.dollars);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getItemCount(), row.items > 0 ? row.items : 0) << row.typed;
        // Cleared after opening, so that the comparisons below see nothing but what onSure()
        // caused.
        commands->clear();
        boxes->clear();
        popup->getEditBox()->setText(row.typed);
        popup->onSure(nullptr);
        EXPECT_EQ(commands->commands(), row.sent) << row.typed;
        EXPECT_EQ(boxes->toasts(), row.toasts) << row.typed;
        EXPECT_EQ(boxes->boxTexts(), row.boxTexts) << row.typed;
        // Every answer leaves the pop-up open with the text as typed.
        EXPECT_NE(popup->getParent(), nullptr);
        EXPECT_EQ(std::string(popup->getEditBox()->getText()), row.typed);
        popup->removeFromParentAndCleanup(true);
        // Without this the second row, which expects a count of 0, would still find the first
        // row's item.
        person->clearItemList();
    }
}

TEST_F(BaseInfoChangeNameTest, TopUpBoxOkAsksForTheShopAndCancelDoesNothing) {
    BaseInfoChangeName* popup = open(0, "99");
    ASSERT_NE(popup, nullptr);
    popup->getEditBox()->setText("云飞");
    popup->onSure(nullptr);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].mode, 1);
    // The box must name the pop-up as its target, since the answer is handled by the pop-up's
    // msgBoxCallBack methods.
    EXPECT_EQ(boxes->boxes()[0].target, popup);
    EXPECT_EQ(popup->getTipState(), 0);
    posts->clear();
    popup->msgBoxCallBackCancel(nullptr);
    popup->msgBoxCallBackClose(nullptr);
    EXPECT_TRUE(posted().empty());
    // OK through the real box's handler.
    ASSERT_TRUE(boxes->answer(0, gametest::BoxRecorder::Answer::Ok));
    EXPECT_EQ(posted(), (std::vector<std::string>{"UIChangeToRecharge"}));
    EXPECT_NE(popup->getParent(), nullptr);
    // The OK handler goes by the tip state: at 0 it asks for the shop, at 1 the same call posts
    // nothing.
    popup->setTipState(1);
    posts->clear();
    popup->msgBoxCallBackOK(nullptr);
    EXPECT_TRUE(posted().empty());
    EXPECT_TRUE(commands->commands().empty());
}

TEST_F(BaseInfoChangeNameTest, TheRandomNameComesFromTheListOfThePlayersSex) {
    BaseInfoChangeName* popup = open(1, "0");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSex(), 1);
    popup->onFresh(nullptr);
    EXPECT_EQ(std::string(popup->getEditBox()->getText()), "李云飞");
    popup->removeFromParentAndCleanup(true);

    // Changed before the second pop-up is opened, which then reports sex 0 and draws from the
    // women's table.
    own->gender = "女";
    BaseInfoChangeName* hers = open(0, "0");
    ASSERT_NE(hers, nullptr);
    EXPECT_EQ(hers->getSex(), 0);
    hers->onFresh(nullptr);
    EXPECT_EQ(std::string(hers->getEditBox()->getText()), "李若雪");
    // The proposal passes the same rules as a typed name.
    person->dollar = "100";
    hers->onSure(nullptr);
    EXPECT_EQ(commands->commands(), (std::vector<std::string>{"ChangeName 李若雪"}));
}

TEST_F(BaseInfoChangeNameTest, LayoutAndPriorities) {
    BaseInfoChangeName* popup = open(2, "0");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(std::string(popup->getItemCountLabel()->getString()), "2");
    CCEditBox* box = popup->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getZOrder(), 100);
    EXPECT_FLOAT_EQ(box->getContentSize().width, 228);
    EXPECT_FLOAT_EQ(box->getContentSize().height, 36);
    // On entering: box -2150, frame -2148 with its menu -2149, own menu -2149.
    EXPECT_EQ(box->getTouchPriority(), -2150);
    EXPECT_EQ(popup->getInfo()->getTouchPriority(), -2148);
    EXPECT_EQ(popup->getMenu()->getTouchPriority(), -2149);
    EXPECT_FALSE(popup->getInfo()->getButton(3)->isVisible());
    // For a priority p the pop-up takes p, its frame p - 1, the frame's menu p - 2 and its own
    // menu p - 3, here -2248 down to -2251. The edit box keeps the value it got on entering.
    popup->setLayerPriority(-2248);
    EXPECT_EQ(popup->getTouchPriority(), -2248);
    EXPECT_EQ(popup->getInfo()->getTouchPriority(), -2249);
    EXPECT_EQ(popup->getInfo()->getMenu()->getTouchPriority(), -2250);
    EXPECT_EQ(popup->getMenu()->getTouchPriority(), -2251);
    EXPECT_EQ(box->getTouchPriority(), -2150);
}

TEST_F(BaseInfoChangeNameTest, TheReplyClosesItEvenAfterMoreTyping) {
    BaseInfoChangeName* popup = open(1, "0");
    ASSERT_NE(popup, nullptr);
    popup->getEditBox()->setText("云飞");
    popup->onSure(nullptr);
    // The text now differs from the name that was sent. The reply closes the pop-up without regard
    // to what the box holds.
    popup->getEditBox()->setText("又改了");
    // The reply takes the pop-up off its parent, which may drop the last reference. This extra one
    // keeps the object alive for the getParent() check.
    popup->retain();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIUpdateChangeName");
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    frames(1);
}

TEST_F(BaseInfoChangeNameTest, TheHostOpensItOnTheRenameRequest) {
    start();
    // The registry is shared by the whole process, so its content is saved and emptied; the rename
    // pop-up is then the one entry the host can find.
    ToolkitRegistry::State* saved = ToolkitRegistry::snapshot();
    ToolkitRegistry::clearAll();
    ASSERT_TRUE(ToolkitRegistry::registerPopup(
        ToolkitPopup::BaseInfoChangeName,
        {toolkit::loaderOf<BaseInfoChangeNameLoader>, toolkit::isA<BaseInfoChangeName>}));
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowChangeNameInfo");
    // Put back ahead of the checks below, because a failing ASSERT leaves the test at once.
    ToolkitRegistry::restore(saved);
    engine::CCNode* host = TipManager::getInstance()->getTipLayer();
    ASSERT_EQ(host->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<BaseInfoChangeName*>(host->getChildren()->objectAtIndex(0)), nullptr);
}

}  // namespace
