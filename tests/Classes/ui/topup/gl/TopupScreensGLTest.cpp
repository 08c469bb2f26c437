// The top-up screen, the award detail and the notice board drawn on the off-screen context at
// 640 x 960 and 640 x 1136: the goods pictures and bonus marks, the VIP digits, the VIP bar's
// fill, the award box's title, the award icon and a notice's go button, each read back from the
// frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Award/AwardInfo.h"
#include "Classes/ui/panel/Recharge/RechargeAward.h"
#include "Classes/ui/panel/Recharge/RechargeCell.h"
#include "Classes/ui/panel/Recharge/RechargeInfo.h"
#include "Classes/ui/tips/announcements/AnnouncementPanel.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/Classes/ui/topup/TopupTestSupport.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/GLPixels.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"
#include "tools/gen_game_assets/Art.h"

namespace {

class TopupGL : public screenstest::ScreenGLFixture {
protected:
    void SetUp() override {
        ScreenGLFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seed().vip("2");
        Person* person = PersonManager::getInstance()->getPerson();
        person->vipexp = "450";
        person->hastakenfirsttopupaward = false;
        person->hastoppedup = true;
        person->announcementList->removeAllObjects();
        topuptest::fillGoods(3, 2);
    }
    // The sprite shows that frame, and the frame's colour is drawn at a point of it (by
    // default its lower-left quarter point; (0.75, 0.25) for one whose corner carries a mark).
    void expectSpriteShows(engine::CCNode* node, const char* name, float fx = 0.25f, float fy = 0.25f) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(node);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(topuptest::shows(sprite, name)) << name;
        const engine::CCSize size = sprite->getContentSize();
        const engine::CCPoint at = sprite->convertToWorldSpace(engine::CCPoint(size.width * fx, size.height * fy));
        SCOPED_TRACE(name);
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), name);
    }
    // The sprite shows that frame, a shape (a glyph or a digit, no box) whose colour is drawn
    // somewhere in the sprite's box.
    void expectSpriteShowsShape(engine::CCNode* node, const char* name, assetgen::Rgba colour) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(node);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(topuptest::shows(sprite, name)) << name;
        const engine::CCSize size = sprite->getContentSize();
        const engine::CCPoint low = sprite->convertToWorldSpace(engine::CCPoint(0, 0));
        const engine::CCPoint high = sprite->convertToWorldSpace(engine::CCPoint(size.width, size.height));
        EXPECT_TRUE(artprobe::anyNearDesignBox(frame(), low.x, low.y, high.x, high.y, colour, 12)) << name;
    }
    RechargeInfo* openTopUp() {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowRechargeInActivity");
        step(2);
        screenstest::hideWaitIndicator();
        step();
        return screenstest::popupByTag<RechargeInfo>(RechargeInfo::kTag);
    }
    void checkTopUp() {
        RechargeInfo* screen = openTopUp();
        ASSERT_NE(screen, nullptr);
        for (unsigned int i = 0; i < 3; ++i) {
            auto* row = screenstest::cellAt<RechargeCell>(screen->getGoodsList(), i);
            ASSERT_NE(row, nullptr) << i;
            // The first-top-up mark is a tag above the picture, which shows whole.
            expectSpriteShowsShape(row->getIcon(), RechargeCell::pictureName(static_cast<int>(i)).c_str(),
                                   assetgen::glyphColor(assetgen::Glyph::Ingot));
        }
        // Captioned frames: read beside the caption.
        expectSpriteShows(screenstest::cellAt<RechargeCell>(screen->getGoodsList(), 0)->getFirstMark(),
                          "ft_chongzhi_001.png", 0.1f, 0.5f);
        engine::CCNode* digits = screen->getVipLevelLabel()->getChildByTag(screenkit::kDigitNodeTag);
        ASSERT_NE(digits, nullptr);
        expectSpriteShowsShape(dynamic_cast<engine::CCNode*>(digits->getChildren()->objectAtIndex(0)), "ft_2_1.png",
                               artprobe::digitInk(1));
        ASSERT_NE(screen->getAwardBox(), nullptr);
        expectSpriteShows(screen->getAwardBox()->getTitle(), "ft_chongzhi_001.png", 0.1f, 0.5f);
    }
};

