// resources-check over small fake trees: a source tree (code, rules, not-resources) and a
// bundle (files, sheets with their textures, compiled scene files), each case giving the exact
// report and exit code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"
#include "tools/resources-check/Check.h"
#include "tools/resources-check/Inventory.h"
#include "tools/resources-check/Lint.h"
#include "tools/resources-check/Rules.h"

namespace {
namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// The first 24 bytes of a PNG (signature and header chunk): all the inventory reads.
std::string png(unsigned w, unsigned h) {
    // The length 16 must be given, because the literal holds zero bytes and would otherwise end at
    // the first one. It covers the 8-byte signature, the chunk length 13 and the chunk type.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {w, h}) {
        // PNG stores its numbers with the high byte first, so the shifts run from 24 down to 0: a
        // width of 64 becomes 00 00 00 40.
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    }
    // These five bytes complete the 13 of the header chunk after two 4-byte sizes: bit depth 8,
    // colour type 6 (RGBA), then compression, filter and interlace 0. Neither checksum nor picture
    // data follows.
    return s + std::string("\x08\x06\0\0\0", 5);
}

// A format-2 sheet: frame name -> "{{x,y},{w,h}}", with its texture's name in the metadata.
std::string sheet(const std::vector<std::pair<std::string, std::string>>& frames, const std::string& texture,
                  bool rotatedFirst = false) {
    // The plist is put together as plain text without escaping, so frame and texture names must
    // not contain XML special characters.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    bool first = true;
    for (const auto& f : frames) {
        // `rotatedFirst` marks the first frame only. A rotated frame lies in the texture with its
        // sides swapped: in the 8 x 16 `r.png` of the cases below, a rotated {16,8} takes up 8 x
        // 16 and fits, while the unrotated second frame starts at x = 60 and does not.
        s += "<key>" + f.first + "</key><dict><key>frame</key><string>" + f.second +
             "</string><key>rotated</key><" + (first && rotatedFirst ? "true" : "false") + "/></dict>";
        first = false;
    }
    s += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>";
    // An empty `texture` leaves the key out. The report then expects the picture beside the sheet
    // under the sheet's own name, as the case with `t.plist` and `t.png` shows.
    if (!texture.empty()) s += "<key>textureFileName</key><string>" + texture + "</string>";
    return s + "</dict></dict></plist>\n";
}

// A compiled scene file whose root's children are the given JSON nodes.
std::string scene(const std::string& children) {
    // `children` is pasted between the brackets as it is: several nodes must come joined by
    // commas, and an empty string gives a root without children. A node's place in this list is
    // the index in reports such as `root.children[1]`.
    const std::string json =
        R"({"format": "ccbc-1", "root": {"class": "CCLayer", "children": [)" + children + "]}}";
    ccbi::File file;
    std::vector<ccbi::Diagnostic> diagnostics;
    // The fixture goes through the real JSON reader and writer of the scene tool, so the checker
    // decodes genuine binary files. A mistake in a case's JSON shows up here, with the text that
    // caused it.
    EXPECT_TRUE(ccbi::fromJson(json, file, diagnostics, false)) << json;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ccbi::write(file, bytes, error)) << error;
    return std::string(bytes.begin(), bytes.end());
}

// A sprite that takes a frame out of a sheet. The checker counts it as two references, the sheet
// and the frame, so a missing sheet also gives a missing frame. The names go into the JSON
// unescaped and must not contain quotes or backslashes.
std::string spriteNode(const std::string& sheetName, const std::string& frame) {
    return R"({"class": "CCSprite", "props": [{"name": "displayFrame", "value": {"sheet": ")" + sheetName +
           R"(", "frame": ")" + frame + R"("}}]})";
}
// The same property with a `file` instead of a sheet and frame: one reference, reported as an
// image.
std::string imageNode(const std::string& file) {
    return R"({"class": "CCSprite", "props": [{"name": "displayFrame", "value": {"file": ")" + file + R"("}}]})";
}
// A nine-slice sprite of a single image, stretched to 300 x 100 with insets left, top, right, bottom.
std::string nineNode(const std::string& file, int left, int top, int right, int bottom) {
    // The insets are separate number properties. The lint compares each with the ring width the
    // picture's manifest gives, so the cases can make a single side too narrow.
    return R"({"class": "CCScale9Sprite", "props": [{"name": "spriteFrame", "value": {"file": ")" + file +
           R"("}}, {"name": "preferedSize", "value": [300, 100]}, {"name": "insetLeft", "value": )" +
           std::to_string(left) + R"(}, {"name": "insetTop", "value": )" + std::to_string(top) +
           R"(}, {"name": "insetRight", "value": )" + std::to_string(right) + R"(}, {"name": "insetBottom", "value": )" +
           std::to_string(bottom) + "}]}";
}

// Paths are relative to `root`. The function returns void so that ASSERT can be used, but a failed
// write leaves only this function: the constructor that called it goes on, with the failure
// recorded.
void writeTree(const std::string& root, const Files& files) {
    for (const auto& f : files) {
        const fs::path path = fs::path(root) / f.first;
        // Case paths have several levels, such as `music/x/bg/default.mp3`, and writing a file
        // needs its folder to exist.
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(enginetest::writeFile(path.string(), f.second)) << f.first;
    }
}

