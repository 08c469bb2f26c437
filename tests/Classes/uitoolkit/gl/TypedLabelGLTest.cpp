// The typed label drawn: a page's picture revealed a character at a time, read back from the
// off-screen surface against a plain label of the whole page and against the empty frame; its
// reported text and size; what it renders (once a page, nothing a character); and the texts
// and renderers for which it draws plainly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/TypedLabel.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

using engine::CCPoint;
using engine::CCSize;

// The story's speech-box label: 30 points in a box 344 wide, orange, outlined in 3 points.
constexpr float kBoxWidth = 344;
const engine::ccColor3B kFill{254, 172, 44};
const engine::ccColor3B kStroke{33, 33, 33};
// Its top left corner on the screen (design points, origin lower left).
const CCPoint kTopLeft(100, 700);

template <class Label>
Label* styled(Label* label) {
    label->setColor(kFill);
    label->enableStroke(kStroke, 3);
    label->setAnchorPoint(CCPoint(0, 1));
    label->setPosition(kTopLeft);
    return label;
}

TypedLabel* typedLabel() {
    return styled(TypedLabel::createWithAlignments(" ", "Helvetica", 30, CCSize(kBoxWidth, 0),
                                                   engine::kCCTextAlignmentLeft, engine::kCCVerticalTextAlignmentTop));
}

engine::CCLabelTTF* plainLabel(const char* text) {
    return styled(engine::CCLabelTTF::createWithAlignments(text, "Helvetica", 30, CCSize(kBoxWidth, 0),
                                                           engine::kCCTextAlignmentLeft,
                                                           engine::kCCVerticalTextAlignmentTop));
}

int g_renders = 0;
engine::TextImageRenderer g_platform = nullptr;
bool countingRenderer(engine::CCImage* image, const engine::ccTextImageRequest& request) {
    ++g_renders;
    return g_platform(image, request);
}
// A renderer that draws every text one pixel wider than the platform would.
bool widerRenderer(engine::CCImage* image, const engine::ccTextImageRequest& request) {
    engine::ccTextImageRequest wider = request;
    if (wider.width > 0) ++wider.width;
    return g_platform(image, wider);
}

class TypedLabelDrawn : public uitoolkittest::ToolkitStage {
protected:
    void TearDown() override {
        if (g_platform != nullptr) engine::CCTexture2D::setTextImageRenderer(g_platform);
        g_platform = nullptr;
        ToolkitStage::TearDown();
    }
    // The frame with only `node` on the scene (none: the empty frame).
    enginetest::Image frameWith(engine::CCNode* node) {
        if (node != nullptr) scene_->addChild(node);
        step();
        enginetest::Image image = frame();
        if (node != nullptr) node->removeFromParentAndCleanup(true);
        return image;
    }
    void countRenders() { g_platform = engine::CCTexture2D::setTextImageRenderer(&countingRenderer); }
};

// A page of three lines in the box, typed up to characters of each line: the lines above the
// typed one are the plain label's, the typed line is the plain label's left of its last
// character and empty right of it, the lines below are empty; all typed, the label draws the
// plain label's picture pixel for pixel.
TEST_F(TypedLabelDrawn, RevealsThePagesPictureUpToTheTypedCharacter) {
    const std::string page = "天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳";
    const enginetest::Image empty = frameWith(nullptr);
    const enginetest::Image plain = frameWith(plainLabel(page.c_str()));
    TypedLabel* label = typedLabel();
    label->retain();
    label->setPage(page.c_str());
    ASSERT_TRUE(label->isShowingPage());
    const engine::platform::TextLayout& layout = label->getPageLayout();
    ASSERT_GE(layout.lines.size(), 3u);
    const int left = static_cast<int>(kTopLeft.x);
    const int top = 960 - static_cast<int>(kTopLeft.y);
    // Every character count that ends a line, one in the middle of each line, and all.
    std::vector<size_t> counts;
    for (size_t i = 0; i < layout.characters.size(); ++i) {
        const bool lastOfLine = i + 1 == layout.characters.size() || layout.characters[i + 1].line != layout.characters[i].line;
        if (lastOfLine || i % 7 == 3) counts.push_back(i + 1);
    }
    for (size_t count : counts) {
        SCOPED_TRACE("typed " + std::to_string(count));
        const size_t bytes = layout.characters[count - 1].end;
        label->setString(page.substr(0, bytes).c_str());
        EXPECT_EQ(label->getString(), page.substr(0, bytes));
        EXPECT_EQ(label->getRevealedCharacters(), count);
        const engine::platform::TextLayout::Character& last = layout.characters[count - 1];
        const engine::platform::TextLayout::Line& line = layout.lines[static_cast<size_t>(last.line)];
        // As tall as the lines begun, and the outline's margin under them.
        EXPECT_FLOAT_EQ(label->getContentSize().height,
                        static_cast<float>(line.bottom + layout.height - layout.lines.back().bottom));
        EXPECT_FLOAT_EQ(label->getContentSize().width, static_cast<float>(layout.width));
        const enginetest::Image typed = frameWith(label);
        // The typed line's rows end where the next line's begin.
        const size_t next = static_cast<size_t>(last.line) + 1;
        const int lineEnd = next < layout.lines.size() ? layout.lines[next].top : line.bottom;
        int wrong = 0;
        int firstX = -1, firstY = -1;
        enginetest::Rgba firstGot{}, firstWanted{};
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                const int sx = left + x, sy = top + y;
                bool shown, hidden;
                if (y < line.top) {
                    shown = true, hidden = false;
                } else if (y < lineEnd) {
                    // The cut itself may split an outline: three pixels either side are free.
                    shown = x < last.right - 3;
                    hidden = x >= last.right + 3;
                } else {
                    // Under the last line its outline's margin; under any other, the next line.
                    shown = false;
                    hidden = next < layout.lines.size() || y >= line.bottom + 4;
                }
                if (!shown && !hidden) continue;
                const enginetest::Rgba got = typed.at(sx, sy);
                const enginetest::Rgba wanted = shown ? plain.at(sx, sy) : empty.at(sx, sy);
                // Within 2 a channel: a quad of part of the texture samples it a rounding apart.
                const bool ok = std::abs(got.r - wanted.r) <= 2 && std::abs(got.g - wanted.g) <= 2 &&
                                std::abs(got.b - wanted.b) <= 2 && std::abs(got.a - wanted.a) <= 2;
                if (!ok && wrong++ == 0) firstX = x, firstY = y, firstGot = got, firstWanted = wanted;
            }
        }
        EXPECT_EQ(wrong, 0) << "first at " << firstX << ", " << firstY << " of the label: " << firstGot << " for "
                            << firstWanted << " (line " << last.line << " rows " << line.top << "-" << line.bottom
                            << ", cut at " << last.right << ") "
                            << enginetest::savePng(typed, "typed_label_" + std::to_string(count));
    }
    label->release();
}