// The notice board over one notice of the player's that opens panel `goTo` (-1: none).
GongGao* openBoardWithOneNotice(int goTo) {
    auto* notice = new Announce();
    notice->subject = "开服庆典";
    notice->content = {"七日登录送好礼。"};
    notice->gotopanel = goTo;
    notice->seq = 1;
    PersonManager::getInstance()->getPerson()->announcementList->addObject(notice);
    notice->release();
    return dynamic_cast<GongGao*>(HomeLoaders::openTip("CommonInfo", "GongGao", false));
}

class TopupTallGL : public TopupGL {
protected:
    int stageHeight() const override { return 1136; }
};

TEST_F(TopupGL, TheTopUpScreenDrawsItsGoodsDigitsAndAwardBox) {
    checkTopUp();
}

TEST_F(TopupTallGL, OnATallScreenTheTopUpScreenDrawsTheSame) {
    checkTopUp();
}

// A goods picture lies inside the ring of its frame, and the first-top-up tag above the frame
// covers neither: the tag of a row whose goods carry the bonus and the picture are disjoint.
TEST_F(TopupGL, TheFirstTopUpTagLeavesTheGoodsPictureInsideItsFrameUncovered) {
    RechargeInfo* screen = openTopUp();
    ASSERT_NE(screen, nullptr);
    const auto worldBox = [](engine::CCNode* node) {
        const engine::CCSize size = node->getContentSize();
        const engine::CCPoint low = node->convertToWorldSpace(engine::CCPoint(0, 0));
        const engine::CCPoint high = node->convertToWorldSpace(engine::CCPoint(size.width, size.height));
        return engine::CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    for (unsigned int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* row = screenstest::cellAt<RechargeCell>(screen->getGoodsList(), i);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->getFirstMark()->isVisible());
        const engine::CCRect picture = worldBox(row->getIcon());
        const engine::CCRect frame = worldBox(row->getIconButton());
        const engine::CCRect tag = worldBox(row->getFirstMark());
        // The frame's ring is drawn along its edges: the picture keeps clear of it.
        EXPECT_GT(picture.getMinX(), frame.getMinX() + 4);
        EXPECT_LT(picture.getMaxX(), frame.getMaxX() - 4);
        EXPECT_GT(picture.getMinY(), frame.getMinY() + 4);
        EXPECT_LT(picture.getMaxY(), frame.getMaxY() - 4);
        EXPECT_FALSE(tag.intersectsRect(picture));
        EXPECT_GE(tag.getMinY(), frame.getMaxY() - 1);
    }
}

// A notice's plate is one colour behind its first text line: no inner box of the plate
// starts to the right of where the lines and the title start.
TEST_F(TopupGL, ANoticesTextStartsOnItsPlatesGround) {
    auto* board = openBoardWithOneNotice(-1);
    step(2);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->cells().size(), 1u);
    GongGaoCell* cell = board->cells()[0];
    ASSERT_EQ(cell->getLines().size(), 1u);
    engine::CCLabelTTF* line = cell->getLines()[0];
    engine::CCLabelTTF* title = cell->getTitle();
    line->setVisible(false);
    title->setVisible(false);
    step();
    const char* const plate = "bg_gonggao_001.png";
    const engine::CCSize lineSize = line->getContentSize();
    const engine::CCSize titleSize = title->getContentSize();
    const struct {
        engine::CCNode* node;
        float x;
        float y;
    } points[] = {
        {line, 2, lineSize.height / 2},                     // where the line starts
        {line, 60, lineSize.height / 2},                    // within its first words
        {title, titleSize.width / 2, titleSize.height / 2},  // the title's middle
        {title, titleSize.width / 2, titleSize.height - 2},  // the title's top
    };
    for (const auto& p : points) {
        const engine::CCPoint at = p.node->convertToWorldSpace(engine::CCPoint(p.x, p.y));
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(at.x), static_cast<int>(at.y), plate);
    }
}