// The two trees of a case, side by side in one temporary folder that the struct owns. Both paths
// are derived from `dir`, so they are valid only as long as the Tree lives.
struct Tree {
    enginetest::TempDir dir;
    std::string source() const { return dir.file("src"); }
    std::string bundle() const { return dir.file("bundle"); }
    Tree(const Files& source, const Files& bundle) {
        // Both roots are made even when a case gives no files for them, since the tool refuses a
        // path that is not a folder. `this->` is needed because the parameters hide the methods of
        // the same names.
        fs::create_directories(this->source());
        fs::create_directories(this->bundle());
        writeTree(this->source(), source);
        writeTree(this->bundle(), bundle);
    }
    // Runs the checker inside the test process, without a command line. Report and error text come
    // back in `out` and `err`, and the result is the exit status. The command line itself is
    // tested at the end of the file, through the built program.
    int run(std::string& out, std::string& err, bool list = false, bool unreferenced = false) const {
        rescheck::Options o;
        o.bundle = bundle();
        o.sourceRoot = source();
        o.list = list;
        o.unreferenced = unreferenced;
        return rescheck::run(o, out, err);
    }
};

// The final newline yields no extra empty entry, but a blank line inside the text is kept:
// "a\n\nb\n" gives "a", "", "b". A stray blank line in a report therefore fails a comparison.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// These are the places under the source root where the checker looks for its two lists. Reports
// and errors name them by file name alone, as in `rules.txt:2`.
const std::string kRules = "resources/names/rules.txt";
const std::string kNot = "resources/names/not-resources.txt";

// A bundle with one 64 x 64 sheet "ui/a.plist" (frames f1, f2), a second sheet "ui/b.plist"
// (frame g1), a music file and a table, plus whatever a case adds.
Files baseBundle(Files extra = {}) {
    // All frames lie inside their textures and each sheet has its picture, so the base adds no
    // finding of its own. The cases depend on its content: f2.png is also the text of language key
    // 565, `game.cfg` names the language file, and in `XNpc.csv` the header counts as row 1, which
    // puts npc02 in row 3.
    Files b = {
        {"ui/a.plist", sheet({{"f1.png", "{{0,0},{32,32}}"}, {"f2.png", "{{32,0},{32,32}}"}}, "a.png")},
        {"ui/a.png", png(64, 64)},
        {"ui/b.plist", sheet({{"g1.png", "{{0,0},{16,16}}"}}, "b.png")},
        {"ui/b.png", png(16, 16)},
        {"music/x/bg/default.mp3", "mp3"},
        {"logo.png", png(8, 8)},
        {"config/XNpc.csv", "id,code\n1,npc01\n2,npc02\n3,npc03\n"},
        {"game.cfg", "LangFile=zh.xml\n"},
        {"lang/zh.xml", "<texts><t key=\"565\"><s>f2.png</s></t></texts>"},
    };
    // An extra with a path of the base replaces that file, which is why this assigns instead of
    // inserting.
    for (auto& e : extra) b[e.first] = e.second;
    return b;
}

// One row for both table tests below, the reference check and the art lint.
struct CheckCase {
    const char* what;
    // Paths relative to the source root. Besides code, this is where a case places its rules, its
    // not-resources list and its asset manifests.
    Files source;
    // Laid over `baseBundle()`, so a case lists only what it adds or replaces.
    Files bundleExtra;
    std::vector<std::string> expected;  // the whole report
    // 1 as soon as the last line counts anything missing, else 0. Unsafe names, unexplained
    // fragments, stale rules and lint problems are all part of that count.
    int status;
};

