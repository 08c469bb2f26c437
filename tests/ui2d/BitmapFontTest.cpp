// Bitmap fonts without a GL context: the configuration parser and cache, and the label's
// layout, wrapping and alignment (glyph sprites are laid out over an empty texture).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/PurgeRegistry.h"
#include "engine/labels/CCBMFontConfiguration.h"
#include "engine/labels/CCLabelBMFont.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSprite.h"
#include "tests/support/TestSupport.h"
#include "tests/ui2d/BitmapFontFixtures.h"
#include "tests/ui2d/Ui2dFixture.h"

using namespace engine;

namespace {

// Checks the bitmap font parser, its cache and the label that places glyph sprites from a parsed
// font. SetUp writes the small test font to a temporary directory; a test then either hands text
// straight to the parser through parse(), or loads a file by path through FNTConfigLoad or a
// label. Layout is judged through two string forms: glyphs() gives the tags and positions of the
// visible sprites, display() the text after wrapping. The configuration cache outlives a single
// test, so it is emptied both before and after.
class BitmapFontTest : public ui2dtest::Ui2dTest {
protected:
    void SetUp() override {
        ui2dtest::Ui2dTest::SetUp();
        // Must come before any load: entries are found by path, so one left under the same path
        // would be returned without reading the file written below.
        FNTConfigRemoveCache();
        font_ = dir_.file("font.fnt");
        ASSERT_TRUE(enginetest::writeFile(font_, ui2dtest::kTestFont));
    }
    void TearDown() override {
        FNTConfigRemoveCache();
        ui2dtest::Ui2dTest::TearDown();
    }
    // Parses text held in memory under the name font_, so a table case needs no file of its own.
    // Returns null when the text defines no character.
    CCBMFontConfiguration* parse(const std::string& text) {
        return CCBMFontConfiguration::createWithText(text.data(), text.size(), font_.c_str());
    }
    // "tag@x,y" for every visible glyph sprite, in tag order.
    static std::vector<std::string> glyphs(CCLabelBMFont* label) {
        std::vector<std::string> out;
        // A tag is the character's index in the display string, so line feeds use up a tag too.
        // The bound of 64 is far above the longest text here, seven characters.
        for (int tag = 0; tag < 64; ++tag) {
            CCSprite* sprite = label->glyphSprite(tag);
            // Line feeds and characters missing from the font leave a gap in the tags, and sprites
            // hidden after a shorter text are skipped as well.
            if (sprite == nullptr || !sprite->isVisible()) continue;
            char text[64];
            // %g drops trailing zeros, so a position of 4.0 prints as "4" and the expected strings
            // stay short.
            std::snprintf(text, sizeof text, "%d@%g,%g", tag, sprite->getPositionX(), sprite->getPositionY());
            out.push_back(text);
        }
        return out;
    }
    // Shows line feeds as '|', including those put in by wrapping. The cast to char keeps just the
    // low byte, so this suits ASCII texts like the ones used here.
    static std::string display(CCLabelBMFont* label) {
        std::string out;
        for (Utf16Unit u : label->getDisplayString()) out += u == '\n' ? '|' : static_cast<char>(u);
        return out;
    }

