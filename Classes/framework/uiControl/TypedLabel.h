#pragma once
// A system-font label for text typed a character at a time.  The page (the whole text to be
// typed) is laid out and rendered once; a text set afterwards that begins the page and ends on
// one of its characters is shown by revealing that many characters of the page's picture: the
// lines above the one being typed whole, that line up to its last typed character.  Typing a
// character then costs no layout, no rendering and no upload: two quads of one texture.
//
// What the label reports is what was set: getString is the typed text, and the content size
// is the page's width and the height of the lines begun so far (as a label of the typed text
// alone would be tall), so an anchor keeps the typed lines where they would stand.  The typed
// characters stand where the whole page puts them: a line break never moves a word from one
// line to the next while it is typed.
//
// Any other text (one that does not begin the page, or cuts a character) is drawn as a plain
// label draws it, and the label forgets its page.  A change of the font, size, colours or
// effects renders the page again.  Without the platform renderer's layout (a test's own
// renderer, a text that is not valid UTF-8) the label draws every text as a plain label does.
#include <string>

#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/ImageCodecs.h"

class TypedLabel : public engine::CCLabelTTF {
public:
    // As CCLabelTTF::createWithAlignments; autoreleased, null when init fails.
    static TypedLabel* createWithAlignments(const char* string, const char* fontName, float fontSize,
                                            const engine::CCSize& dimensions, int hAlignment, int vAlignment);

    // Lays the page out and renders it once; the label then shows "" of it.  Null is "".
    void setPage(const char* page);
    const std::string& getPage() const { return m_page; }
    // Whether the shown text is revealed from the page's picture (false: drawn plainly).
    bool isShowingPage() const { return m_showingPage; }
    // The page's characters revealed (0 when drawn plainly).
    size_t getRevealedCharacters() const { return m_revealed; }
    // Where the page's characters lie in its picture (empty when drawn plainly).
    const engine::platform::TextLayout& getPageLayout() const { return m_layout; }

    void setString(const char* label) override;
    void draw() override;

protected:
    void renderTextTexture() override;

private:
    // The characters of the page that `text` types, or -1 when it does not type the page.
    long typedCharacters(const std::string& text) const;
    // Places the two quads and the content size for `characters` revealed characters.
    void reveal(size_t characters);
    void showPlainly();

    std::string m_page;
    bool m_hasPage = false;      // a page was set and not forgotten
    bool m_showingPage = false;  // the texture is the page's picture and its layout is known
    engine::platform::TextLayout m_layout;
    size_t m_revealed = 0;
    // The line being typed: the sprite's own quad draws the lines above it.
    engine::ccSpriteQuad m_lineQuad{};
    bool m_drawsLine = false;
    bool m_drawsAbove = false;
};