// None of these source trees has an asset manifest, and so their reports have no "pictures linted"
// line. Faults of the bundle itself count as missing without being references, hence the total of
// "0 references, 2 missing" in the rectangle case.
TEST(ResourcesCheck, FakeTrees) {
    // One case traced: the template `{c}_b.png` runs over the code column of `XNpc.csv` and asks
    // for npc01_b.png, npc02_b.png and npc03_b.png. The added sheet has the first and the third.
    // That makes 3 references, 1 missing, and the finding names both the rule's line and the
    // table's row 3. In the tail case, `bg/default.mp3` would match after the slash in
    // `music/x/bg/default.mp3`, but `efault.mp3` starts in the middle of a name and is missing.
    const std::vector<CheckCase> cases = {
        {"names found as bundle path, path tail and frame of any sheet",
         {{"Classes/a.cpp", "f(\"logo.png\"); f(\"bg/default.mp3\"); f(\"XNpc.csv\"); f(\"g1.png\");"}},
         {},
         {"resources-check: 4 references, 0 missing"},
         0},
        {"a missing file",
         {{"Classes/a.cpp", "\n\nf(\"nope.png\");"}},
         {},
         {"MISSING name nope.png  Classes/a.cpp:3", "resources-check: 1 references, 1 missing"},
         1},
        {"a tail must start after a slash; demo/ is not part of the bundle",
         {{"proj.linux/m.cpp", "f(\"efault.mp3\");\nf(\"d.png\");"}},
         {{"demo/d.png", png(4, 4)}},
         {"MISSING name efault.mp3  proj.linux/m.cpp:1", "MISSING name d.png  proj.linux/m.cpp:2",
          "resources-check: 2 references, 2 missing"},
         1},
        {"literals in a comment, a character literal, split across literals, in a raw string",
         {{"Classes/b.h", "// f(\"gone.png\")\n/* \"gone2.png\" */ char q = '\"';\nf(\"mis\"\n  \"sing.png\");\n"
                          "f(R\"x(raw.png)x\");"}},
         {},
         {"MISSING name missing.png  Classes/b.h:3", "MISSING name raw.png  Classes/b.h:5",
          "resources-check: 2 references, 2 missing"},
         1},
        {"a not-resources entry skips the literal only in the files its glob names",
         {{"Classes/log/a.cpp", "log(\"cannot load a.png\");"},
          {"Classes/b.cpp", "log(\"cannot load a.png\");"},
          {kNot, "# logs\n\"cannot load a.png\" in Classes/log/*  # a log text, not a file\n"}},
         {},
         {"MISSING name cannot load a.png  Classes/b.cpp:1", "resources-check: 1 references, 1 missing"},
         1},
        {"unsafe names from code, rules and scene files",
         {{"Classes/a.cpp", "f(\"../up.png\");\nf(\"/abs.png\");\nf(\"a\\\\b.png\");"},
          {kRules, "rule bad\n  file ../x.png\nend\n"}},
         {{"ccb/S.ccbi", scene(imageNode("../x.png"))}},
         {"UNSAFE name ../up.png  Classes/a.cpp:1", "UNSAFE name /abs.png  Classes/a.cpp:2",
          "UNSAFE name a\\b.png  Classes/a.cpp:3", "UNSAFE file ../x.png  rules.txt:2",
          "UNSAFE image ../x.png  ccb/S.ccbi root.children[0]", "resources-check: 5 references, 5 missing"},
         1},
        {"an unexplained fragment",
         {{"Classes/h.cpp", "std::string n = code + \".png\";\nstd::string m = code + \"_b.png\";\n"
                            "f(\"%s_c.png\");"}},
         {},
         {"UNEXPLAINED fragment \".png\"  Classes/h.cpp:1", "UNEXPLAINED fragment \"_b.png\"  Classes/h.cpp:2",
          "UNEXPLAINED fragment \"%s_c.png\"  Classes/h.cpp:3", "resources-check: 3 references, 3 missing"},
         1},
        {"a rule explains fragments in the files its glob names and its names exist",
         {{"Classes/helper/h.cpp", "n = code + \"_b.png\";"},
          {"Classes/other.cpp", "n = code + \"_b.png\";"},
          {kRules, "rule heads   # head icons\n  explains \"_b.png\" in Classes/helper/*\n  frame f1.png\n"
                   "  frame g1.png in ui/b.plist\n  file logo.png\nend\n"}},
         {},
         {"UNEXPLAINED fragment \"_b.png\"  Classes/other.cpp:1", "resources-check: 5 references, 1 missing"},
         1},
        {"a stale rule",
         {{kRules, "rule old\n  explains \"_x.png\" in Classes/*\n  frame f1.png\nend\n"}},
         {},
         {"STALE rule old  rules.txt:2 (explains \"_x.png\" in Classes/*)", "resources-check: 1 references, 1 missing"},
         1},
        {"a template over a table column with one value missing",
         {{kRules, "rule heads\n  frame {c}_b.png  c = table XNpc.csv:code\nend\n"}},
         {{"ui/h.plist", sheet({{"npc01_b.png", "{{0,0},{8,8}}"}, {"npc03_b.png", "{{8,0},{8,8}}"}}, "h.png")},
          {"ui/h.png", png(16, 8)}},
         {"MISSING frame npc02_b.png  rules.txt:2 (XNpc.csv row 3 code)", "resources-check: 3 references, 1 missing"},
         1},
        {"a frame of one sheet named in another; names from the language file and game.cfg",
         {{kRules, "rule title\n  frame {t} in ui/b.plist  t = lang 565\n  file lang/{v}  v = cfg LangFile\nend\n"}},
         {},
         {"MISSING frame f2.png in ui/b.plist  rules.txt:2 (lang 565)", "resources-check: 2 references, 1 missing"},
         1},
        {"a frame present only in another sheet than the scene file names",
         {},
         {{"ccb/S.ccbi", scene(spriteNode("ui/a.plist", "f1.png") + "," + spriteNode("ui/a.plist", "g1.png"))}},
         {"MISSING frame g1.png in ui/a.plist  ccb/S.ccbi root.children[1]", "resources-check: 4 references, 1 missing"},
         1},
        {"a missing sheet named by a scene file",
         {},
         {{"ccb/L.ccbi", scene(imageNode("logo.png") + "," + spriteNode("ui/login.plist", "bt.png"))}},
         {"MISSING sheet ui/login.plist  ccb/L.ccbi root.children[1]",
          "MISSING frame bt.png in ui/login.plist  ccb/L.ccbi root.children[1]",
          "resources-check: 3 references, 2 missing"},
         1},
        {"a sheet that is not one (a plist without frames) and a missing sub-file",
         {},
         {{"p.plist", "<plist version=\"1.0\"><dict><key>maxParticles</key><integer>3</integer></dict></plist>"},
          {"ccb/S.ccbi",
           scene(spriteNode("p.plist", "x.png") +
                 R"(, {"class": "CCBFile", "props": [{"name": "ccbFile", "value": "ccb/Inner.ccb"}]})")}},
         {"MISSING sheet p.plist  ccb/S.ccbi root.children[0]", "MISSING frame x.png in p.plist  ccb/S.ccbi root.children[0]",
          "MISSING subfile ccb/Inner.ccbi  ccb/S.ccbi root.children[1]", "resources-check: 3 references, 3 missing"},
         1},
        {"a rectangle outside its texture, a rotated one inside, a missing texture",
         {},
         {{"r.plist", sheet({{"r1.png", "{{0,0},{16,8}}"}, {"r2.png", "{{60,0},{8,8}}"}}, "r.png", true)},
          {"r.png", png(8, 16)},
          {"t.plist", sheet({{"t1.png", "{{0,0},{1,1}}"}}, "")}},
         {"MISSING rect r2.png  r.plist ({{60,0},{8,8}} outside 8x16)", "MISSING texture t.png  t.plist",
          "resources-check: 0 references, 2 missing"},
         1},
        {"scene reads in code name their files",
         {{"Classes/s.cpp",
           "GameHelper::createNodeFromCCB(\"ccb/\", \"MessageBox\", loader, this, \"\", nullptr, \"\", nullptr);\n"
           "GameHelper::createCellFromCCB(\"GongGaoCell\", l, nullptr, \"\", nullptr);\n"
           "GameHelper::createCellFromCCB(\"Other\", l, nullptr, \"\", nullptr);\n"
           "GameHelper::createNodeFromCCB(dir, \"Skipped\", l);"}},
         {{"ccb/MessageBox.ccbi", scene("")}},
         {"MISSING scene ccb/GongGaoCell.ccbi  Classes/s.cpp:2", "MISSING scene Other.ccbi  Classes/s.cpp:3",
          "resources-check: 3 references, 2 missing"},
         1},
        {"a scene file that cannot be decoded",
         {},
         {{"ccb/Bad.ccbi", "CCBX"}},
         {"MISSING scene ccb/Bad.ccbi  ccb/Bad.ccbi (cannot be decoded: bad magic at byte 0)",
          "resources-check: 1 references, 1 missing"},
         1},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new pair of folders for each case, so no file of one case can satisfy a reference of
        // the next.
        const Tree tree(c.source, baseBundle(c.bundleExtra));
        std::string out, err;
        const int status = tree.run(out, err);
        // The whole report is compared, order included. A change in the order or wording of
        // findings breaks many cases at once.
        EXPECT_EQ(lines(out), c.expected);
        // Findings belong to the report. The error text is for input the tool cannot work with, as
        // the list error test shows, and must stay empty here.
        EXPECT_EQ(err, "");
        EXPECT_EQ(status, c.status);
    }
}

