#include "Classes/framework/uiControl/TypedLabel.h"

#include <algorithm>
#include <utility>

#include "engine/base/CCDirector.h"
#include "engine/textures/CCTexture2D.h"

TypedLabel* TypedLabel::createWithAlignments(const char* string, const char* fontName, float fontSize,
                                             const engine::CCSize& dimensions, int hAlignment, int vAlignment) {
    auto* label = new TypedLabel();
    if (!label->initWithStringAndAlignments(string, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

void TypedLabel::setPage(const char* page) {
    m_page = page != nullptr ? page : "";
    m_hasPage = true;
    m_string.clear();
    renderTextTexture();
}

long TypedLabel::typedCharacters(const std::string& text) const {
    if (!m_showingPage) return -1;
    if (text.size() > m_page.size() || m_page.compare(0, text.size(), text) != 0) return -1;
    if (text.empty()) return 0;
    const auto& characters = m_layout.characters;
    const auto last = std::lower_bound(
        characters.begin(), characters.end(), text.size(),
        [](const engine::platform::TextLayout::Character& c, size_t bytes) { return c.end < bytes; });
    if (last == characters.end() || last->end != text.size()) return -1;
    return static_cast<long>(last - characters.begin()) + 1;
}

void TypedLabel::setString(const char* label) {
    const std::string text = label != nullptr ? label : "";
    const long typed = typedCharacters(text);
    if (typed >= 0) {
        m_string = text;
        reveal(static_cast<size_t>(typed));
        return;
    }
    if (m_hasPage) {
        // Not the page: drawn plainly from now on.
        m_hasPage = false;
        m_page.clear();
        m_string = text;
        renderTextTexture();
        return;
    }
    CCLabelTTF::setString(label);
}

void TypedLabel::renderTextTexture() {
    m_showingPage = false;
    m_revealed = 0;
    if (m_hasPage) {
        engine::_ccFontDefinition definition = buildFontDefinition();
        auto* texture = new engine::CCTexture2D();
        engine::platform::TextLayout layout;
        // The layout must be the one of the picture drawn: a renderer other than the
        // platform's (a test's) makes another picture, and the label then draws plainly.
        if (texture->initWithString(m_page.c_str(), &definition) &&
            engine::CCTexture2D::layoutString(m_page.c_str(), &definition, &layout) && !layout.lines.empty() &&
            static_cast<unsigned>(layout.width) == texture->getPixelsWide() &&
            static_cast<unsigned>(layout.height) == texture->getPixelsHigh()) {
            setTexture(texture);
            texture->release();
            m_layout = std::move(layout);
            m_showingPage = true;
            const long typed = typedCharacters(m_string);
            if (typed >= 0) {
                reveal(static_cast<size_t>(typed));
                return;
            }
            m_showingPage = false;
        } else {
            texture->release();
        }
        m_hasPage = false;
        m_page.clear();
    }
    showPlainly();
}

void TypedLabel::showPlainly() {
    m_showingPage = false;
    m_drawsAbove = false;
    m_drawsLine = false;
    m_layout = engine::platform::TextLayout();
    m_obUnflippedOffsetPositionFromCenter = engine::CCPoint(0, 0);
    CCLabelTTF::renderTextTexture();
}

void TypedLabel::reveal(size_t characters) {
    m_revealed = characters;
    const engine::platform::TextLayout& layout = m_layout;
    const engine::platform::TextLayout::Character* last = characters > 0 ? &layout.characters[characters - 1] : nullptr;
    const size_t lineIndex = last != nullptr ? static_cast<size_t>(last->line) : 0;
    const engine::platform::TextLayout::Line& line = layout.lines[std::min(lineIndex, layout.lines.size() - 1)];
    // Rows of the page's picture: the lines above the typed one whole, the typed one up to its
    // last character; the label as tall as those lines and the margin under the text (stroke,
    // shadow), unless a box fixes its height.
    const int top = line.top;
    const int right = last != nullptr ? last->right : 0;
    int height = layout.height;
    if (getDimensions().height <= 0) {
        const int margin = layout.height - layout.lines.back().bottom;
        height = std::min(layout.height, line.bottom + std::max(0, margin));
    }
    const float scale = engine::CCDirector::sharedDirector()->getContentScaleFactor();
    const engine::CCSize size(static_cast<float>(layout.width) / scale, static_cast<float>(height) / scale);
    // A rectangle of the picture (points, rows from the top) drawn where it lies on the page,
    // the page's top left corner at the label's top left corner.
    auto place = [&](float x, float y, float w, float h) {
        const engine::CCRect rect(x / scale, y / scale, w / scale, h / scale);
        m_obUnflippedOffsetPositionFromCenter =
            engine::CCPoint(rect.origin.x - (size.width - rect.size.width) / 2,
                            size.height - rect.origin.y - rect.size.height - (size.height - rect.size.height) / 2);
        setTextureRect(rect, false, size);
    };
    // The typed line's rows end where the next line's begin (glyphs of a Chinese line reach
    // up to its top), or at the label's bottom.
    int lineEnd = height;
    if (lineIndex + 1 < layout.lines.size()) lineEnd = std::min(lineEnd, layout.lines[lineIndex + 1].top);
    m_drawsLine = right > 0 && lineEnd > top;
    place(0, static_cast<float>(top), static_cast<float>(right), static_cast<float>(std::max(0, lineEnd - top)));
    m_lineQuad = m_sQuad;
    m_drawsAbove = top > 0;
    place(0, 0, static_cast<float>(layout.width), static_cast<float>(top));
}

void TypedLabel::draw() {
    if (!m_showingPage) {
        CCLabelTTF::draw();
        return;
    }
    if (m_drawsAbove) CCLabelTTF::draw();
    if (m_drawsLine) {
        // The typed line's quad, in the colours the sprite's own quad has now.
        m_lineQuad.bl.colors = m_sQuad.bl.colors;
        m_lineQuad.br.colors = m_sQuad.br.colors;
        m_lineQuad.tl.colors = m_sQuad.tl.colors;
        m_lineQuad.tr.colors = m_sQuad.tr.colors;
        std::swap(m_sQuad, m_lineQuad);
        CCLabelTTF::draw();
        std::swap(m_sQuad, m_lineQuad);
    }
}