// The VIP bar fills its ground from the ground's left edge by the share of the experience:
// nothing at 0 of 900, the left half at 450, the whole ground and nothing past it at 900.
TEST_F(TopupGL, TheVipBarFillsItsGroundFromTheLeftByTheShare) {
    RechargeInfo* screen = openTopUp();
    ASSERT_NE(screen, nullptr);
    engine::CCSprite* ground = screen->getExpGround();
    ASSERT_NE(ground, nullptr);
    const engine::CCSize size = ground->getContentSize();
    const engine::CCPoint lowerLeft = ground->convertToWorldSpace(engine::CCPoint(0, 0));
    // The bar's picture is 4 points narrower than its ground, centred on it.
    const float barLeft = lowerLeft.x + 2;
    const float barWidth = size.width - 4;
    const int y = static_cast<int>(lowerLeft.y + size.height / 2);
    const auto shows = [&](float x, const char* name) {
        const assetgen::Rgba want = assetgen::assetColor(name);
        const enginetest::Rgba got = pixel(static_cast<int>(x), y);
        return std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 && std::abs(got.b - want.b) <= 8;
    };
    // The experience text stands over the bar's middle: hidden, the fill's end can be read.
    ASSERT_NE(screen->getExpLabel(), nullptr);
    screen->getExpLabel()->setVisible(false);
    const char* const bar = "bg_chongzhi_003.png";
    const char* const back = "bg_chongzhi_002.png";
    struct Row {
        const char* have;
        float share;
    };
    for (const Row& row : {Row{"0", 0.0f}, Row{"450", 0.5f}, Row{"900", 1.0f}}) {
        SCOPED_TRACE(row.have);
        screen->updateExpBar(row.have, "900");
        step();
        const float end = barLeft + row.share * barWidth;
        if (row.share > 0) {
            EXPECT_TRUE(shows(barLeft + 6, bar)) << "the fill starts at the ground's left edge";
            EXPECT_TRUE(shows(end - 6, bar)) << "and reaches the share";
        } else {
            EXPECT_TRUE(shows(barLeft + 6, back)) << "no fill";
        }
        if (row.share < 1) EXPECT_TRUE(shows(end + 6, back)) << "the ground beyond the share";
        EXPECT_FALSE(shows(lowerLeft.x + size.width + 6, bar)) << "nothing past the ground";
    }
}

TEST_F(TopupGL, TheAwardDetailDrawsTheAwardsIconOnItsFrame) {
    auto* award = new AwardData();
    award->type = 7;
    award->iconStyle = "1";
    award->quality = "3";
    award->code = "item40001";
    award->name = "银币";
    award->count = "500";
    engine::CCArray* list = engine::CCArray::create();
    list->addObject(award);
    award->release();
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIGetAwardRemind", list);
    step(2);
    auto* popup = screenstest::topPopup<AwardInfoOne>();
    ASSERT_NE(popup, nullptr);
    expectSpriteShowsShape(popup->getIcon(), "item40001_b.png", assetgen::glyphColor(assetgen::Glyph::Coin));
}

TEST_F(TopupTallGL, TheNoticeBoardDrawsItsGoButton) {
    auto* board = openBoardWithOneNotice(18);
    step(2);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->cells().size(), 1u);
    GongGaoCell* cell = board->cells()[0];
    engine::CCArray* parts = cell->getGoLayer()->getChildren();
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->count(), 2u);
    expectSpriteShows(dynamic_cast<engine::CCNode*>(parts->objectAtIndex(1)), "ft_gonggao_002.png");
}

}  // namespace