// ---- The art lint --------------------------------------------------------------------------

TEST(Lint, ScriptsOfLettersAndTheLanguagesMainScript) {
    using rescheck::Script;
    // The pairs sit at the edges of each script. A full-width Ａ counts as Latin but a full-width １
    // as no letter; 𠀀 lies beyond 16 bits, which is why the code is a char32_t; currency, minus
    // and multiplication signs have no script, so a caption such as ¥6 or −10 fits any language.
    const struct {
        char32_t code;
        Script script;
    } letters[] = {
        {U'A', Script::Latin},   {U'z', Script::Latin},     {U'é', Script::Latin},    {U'Ａ', Script::Latin},
        {U'招', Script::Han},    {U'〇', Script::Han},       {U'𠀀', Script::Han},     {U'か', Script::Kana},
        {U'한', Script::Hangul}, {U'Ж', Script::Cyrillic},  {U'λ', Script::Greek},    {U'7', Script::None},
        {U'+', Script::None},    {U'−', Script::None},      {U'¥', Script::None},     {U'$', Script::None},
        {U'×', Script::None},    {U'✕', Script::None},      {U'，', Script::None},    {U'。', Script::None},
        {U'１', Script::None},   {U' ', Script::None},      {U'%', Script::None},     {U'ا', Script::Other},
    };
    for (const auto& l : letters) {
        // The code is printed as a number, since a char32_t is not something a stream prints as a
        // readable character.
        EXPECT_EQ(rescheck::scriptOf(l.code), l.script) << static_cast<uint32_t>(l.code);
    }
    // Conversions and frame names among Chinese texts leave them Chinese; no letters, no script.
    EXPECT_EQ(rescheck::mainScript({"%d元宝", "ft_565.png", "贵宾等级不足"}), Script::Han);
    // Three Latin letters stand against two Han characters here, and the result is Latin although
    // one of the two texts is wholly Chinese.
    EXPECT_EQ(rescheck::mainScript({"Buy %d", "元宝"}), Script::Latin);
    EXPECT_EQ(rescheck::mainScript({"123", "!?"}), Script::None);
    // A byte that is not valid UTF-8 is skipped: it neither ends the decoding nor leaves a
    // replacement character.
    EXPECT_EQ(rescheck::codePoints("a\xff招"), (std::u32string{U'a', U'招'}));
}

// A source tree with asset manifests: the given manifest, a table, game.cfg and a language file
// of the given texts.
Files lintSource(const std::string& manifest, const std::string& texts = "<t key=\"1\"><s>返回主页</s></t>") {
    // The manifest under `resources/assets` is what brings the lint into the report. The lint
    // takes the language from these source files and not from the bundle's own `game.cfg` and
    // `zh.xml`. The default text is Chinese, so Han is the script captions are held to unless a
    // case gives other texts.
    return {{"resources/assets/a.txt", manifest},
            {"resources/config/XNpc.csv", "id,code,name\n1,npc01,青云\n"},
            {"resources/game.cfg", "LangFile=zh.xml\n"},
            {"resources/lang/zh.xml", "<texts>" + texts + "</texts>"}};
}

