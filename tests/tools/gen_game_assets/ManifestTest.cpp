// The line syntax, the name expansion and the manifest reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tools/gen_game_assets/Manifest.h"

namespace {

using assetgen::DataSources;
using assetgen::Error;
using assetgen::Expanded;
using assetgen::Line;
using assetgen::Manifest;

// A data root with a small table, game.cfg and a language file.
class DataRoot {
public:
    // config, lang and game.cfg lie side by side under one root. The tests pass on just the config
    // folder, and the settings and language file are found from its parent.
    DataRoot() {
        mkdir(dir_.file("config").c_str(), 0755);
        mkdir(dir_.file("lang").c_str(), 0755);
        // Row 4 repeats npc01, row 5 has an empty code, row 6 holds a blank-padded cell.
        enginetest::writeFile(dir_.file("config/XNpc.csv"),
                              "id,code,name\n1,npc02,a\n2,npc01,b\n3,npc01,c\n4,,d\n5,\"npc03 x\",e\n");
        // The column exists but its one cell is empty, which separates a source without values
        // from a missing column.
        enginetest::writeFile(dir_.file("config/Empty.csv"), "id,code\n1,\n");
        enginetest::writeFile(dir_.file("game.cfg"), "Version=1\nLangFile=t.xml\nEmpty=\n");
        // Text 565 has a value and text 7 is there but empty; a text that is not in the file at
        // all is tested with 999.
        enginetest::writeFile(dir_.file("lang/t.xml"),
                              "<texts><t key=\"565\"><s>ft_565.png</s></t><t key=\"7\"><s></s></t></texts>");
    }
    std::string tables() const { return dir_.file("config"); }

private:
    enginetest::TempDir dir_;
};

// Takes the names out of the expansion, in order, so that a whole result can be compared with a
// list in one step.
std::vector<std::string> names(const std::vector<Expanded>& expanded) {
    std::vector<std::string> out;
    for (const Expanded& e : expanded) out.push_back(e.name);
    return out;
}

// ---- Line syntax ------------------------------------------------------------------------------

TEST(ManifestLine, SplitsKeywordWordsOptionsAndVariables) {
    Line line;
    std::string error;
    // The blanks around the equals sign decide what a pair is: n = 04..06 binds a variable,
    // caption="A #1" is an option. A # inside quotes belongs to the value, while the one after the
    // quoted text starts a comment that is dropped. The 9 is passed through as the line number for
    // later messages.
    ASSERT_TRUE(assetgen::splitLine("  frame ft_{n}.png 180x48  n = 04..06  caption=\"A #1\"  # titles", 9,
                                    &line, &error))
        << error;
    EXPECT_EQ(line.number, 9);
    EXPECT_TRUE(line.indented);
    EXPECT_EQ(line.keyword, "frame");
    ASSERT_EQ(line.words.size(), 2u);
    EXPECT_EQ(line.words[0].text, "ft_{n}.png");
    EXPECT_EQ(line.words[1].text, "180x48");
    ASSERT_EQ(line.options.size(), 1u);
    EXPECT_EQ(line.options[0].first, "caption");
    EXPECT_EQ(line.options[0].second, "A #1");
    ASSERT_EQ(line.variables.size(), 1u);
    EXPECT_EQ(line.variables[0].name, "n");
    EXPECT_EQ(line.variables[0].kind, assetgen::SourceKind::Range);
    EXPECT_EQ(line.variables[0].argument, "04..06");
}

TEST(ManifestLine, RuleLinesKeepQuotedWordsAndSources) {
    Line line;
    std::string error;
    // After C++ has read its own escapes, the line holds "_b \"x\" \\.png". Inside the quotes a
    // backslash protects a quote or another backslash, so the word becomes _b "x" \.png. The
    // quoted flag is kept so that a reader can tell a quoted word from a bare one such as in.
    ASSERT_TRUE(assetgen::splitLine("  explains \"_b \\\"x\\\" \\\\.png\" in Classes/main/helper/*", 3, &line, &error));
    EXPECT_EQ(line.keyword, "explains");
    ASSERT_EQ(line.words.size(), 3u);
    EXPECT_EQ(line.words[0].text, "_b \"x\" \\.png");
    EXPECT_TRUE(line.words[0].quoted);
    EXPECT_EQ(line.words[1].text, "in");
    EXPECT_FALSE(line.words[1].quoted);
    EXPECT_EQ(line.words[2].text, "Classes/main/helper/*");

    // No separator stands between the three bindings: a source ends where the next name and equals
    // sign begin. The carriage return at the end must not become part of the last argument, or
    // LangFile would not be found in game.cfg.
    ASSERT_TRUE(assetgen::splitLine("frame {c}_b.png c = table XNpc.csv:code t = lang 565 v = cfg LangFile\r", 1,
                                    &line, &error));
    EXPECT_FALSE(line.indented);
    ASSERT_EQ(line.variables.size(), 3u);
    EXPECT_EQ(line.variables[0].kind, assetgen::SourceKind::Table);
    EXPECT_EQ(line.variables[0].argument, "XNpc.csv:code");
    EXPECT_EQ(line.variables[1].kind, assetgen::SourceKind::Lang);
    EXPECT_EQ(line.variables[1].argument, "565");
    EXPECT_EQ(line.variables[2].kind, assetgen::SourceKind::Cfg);
    EXPECT_EQ(line.variables[2].argument, "LangFile");

    // The same Line object is filled again and again, so splitLine has to clear what the previous
    // call left. The empty keyword here and the empty words after end would fail otherwise. A line
    // with just a comment counts as a success with no keyword.
    ASSERT_TRUE(assetgen::splitLine("   # only a comment", 2, &line, &error));
    EXPECT_EQ(line.keyword, "");
    ASSERT_TRUE(assetgen::splitLine("end", 4, &line, &error));
    EXPECT_EQ(line.keyword, "end");
    EXPECT_TRUE(line.words.empty());
}

TEST(ManifestLine, MalformedLinesAreRefused) {
    // Pairs a line with the exact message. These mistakes can be seen in the text of the line
    // alone, without opening a table or a settings file.
    struct Case {
        const char* text;
        const char* message;
    };
    // Whether the value can be used is partly decided here already: 1..x is refused because it is
    // no range, and x1 because a text id is a number. A table source needs both a file and a
    // column. A quoted first word is refused, since quoting marks plain text and not a keyword.
    const Case cases[] = {
        {"frame \"open", "unterminated quote"},
        {"frame a.png n =", "variable n has no source"},
        {"frame = 1..2", "\"=\" without a variable name"},
        {"frame a.png n-1 = 1..2", "bad variable name \"n-1\""},
        {"frame a.png n = table XNpc.csv", "variable n: table source \"XNpc.csv\" is not FILE:COLUMN"},
        {"frame a.png n = table", "variable n: \"table\" needs an argument"},
        {"frame a.png n = lang x1", "variable n: language text id \"x1\" is not a number"},
        {"frame a.png n = 1..x", "variable n: bad range \"1..x\""},
        {"frame a.png n = 1..2 n = 3..4", "variable n is bound twice"},
        {"frame a.png =x", "option without a key: \"=x\""},
        {"\"frame\" a.png", "a line starts with a keyword, not \"frame\""},
    };
    for (const Case& c : cases) {
        Line line;
        std::string error;
        EXPECT_FALSE(assetgen::splitLine(c.text, 1, &line, &error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

// ---- Expansion --------------------------------------------------------------------------------

TEST(ManifestExpansion, SourcesGiveTheirValuesAndOrigins) {
    DataRoot root;
    // names and origins run in parallel: the origin at an index tells where the name at the same
    // index came from.
    struct Case {
        const char* line;
        std::vector<std::string> names;
        std::vector<std::string> origins;
    };
    // A lower bound with a leading zero sets the width, so 098..100 gives 098, 099, 100, while
    // 9..11 and 0..1 are not padded. With several variables the last one changes fastest. One used
    // twice has the same value in both places, so {n}{n} gives 11 and 22, not 12. Ranges and lists
    // have no origin; others are joined with a comma. Table rows count the header as row 1, so
    // npc02, the first data row, is row 2, and the repeated npc01 keeps its first row, 3.
    const Case cases[] = {
        {"x bg_{n}.png n = 04..06", {"bg_04.png", "bg_05.png", "bg_06.png"}, {"", "", ""}},
        {"x a{n} n = 9..11", {"a9", "a10", "a11"}, {"", "", ""}},
        {"x a{n} n = 0..1", {"a0", "a1"}, {"", ""}},
        {"x a{n} n = 098..100", {"a098", "a099", "a100"}, {"", "", ""}},
        {"x a{n} n = 3..3", {"a3"}, {""}},
        {"x {e}_{n}.mp3 e = huo,du n = 0..1", {"huo_0.mp3", "huo_1.mp3", "du_0.mp3", "du_1.mp3"}, {"", "", "", ""}},
        // Distinct values sorted, empty cells skipped, a cell read as its first word.
        {"x {c}_b.png c = table XNpc.csv:code",
         {"npc01_b.png", "npc02_b.png", "npc03_b.png"},
         {"XNpc.csv row 3 code", "XNpc.csv row 2 code", "XNpc.csv row 6 code"}},
        {"x {t} t = lang 565", {"ft_565.png"}, {"lang 565"}},
        {"x lang/{v} v = cfg LangFile", {"lang/t.xml"}, {"game.cfg LangFile"}},
        {"x {v}/{c} v = cfg Version c = table XNpc.csv:code",
         {"1/npc01", "1/npc02", "1/npc03"},
         {"game.cfg Version, XNpc.csv row 3 code", "game.cfg Version, XNpc.csv row 2 code",
          "game.cfg Version, XNpc.csv row 6 code"}},
        {"x plain.png", {"plain.png"}, {""}},
        {"x {n}{n} n = 1,2", {"11", "22"}, {"", ""}},
    };
    for (const Case& c : cases) {
        // Each case gets its own DataSources, so its result does not depend on what an earlier
        // case has read.
        DataSources data(root.tables());
        Line line;
        std::string error;
        ASSERT_TRUE(assetgen::splitLine(c.line, 1, &line, &error)) << c.line << ": " << error;
        std::vector<Expanded> out;
        ASSERT_TRUE(assetgen::expand(line.words[0].text, line.variables, data, &out, &error)) << c.line << ": " << error;
        EXPECT_EQ(names(out), c.names) << c.line;
        std::vector<std::string> origins;
        for (const Expanded& e : out) origins.push_back(e.origin);
        EXPECT_EQ(origins, c.origins) << c.line;
    }
}

TEST(ManifestExpansion, EmptyOrUnreadableSourcesAndMismatchedPlaceholdersAreErrors) {
    DataRoot root;
    struct Case {
        const char* line;
        const char* message;
    };
    // These lines are well formed, and the failure comes when the values are fetched or put
    // together. So 06..04 passes splitLine but yields nothing, and an empty text and an unknown
    // text id give the same message. 0..100000 has 100001 values, one above the limit, and two
    // variables of 1000 values each would make 1000000 names. A variable that the pattern does not
    // use is refused too, since it would only repeat the same name.
    const Case cases[] = {
        {"x a{n} n = 06..04", "variable n yields no value"},
        {"x a{c} c = table Empty.csv:code", "variable c yields no value"},
        {"x a{c} c = table XNpc.csv:nope", "table XNpc.csv has no column nope"},
        {"x a{c} c = table Missing.csv:code", "cannot read table Missing.csv"},
        {"x a{c} c = table ../config/XNpc.csv:code", "unsafe table name \"../config/XNpc.csv\""},
        {"x a{t} t = lang 7", "variable t yields no value"},
        {"x a{t} t = lang 999", "variable t yields no value"},
        {"x a{v} v = cfg Empty", "variable v yields no value"},
        {"x a{v} v = cfg Missing", "variable v yields no value"},
        {"x a{v} v = a,,b", "variable v: empty item in list \"a,,b\""},
        {"x a{m}", "no variable m for {m}"},
        {"x a{n n = 1..2", "unclosed \"{\" in a{n"},
        {"x a{} n = 1..2", "bad placeholder \"{}\" in a{}"},
        {"x a.png n = 1..2", "variable n is not used in a.png"},
        {"x a{n} n = 0..100000", "variable n: range 0..100000 is too long"},
        {"x {a}{b} a = 0..999 b = 0..999", "{a}{b} expands to more than 100000 names"},
    };
    for (const Case& c : cases) {
        DataSources data(root.tables());
        Line line;
        std::string error;
        // Has to succeed: it shows that the error below comes from expand and not from the line
        // syntax.
        ASSERT_TRUE(assetgen::splitLine(c.line, 1, &line, &error)) << c.line << ": " << error;
        std::vector<Expanded> out;
        EXPECT_FALSE(assetgen::expand(line.words[0].text, line.variables, data, &out, &error)) << c.line;
        EXPECT_EQ(error, c.message) << c.line;
        // A failed expansion leaves no partial list behind that a caller could use by mistake.
        EXPECT_TRUE(out.empty()) << c.line;
    }
}

TEST(ManifestExpansion, MissingSettingsOrLanguageFileIsAnError) {
    enginetest::TempDir dir;
    mkdir(dir.file("config").c_str(), 0755);
    DataSources data(dir.file("config"));
    // The root is the parent of the tables folder, which is where game.cfg and lang are looked
    // for.
    EXPECT_EQ(data.dataRoot(), dir.path());
    std::string error;
    std::vector<assetgen::Value> values;
    // No game.cfg exists at this point. The three fields are the variable's name, the kind of
    // source and its argument, as splitLine would fill them.
    EXPECT_FALSE(data.values({"v", assetgen::SourceKind::Cfg, "LangFile"}, &values, &error));
    EXPECT_EQ(error, "cannot read game.cfg in " + dir.path());
    enginetest::writeFile(dir.file("game.cfg"), "LangFile=../x.xml\n");
    // The trailing slash must not change the data root, or game.cfg would be looked for inside
    // config. A new DataSources is made after each change to game.cfg, so nothing read before can
    // influence the result.
    DataSources unsafe(dir.file("config/"));
    // The settings can be read here, but a language file outside the lang folder is refused by its
    // name, before it is opened.
    EXPECT_FALSE(unsafe.values({"t", assetgen::SourceKind::Lang, "1"}, &values, &error));
    EXPECT_EQ(error, "game.cfg names no usable language file");
    enginetest::writeFile(dir.file("game.cfg"), "LangFile=none.xml\n");
    // Now the name is acceptable and the file is absent, which gives a message of its own with the
    // path relative to the data root.
    DataSources missing(dir.file("config"));
    EXPECT_FALSE(missing.values({"t", assetgen::SourceKind::Lang, "1"}, &values, &error));
    EXPECT_EQ(error, "cannot read the language file lang/none.xml");
    // The same vector went through three failed calls, and none of them may add a value.
    EXPECT_TRUE(values.empty());
}

// ---- Manifests --------------------------------------------------------------------------------

TEST(ManifestReader, ReadsSheetsImagesAndSoundsInNameOrder) {
    DataRoot root;
    DataSources data(root.tables());
    Manifest manifest;
    Error error;
    // Covers the loose parts of the syntax: a comment after a path, a tab as indentation, an empty
    // line, and options both before and after a variable. The images and the sounds are
    // deliberately not in name order.
    const std::string first =
        "# the login screen\n"
        "sheet image/ui/login/login.plist   # texture beside it\n"
        "  frame bg_denglu_{n}.png 120x40  n = 04..05 role=plate\n"
        "\tframe ft_x.png 180x48 role=title caption=\"标题 1\" style=nine\n"
        "\n"
        "image logo.png 256x256 role=icon glyph=coin caption=徽标 colour=gold\n"
        "image edge.png style=edge role=background\n"
        "sound music/{e}_{n}.mp3 ms=150  e = huo,du  n = 0..1\n"
        "sound bg/default.mp3 ms=4000 hz=440\n";
    // Opens the login sheet a second time from another file, which adds frames to it and does not
    // count as a duplicate path. Its caption uses the variable as {c} and another column of the
    // same row as {c.name}.
    const std::string second =
        "sheet image/ui/login/login.plist\n"
        "  frame a_{c}.png c = table XNpc.csv:code role=button caption={c}:{c.name}! colour=c{c}\n"
        "sheet heads.plist\n"
        "  frame 中.png role=figure\n";
    ASSERT_TRUE(assetgen::readManifestTexts({{"a.txt", first}, {"b.txt", second}}, data, &manifest, &error))
        << error.text();

    // Three sheet lines give two sheets, as two of them name the same path. heads.plist comes
    // first by path although it was read last.
    ASSERT_EQ(manifest.sheets.size(), 2u);
    EXPECT_EQ(manifest.sheets[0].path, "heads.plist");
    // The texture's path is the sheet's path with .png in place of .plist, so the two files lie
    // side by side.
    EXPECT_EQ(manifest.sheets[0].texturePath, "heads.png");
    ASSERT_EQ(manifest.sheets[0].frames.size(), 1u);
    EXPECT_EQ(manifest.sheets[0].frames[0].caption, "");
    EXPECT_EQ(manifest.sheets[0].frames[0].role, assetgen::Role::Figure);
    const assetgen::Sheet& login = manifest.sheets[1];
    EXPECT_EQ(login.texturePath, "image/ui/login/login.png");
    // A sheet keeps the place where it was first opened, even though b.txt names it again.
    EXPECT_EQ(login.place.file, "a.txt");
    EXPECT_EQ(login.place.line, 2);
    std::vector<std::string> frameNames;
    for (const auto& f : login.frames) frameNames.push_back(f.name);
    // Frames from both files are sorted into one order, so the a_ frames of the second file come
    // first. The indexes used below depend on this order.
    EXPECT_EQ(frameNames, (std::vector<std::string>{"a_npc01.png", "a_npc02.png", "a_npc03.png", "bg_denglu_04.png",
                                                    "bg_denglu_05.png", "ft_x.png"}));
    // A caption takes the variable's value and another column of the row it came from.
    EXPECT_EQ(login.frames[0].caption, "npc01:b!");
    // The cell holds "npc03 x": the variable takes the first word, and {c.name} reads e from the
    // same row. npc01 occurs in two rows, with the names b and c, and its caption above uses the
    // first of them.
    EXPECT_EQ(login.frames[2].caption, "npc03:e!");
    EXPECT_EQ(login.frames[0].colour, "cnpc01");
    EXPECT_EQ(login.frames[0].role, assetgen::Role::Button);
    EXPECT_EQ(login.frames[0].origin, "XNpc.csv row 3 code");
    EXPECT_EQ(login.frames[0].place.file, "b.txt");
    // The line gives no size, so the default of 64 x 64 applies.
    EXPECT_EQ(login.frames[0].width, 64);
    EXPECT_EQ(login.frames[0].height, 64);
    EXPECT_EQ(login.frames[3].width, 120);
    EXPECT_EQ(login.frames[3].height, 40);
    // No caption unless the line gives one: never the file name.
    EXPECT_EQ(login.frames[3].caption, "");
    EXPECT_EQ(login.frames[3].role, assetgen::Role::Plate);
    EXPECT_EQ(login.frames[3].colour, "");
    EXPECT_EQ(login.frames[3].place.line, 3);
    EXPECT_EQ(login.frames[5].caption, "标题 1");
    EXPECT_EQ(login.frames[5].role, assetgen::Role::Title);
    EXPECT_EQ(login.frames[5].style, assetgen::Style::Nine);

    ASSERT_EQ(manifest.images.size(), 2u);
    // Sorted by name as well: logo.png is written first in the text but comes second here.
    EXPECT_EQ(manifest.images[0].name, "edge.png");
    EXPECT_EQ(manifest.images[0].style, assetgen::Style::Edge);
    EXPECT_EQ(manifest.images[0].width, 64);
    EXPECT_EQ(manifest.images[1].name, "logo.png");
    EXPECT_EQ(manifest.images[1].width, 256);
    EXPECT_EQ(manifest.images[1].caption, "徽标");
    EXPECT_EQ(manifest.images[1].role, assetgen::Role::Icon);
    EXPECT_EQ(manifest.images[1].glyph, assetgen::Glyph::Coin);
    EXPECT_EQ(manifest.images[1].colour, "gold");
    EXPECT_EQ(manifest.images[0].role, assetgen::Role::Background);
    EXPECT_EQ(manifest.images[0].glyph, assetgen::Glyph::None);

    // An hz of 0 means that the line gave none, and the pitch is then left to the generator. The
    // list huo,du comes out with du first, because sorting by path overrides the order of the
    // expansion.
    std::vector<std::string> sounds;
    for (const auto& s : manifest.sounds) sounds.push_back(s.path + " " + std::to_string(s.ms) + " " + std::to_string(s.hz));
    EXPECT_EQ(sounds, (std::vector<std::string>{"bg/default.mp3 4000 440", "music/du_0.mp3 150 0",
                                                "music/du_1.mp3 150 0", "music/huo_0.mp3 150 0",
                                                "music/huo_1.mp3 150 0"}));
}

TEST(ManifestReader, AGlyphChoiceFollowsTheCaption) {
    DataRoot root;
    DataSources data(root.tables());
    Manifest manifest;
    Error error;
    // Names a, b, c, d, e: the caption holds the name; pairs are tried in order.
    const std::string text =
        "image i_{c}.png c = table XNpc.csv:code role=icon caption=x{c.name}y glyph=b:key,a:coin,xb:dot,d:star\n"
        "image fixed.png role=icon caption=b glyph=lock\n";
    // npc01 has the name b, so its caption is xby. Both b:key and xb:dot would match, and the
    // earlier pair wins, giving the key. npc02 has the caption xay, passes over b and takes the
    // coin. npc03 gives xey, which no pair matches, so it has no glyph and that is no error. A
    // glyph without a colon, like lock, applies whatever the caption says.
    ASSERT_TRUE(assetgen::readManifestTexts({{"a.txt", text}}, data, &manifest, &error)) << error.text();
    std::vector<std::string> glyphs;
    for (const assetgen::Picture& p : manifest.images) glyphs.push_back(p.name + " " + assetgen::glyphName(p.glyph));
    EXPECT_EQ(glyphs, (std::vector<std::string>{"fixed.png lock", "i_npc01.png key", "i_npc02.png coin",
                                                "i_npc03.png "}));
    // A pair needs a text, a colon and a known glyph name. The doubled comma makes an empty pair,
    // which is refused as well and shown as empty quotes. The last case shows that the role is
    // checked for a choice just as for a single glyph.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"image a.png role=icon caption=b glyph=b:moon\n", "a.txt:1: bad glyph choice \"b:moon\""},
        {"image a.png role=icon caption=b glyph=:key\n", "a.txt:1: bad glyph choice \":key\""},
        {"image a.png role=icon caption=b glyph=b:key,,a:coin\n", "a.txt:1: bad glyph choice \"\""},
        {"image a.png role=plate glyph=b:key\n", "a.txt:1: only an icon takes a glyph, not role plate"},
    };
    for (const auto& c : cases) {
        // The manifest and the error object are reused from the successful read above, so the
        // message of each call has to replace the one before.
        DataSources fresh(root.tables());
        EXPECT_FALSE(assetgen::readManifestTexts({{"a.txt", c.line}}, fresh, &manifest, &error)) << c.line;
        EXPECT_EQ(error.text(), c.message);
    }
}

TEST(ManifestReader, ArmatureLinesExpandToAnExportWithItsSheetBeside) {
    DataRoot root;
    DataSources data(root.tables());
    Manifest manifest;
    Error error;
    const std::string text =
        "armature fx/{n}/{n}.ExportJson frames=6 fps=30 loop=1 role=effect  n = b_glow,a_flash\n"
        "armature fx/{c}.ExportJson 200x100 frames=12 fps=60 loop=0 role=title caption={c}! style=edge  c = table XNpc.csv:code\n"
        "armature top.ExportJson role=effect\n";
    ASSERT_TRUE(assetgen::readManifestTexts({{"a.txt", text}}, data, &manifest, &error)) << error.text();
    // One expected armature, field by field. line is the line of the text it comes from, which
    // also decides the role that the loop expects.
    struct Row {
        const char* path;
        const char* name;
        const char* sheet;
        const char* texture;
        const char* frame;
        const char* caption;
        int width, height, frames, fps;
        bool loop;
        assetgen::Style style;
        const char* origin;
        int line;
    };
    // Sorted by path, so a_flash comes before b_glow although the list names it second. The
    // sheet's path is the armature's path without .ExportJson and with 0.plist added, hence npc01
    // gives npc010.plist. The frame is named after the armature without its folder. The last row
    // comes from a line with just a path and a role, and shows the defaults: 128 x 128, 6 frames,
    // 30 fps and no loop.
    const Row rows[] = {
        {"fx/a_flash/a_flash.ExportJson", "a_flash", "fx/a_flash/a_flash0.plist", "fx/a_flash/a_flash0.png",
         "a_flash.png", "", 128, 128, 6, 30, true, assetgen::Style::Plain, "", 1},
        {"fx/b_glow/b_glow.ExportJson", "b_glow", "fx/b_glow/b_glow0.plist", "fx/b_glow/b_glow0.png", "b_glow.png",
         "", 128, 128, 6, 30, true, assetgen::Style::Plain, "", 1},
        {"fx/npc01.ExportJson", "npc01", "fx/npc010.plist", "fx/npc010.png", "npc01.png", "npc01!", 200, 100, 12, 60,
         false, assetgen::Style::Edge, "XNpc.csv row 3 code", 2},
        {"fx/npc02.ExportJson", "npc02", "fx/npc020.plist", "fx/npc020.png", "npc02.png", "npc02!", 200, 100, 12, 60,
         false, assetgen::Style::Edge, "XNpc.csv row 2 code", 2},
        {"fx/npc03.ExportJson", "npc03", "fx/npc030.plist", "fx/npc030.png", "npc03.png", "npc03!", 200, 100, 12, 60,
         false, assetgen::Style::Edge, "XNpc.csv row 6 code", 2},
        {"top.ExportJson", "top", "top0.plist", "top0.png", "top.png", "", 128, 128, 6, 30, false,
         assetgen::Style::Plain, "", 3},
    };
    // Stops on a different count, as the loop uses one index for both lists.
    ASSERT_EQ(manifest.armatures.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const assetgen::Armature& a = manifest.armatures[i];
        SCOPED_TRACE(row.path);
        EXPECT_EQ(a.path, row.path);
        EXPECT_EQ(a.name, row.name);
        EXPECT_EQ(a.sheetPath, row.sheet);
        EXPECT_EQ(a.texturePath, row.texture);
        EXPECT_EQ(a.frame.name, row.frame);
        EXPECT_EQ(a.frame.caption, row.caption);
        EXPECT_EQ(a.frame.width, row.width);
        EXPECT_EQ(a.frame.height, row.height);
        EXPECT_EQ(a.frame.style, row.style);
        EXPECT_EQ(a.frame.role, row.line == 2 ? assetgen::Role::Title : assetgen::Role::Effect);
        EXPECT_EQ(a.frames, row.frames);
        EXPECT_EQ(a.fps, row.fps);
        EXPECT_EQ(a.loop, row.loop);
        EXPECT_EQ(a.origin, row.origin);
        EXPECT_EQ(a.place.file, "a.txt");
        EXPECT_EQ(a.place.line, row.line);
    }
    // An armature's sheet belongs to the armature and does not appear in the list of ordinary
    // sheets, though its paths and frame name still take part in the duplicate checks.
    EXPECT_TRUE(manifest.sheets.empty());
    EXPECT_TRUE(manifest.images.empty());
}

TEST(ManifestReader, ErrorsNameTheFileAndLine) {
    DataRoot root;
    // error is the complete text: the file, the line and the message. An exact comparison also
    // catches a right message at a wrong line.
    struct Case {
        // Read under the name a.txt.
        std::string first;
        // Read as b.txt after the first text. The cases that use it test what crosses from one
        // file to the next: an open sheet does not, while frame names and bundle paths are checked
        // over both.
        std::string second;
        // For a duplicate, the message leads with the later place and gives the earlier one in
        // brackets. A sheet without frames is reported at its sheet line, since there is no frame
        // line to point to.
        std::string error;
    };
    // Many cases lie just past a limit: ring 11 in a 40 x 20 picture, where half the shorter side
    // is 10, a caption of 65 bytes, 60001 ms, 601 frames, 61 fps, an offset of 2049. The bad
    // captions hold a control byte, a cut-off character, an overlong form and a surrogate. Frame
    // names must be unique across sheets, and an armature a.ExportJson claims the frame a.png and
    // the paths a0.plist and a0.png too, so an image a0.png collides with it.
    const Case cases[] = {
        {"image a.png role=plate tint=red\n", "", "a.txt:1: unknown key tint"},
        {"picture a.png\n", "", "a.txt:1: unknown key picture"},
        {"sound a.mp3 volume=3\n", "", "a.txt:1: unknown key volume"},
        {"\n\nimage a.png 0x5 role=plate\n", "", "a.txt:3: bad size \"0x5\""},
        {"image a.png 12x role=plate\n", "", "a.txt:1: bad size \"12x\""},
        {"image a.png axb role=plate\n", "", "a.txt:1: bad size \"axb\""},
        {"image a.png 4096x4 role=plate\n", "", "a.txt:1: bad size \"4096x4\""},
        {"image a.png 4x4 8x8 role=plate\n", "", "a.txt:1: bad size \"8x8\""},
        {"image a.png style=wavy role=plate\n", "", "a.txt:1: unknown style \"wavy\""},
        {"image a.png role=label caption=\"a\x01b\"\n", "", "a.txt:1: caption \"a\x01b\" is not UTF-8 text of at most 64 bytes"},
        {"image a.png role=label caption=\"\xe4\xb8\"\n", "", "a.txt:1: caption \"\xe4\xb8\" is not UTF-8 text of at most 64 bytes"},
        {"image a.png role=label caption=\"\xc0\xaf\"\n", "", "a.txt:1: caption \"\xc0\xaf\" is not UTF-8 text of at most 64 bytes"},
        {"image a.png role=label caption=\"\xed\xa0\x80\"\n", "", "a.txt:1: caption \"\xed\xa0\x80\" is not UTF-8 text of at most 64 bytes"},
        {"image a.png role=label caption=" + std::string(65, 'x') + "\n", "",
         "a.txt:1: caption \"" + std::string(65, 'x') + "\" is not UTF-8 text of at most 64 bytes"},
        // Roles, glyphs, colours and captions by role.
        {"image a.png\n", "", "a.txt:1: a picture needs a role (role=…)"},
        {"image a.png caption=好\n", "", "a.txt:1: a picture needs a role (role=…)"},
        {"image a.png role=sprite\n", "", "a.txt:1: unknown role \"sprite\""},
        {"image a.png role=icon glyph=moon\n", "", "a.txt:1: unknown glyph \"moon\""},
        {"image a.png role=plate glyph=coin\n", "", "a.txt:1: only an icon takes a glyph, not role plate"},
        {"image a.png role=plate colour=\n", "", "a.txt:1: colour needs a name"},
        // A nine-slice ring as wide as the insets that stretch the picture: nine style only, at
        // most half the shorter side, a whole number from 1.
        {"image a.png role=plate ring=4\n", "", "a.txt:1: only style nine takes a ring"},
        {"image a.png style=cutout role=plate\n", "", "a.txt:1: only a figure takes style cutout, not role plate"},
        {"image a.png 40x20 style=nine role=plate ring=11\n", "", "a.txt:1: ring 11 wider than half the picture"},
        {"image a.png style=nine role=plate ring=0\n", "", "a.txt:1: bad ring \"0\""},
        {"image a.png style=nine role=plate ring=x\n", "", "a.txt:1: bad ring \"x\""},
        {"image a.png role=background caption=好\n", "", "a.txt:1: role background draws no caption"},
        {"image a.png role=frame caption=好\n", "", "a.txt:1: role frame draws no caption"},
        {"image a.png role=effect caption=好\n", "", "a.txt:1: role effect draws no caption"},
        {"image a.png role=figure caption=好\n", "", "a.txt:1: role figure draws no caption"},
        {"image {c}.png c = table XNpc.csv:code role=label caption={c.title}\n", "",
         "a.txt:1: table XNpc.csv has no column title"},
        {"image {n}.png n = 1,2 role=label caption={n.name}\n", "", "a.txt:1: {n.name} names no table variable"},
        {"image a.png role=label caption={m.name}\n", "", "a.txt:1: {m.name} names no table variable"},
        {"image ../x.png role=plate\n", "", "a.txt:1: unsafe name \"../x.png\""},
        {"image /abs.png role=plate\n", "", "a.txt:1: unsafe name \"/abs.png\""},
        {"image a\\b.png role=plate\n", "", "a.txt:1: unsafe name \"a\\b.png\""},
        {"sheet s.plist\n  frame ../f.png role=plate\n", "", "a.txt:2: unsafe name \"../f.png\""},
        {"sheet ../s.plist\n", "", "a.txt:1: unsafe name \"../s.plist\""},
        {"sound ../s.mp3\n", "", "a.txt:1: unsafe name \"../s.mp3\""},
        {"image a.gif role=plate\n", "", "a.txt:1: image a.gif is neither .png nor .jpg"},
        {"sound a.wav\n", "", "a.txt:1: sound a.wav does not end in .mp3"},
        {"sheet s.xml\n", "", "a.txt:1: sheet s.xml does not end in .plist"},
        {"sheet s.plist extra\n", "", "a.txt:1: sheet takes one path and nothing else"},
        {"sound a.mp3 ms=0\n", "", "a.txt:1: bad ms \"0\""},
        {"sound a.mp3 ms=60001\n", "", "a.txt:1: bad ms \"60001\""},
        {"sound a.mp3 hz=x\n", "", "a.txt:1: bad hz \"x\""},
        {"image a{n}.png n = 5..4 role=plate\n", "", "a.txt:1: variable n yields no value"},
        {"  frame a.png role=plate\n", "", "a.txt:1: frame outside a sheet"},
        {"sheet s.plist\n  frame a.png role=plate\nimage b.png role=plate\n  frame c.png role=plate\n", "", "a.txt:4: frame outside a sheet"},
        // A sheet does not continue into the next file by indentation alone.
        {"sheet s.plist\n  frame a.png role=plate\n", "  frame b.png role=plate\n", "b.txt:1: frame outside a sheet"},
        {"sheet s.plist\n  image a.png role=plate\n", "", "a.txt:2: only frame lines are indented (found image)"},
        {"sheet s.plist\n", "", "a.txt:1: sheet s.plist has no frames"},
        // Duplicates: a frame in two sheets, in one sheet, and bundle paths of every kind.
        {"sheet s.plist\n  frame a.png role=plate\nsheet t.plist\n  frame a.png role=plate\n", "",
         "a.txt:4: duplicate frame name a.png (first at a.txt:2)"},
        {"sheet s.plist\n  frame a.png role=plate\n", "sheet s.plist\n  frame a.png role=plate\n",
         "b.txt:2: duplicate frame name a.png (first at a.txt:2)"},
        {"sheet s.plist\n  frame x{n}.png n = 1,2,1 role=plate\n", "", "a.txt:2: duplicate frame name x1.png (first at a.txt:2)"},
        {"image a.png role=plate\n", "image a.png role=plate\n", "b.txt:1: duplicate bundle path a.png (first at a.txt:1)"},
        {"sheet s.plist\n  frame f.png role=plate\n", "image s.png role=plate\n", "b.txt:1: duplicate bundle path s.png (first at a.txt:1)"},
        {"sound a.mp3\nsound a.mp3 ms=9\n", "", "a.txt:2: duplicate bundle path a.mp3 (first at a.txt:1)"},
        {"image {c}.png c = table XNpc.csv:none role=plate\n", "", "a.txt:1: table XNpc.csv has no column none"},
        {"image \"a.png\n", "", "a.txt:1: unterminated quote"},
        // Armatures: the path, the options and the names they claim.
        {"armature\n", "", "a.txt:1: armature needs a path"},
        {"armature a.json role=effect\n", "", "a.txt:1: armature a.json does not end in .ExportJson"},
        {"armature d/.ExportJson role=effect\n", "", "a.txt:1: armature d/.ExportJson has no name"},
        {"armature ../a.ExportJson role=effect\n", "", "a.txt:1: unsafe name \"../a.ExportJson\""},
        {"armature a.ExportJson frames=0 role=effect\n", "", "a.txt:1: bad frames \"0\""},
        {"armature a.ExportJson frames=601 role=effect\n", "", "a.txt:1: bad frames \"601\""},
        {"armature a.ExportJson fps=0 role=effect\n", "", "a.txt:1: bad fps \"0\""},
        {"armature a.ExportJson fps=61 role=effect\n", "", "a.txt:1: bad fps \"61\""},
        {"armature a.ExportJson loop=2 role=effect\n", "", "a.txt:1: bad loop \"2\""},
        {"armature a.ExportJson loop=yes role=effect\n", "", "a.txt:1: bad loop \"yes\""},
        {"armature a.ExportJson speed=2 role=effect\n", "", "a.txt:1: unknown key speed"},
        {"armature a.ExportJson offset=0 role=effect\n", "", "a.txt:1: bad offset \"0\""},
        {"armature a.ExportJson offset=0,x role=effect\n", "", "a.txt:1: bad offset \"0,x\""},
        {"armature a.ExportJson offset=-,4 role=effect\n", "", "a.txt:1: bad offset \"-,4\""},
        {"armature a.ExportJson offset=0,2049 role=effect\n", "", "a.txt:1: bad offset \"0,2049\""},
        {"armature a.ExportJson offset=-2049,0 role=effect\n", "", "a.txt:1: bad offset \"-2049,0\""},
        {"image a.png offset=1,1 role=plate\n", "", "a.txt:1: unknown key offset"},
        {"armature a.ExportJson 0x9 role=effect\n", "", "a.txt:1: bad size \"0x9\""},
        {"armature a.ExportJson role=title caption=\"\xff\"\n", "", "a.txt:1: caption \"\xff\" is not UTF-8 text of at most 64 bytes"},
        {"image ms.png frames=3 role=plate\n", "", "a.txt:1: unknown key frames"},
        {"sheet s.plist\n  frame a.png role=plate\n", "armature a.ExportJson role=effect\n",
         "b.txt:1: duplicate frame name a.png (first at a.txt:2)"},
        {"armature a.ExportJson role=effect\n", "sheet s.plist\n  frame a.png role=plate\n",
         "b.txt:2: duplicate frame name a.png (first at a.txt:1)"},
        {"armature x/a.ExportJson role=effect\n", "armature y/a.ExportJson role=effect\n",
         "b.txt:1: duplicate frame name a.png (first at a.txt:1)"},
        {"image a0.png role=plate\n", "armature a.ExportJson role=effect\n", "b.txt:1: duplicate bundle path a0.png (first at a.txt:1)"},
        {"armature a.ExportJson role=effect\n", "sheet a0.plist\n  frame f.png role=plate\n",
         "b.txt:1: duplicate bundle path a0.plist (first at a.txt:1)"},
    };
    for (const Case& c : cases) {
        // New objects for each case, so that a sheet or path registered by one case cannot appear
        // as a duplicate in the next.
        DataSources data(root.tables());
        Manifest manifest;
        Error error;
        std::vector<std::pair<std::string, std::string>> texts{{"a.txt", c.first}};
        // Without a second text b.txt is left out altogether and not read as an empty file.
        if (!c.second.empty()) texts.emplace_back("b.txt", c.second);
        EXPECT_FALSE(assetgen::readManifestTexts(texts, data, &manifest, &error)) << c.first;
        EXPECT_EQ(error.text(), c.error) << c.first;
    }
}

TEST(ManifestReader, FilesAreReadInFileNameOrder) {
    DataRoot root;
    enginetest::TempDir dir;
    mkdir(dir.file("z").c_str(), 0755);
    // The duplicate is reported against the file read second: b.txt, although given first.
    enginetest::writeFile(dir.file("b.txt"), "image x.png role=plate\n");
    // Sorting goes by the file name without its folder. By the full path, b.txt would come before
    // z/a.txt and the error would be reported at a.txt instead.
    enginetest::writeFile(dir.file("z/a.txt"), "image x.png role=plate\n");
    DataSources data(root.tables());
    Manifest manifest;
    Error error;
    EXPECT_FALSE(assetgen::readManifestFiles({dir.file("b.txt"), dir.file("z/a.txt")}, data, &manifest, &error));
    // Places in messages use the bare file name, though the files were given with their folders.
    EXPECT_EQ(error.text(), "b.txt:1: duplicate bundle path x.png (first at a.txt:1)");
    EXPECT_FALSE(assetgen::readManifestFiles({dir.file("missing.txt")}, data, &manifest, &error));
    EXPECT_EQ(error.text(), dir.file("missing.txt") + ":0: cannot read the manifest");
}

}  // namespace