// Typing renders nothing: the page is rendered once when it is set, every typed text after it
// only moves the quads, and the typed text is what getString answers.
TEST_F(TypedLabelDrawn, RendersThePageOnceAndNothingPerCharacter) {
    countRenders();
    TypedLabel* label = typedLabel();
    scene_->addChild(label);
    g_renders = 0;
    const std::string page = "一二三四五六七八九十";
    label->setPage(page.c_str());
    EXPECT_EQ(g_renders, 1);
    EXPECT_STREQ(label->getString(), "");
    for (size_t bytes = 3; bytes <= page.size(); bytes += 3) {
        label->setString(page.substr(0, bytes).c_str());
        step();
        EXPECT_EQ(label->getString(), page.substr(0, bytes));
        EXPECT_EQ(label->getRevealedCharacters(), bytes / 3);
    }
    EXPECT_EQ(g_renders, 1);
    // Back to an earlier point of the page, and to nothing: still no rendering.
    label->setString("一二");
    EXPECT_EQ(label->getRevealedCharacters(), 2u);
    label->setString("");
    EXPECT_EQ(label->getRevealedCharacters(), 0u);
    EXPECT_EQ(g_renders, 1);
    EXPECT_TRUE(label->isShowingPage());
}

// A text that is not a typed part of the page is drawn plainly (and the page forgotten): one
// that leaves the page, one that cuts a character, one longer than the page.  A change of the
// look renders the page again and keeps what is typed.
TEST_F(TypedLabelDrawn, DrawsOtherTextsPlainlyAndRendersThePageAgainForANewLook) {
    const std::string page = "一二三四";
    struct Row {
        const char* name;
        std::string text;
    };
    const Row rows[] = {{"another text", "一二X"}, {"a cut character", page.substr(0, 4)}, {"past the page", page + "五"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TypedLabel* label = typedLabel();
        label->setPage(page.c_str());
        ASSERT_TRUE(label->isShowingPage());
        label->setString(row.text.c_str());
        EXPECT_FALSE(label->isShowingPage());
        EXPECT_EQ(label->getString(), row.text);
        EXPECT_EQ(label->getRevealedCharacters(), 0u);
        // Drawn as a plain label of that text is.
        const engine::CCSize plain = plainLabel(row.text.c_str())->getContentSize();
        EXPECT_FLOAT_EQ(label->getContentSize().width, plain.width);
        EXPECT_FLOAT_EQ(label->getContentSize().height, plain.height);
        // And the page is gone: its start is now drawn plainly too.
        label->setString("一");
        EXPECT_FALSE(label->isShowingPage());
    }

    countRenders();
    TypedLabel* label = typedLabel();
    label->setPage(page.c_str());
    label->setString("一二");
    g_renders = 0;
    label->setColor(engine::ccColor3B{10, 200, 10});
    EXPECT_EQ(g_renders, 1);
    EXPECT_TRUE(label->isShowingPage());
    EXPECT_EQ(label->getRevealedCharacters(), 2u);
    EXPECT_STREQ(label->getString(), "一二");
}

// Under a renderer other than the platform's the page's picture is not the one laid out: the
// label draws every text plainly, as a plain label does.
TEST_F(TypedLabelDrawn, UnderAnotherRendererDrawsPlainly) {
    g_platform = engine::CCTexture2D::setTextImageRenderer(&widerRenderer);
    TypedLabel* label = typedLabel();
    label->setPage("一二三四");
    EXPECT_FALSE(label->isShowingPage());
    label->setString("一二");
    EXPECT_FALSE(label->isShowingPage());
    EXPECT_STREQ(label->getString(), "一二");
    EXPECT_FLOAT_EQ(label->getContentSize().width, plainLabel("一二")->getContentSize().width);
}

// The revealed quads take the label's opacity: faded out, nothing of the page shows.
TEST_F(TypedLabelDrawn, FadesWithTheLabel) {
    const enginetest::Image empty = frameWith(nullptr);
    const std::string page = "天地玄黄宇宙洪荒日月盈昃辰宿列张";
    TypedLabel* label = typedLabel();
    label->retain();
    label->setPage(page.c_str());
    label->setString(page.substr(0, 3 * 14).c_str());
    ASSERT_GT(label->getPageLayout().lines.size(), 1u);
    label->setOpacity(0);
    const enginetest::Image faded = frameWith(label);
    int differing = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 640; ++x) differing += !(faded.at(x, y) == empty.at(x, y));
    }
    EXPECT_EQ(differing, 0);
    label->release();
}

}  // namespace