    // Fixture members are built before SetUp and destroyed after TearDown, so the recorder also
    // covers the GL calls made in those two.
    gl::ScopedRecorder gl_{gl::ScopedRecorder::Mode::Count};
    enginetest::TempDir dir_;
    std::string font_;
};

TEST_F(BitmapFontTest, ConfigurationTable) {
    struct Case {
        const char* name;
        std::string text;
        std::function<void(CCBMFontConfiguration*)> check;
    };
    // Appended to most cases because a text without any character does not parse: the case would
    // get a null configuration instead of the value it wants to check.
    const std::string charA =
        "char id=65 x=2 y=4 width=10 height=12 xoffset=-1 yoffset=3 xadvance=9 page=0 chnl=15 letter=\"A\"\n";
    const std::vector<Case> cases = {
        {"a char line and its other keys", charA,
         [](CCBMFontConfiguration* c) {
             const ccBMFontDef* a = c->glyph(65);
             ASSERT_NE(a, nullptr);
             EXPECT_EQ(a->rect.origin.x, 2);
             EXPECT_EQ(a->rect.origin.y, 4);
             EXPECT_EQ(a->rect.size.width, 10);
             EXPECT_EQ(a->rect.size.height, 12);
             EXPECT_EQ(a->xOffset, -1);
             EXPECT_EQ(a->yOffset, 3);
             EXPECT_EQ(a->xAdvance, 9);
             EXPECT_EQ(c->getCharacterSet().count(65u), 1u);
         }},
        {"kerning key", charA + "kerning first=65  second=86  amount=-2\n",
         [](CCBMFontConfiguration* c) {
             // The key packs the first id into the high 16 bits and the second into the low 16, so
             // 65 and 86 give 4259840 + 86 = 4259926. The order matters: the reversed pair has no
             // entry and reads 0.
             EXPECT_EQ(c->kerningAmount((65u << 16) | 86u), -2);
             EXPECT_EQ(c->kerningAmount((86u << 16) | 65u), 0);
         }},
        {"padding is top, right, bottom, left", "info face=\"x\" padding=1,2,3,4\n" + charA,
         [](CCBMFontConfiguration* c) {
             EXPECT_EQ(c->getPadding().top, 1);
             EXPECT_EQ(c->getPadding().right, 2);
             EXPECT_EQ(c->getPadding().bottom, 3);
             EXPECT_EQ(c->getPadding().left, 4);
         }},
        {"CRLF line ends", "common lineHeight=33 base=2\r\npage id=0 file=\"p.png\"\r\n" + charA,
         [](CCBMFontConfiguration* c) {
             EXPECT_EQ(c->getCommonHeight(), 33);
             // Looks for the name as a part of the atlas name, so a directory in front of it is
             // accepted.
             EXPECT_NE(std::string(c->getAtlasName()).find("p.png"), std::string::npos);
             EXPECT_EQ(c->glyph(65)->xAdvance, 9);
         }},
        {"counts are ignored", "chars count=99\nkernings count=5\n" + charA,
         [](CCBMFontConfiguration* c) {
             // The text announces 99 characters and 5 kernings but holds one char line, and the
             // table reflects the lines found.
             EXPECT_EQ(c->glyphCount(), 1u);
             EXPECT_FALSE(c->hasKerning());
         }},
        {"a missing key reads 0", "char id=66 x=1 y=1 width=5 height=5\n",
         [](CCBMFontConfiguration* c) { EXPECT_EQ(c->glyph(66)->xAdvance, 0); }},
        {"a page line without quotes is ignored", "page id=0 file=page.png\n" + charA,
         [](CCBMFontConfiguration* c) { EXPECT_STREQ(c->getAtlasName(), ""); }},
        {"an unsafe page name is refused", "page id=0 file=\"../../etc/x.png\"\n" + charA,
         [](CCBMFontConfiguration* c) { EXPECT_STREQ(c->getAtlasName(), ""); }},
        {"an id beyond int32 and huge offsets are clamped",
         "char id=99999999999 x=0 y=0 width=1 height=1 xoffset=99999999 yoffset=-99999999 xadvance=70000\n",
         [](CCBMFontConfiguration* c) {
             // The id saturates at the largest unsigned 32-bit value instead of wrapping, so the
             // glyph is found under 4294967295. Offsets and advance are held to the signed 16-bit
             // range: 70000 becomes 32767.
             const ccBMFontDef* g = c->glyph(4294967295u);
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->xOffset, 32767);
             EXPECT_EQ(g->yOffset, -32768);
             EXPECT_EQ(g->xAdvance, 32767);
         }},
        {"a later line replaces an earlier one", charA + "char id=65 x=0 y=0 width=1 height=1 xadvance=3\n",
         [](CCBMFontConfiguration* c) {
             EXPECT_EQ(c->glyphCount(), 1u);
             EXPECT_EQ(c->glyph(65)->xAdvance, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCBMFontConfiguration* configuration = parse(c.text);
        ASSERT_NE(configuration, nullptr);
        // A failed ASSERT inside check returns from that lambda alone, so the remaining cases
        // still run. The null check above sits in the test body and ends the whole test.
        c.check(configuration);
    }
    EXPECT_EQ(parse("info face=\"x\"\ncommon lineHeight=3\n"), nullptr);  // no character
}

TEST_F(BitmapFontTest, CacheByNameAsPassedAndPurge) {
    CCBMFontConfiguration* a = FNTConfigLoad(font_.c_str());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(FNTConfigLoad(font_.c_str()), a);
    // Names the same file with a different spelling. The cache compares the string as passed, so
    // this makes a second configuration.
    const std::string other = dir_.path() + "/./font.fnt";
    CCBMFontConfiguration* b = FNTConfigLoad(other.c_str());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(FNTConfigLoad(dir_.file("missing.fnt").c_str()), nullptr);
    // A failed load leaves no entry behind, so a file that appears later under this name can still
    // be loaded.
    EXPECT_FALSE(FNTConfigIsCached(dir_.file("missing.fnt").c_str()));
    EXPECT_TRUE(isPurgeRegistered(PurgeRank::BitmapFontConfigurations));
    // The director's purge empties the cache; the next load reads the file again.
    director_->purgeDirector();
    EXPECT_FALSE(FNTConfigIsCached(font_.c_str()));
    // The appended common line comes after the fixture's own lineHeight=10 and overrides it.
    // Reading 21 below therefore proves that the file was parsed again.
    ASSERT_TRUE(enginetest::writeFile(font_, std::string(ui2dtest::kTestFont) + "common lineHeight=21\n"));
    // The purge ended the old director, so the fixture's pointer is fetched anew before anything
    // uses it again.
    director_ = CCDirector::sharedDirector();
    EXPECT_EQ(FNTConfigLoad(font_.c_str())->getCommonHeight(), 21);
}

TEST_F(BitmapFontTest, OversizedFileIsRefused) {
    std::string big = "char id=65 x=0 y=0 width=1 height=1 xadvance=1\n";
    // The text starts with a valid char line and is padded with spaces to one byte over the limit,
    // so its size is the reason for the refusal, not its content.
    big.resize(CCBMFontConfiguration::kMaxFontFileBytes + 1, ' ');
    ASSERT_TRUE(enginetest::writeFile(dir_.file("big.fnt"), big));
    EXPECT_EQ(FNTConfigLoad(dir_.file("big.fnt").c_str()), nullptr);
}

// One row of the layout table. A width of -1 means no wrapping, and alignment is 0 for left, 1 for
// centre and 2 for right. Glyph positions are sprite centres, with y measured up from the bottom
// of the label.
struct LayoutCase {
    const char* name;
    const char* text;
    float width;
    int alignment;
    bool breakAnywhere;
    std::vector<std::string> glyphs;
    std::string display;  // line feeds as '|'
    float contentWidth, contentHeight;
};

// Positions follow from the pen. In "AB" the pen stands at 8 after A, kerning moves it to 6, and
// half of B's width puts the centre at 10; the content is 6 + 8 = 14 wide. When centred, a line of
// 8 under one of 16 shifts by 4, and when aligned right by 8.
TEST_F(BitmapFontTest, LayoutTable) {
    const std::vector<LayoutCase> cases = {
        {"line feed between two characters", "A\nA", -1, 0, false, {"0@4,15", "2@4,5"}, "A|A", 8, 20},
        {"a trailing line feed adds no line", "AA\n", -1, 0, false, {"0@4,5", "1@12,5"}, "AA|", 16, 10},
        {"a missing character shows nothing", "AzA", -1, 0, false, {"0@4,5", "2@12,5"}, "AzA", 16, 10},
        {"kerning moves the second glyph", "AB", -1, 0, false, {"0@4,5", "1@10,5"}, "AB", 14, 10},
        // A glyph's offsets are added to x and subtracted from y (both measured down from the
        // line's top): C (6 x 4) at (2, 3), D (4 x 6) at (-1, 1).
        {"glyph offsets", "CD", -1, 0, false, {"0@5,5", "1@9,6"}, "CD", 14, 10},
        {"kerning carries across a line feed", "A\nB", -1, 0, false, {"0@4,15", "2@2,5"}, "A|B", 8, 20},
        {"wrap at a word", "AA AA", 20, 0, false, {"0@4,15", "1@12,15", "3@4,5", "4@12,5"}, "AA|AA", 16, 20},
        {"break anywhere below one glyph ends", "ABAB", 3, 0, true,
         {"0@4,35", "2@2,25", "4@4,15", "6@2,5"}, "A|B|A|B", 8, 40},
        {"a glyph wider than the line is placed", "W", 3, 0, true, {"0@20,5"}, "W", 40, 10},
        {"centre", "AA\nA", -1, 1, false, {"0@4,15", "1@12,15", "3@8,5"}, "AA|A", 16, 20},
        {"right", "AA\nA", -1, 2, false, {"0@4,15", "1@12,15", "3@12,5"}, "AA|A", 16, 20},
        {"a line ending in a missing character", "AA\nAz\nA", -1, 2, false,
         {"0@4,25", "1@12,25", "3@12,15", "6@12,5"}, "AA|Az|A", 16, 30},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCLabelBMFont* label = CCLabelBMFont::createWithLayout(c.text, font_.c_str(), c.width, c.alignment, CCPoint());
        ASSERT_NE(label, nullptr);
        // Set after creation, so the setter has to lay the existing text out again for the checks
        // below to hold.
        if (c.breakAnywhere) label->setBreakAnywhere(true);
        EXPECT_EQ(glyphs(label), c.glyphs);
        EXPECT_EQ(display(label), c.display);
        EXPECT_EQ(label->getContentSize().width, c.contentWidth);
        EXPECT_EQ(label->getContentSize().height, c.contentHeight);
        // Wrapping changes the display string, not the text that was set: "AA AA" is shown as
        // "AA|AA" but still reads back with its space.
        EXPECT_STREQ(label->getString(), c.text);
    }
}

TEST_F(BitmapFontTest, ShorterTextHidesAndReusesSprites) {
    CCLabelBMFont* label = CCLabelBMFont::create("ABAB", font_.c_str());
    CCSprite* first = label->glyphSprite(0);
    label->setString("AB");
    // The two sprites no longer needed stay as hidden children, ready for a longer text, so the
    // child count does not drop.
    EXPECT_EQ(label->getChildrenCount(), 4u);
    EXPECT_FALSE(label->glyphSprite(3)->isVisible());
    EXPECT_EQ(label->glyphSprite(0), first);
    EXPECT_EQ(glyphs(label).size(), 2u);
    // Scale setters wrap again: at scale 2 the word no longer fits in 20.
    label->setString("AA AA");
    // At scale 1 the text is 16 + 4 + 16 = 36 wide and fits in 40. At scale 2 it would take 72, so
    // the space becomes a line break.
    label->setWrapWidth(40);
    EXPECT_EQ(display(label), "AA AA");
    label->setScale(2);
    EXPECT_EQ(display(label), "AA|AA");
}

TEST_F(BitmapFontTest, FailingFontsLeaveLabelsAsTheyWere) {
    EXPECT_EQ(CCLabelBMFont::create("A", dir_.file("missing.fnt").c_str()), nullptr);

    // An empty label whose later initialisation fails stays drawable.
    CCLabelBMFont* empty = CCLabelBMFont::createEmpty();
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->initWithString("A", dir_.file("missing.fnt").c_str(), -1, 0, CCPoint()));
    empty->visit();
    EXPECT_NE(empty->getTexture(), nullptr);
    // A loaded font replaces the glyphs.
    ASSERT_TRUE(empty->initWithString("AB", font_.c_str(), -1, 0, CCPoint()));
    EXPECT_EQ(glyphs(empty).size(), 2u);
    // Initialising again drops the old glyph sprites, unlike setString, which would have kept the
    // second one hidden.
    ASSERT_TRUE(empty->initWithString("A", font_.c_str(), -1, 0, CCPoint()));
    EXPECT_EQ(empty->getChildrenCount(), 1u);
    empty->visit();

    CCLabelBMFont* label = CCLabelBMFont::create("AB", font_.c_str());
    CCBMFontConfiguration* configuration = label->getConfiguration();
    label->setFntFile(dir_.file("missing.fnt").c_str());
    // A font that fails to load must leave configuration and file name as a matching pair, so that
    // the later setString still finds its glyphs.
    EXPECT_EQ(label->getConfiguration(), configuration);
    EXPECT_EQ(std::string(label->getFntFile()), font_);
    label->setString("BA");
    EXPECT_EQ(glyphs(label).size(), 2u);
}

// The label passes opacity and colour on to its glyphs itself. Code that reads the cascade flags
// must not conclude from false that the glyphs are unaffected.
TEST_F(BitmapFontTest, OpacityCascadesAlthoughTheFlagReadsFalse) {
    CCLabelBMFont* label = CCLabelBMFont::create("AB", font_.c_str());
    EXPECT_FALSE(label->isCascadeOpacityEnabled());
    EXPECT_FALSE(label->isCascadeColorEnabled());
    label->setOpacity(128);
    label->setColor(ccColor3B{255, 0, 0});
    EXPECT_EQ(label->glyphSprite(1)->getDisplayedOpacity(), 128);
    EXPECT_EQ(label->glyphSprite(1)->getDisplayedColor().g, 0);
    label->setString("ABA");  // a new glyph takes the label's displayed values
    EXPECT_EQ(label->glyphSprite(2)->getDisplayedOpacity(), 128);
}

}  // namespace