// Lint problems are added to the missing count of the last line. In the case with frames of no
// manifest, g1.png is missing from `ui/a.plist` in two scene files, which gives two MISSING lines.
// The lint reports that frame once and `logo.png` once although it is used twice. Two and two make
// the 4 missing.
TEST(ResourcesCheck, LintOfCaptionsAndSceneNames) {
    // This shared start of a manifest takes up five lines and declares three pictures. What a case
    // appends therefore begins at `a.txt:6`, and the linted count is three plus its own pictures:
    // in the first case one logo, two from `b{n}` (+10 and −10), `c.png` and `d.png` make 8.
    // Adding a line here shifts the line numbers in the expected reports.
    const std::string sheets = "sheet ui/a.plist\n  frame f1.png role=plate\n  frame f2.png role=frame\n"
                               "sheet ui/b.plist\n  frame g1.png role=label caption=返回\n";
    // One caption can break several rules, each with its own line: "OK" is both Latin capitals and
    // not Han, while the mixed 招募A is reported for its script alone. For the nine-slice case,
    // n.png has a 24-pixel ring: insets 24, 24, 30 and 0 pass, because the 0 stands for a third of
    // 96, that is 32. With 40, 23, 24, 24 only the top is too narrow, and only the top is named.
    const std::vector<CheckCase> cases = {
        {"captions in the language, signs and digits aside; names the scene files choose",
         lintSource(sheets + "image logo.png role=icon caption=仙途\nimage b{n}.png role=button caption={n}  n = +10,−10\n"
                             "image c.png role=label caption=¥6\nimage d.png role=title caption=贵宾3级\n"),
         {{"ccb/S.ccbi", scene(spriteNode("ui/b.plist", "g1.png") + "," + imageNode("logo.png"))}},
         {"resources-check: 8 pictures linted, 0 lint problems", "resources-check: 3 references, 0 missing"},
         0},
        {"a caption that is the file name, in any letter case, with or without its extension",
         lintSource(sheets + "image 好.png role=label caption=好\nimage x.png role=label caption=x.PNG\n"),
         {},
         {"LINT caption x.png  a.txt:7 (the file name \"x.PNG\")",
          "LINT caption x.png  a.txt:7 (letters of Latin, not of the language file's Han: \"x.PNG\")",
          "LINT caption 好.png  a.txt:6 (the file name \"好\")",
          "resources-check: 5 pictures linted, 3 lint problems", "resources-check: 0 references, 3 missing"},
         1},
        {"Latin capitals, and Latin letters where the language is Chinese",
         lintSource(sheets + "image a.png role=label caption=OK\nimage b.png role=button caption=Back\n"
                             "image c.png role=button caption=\"Ｘ Y\"\nimage d.png role=label caption=招募A\n"),
         {},
         {"LINT caption a.png  a.txt:6 (Latin capitals \"OK\")",
          "LINT caption a.png  a.txt:6 (letters of Latin, not of the language file's Han: \"OK\")",
          "LINT caption b.png  a.txt:7 (letters of Latin, not of the language file's Han: \"Back\")",
          "LINT caption c.png  a.txt:8 (Latin capitals \"Ｘ Y\")",
          "LINT caption c.png  a.txt:8 (letters of Latin, not of the language file's Han: \"Ｘ Y\")",
          "LINT caption d.png  a.txt:9 (letters of Latin, not of the language file's Han: \"招募A\")",
          "resources-check: 7 pictures linted, 6 lint problems", "resources-check: 0 references, 6 missing"},
         1},
        // The language file writes the rank "VIP" beside Chinese; only that word, whole and in
        // capitals, is let through.
        {"VIP as the texts write it passes; other Latin capitals around or beside it do not",
         lintSource(sheets + "image a.png role=label caption=VIP\nimage b.png role=title caption=VIP3\n"
                             "image c.png role=tab caption=VIP特权\nimage d.png role=button caption=VIPS\n"
                             "image e.png role=label caption=VPI\nimage f.png role=label caption=vip\n"
                             "image g.png role=button caption=OPEN\n",
                    "<t key=\"1\"><s>VIP等级不足</s></t>"),
         {},
         {"LINT caption d.png  a.txt:9 (letters of Latin, not of the language file's Han: \"VIPS\")",
          "LINT caption e.png  a.txt:10 (Latin capitals \"VPI\")",
          "LINT caption e.png  a.txt:10 (letters of Latin, not of the language file's Han: \"VPI\")",
          "LINT caption f.png  a.txt:11 (letters of Latin, not of the language file's Han: \"vip\")",
          "LINT caption g.png  a.txt:12 (Latin capitals \"OPEN\")",
          "LINT caption g.png  a.txt:12 (letters of Latin, not of the language file's Han: \"OPEN\")",
          "resources-check: 10 pictures linted, 6 lint problems", "resources-check: 0 references, 6 missing"},
         1},
        {"buttons, tabs, titles, labels and digits without a caption; other roles need none",
         lintSource(sheets + "image a.png role=button\nimage b.png role=tab\nimage c.png role=title\n"
                             "image d.png role=digit\nimage e.png role=icon\nimage f.png role=background\n"
                             "armature fx/t.ExportJson role=title\n"),
         {},
         {"LINT caption a.png  a.txt:6 (a button without a caption)",
          "LINT caption b.png  a.txt:7 (a tab without a caption)",
          "LINT caption c.png  a.txt:8 (a title without a caption)",
          "LINT caption d.png  a.txt:9 (a digit without a caption)",
          "LINT caption t.png  a.txt:12 (a title without a caption)",
          "resources-check: 10 pictures linted, 5 lint problems", "resources-check: 0 references, 5 missing"},
         1},
        {"a language file in English takes English captions and refuses Chinese ones",
         lintSource(sheets + "image a.png role=button caption=Recruit\n",
                    "<t key=\"1\"><s>Back to the main screen</s></t><t key=\"2\"><s>招</s></t>"),
         {},
         {"LINT caption g1.png  a.txt:5 (letters of Han, not of the language file's Latin: \"返回\")",
          "resources-check: 4 pictures linted, 1 lint problems", "resources-check: 0 references, 1 missing"},
         1},
        {"frames and images a scene file names that no manifest makes, reported once each",
         lintSource(sheets),
         {{"ccb/S.ccbi", scene(spriteNode("ui/a.plist", "g1.png") + "," + spriteNode("ui/b.plist", "g1.png") + "," +
                              imageNode("logo.png") + "," + imageNode("logo.png"))},
          {"ccb/T.ccbi", scene(spriteNode("ui/a.plist", "g1.png"))}},
         {"MISSING frame g1.png in ui/a.plist  ccb/S.ccbi root.children[0]",
          "MISSING frame g1.png in ui/a.plist  ccb/T.ccbi root.children[0]",
          "LINT frame g1.png in ui/a.plist  ccb/S.ccbi root.children[0] (in no manifest)",
          "LINT image logo.png  ccb/S.ccbi root.children[2] (in no manifest)",
          "resources-check: 3 pictures linted, 2 lint problems", "resources-check: 8 references, 4 missing"},
         1},
        {"the later screens' sheet continues the common sheet the start-up reads, and no other",
         lintSource(sheets + "sheet image/ui/common/commonUI.plist\n  frame c1.png role=plate\n"
                             "sheet image/ui/common/commonUI2.plist\n  frame c2.png role=plate\n"),
         {{"image/ui/common/commonUI.plist", sheet({{"c1.png", "{{0,0},{8,8}}"}}, "commonUI.png")},
          {"image/ui/common/commonUI.png", png(8, 8)},
          {"image/ui/common/commonUI2.plist", sheet({{"c2.png", "{{0,0},{8,8}}"}}, "commonUI2.png")},
          {"image/ui/common/commonUI2.png", png(8, 8)},
          {"ccb/S.ccbi", scene(spriteNode("image/ui/common/commonUI.plist", "c1.png") + "," +
                              spriteNode("image/ui/common/commonUI.plist", "c2.png") + "," +
                              spriteNode("ui/a.plist", "c2.png") + "," +
                              spriteNode("image/ui/common/commonUI2.plist", "c1.png"))}},
         {"MISSING frame c2.png in ui/a.plist  ccb/S.ccbi root.children[2]",
          "MISSING frame c1.png in image/ui/common/commonUI2.plist  ccb/S.ccbi root.children[3]",
          "LINT frame c2.png in ui/a.plist  ccb/S.ccbi root.children[2] (in no manifest)",
          "LINT frame c1.png in image/ui/common/commonUI2.plist  ccb/S.ccbi root.children[3] (in no manifest)",
          "resources-check: 5 pictures linted, 2 lint problems", "resources-check: 8 references, 4 missing"},
         1},
        // n.png draws the default 24-pixel ring of a 96-pixel picture, r.png a 12-pixel one, p.png
        // none.  An inset of 0 leaves the sprite the picture's thirds.
        {"nine-slice insets narrower than the ring of the picture they stretch",
         lintSource(sheets + "image n.png 96x96 style=nine role=plate\nimage r.png 96x96 style=nine ring=12 role=plate\n"
                             "image p.png 96x96 role=plate\n"),
         {{"n.png", png(96, 96)},
          {"r.png", png(96, 96)},
          {"p.png", png(96, 96)},
          {"ccb/S.ccbi", scene(nineNode("n.png", 20, 20, 20, 20) + "," + nineNode("n.png", 24, 24, 30, 0) + "," +
                              nineNode("n.png", 40, 23, 24, 24) + "," + nineNode("r.png", 12, 12, 12, 12) + "," +
                              nineNode("r.png", 11, 12, 12, 12) + "," + nineNode("p.png", 4, 4, 4, 4))}},
         {"LINT nine n.png  ccb/S.ccbi root.children[0] (insets left 20, top 20, right 20, bottom 20 narrower than its "
          "24-pixel ring (a.txt:6): the ring stretches)",
          "LINT nine n.png  ccb/S.ccbi root.children[2] (insets top 23 narrower than its 24-pixel ring (a.txt:6): the "
          "ring stretches)",
          "LINT nine r.png  ccb/S.ccbi root.children[4] (insets left 11 narrower than its 12-pixel ring (a.txt:7): the "
          "ring stretches)",
          "resources-check: 6 pictures linted, 3 lint problems", "resources-check: 6 references, 3 missing"},
         1},
        {"a manifest that cannot be read",
         lintSource("image a.png caption=好\n"),
         {},
         {"LINT manifest a.txt  a.txt:1 (a picture needs a role (role=…))",
          "resources-check: 0 pictures linted, 1 lint problems", "resources-check: 0 references, 1 missing"},
         1},
        {"no language file",
         [&] {
             // The map has to be changed after it is built, so a lambda called on the spot makes
             // it inside the table.
             Files f = lintSource(sheets);
             // `lang/zh.xml` is still in the tree, but the configuration no longer leads to it.
             // With no language known, the Chinese caption of g1.png is not judged by script, and
             // the language problem is the single finding.
             f["resources/game.cfg"] = "LangFile=none.xml\n";
             return f;
         }(),
         {},
         {"LINT language game.cfg  resources/game.cfg (names no language file that can be read)",
          "resources-check: 3 pictures linted, 1 lint problems", "resources-check: 0 references, 1 missing"},
         1},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Tree tree(c.source, baseBundle(c.bundleExtra));
        std::string out, err;
        const int status = tree.run(out, err);
        // A copy that can be edited: the next step cuts the temporary folder out of the lines
        // before they are compared.
        std::vector<std::string> got = lines(out);
        // The language problem names the tree's own path: compare its tail.
        for (std::string& line : got) {
            // The slash is part of the search, so that what remains is a relative path:
            // `<folder>/src/resources/game.cfg` becomes `resources/game.cfg`. Other lines do not
            // contain the folder and stay as they are.
            const size_t at = line.find(tree.source() + "/");
            // The check is needed because erasing at npos would throw. The extra 1 removes the
            // slash as well.
            if (at != std::string::npos) line.erase(at, tree.source().size() + 1);
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(err, "");
        EXPECT_EQ(status, c.status);
    }
}

TEST(ResourcesCheck, ListShowsEveryReferenceWithItsOrigin) {
    // Three sources of references in one tree: a name and a fragment in code, a rule that explains
    // the fragment, and a scene file. The added sheet has the frame that the rule's template
    // yields for npc01, so nothing is missing.
    const Tree tree({{"Classes/h.cpp", "f(\"logo.png\");\nn = c + \"_b.png\";"},
                     {kRules, "rule heads\n  explains \"_b.png\" in Classes/*\n  frame {c}_b.png  c = npc01\nend\n"}},
                    baseBundle({{"ui/h.plist", sheet({{"npc01_b.png", "{{0,0},{8,8}}"}}, "h.png")},
                                {"ui/h.png", png(8, 8)},
                                {"ccb/S.ccbi", scene(spriteNode("ui/a.plist", "f1.png"))}}));
    std::string out, err;
    // Listing does not change the exit status: with every reference found it is still 0. The texts
    // are printed on failure because a status alone would not tell which reference was lost.
    EXPECT_EQ(tree.run(out, err, true), 0) << out << err;
    // The order is fixed: code first, then rules, then scene files. An explained fragment names
    // the rule that explains it. The frame made by the template has the rule's line as its origin,
    // and the sprite appears as two entries, sheet and frame.
    EXPECT_THAT(lines(out), ::testing::ElementsAre("ok name logo.png  Classes/h.cpp:1",
                                                   "ok fragment \"_b.png\"  Classes/h.cpp:2 (rule heads)",
                                                   "ok frame npc01_b.png  rules.txt:3",
                                                   "ok sheet ui/a.plist  ccb/S.ccbi root.children[0]",
                                                   "ok frame f1.png in ui/a.plist  ccb/S.ccbi root.children[0]",
                                                   "resources-check: 5 references, 0 missing"));
}

TEST(ResourcesCheck, UnreferencedListsFilesAndFramesNothingNames) {
    // ui/c.plist is named by nobody, but one of its frames is: the sheet and its texture are in use.
    const Tree tree({{"Classes/h.cpp", "f(\"logo.png\"); f(\"XNpc.csv\"); f(\"game.cfg\"); f(\"zh.xml\");\n"
                                       "f(\"c1.png\");"}},
                    baseBundle({{"ccb/S.ccbi", scene(spriteNode("ui/a.plist", "f1.png"))},
                                {"ui/c.plist", sheet({{"c1.png", "{{0,0},{4,4}}"}, {"c2.png", "{{4,0},{4,4}}"}}, "c.png")},
                                {"ui/c.png", png(8, 4)}}));
    std::string out, err;
    // The status is 0 although seven things are listed: an unreferenced file or frame is
    // information and not a missing reference.
    EXPECT_EQ(tree.run(out, err, false, true), 0) << out << err;
    // Files come before frames. `ccb/S.ccbi` is listed because no code reads it, yet what it names
    // counts as used: `ui/a.plist` is not listed and only its frame f2.png is. The 7 references
    // are the five names in code plus the scene's sheet and frame.
    EXPECT_THAT(lines(out), ::testing::ElementsAre("unreferenced file ccb/S.ccbi",
                                                   "unreferenced file music/x/bg/default.mp3",
                                                   "unreferenced file ui/b.plist", "unreferenced file ui/b.png",
                                                   "unreferenced frame f2.png in ui/a.plist",
                                                   "unreferenced frame g1.png in ui/b.plist",
                                                   "unreferenced frame c2.png in ui/c.plist",
                                                   "resources-check: 7 references, 0 missing"));
}

// A mistake in either list ends the run before any checking, with one error and no report.
TEST(ResourcesCheck, ListErrorsNameTheirFileAndLine) {
    struct Row {
        std::string rules;
        std::string notResources;
        // The single expected line, without the newline that the tool writes after it.
        std::string error;
    };
    const std::vector<Row> rows = {
        {"rule a\n  frame f1.png\n", "", "rules.txt:1: rule a has no end"},
        {"rule a\n  frame f1.png\nrule b\n  frame f1.png\nend\n", "", "rules.txt:3: rule a has no end"},
        {"  frame f1.png\n", "", "rules.txt:1: frame outside a rule"},
        {"end\n", "", "rules.txt:1: end without a rule"},
        {"rule a\nend\n", "", "rules.txt:2: rule a names nothing"},
        {"rule a\n  image f1.png\nend\n", "", "rules.txt:2: unknown key image"},
        {"rule a\n  frame f1.png size=3\nend\n", "", "rules.txt:2: unknown key size"},
        {"rule a\n  explains _b.png in Classes/*\nend\n", "", "rules.txt:2: expected explains \"TEXT\" in GLOB"},
        {"rule a\n  frame a.png b.png\nend\n", "", "rules.txt:2: expected frame NAME [in SHEET]"},
        {"rule a\n  frame f1.png\nend\nrule a\n  frame f1.png\nend\n", "", "rules.txt:4: duplicate rule a"},
        {"rule a\n  frame {c}_b.png  c = table XNpc.csv:nope\nend\n", "",
         "rules.txt:2: table XNpc.csv has no column nope"},
        {"", "x.png in Classes/*  # r\n", "not-resources.txt:1: expected a quoted text"},
        {"", "\n\"x.png\" Classes/*  # r\n", "not-resources.txt:2: expected \"in GLOB\" after the text"},
        {"", "\"x.png\" in Classes/*\n", "not-resources.txt:1: an entry needs its reason after \"#\""},
        {"", "\"x.png in Classes/*  # r\n", "not-resources.txt:1: unterminated quoted text"},
    };
    for (const Row& r : rows) {
        Files source;
        // An empty text leaves the file out altogether instead of writing an empty one, so each
        // row tests one list while the other does not exist.
        if (!r.rules.empty()) source[kRules] = r.rules;
        if (!r.notResources.empty()) source[kNot] = r.notResources;
        // The base bundle is needed even for these mistakes: the row with the unknown column has
        // to find `XNpc.csv` first.
        const Tree tree(source, baseBundle());
        std::string out, err;
        EXPECT_EQ(tree.run(out, err), 1) << r.error;
        // An exact comparison, so a second error line after the first would fail the test too.
        EXPECT_EQ(err, r.error + "\n");
        // Not even the closing line with the totals may be written, since counts from a half-read
        // list would mislead.
        EXPECT_EQ(out, "");
    }
}

TEST(ResourcesCheck, ToolUsageAndExitCodes) {
    // The one missing name makes a proper run end with 1, which sets it apart from the 2 of wrong
    // usage.
    const Tree tree({{"Classes/a.cpp", "f(\"nope.png\");"}}, baseBundle());
    enginetest::TempDir scratch;
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string out;
        // Only a part of the error text, as the whole may hold more than the message. An empty
        // string is found in any text, so the last row does not look at the error output.
        std::string errPart;
    };
    // Status 2 means that the tool could not start its work: an option missing or unknown, or a
    // bundle path that is no folder. In those rows the report must be empty.
    const std::vector<Row> rows = {
        {{}, 2, "", "--bundle and --source-root are required"},
        {{"--bundle", tree.bundle()}, 2, "", "--bundle and --source-root are required"},
        {{"--bundle", tree.bundle(), "--source-root", tree.source(), "--nope"}, 2, "", "unknown or incomplete option"},
        {{"--bundle", tree.dir.file("none"), "--source-root", tree.source()}, 2, "", "is not a folder"},
        {{"--bundle", tree.bundle(), "--source-root", tree.source()},
         1,
         "MISSING name nope.png  Classes/a.cpp:1\nresources-check: 1 references, 1 missing\n",
         ""},
    };
    for (const Row& r : rows) {
        // Runs the built program, so that the reading of options is tested as well, which
        // `Tree::run` passes by when it fills in the options itself.
        const enginetest::ToolRun run = enginetest::runTool(TOOL_RESOURCES_CHECK, r.args, scratch);
        EXPECT_EQ(run.status, r.status) << run.err;
        EXPECT_EQ(run.out, r.out);
        EXPECT_THAT(run.err, ::testing::HasSubstr(r.errPart));
    }
    // Relative paths are taken against the working directory.
    const enginetest::ToolRun relative = enginetest::runTool(
        TOOL_RESOURCES_CHECK, {"--bundle", "bundle", "--source-root", "src"}, scratch, tree.dir.path());
    // Status 1 and not 2 shows that both relative folders were found and checked.
    EXPECT_EQ(relative.status, 1);
    // The origin is written relative to the source root, so the line is the same as with absolute
    // paths.
    EXPECT_THAT(relative.out, ::testing::HasSubstr("MISSING name nope.png  Classes/a.cpp:1\n"));
}

}  // namespace
