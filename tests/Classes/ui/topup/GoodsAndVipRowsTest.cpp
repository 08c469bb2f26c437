// The goods rows and the VIP rows without a GL context, in a list host as the top-up screen
// shows them: texts, pictures, the bonus line, the buy button's hand-over to the platform's
// top-up, the privilege lines, the title's digits and the gift button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/PlatformBridge.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Recharge/RechargeCell.h"
#include "Classes/ui/panel/Recharge/VIPCell.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/ui/topup/TopupTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"

namespace {

using topuptest::labelText;
using topuptest::shows;

using engine::CCArray;

// The top-up handed to the platform, recorded for a scope (the one installed before comes back).
class RecordingTopUp {
public:
    RecordingTopUp() {
        // setTopUpHandler returns the handler it displaces, which is kept so that the destructor
        // can put it back. The lambda captures this, so a recorder must stay where it was built
        // and must not be copied while it is installed.
        previous_ = PlatformBridge::setTopUpHandler([this](RechargeData* goods) {
            // A null hand-over is written down as "<null>" instead of being skipped, so it shows
            // up in a comparison of ids. It adds no price, so after a null prices_ is shorter than
            // ids_ and the two can't be matched by index.
            ids_.push_back(goods != nullptr ? goods->id : "<null>");
            if (goods != nullptr) prices_.push_back(goods->price);
        });
    }
    // Putting the former handler back takes the lambda out before the vectors it writes to are
    // destroyed. Recorders in nested scopes unwind in reverse order, so the outer one is in force
    // again once the inner one ends.
    ~RecordingTopUp() { PlatformBridge::setTopUpHandler(previous_); }
    const std::vector<std::string>& ids() const { return ids_; }
    const std::vector<int>& prices() const { return prices_; }

private:
    std::function<void(RechargeData*)> previous_;
    std::vector<std::string> ids_;
    std::vector<int> prices_;
};

// A VIP row of the test's own (a cell keeps the row it shows, so it lives on the heap).
VIPData& vipRow() {
    // The new row starts with one reference and autorelease gives that to the pool. Until a cell
    // takes its own reference nothing else keeps the row, so fill it and pass it to updateCell
    // before the pool is drained.
    auto* row = new VIPData();
    row->autorelease();
    return *row;
}

// The list is made by the first call of show and reused by later calls in the same test. showGoods
// and vipRows supply the records, and the tests then fetch finished cells by index and either read
// their labels or press their buttons.
class Rows : public screenstest::ScreenFixture {
protected:
    void TearDown() override {
        // The host leaves the scene before the base fixture takes its own state down. host_ is a
        // plain pointer without a retain of its own, so it must not be used after this line.
        if (host_ != nullptr) host_->removeFromParentAndCleanup(true);
        ScreenFixture::TearDown();
    }
    // A list of `kind` showing `rows` (the screen's geometry), laid out by a frame.
    CCTableViewLayer* show(int kind, CCArray* rows, const engine::CCSize& cell, const engine::CCSize& view) {
        if (host_ == nullptr) {
            host_ = CCTableViewLayer::create();
            running.scene()->addChild(host_);
            // This is the base that RowPrioritiesFollowTheList counts from; changing it changes
            // the numbers expected there.
            host_->setTouchPriority(-600);
        }
        // The geometry and kind are set before reloadTable, so the cells are made with the right
        // size and class. Kind 20 gives RechargeCell rows and kind 21 gives VIPCell rows.
        host_->setTableInfo(view, engine::CCPoint(0, 0), cell, kind);
        host_->reloadTable(rows, kind, false);
        step();
        return host_;
    }
    CCTableViewLayer* showGoods(int count, int bonus) {
        // The view is ten rows high (1520 points), more than the eight goods the longest list here
        // has. All rows therefore fit without scrolling, which the tests that fetch row 2 or row 6
        // by index count on.
        return show(20, topuptest::fillGoods(count, bonus), engine::CCSize(542, 152), engine::CCSize(542, 152 * 10));
    }
    CCArray* vipRows(std::initializer_list<const char*> levels) {
        CCArray* rows = CCArray::create();
        for (const char* level : levels) {
            VIPData* row = PersonManager::getInstance()->findVipData(level);
            // A level without a VIP row is left out, so the list can be shorter than the levels
            // asked for and later rows move up. Asking for {"1", "x", "2"} with no row "x" would
            // put level 2 at index 1.
            if (row != nullptr) rows->addObject(row);
        }
        return rows;
    }
    CCTableViewLayer* host_ = nullptr;
};

// ---- Goods rows ----

TEST_F(Rows, TheGoodsPictureIsChosenByPlaceUpToTheEighth) {
    // The picture number is the place plus one, held at eight: place 6 gives 007, place 7 gives
    // 008, and places 8 and 40 stay at 008.
    const std::pair<int, const char*> rows[] = {{0, "ic_chongzhi_001.png"}, {1, "ic_chongzhi_002.png"},
                                                {6, "ic_chongzhi_007.png"}, {7, "ic_chongzhi_008.png"},
                                                {8, "ic_chongzhi_008.png"}, {40, "ic_chongzhi_008.png"}};
    for (const auto& [index, name] : rows) EXPECT_EQ(RechargeCell::pictureName(index), name) << index;
}

TEST_F(Rows, AGoodsRowShowsAmountPricePictureAndBonus) {
    screenstest::ScopedFrames frames({"ic_chongzhi_001.png", "ic_chongzhi_002.png", "ic_chongzhi_003.png"});
    // With three goods and a bonus count of two, row 0 has the first top-up bonus and row 2 has
    // none, so one list covers both layouts.
    CCTableViewLayer* host = showGoods(3, 2);
    auto* first = screenstest::cellAt<RechargeCell>(host, 0);
    auto* third = screenstest::cellAt<RechargeCell>(host, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(labelText(first->getAmountLabel()), "60");
    EXPECT_EQ(labelText(first->getPriceLabel()), "=￥6");
    EXPECT_TRUE(first->getFirstMark()->isVisible());
    EXPECT_TRUE(first->getBonusNode()->isVisible());
    // The bonus is the goods' own amount.
    auto* bonus = dynamic_cast<engine::CCLabelTTF*>(first->getBonusNode()->getChildByTag(1));
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(labelText(bonus), "60");
    EXPECT_FLOAT_EQ(first->getPriceNode()->getPositionY(), 0);
    EXPECT_TRUE(shows(first->getIcon(), "ic_chongzhi_001.png"));

    // The prices of these goods go up by 6 a row: 6 in row 0, 18 in row 2, and 42 for the seventh
    // goods in a later test.
    EXPECT_EQ(labelText(third->getPriceLabel()), "=￥18");
    EXPECT_FALSE(third->getFirstMark()->isVisible());
    EXPECT_FALSE(third->getBonusNode()->isVisible());
    EXPECT_FLOAT_EQ(third->getPriceNode()->getPositionY(), RechargeCell::kPriceDropWithoutBonus);
    EXPECT_TRUE(shows(third->getIcon(), "ic_chongzhi_003.png"));

    // A row shown again without a bonus loses it.
    RechargeData* plain = PersonManager::getInstance()->getRechargeData(2);
    // The cell isn't rebuilt between records, so updateCell has to undo what the former one set:
    // the mark and the bonus are hidden and the price group moves from 0 to the drop.
    first->updateCell(plain);
    EXPECT_FALSE(first->getFirstMark()->isVisible());
    EXPECT_FALSE(first->getBonusNode()->isVisible());
    EXPECT_FLOAT_EQ(first->getPriceNode()->getPositionY(), RechargeCell::kPriceDropWithoutBonus);
    // A plain row reused for goods with the first top-up bonus gains it, its price group back up.
    RechargeData* bonusGoods = PersonManager::getInstance()->getRechargeData(0);
    // Without this check, goods that lack the bonus would make the expectations below fail as if
    // the cell were at fault.
    ASSERT_TRUE(bonusGoods->firsttopup);
    third->updateCell(bonusGoods);
    EXPECT_TRUE(third->getFirstMark()->isVisible());
    EXPECT_TRUE(third->getBonusNode()->isVisible());
    EXPECT_FLOAT_EQ(third->getPriceNode()->getPositionY(), 0);
    // Anything but goods changes nothing.
    first->updateCell(engine::CCString::create("x"));
    // A record of the wrong class leaves the former goods in place. A VIPCell treats the same case
    // differently and forgets its row.
    EXPECT_EQ(first->getRecord(), plain);
}

TEST_F(Rows, ThePriceRowIsLaidOutLeftToRightInWholePoints) {
    CCTableViewLayer* host = showGoods(1, 1);
    auto* cell = screenstest::cellAt<RechargeCell>(host, 0);
    ASSERT_NE(cell, nullptr);
    engine::CCNode* row = cell->getRowNode();
    engine::CCNode* mark = row->getChildByTag(1);
    ASSERT_NE(mark, nullptr);
    const float amount = cell->getAmountLabel()->getContentSize().width;
    EXPECT_FLOAT_EQ(cell->getAmountLabel()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(mark->getPositionX(), std::trunc(amount));
    // The position is cut to a whole number after each step, not once at the end. With an amount
    // 50.6 wide and a mark 20.7 wide, the mark goes to 50 and the price to trunc(50 + 20.7) = 70,
    // whereas cutting the plain sum 71.3 would give 71.
    const float afterMark = std::trunc(std::trunc(amount) + mark->getContentSize().width);
    EXPECT_FLOAT_EQ(cell->getPriceLabel()->getPositionX(), afterMark);
    EXPECT_FLOAT_EQ(row->getContentSize().width, std::trunc(afterMark + cell->getPriceLabel()->getContentSize().width));
}

TEST_F(Rows, TheBuyButtonHandsTheGoodsToThePlatformAndNothingElse) {
    RecordingTopUp topUp;
    modeltest::NotificationRecorder posts({"UITopUp", "UIUpdateRechargeData"});
    CCTableViewLayer* host = showGoods(4, 1);
    auto* cell = screenstest::cellAt<RechargeCell>(host, 2);
    ASSERT_NE(cell, nullptr);
    // The buy button is found by its place as the second child of the cell's menu, so a change in
    // the order in which the cell adds its buttons has to be made here too.
    auto* buy = dynamic_cast<engine::CCMenuItem*>(cell->getMenu()->getChildren()->objectAtIndex(1));
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(screenstest::press(buy));
    // Row indexes start at 0 and the goods ids at 1, so row 2 hands over "goods3". Comparing the
    // whole vector also proves that one press makes a single hand-over.
    EXPECT_EQ(topUp.ids(), std::vector<std::string>{"goods3"});
    // The picture button does nothing.
    EXPECT_TRUE(screenstest::press(cell->getIconButton()));
    EXPECT_EQ(topUp.ids().size(), 1u);
    // The purchase goes through the platform handler alone: the press sends no command to the
    // server and posts neither of the two recorded notifications.
    commands().expectNothingSent();
    EXPECT_TRUE(posts.entries().empty());
}

TEST_F(Rows, ARowKeepsItsGoodsWhenAShorterListReplacesThem) {
    RecordingTopUp topUp;
    CCTableViewLayer* host = showGoods(8, 2);
    auto* cell = screenstest::cellAt<RechargeCell>(host, 6);
    ASSERT_NE(cell, nullptr);
    // A four-goods reply shortens the player's list before the screen reloads.
    PersonManager::getInstance()->truncateRechargeList(4);
    // Draining the pool drops references still waiting there, so goods that survive this point are
    // kept by the cell itself. Without the drain a pooled reference could keep them alive and hide
    // a cell that doesn't retain its record.
    topuptest::drainPool();
    auto* buy = dynamic_cast<engine::CCMenuItem*>(cell->getMenu()->getChildren()->objectAtIndex(1));
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(screenstest::press(buy));
    EXPECT_EQ(topUp.ids(), std::vector<std::string>{"goods7"});
    // The price is read from the record during the hand-over, so getting 42 shows that the goods
    // cut from the player's list are still intact and not just that a pointer was passed.
    EXPECT_EQ(topUp.prices(), std::vector<int>{42});
}

TEST_F(Rows, RowPrioritiesFollowTheList) {
    CCTableViewLayer* host = showGoods(1, 0);
    auto* cell = screenstest::cellAt<RechargeCell>(host, 0);
    ASSERT_NE(cell, nullptr);
    // The numbers rise by one a level: the list has -600 from show, the cell -599 and the cell's
    // menu -598.
    EXPECT_EQ(cell->getTouchPriority(), -599);
    EXPECT_EQ(cell->getMenu()->getTouchPriority(), -598);
}

// ---- VIP rows ----

TEST_F(Rows, ADescriptionSplitsIntoPrivilegeParts) {
    using Parts = std::vector<std::string>;
    // Empty parts are dropped wherever they stand, at the ends or between two bars, so "||" gives
    // no parts at all. The split itself has no upper limit: six parts come back as six, and the
    // cut to five lines happens in the cell.
    const std::pair<const char*, Parts> rows[] = {
        {"甲|乙|丙", {"甲", "乙", "丙"}},
        {"甲||乙", {"甲", "乙"}},
        {"|甲|乙|", {"甲", "乙"}},
        {"||", {}},
        {"", {}},
        {"独一", {"独一"}},
        {"一|二|三|四|五|六", {"一", "二", "三", "四", "五", "六"}},
    };
    for (const auto& [description, parts] : rows) EXPECT_EQ(VIPCell::privilegeParts(description), parts) << description;
}

TEST_F(Rows, AVipRowNumbersItsLinesAndHidesTheRest) {
    CCTableViewLayer* host = show(21, vipRows({"1"}), engine::CCSize(640, 216), engine::CCSize(640, 630));
    auto* cell = screenstest::cellAt<VIPCell>(host, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getRow(), nullptr);
    // A line's text is its index plus one, a full stop and the part, so the numbers come from the
    // cell and not from the description.
    EXPECT_EQ(labelText(cell->getLine(0)), "1.每日可购买体力3次");
    EXPECT_EQ(labelText(cell->getLine(1)), "2.每日可驯马2次");
    EXPECT_EQ(labelText(cell->getLine(2)), "3.竞技场每日积分加10");
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(cell->getLine(k)->isVisible()) << k;
    for (int k = 3; k < 5; ++k) EXPECT_FALSE(cell->getLine(k)->isVisible()) << k;
    // The lines hang one under the other from the first.
    for (int k = 1; k < 5; ++k) {
        engine::CCLabelTTF* above = cell->getLine(k - 1);
        engine::CCLabelTTF* line = cell->getLine(k);
        // The hidden lines are checked as well: all five have a place, each its own height below
        // the one before, whether or not the row has text for them.
        EXPECT_FLOAT_EQ(line->getPositionX(), above->getPositionX()) << k;
        EXPECT_FLOAT_EQ(line->getPositionY(), above->getPositionY() - line->getContentSize().height) << k;
    }

    // A reused row with six parts shows five; then one with two hides three again.
    VIPData& six = vipRow();
    six.level = "6";
    six.description = "一|二|三|四|五|六";
    six.vipAwardID = "40095";
    cell->updateCell(&six);
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(cell->getLine(k)->isVisible()) << k;
    // The sixth part has no line to go to and is dropped, so the last line is still the fifth part
    // with number 5.
    EXPECT_EQ(labelText(cell->getLine(4)), "5.五");
    EXPECT_EQ(cell->lineTexts()[4], "5.五");
    VIPData& two = vipRow();
    two.level = "1";
    two.description = "|甲||乙|";
    cell->updateCell(&two);
    EXPECT_EQ(labelText(cell->getLine(1)), "2.乙");
    for (int k = 2; k < 5; ++k) EXPECT_FALSE(cell->getLine(k)->isVisible()) << k;
    VIPData& none = vipRow();
    none.level = "1";
    // A row whose description was never filled in yields no parts, so all five lines are hidden
    // and none keeps the text of the row shown before.
    cell->updateCell(&none);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(cell->getLine(k)->isVisible()) << k;
}

TEST_F(Rows, TheTitleIsTheLevelInDigitsAndItsWidthTheWholeStepsSum) {
    CCTableViewLayer* host = show(21, vipRows({"1"}), engine::CCSize(640, 216), engine::CCSize(640, 630));
    auto* cell = screenstest::cellAt<VIPCell>(host, 0);
    ASSERT_NE(cell, nullptr);
    VIPData& row = vipRow();
    row.level = "12";
    row.description = "甲";
    cell->updateCell(&row);
    engine::CCNode* title = cell->getTitleNode();
    auto* holder = dynamic_cast<engine::CCLabelTTF*>(title->getChildByTag(1));
    ASSERT_NE(holder, nullptr);
    // The label in the middle of the title holds a single space and serves as a holder. The level
    // is drawn by pictures in a node hung under it, which is why the digits are looked up by tag
    // and not read as text.
    EXPECT_EQ(labelText(holder), " ");
    engine::CCNode* digits = holder->getChildByTag(screenkit::kDigitNodeTag);
    ASSERT_NE(digits, nullptr);
    ASSERT_EQ(digits->getChildrenCount(), 2u);
    // There is one picture for each digit, in reading order, and the first number in the file name
    // is the digit: level "12" gives ft_1_1 and then ft_2_1.
    EXPECT_TRUE(shows(dynamic_cast<engine::CCNode*>(digits->getChildren()->objectAtIndex(0)), "ft_1_1.png"));
    EXPECT_TRUE(shows(dynamic_cast<engine::CCNode*>(digits->getChildren()->objectAtIndex(1)), "ft_2_1.png"));
    const float w0 = title->getChildByTag(0)->getContentSize().width;
    const float w2 = title->getChildByTag(2)->getContentSize().width;
    float x = std::trunc(w0);
    EXPECT_FLOAT_EQ(holder->getPositionX(), x);
    // The step uses the width of the digit node, not that of the label holding it, and is cut to a
    // whole number again. With a first part 40.8 wide and digits 30.5 wide, the last part stands
    // at trunc(40 + 30.5) = 70.
    x = std::trunc(x + digits->getContentSize().width);
    EXPECT_FLOAT_EQ(title->getChildByTag(2)->getPositionX(), x);
    EXPECT_FLOAT_EQ(title->getContentSize().width, std::trunc(x + w2));
}

TEST_F(Rows, TheGiftButtonPostsTheGiftsAwardTextOrTheBoughtMarkShows) {
    modeltest::NotificationRecorder posts({"UIVIPAwardList"});
    CCTableViewLayer* host = show(21, vipRows({"1", "2"}), engine::CCSize(640, 216), engine::CCSize(640, 630));
    auto* first = screenstest::cellAt<VIPCell>(host, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->getGiftButton()->isVisible());
    EXPECT_TRUE(first->getButtonLabel()->isVisible());
    EXPECT_FALSE(first->getBoughtMark()->isVisible());
    EXPECT_TRUE(screenstest::press(first->getGiftButton()));
    ASSERT_EQ(posts.entries().size(), 1u);
    auto* posted = dynamic_cast<engine::CCString*>(posts.entries()[0].object);
    ASSERT_NE(posted, nullptr);
    // The expected text is looked up through the row's vipAwardID: what the button posts is the
    // award text of that item, not the id.
    sClient::Item* gift = ItemManager::getInstance()->getItemData(first->getRow()->vipAwardID);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(std::string(posted->getCString()), gift->awardToString);

    // Bought: only the mark.
    PersonManager::getInstance()->getPerson()->addBoughtVipGift(std::stoi(first->getRow()->vipAwardID));
    // The bought gift shows once the cell is updated again. Passing the cell its own row also
    // covers the case where the old and the new record are the same object, which must not be lost
    // in the exchange.
    first->updateCell(first->getRow());
    EXPECT_FALSE(first->getGiftButton()->isVisible());
    EXPECT_FALSE(first->getButtonLabel()->isVisible());
    EXPECT_TRUE(first->getBoughtMark()->isVisible());

    // A row given no VIP row forgets it; its button then does nothing.
    posts.clear();
    first->updateCell(engine::CCString::create("x"));
    EXPECT_EQ(first->getRow(), nullptr);
    // The callback is called directly, with no sender, because it has to cope with having no row
    // even if the button is somehow reached.
    first->callBackBtn(nullptr);
    EXPECT_TRUE(posts.entries().empty());
}

TEST_F(Rows, ADraggedListsButtonsReachNothing) {
    RecordingTopUp topUp;
    modeltest::NotificationRecorder posts({"UIVIPAwardList"});
    CCTableViewLayer* host = showGoods(8, 1);
    auto* cell = screenstest::cellAt<RechargeCell>(host, 0);
    ASSERT_NE(cell, nullptr);
    // The row's tap rule: a press after the list moved 10 points or more is no tap.
    dragList(host, 40, 4);
    // The drag of 40 is well past the limit of 10. Calling the handler directly leaves the menu
    // out of it, so it is the cell's own check of the list's movement that has to stop the
    // hand-over.
    cell->onRecharge(nullptr);
    EXPECT_TRUE(topUp.ids().empty());
}

}  // namespace
