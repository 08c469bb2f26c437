// An award slot filled from the sample tables and language file: an item, a companion soul
// with its fragment mark, the empty awards "0" and "", and the count's ten-thousands rule.
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/ui/kit/AwardSlot.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "tests/Classes/screenkit/KitFrames.h"
#include "tests/support/RunningScene.h"
#include "tests/support/model/SampleDataFixture.h"

using engine::CCSprite;
using screenkittest::KitFrames;

namespace {

class AwardSlotTest : public modeltest::SampleDataFixture {
protected:
    void SetUp() override {
        SampleDataFixture::SetUp();
        load();
        // The frames member is built with the fixture, before SetUp runs, so these lookups find
        // their frames. The starting images item025_b and bg_020 differ from the ones a filled
        // slot should show, so a later match proves that fill changed the sprite.
        slot.icon = CCSprite::createWithSpriteFrame(frames["item025_b.png"]);
        slot.quality = CCSprite::createWithSpriteFrame(frames["bg_020.png"]);
        slot.count = engine::CCLabelTTF::create("", "Helvetica", 18);
        slot.fragmentMark = CCSprite::createEmpty();
    }

    // The award's record, as the screens make it (null for "0" and "").
    static engine::RefPtr<AwardV> award(const std::string& text) {
        // In a call such as slot.fill(award(text).get()) the temporary RefPtr lives to the end of
        // the full expression, so the record outlasts the call but not the statement.
        return engine::RefPtr<AwardV>::adopt(GameHelper::createAwardV(text));
    }
    void expectVisible(bool icon, bool quality, bool count, bool fragment, const std::string& what) {
        EXPECT_EQ(slot.icon->isVisible(), icon) << what;
        EXPECT_EQ(slot.quality->isVisible(), quality) << what;
        EXPECT_EQ(slot.count->isVisible(), count) << what;
        EXPECT_EQ(slot.fragmentMark->isVisible(), fragment) << what;
    }

    enginetest::RunningScene running;
    KitFrames frames{"item025_b.png", "item40002_b.png", "npc10002_b.png", "bg_020.png", "bg_021.png"};
    screenkit::AwardSlot slot;
};

TEST_F(AwardSlotTest, FillsItemsAndSoulsAndHidesTheEmptyAwards) {
    EXPECT_TRUE(slot.fill(award("7:40002:25000").get()));
    expectVisible(true, true, true, false, "item");
    EXPECT_TRUE(frames.shows(slot.icon, "item40002_b.png"));
    EXPECT_TRUE(frames.shows(slot.quality, "bg_021.png")) << "quality 1";
    // 25000 / 10000 leaves 2 whole ten-thousands; the remaining 5000 is dropped, not rounded up to
    // 3.
    EXPECT_STREQ(slot.count->getString(), "×2万");

    EXPECT_TRUE(slot.fill(award("2:10002:3").get()));
    expectVisible(true, true, true, true, "soul");
    EXPECT_TRUE(frames.shows(slot.icon, "npc10002_b.png"));
    EXPECT_STREQ(slot.count->getString(), "×3");

    // The slot still shows the soul when the first empty award arrives, so this checks that all
    // four nodes are actively hidden, the fragment mark included.
    for (const char* empty : {"0", ""}) {
        EXPECT_FALSE(slot.fill(award(empty).get())) << '"' << empty << '"';
        expectVisible(false, false, false, false, std::string("award \"") + empty + "\"");
    }
    // The nodes were just hidden, so fill has to switch icon, quality and count back on while the
    // fragment mark stays off for an item.
    EXPECT_TRUE(slot.fill(award("7:40002:1").get()));
    expectVisible(true, true, true, false, "shown again after an empty award");
}

TEST_F(AwardSlotTest, CountsFromTenThousandUpShowWholeTenThousands) {
    // 9999 and 10000 sit on either side of the switch to ten-thousands. Below it the text is
    // passed through as written, so "007" keeps its zeros. The twenty-digit count is too large for
    // 64 bits and ends at 2147483647, the largest 32-bit int, as its number of ten-thousands.
    const struct {
        const char* count;
        const char* text;
    } rows[] = {
        {"9999", "×9999"}, {"10000", "×1万"}, {"25000", "×2万"}, {"0", "×0"}, {"007", "×007"},
        {"99999999999999999999", "×2147483647万"},
    };
    for (const auto& row : rows) EXPECT_EQ(screenkit::AwardSlot::countText(row.count), row.text) << row.count;
}

TEST_F(AwardSlotTest, AnIconWithoutItsFrameKeepsItsImageAndAButtonShowsItTwice) {
    frames.add("ic_button.png");
    // An item whose icon frame is not loaded falls back to the character helper's frame, which
    // is not loaded either here: the icon keeps what it showed.
    engine::RefPtr<AwardV> unknown = award("7:40001:5");
    // Still returns true: a missing icon frame does not make the award count as empty.
    EXPECT_TRUE(slot.fill(unknown.get()));
    EXPECT_TRUE(frames.shows(slot.icon, "item025_b.png"));

    engine::CCMenuItemImage* button = engine::CCMenuItemImage::create();
    button->setNormalSpriteFrame(frames["ic_button.png"]);
    button->setSelectedSpriteFrame(frames["ic_button.png"]);
    // Only the icon is given; the three null members must be skipped both when filling and when
    // hiding.
    screenkit::AwardSlot buttonSlot{button, nullptr, nullptr, nullptr};
    EXPECT_TRUE(buttonSlot.fill(award("7:40002:5").get()));
    EXPECT_TRUE(frames.shows(button->getNormalImageNode(), "item40002_b.png"));
    EXPECT_TRUE(frames.shows(button->getSelectedImageNode(), "item40002_b.png"));
    EXPECT_FALSE(buttonSlot.fill(nullptr));
    EXPECT_FALSE(button->isVisible());
}

}  // namespace
