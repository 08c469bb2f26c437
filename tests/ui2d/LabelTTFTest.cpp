// The system-font label through the renderer seam: what it asks for and when it renders.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/GLRecorder.h"
#include "tests/ui2d/TextRenderSeam.h"
#include "tests/ui2d/Ui2dFixture.h"

using namespace engine;

namespace {

// Creates labels, changes them through their setters and reads from seam_ how many render requests
// were made and what the latest one asked for. Getters answer in points, while the request carries
// font size, stroke size and shadow offset multiplied by the content scale factor. Creating a
// label with text renders at once, so a test that counts later renders clears the seam after
// creation. Tests that raise the scale factor to 2 put it back to 1 at their end, since the
// director is shared state.
class LabelTTFTest : public ui2dtest::Ui2dTest {
protected:
    ui2dtest::TextRenderSeam seam_;
    gl::ScopedRecorder gl_{gl::ScopedRecorder::Mode::Count};
};

TEST_F(LabelTTFTest, CreateAsksForScaledSizeCentredTopAndWhite) {
    // The factor is set before creation because create renders immediately: 24 points become the
    // 48 expected below.
    director_->setContentScaleFactor(2);
    CCLabelTTF* label = CCLabelTTF::create("Hello", "Helvetica", 24);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(seam_.count(), 1u);
    const auto& r = seam_.last();
    EXPECT_EQ(r.text, "Hello");
    EXPECT_EQ(r.fontName, "Helvetica");
    EXPECT_EQ(r.request.fontSize, 48);
    EXPECT_EQ(r.request.width, 0);
    EXPECT_EQ(r.request.height, 0);
    // The low digit holds the horizontal alignment: 3 here and 1 for the left-aligned label below,
    // while the high digit stays 1 for top.
    EXPECT_EQ(r.request.alignment, 0x13);  // top, centre
    EXPECT_EQ(r.request.fillR, 1.0f);
    EXPECT_EQ(r.request.fillG, 1.0f);
    EXPECT_FALSE(r.request.shadow);
    EXPECT_FALSE(r.request.stroke);
    // The three-argument init aligns left.
    CCLabelTTF* left = new CCLabelTTF();
    left->initWithString("Hi", "Helvetica", 24);
    EXPECT_EQ(seam_.last().request.alignment, 0x11);
    EXPECT_EQ(left->getHorizontalAlignment(), kCCTextAlignmentLeft);
    // Made with new instead of create, so this test owns the reference and has to drop it.
    left->release();
    director_->setContentScaleFactor(1);
}

TEST_F(LabelTTFTest, RenderCountTable) {
    struct Case {
        const char* name;
        const char* initial;
        std::function<void(CCLabelTTF*)> step;
        size_t renders;
    };
    // The rows show three behaviours. A value that does not change costs no render. Font, box and
    // alignment changes on an empty label are stored without one, yet a colour change renders even
    // there. Switching a stroke or shadow on renders even with zero sizes, because the switch
    // itself is the change.
    const std::vector<Case> cases = {
        {"same string again", "abc", [](CCLabelTTF* l) { l->setString("abc"); }, 0},
        {"new string", "abc", [](CCLabelTTF* l) { l->setString("abd"); }, 1},
        {"empty string renders too", "abc", [](CCLabelTTF* l) { l->setString(""); }, 1},
        {"font size on an empty label", "", [](CCLabelTTF* l) { l->setFontSize(30); }, 0},
        {"font name on an empty label", "", [](CCLabelTTF* l) { l->setFontName("DejaVu Sans"); }, 0},
        {"box on an empty label", "", [](CCLabelTTF* l) { l->setDimensions(CCSize(10, 10)); }, 0},
        {"alignment on an empty label", "", [](CCLabelTTF* l) { l->setHorizontalAlignment(2); }, 0},
        {"font size on text", "abc", [](CCLabelTTF* l) { l->setFontSize(30); }, 1},
        {"same font size", "abc", [](CCLabelTTF* l) { l->setFontSize(12); }, 0},
        {"colour on an empty label", "", [](CCLabelTTF* l) { l->setColor(ccColor3B{1, 2, 3}); }, 1},
        {"same colour", "abc", [](CCLabelTTF* l) { l->setColor(ccColor3B{255, 255, 255}); }, 0},
        {"sprite colour never renders", "abc", [](CCLabelTTF* l) { l->setSpriteColor(ccColor3B{1, 2, 3}); }, 0},
        {"stroke unchanged",
         "abc",
         [](CCLabelTTF* l) {
             // The false argument stores the stroke without rendering. The second call then finds
             // the same values and has nothing to do, so the two together give 0 renders.
             l->enableStroke(ccColor3B{0, 0, 0}, 2, false);
             l->enableStroke(ccColor3B{0, 0, 0}, 2);
         },
         0},
        {"stroke turned on", "abc", [](CCLabelTTF* l) { l->enableStroke(ccColor3B{0, 0, 0}, 0); }, 1},
        {"shadow turned on", "abc", [](CCLabelTTF* l) { l->enableShadow(CCSize(0, 0), 0, 0); }, 1},
        {"shadow off while off", "abc", [](CCLabelTTF* l) { l->disableShadow(); }, 0},
        {"stroke colour only stores", "abc", [](CCLabelTTF* l) { l->setStrokeColor(ccColor3B{9, 9, 9}); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCLabelTTF* label = CCLabelTTF::create(c.initial, "Helvetica", 12);
        // Drops the request made by create, so the count covers the step alone.
        seam_.clear();
        c.step(label);
        EXPECT_EQ(seam_.count(), c.renders);
    }
}

TEST_F(LabelTTFTest, SizeSetOnAnEmptyLabelIsUsedByTheNextString) {
    CCLabelTTF* label = CCLabelTTF::create("", "Helvetica", 12);
    // No render happens here because the label is empty, so the new size must be remembered until
    // there is text to draw.
    label->setFontSize(30);
    seam_.clear();
    label->setString("now");
    ASSERT_EQ(seam_.count(), 1u);
    EXPECT_EQ(seam_.last().request.fontSize, 30);
}

TEST_F(LabelTTFTest, ShadowAndStrokeValues) {
    director_->setContentScaleFactor(2);
    CCLabelTTF* label = CCLabelTTF::create("abc", "Helvetica", 12);
    EXPECT_EQ(label->getStrokeSize(), 0);
    EXPECT_EQ(label->getShadowOpacity(), 0);
    label->enableStroke(ccColor3B{255, 0, 0}, 2.5f);
    // The getter truncates 2.5 to 2, but the stored value keeps its fraction: the request below
    // gets 2.5 × 2 = 5.
    EXPECT_EQ(label->getStrokeSize(), 2);
    EXPECT_TRUE(seam_.last().request.stroke);
    EXPECT_EQ(seam_.last().request.strokeSize, 5.0f);
    EXPECT_EQ(seam_.last().request.strokeR, 1.0f);
    label->enableShadow(CCSize(3, -4), 0.75f, 1.5f);
    const auto& r = seam_.last().request;
    EXPECT_TRUE(r.shadow);
    // Offsets scale with the factor, sign included: 3 becomes 6 and -4 becomes -8. The blur, like
    // the opacity, is passed on as given.
    EXPECT_EQ(r.shadowOffsetX, 6);
    EXPECT_EQ(r.shadowOffsetY, -8);
    EXPECT_EQ(r.shadowOpacity, 0.75f);  // not scaled
    EXPECT_EQ(r.shadowBlur, 1.5f);
    EXPECT_EQ(label->getShadowOpacity(), 0);  // 0.75 truncated
    label->disableShadow();
    // Switching the shadow off also clears its blur and opacity in the definition, so the earlier
    // 1.5 and 0.75 do not linger.
    _ccFontDefinition off = label->buildFontDefinition();
    EXPECT_FALSE(off.m_shadowEnabled);
    EXPECT_EQ(off.m_shadowBlur, 0);
    EXPECT_EQ(off.m_shadowOpacity, 0);
    EXPECT_FALSE(seam_.last().request.shadow);
    director_->setContentScaleFactor(1);
}

// Sizes outside their range are clamped before anything converts them: the font to 1 to 1024
// points (0 stays: it draws nothing), the outline to 0 to 64; a size that is not a number
// takes the smallest.  With a content scale of 2 the renderer gets twice the kept size.
TEST_F(LabelTTFTest, SizesAreClampedIntoTheirRangeBeforeAnyConversion) {
    director_->setContentScaleFactor(2);
    const float inf = std::numeric_limits<float>::infinity();
    // Columns: the size given, then the font size and the stroke size the label should keep, both
    // in points before scaling.
    const struct {
        float given;
        float font;
        float stroke;
    } rows[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1, 0},
        {inf, 1024, 64},
        {-inf, 1, 0},
        {3.4e38f, 1024, 64},
        {2147483647.0f, 1024, 64},
        {-1, 1, 0},
        {0, 0, 0},
        {0.5f, 1, 0.5f},
        {12, 12, 12},
        {1024, 1024, 64},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.given);
        // Through the constructor, the setter and the stroke.
        CCLabelTTF* made = CCLabelTTF::create("abc", "Helvetica", row.given);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getFontSize(), row.font);
        // For a given 0.5 the font is raised to 1, so the request holds 2; for infinity it is 1024
        // × 2 = 2048.
        EXPECT_EQ(seam_.last().request.fontSize, static_cast<int>(row.font * 2));
        // No row ends at font size 20, so the setter below makes a real change and renders in each
        // of them.
        CCLabelTTF* label = CCLabelTTF::create("abc", "Helvetica", 20);
        label->setFontSize(row.given);
        EXPECT_EQ(label->getFontSize(), row.font);
        EXPECT_EQ(seam_.last().request.fontSize, static_cast<int>(row.font * 2));
        label->enableStroke(ccColor3B{255, 0, 0}, row.given);
        // The getter gives a whole number: a stroke of 0.5 reads back as 0, although the request
        // gets 0.5 × 2 = 1.
        EXPECT_EQ(label->getStrokeSize(), static_cast<int>(row.stroke));
        EXPECT_EQ(seam_.last().request.strokeSize, row.stroke * 2);
        // The static helpers must agree with what the constructor and setters keep.
        EXPECT_EQ(CCLabelTTF::clampFontSize(row.given), row.font);
        EXPECT_EQ(CCLabelTTF::clampStrokeSize(row.given), row.stroke);
    }
    // A shadow opacity is kept as given and read back saturated.
    CCLabelTTF* label = CCLabelTTF::create("abc", "Helvetica", 12);
    label->enableShadow(CCSize(1, 1), 3.4e38f, 0);
    EXPECT_EQ(label->getShadowOpacity(), 2147483647);
    label->enableShadow(CCSize(1, 1), -inf, 0);
    // Written as a subtraction because 2147483648 does not fit in an int, so negating it would not
    // give an int constant.
    EXPECT_EQ(label->getShadowOpacity(), -2147483647 - 1);
    director_->setContentScaleFactor(1);
}

TEST_F(LabelTTFTest, EditorLabelWithEmptyFontAndSizeZero) {
    CCLabelTTF* label = CCLabelTTF::create("", "", 0);
    ASSERT_NE(label, nullptr);
    label->setString("text");
    // Zero is the one size below 1 that is not raised to 1. It gives an empty content size, and
    // the visit below must cope with a label that has nothing to draw.
    EXPECT_EQ(seam_.last().request.fontSize, 0);
    EXPECT_EQ(label->getContentSize().width, 0);
    EXPECT_EQ(label->getContentSize().height, 0);
    label->visit();
}

TEST_F(LabelTTFTest, ColoursAndProtocols) {
    CCLabelTTF* label = CCLabelTTF::create("abc", "Helvetica", 12);
    label->setColor(ccColor3B{10, 20, 30});
    EXPECT_EQ(label->getColor().g, 20);
    // Text colour and sprite colour are separate: setting the first leaves the sprite at white.
    EXPECT_EQ(label->getSpriteColor().g, 255);
    // Calls through the two protocol pointers must reach the label's own colour and text, because
    // code that knows only the interface relies on them.
    CCRGBAProtocol* rgba = label;
    EXPECT_EQ(rgba->getColor().b, 30);
    CCLabelProtocol* text = label;
    text->setString("xyz");
    EXPECT_STREQ(label->getString(), "xyz");
    EXPECT_EQ(seam_.last().request.fillB, 30 / 255.0f);
    // The editor's default label.
    CCLabelTTF* empty = CCLabelTTF::createEmpty();
    EXPECT_STREQ(empty->getFontName(), "Helvetica");
    EXPECT_EQ(empty->getFontSize(), 12);
    EXPECT_EQ(empty->getHorizontalAlignment(), kCCTextAlignmentLeft);
}

}  // namespace
