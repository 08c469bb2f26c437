// scene-demo and the generators of its assets, run as a user runs them: exit statuses,
// messages, and what the pictures and files hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "engine/labels/CCBMFontConfiguration.h"
#include "extensions/CCBReader/format/Document.h"
#include "tests/support/PngReader.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tools/gen_game_assets/Art.h"
#include "tools/ccbi/Writer.h"

namespace enginetest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Rgb {
    int r, g, b;
};

Rgb pixelOf(const PngImage& image, int x, int y) {
    const uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * image.channels;
    return Rgb{p[0], p[1], p[2]};
}

bool near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void expectDemoRanClean(const ToolRun& run) {
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
        EXPECT_THAT(run.err, Not(HasSubstr(report)));
        EXPECT_THAT(run.out, Not(HasSubstr(report)));
    }
}

// Runs scene-demo headless with `args` plus a screenshot and reads the screenshot back.
PngImage runDemo(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--screenshot", dir.file("shot.png")});
    const ToolRun run = runTool(TOOL_SCENE_DEMO, args, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    expectDemoRanClean(run);
    PngImage shot;
    std::string error;
    EXPECT_TRUE(readPng(dir.file("shot.png"), &shot, &error)) << error;
    return shot;
}

TEST(SceneDemoProgram, RefusesBadUsageWithStatusTwoAndPassesTheClientsOptionsOn) {
    TempDir dir;
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"--demo", "nosuch"}, 2, "scene-demo: no demo \"nosuch\"; the demos: sprites, ui2d"},
        {{"--demo"}, 2, "scene-demo: --demo needs a value"},
        {{"--type"}, 2, "scene-demo: --type needs a value"},
        {{"--seed", "-1"}, 2, "scene-demo: --seed \"-1\": not a number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, 2, "scene-demo: --seed \"4294967296\": not a number"},
        {{"--frames", "0"}, 2, "scene-demo: --frames"},
        {{"--demo", "scenefile"}, 2, "scene-demo: --demo scenefile needs --file F.ccbi"},
        {{"--file", "m.ccbi"}, 2, "scene-demo: --file belongs to --demo scenefile, --demo armature or --demo widgets"},
        {{"--demo", "armature", "--class", "A=CCLayer"}, 2, "scene-demo: --class belongs to --demo scenefile"},
        {{"--movement", "swing"}, 2, "scene-demo: --armature, --movement and --speed belong to --demo armature"},
        {{"--demo", "armature", "--armature", "rig"}, 2, "scene-demo: --armature needs --file F.ExportJson"},
        {{"--demo", "armature", "--speed", "0"}, 2, "scene-demo: --speed \"0\": not a number above 0 and up to 100"},
        {{"--demo", "armature", "--speed", "2x"}, 2, "scene-demo: --speed \"2x\": not a number"},
        {{"--demo", "armature", "--movement", ""}, 2, "scene-demo: --movement needs a name"},
        {{"--demo", "scenefile", "--file", "m.ccbi", "--class", "LoginPanel"}, 2,
         "scene-demo: --class \"LoginPanel\": not NAME=BASE"},
        {{"--demo", "scenefile", "--file", "m.ccbi", "--class", "=CCLayer"}, 2, "not NAME=BASE"},
        {{"--page"}, 2, "scene-demo: --page needs a value"},
        {{"--page", ""}, 2, "scene-demo: --page \"\": not a page name (1 to 32 of a-z, 0-9, _ and -)"},
        {{"--page", "Home"}, 2, "scene-demo: --page \"Home\": not a page name"},
        {{"--page", "../home"}, 2, "scene-demo: --page \"../home\": not a page name"},
        {{"--page", "home page"}, 2, "scene-demo: --page \"home page\": not a page name"},
        {{"--page", std::string(33, 'p')}, 2, "scene-demo: --page \"" + std::string(33, 'p') + "\": not a page name"},
        {{"--resources", dir.file("missing")}, 2,
         "scene-demo: --resources \"" + dir.file("missing") + "\": No such file or directory"},
        {{"--screenshot", dir.file("missing/shot.png")}, 1,
         "scene-demo: the screenshot path \"" + dir.file("missing/shot.png") + "\": its folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = runTool(TOOL_SCENE_DEMO, args, dir);
        EXPECT_EQ(run.status, c.status);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.out, Not(HasSubstr("surface size")));
    }
    const ToolRun help = runTool(TOOL_SCENE_DEMO, {"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--demo NAME"));
    EXPECT_THAT(help.out, HasSubstr("--screenshot FILE"));
}

// A page asked of a demo without pages (every demo but the screens-* ones): the line, and the
// demo's only page shown.  The longest page name and every byte it may hold are taken.
TEST(SceneDemoProgram, APageTheDemoLacksIsLoggedAndTheFirstShown) {
    TempDir dir;
    const std::string page = "home_0-9" + std::string(24, 'z');
    const ToolRun run = runTool(TOOL_SCENE_DEMO, {"--demo", "sprites", "--page", page, "--headless", "--frames", "2"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    expectDemoRanClean(run);
    EXPECT_THAT(run.out + run.err, HasSubstr("demo sprites: no page " + page));
    const ToolRun none = runTool(TOOL_SCENE_DEMO, {"--demo", "sprites", "--headless", "--frames", "2"}, dir);
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_THAT(none.out + none.err, Not(HasSubstr("no page")));
}

TEST(SceneDemoProgram, SpritesDemoDrawsTheSheetAndTheBorderOffscreen) {
    TempDir dir;
    // 768 × 1024 shows the 640 × 960 design area scaled by 16/15 with 42-pixel bars beside it.
    const PngImage shot = runDemo(dir, {"--demo", "sprites", "--size", "768x1024", "--frames", "3"});
    ASSERT_EQ(shot.width, 768);
    ASSERT_EQ(shot.height, 1024);
    // The plain frame (design centre (80, 820), scale 1.75): red left half, green right half.
    EXPECT_TRUE(near(pixelOf(shot, 106, 149), {220, 40, 40}));
    EXPECT_TRUE(near(pixelOf(shot, 149, 149), {40, 200, 60}));
    // The ground of the design area, away from every sprite.
    EXPECT_TRUE(near(pixelOf(shot, 700, 40), {24, 28, 48}));
    // Both bars hold tiles of the edge image.
    for (const int x : {10, 30, 740, 760}) {
        SCOPED_TRACE(x);
        const Rgb bar = pixelOf(shot, x, 500);
        EXPECT_TRUE(near(bar, {90, 50, 20}) || near(bar, {210, 170, 60}));
    }
}

// Pixels of the text field's panel (design 40..600 × 95..165 at 640 × 960, rows top first)
// that are nearly white: typed text is drawn white, the placeholder grey.
int whitePixelsInTheTextField(const PngImage& shot) {
    int count = 0;
    for (int y = 960 - 165; y < 960 - 95; ++y) {
        for (int x = 40; x < 600; ++x) {
            const Rgb p = pixelOf(shot, x, y);
            if (p.r > 220 && p.g > 220 && p.b > 220) ++count;
        }
    }
    return count;
}

TEST(SceneDemoProgram, Ui2dDemoTypesIntoItsTextField) {
    TempDir dir;
    const PngImage typed = runDemo(dir, {"--demo", "ui2d", "--type", "hello\\n", "--frames", "4"});
    ASSERT_EQ(typed.width, 640);
    ASSERT_EQ(typed.height, 960);
    EXPECT_GT(whitePixelsInTheTextField(typed), 100);
    // The enabled item "Options" (centre y 530) shows its normal image, "Quit" (460) its
    // disabled one.
    EXPECT_TRUE(near(pixelOf(typed, 60, 960 - 530 - 20), {40, 90, 200}));
    EXPECT_TRUE(near(pixelOf(typed, 60, 960 - 460 + 10), {110, 110, 110}));

    const PngImage idle = runDemo(dir, {"--demo", "ui2d", "--frames", "4"});
    EXPECT_EQ(whitePixelsInTheTextField(idle), 0);
}

// Both programs read the script whole before they make a surface: a bad one is bad usage.
TEST(ScriptedInput, BadScriptsAreRefusedBeforeAnySurfaceWithTheirLine) {
    TempDir dir;
    const struct {
        std::string name;
        std::string content;  // "" with no file written
        std::string message;
    } cases[] = {
        {"short.txt", "at 5 tap 10\n", ":1: expected \"tap X Y\""},
        {"late.txt", "# one frame only\nat 2 tap 1 1\n", ":2: frame 2 is past --frames 1"},
        {"kind.txt", "at 1 click 1 1\n", ":1: unknown command \"click\""},
        {"shot.txt", "at 1 screenshot none/a.png\n",
         ":1: the screenshot path \"none/a.png\": its folder: No such file or directory"},
        {"absolute.txt", "at 1 screenshot " + dir.file("a.png") + "\n",
         ":1: the screenshot path \"" + dir.file("a.png") +
             "\": an absolute path (a script writes only .png files under the folder it runs in)"},
        {"drag.txt", "at 1 drag 0 0 5 5 1\n", ":1: the drag's release at frame 3 is past --frames 1"},
        {"missing.txt", "", ": cannot read: No such file or directory"},
        {"script.fifo", "", ": cannot read: a pipe with no writer"},
    };
    for (const auto& c : cases) {
        if (!c.content.empty()) {
            ASSERT_TRUE(writeFile(dir.file(c.name), c.content));
        }
    }
    ASSERT_EQ(mkfifo(dir.file("script.fifo").c_str(), 0600), 0);
    for (const auto& [tool, program] : {std::pair{TOOL_CLIENT, "client"}, std::pair{TOOL_SCENE_DEMO, "scene-demo"}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(program) + " " + c.name);
            const ToolRun run =
                runTool(tool, {"--headless", "--frames", "1", "--input-script", dir.file(c.name)}, dir, dir.path());
            EXPECT_EQ(run.status, 2);
            EXPECT_THAT(run.err, HasSubstr(std::string(program) + ": --input-script " + dir.file(c.name) + c.message));
            EXPECT_THAT(run.out, Not(HasSubstr("surface size")));
        }
        const ToolRun help = runTool(tool, {"--help"}, dir);
        EXPECT_EQ(help.status, 0);
        EXPECT_THAT(help.out, HasSubstr("--input-script FILE"));
    }
}

// A script handed over by process substitution is a pipe whose writer may still be at work:
// it is read to its end, and the run plays it.
TEST(ScriptedInput, AScriptFromProcessSubstitutionIsPlayed) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("script.txt"), "at 2 tap 150 600\n"));
    const ToolRun run = runTool("/bin/bash",
                                {"-c", "exec \"$0\" --demo ui2d --headless --frames 4 --input-script <(cat \"$1\")",
                                 TOOL_SCENE_DEMO, dir.file("script.txt")},
                                dir, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out + run.err, HasSubstr("scene-demo: menu item \"Play\" activated"));
}

// Runs the ui2d demo with a script for ten frames; the log comes back.
ToolRun runUi2dScript(const TempDir& dir, const std::string& script) {
    EXPECT_TRUE(writeFile(dir.file("script.txt"), script));
    // Screenshot lines name files in the folder the demo runs in.
    const ToolRun run = runTool(TOOL_SCENE_DEMO,
                                {"--demo", "ui2d", "--headless", "--frames", "10", "--input-script", dir.file("script.txt")},
                                dir, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    expectDemoRanClean(run);
    return run;
}

PngImage readShot(const std::string& path) {
    PngImage shot;
    std::string error;
    EXPECT_TRUE(readPng(path, &shot, &error)) << error;
    return shot;
}

// The menu of the ui2d demo at 640 × 960: "Play" centred at design (150, 600), "Options" at
// (150, 530); each item's image is 200 × 48 and shows its pressed look while held.
const Rgb kItemNormal{40, 90, 200};
const Rgb kItemPressed{90, 160, 255};
Rgb playItem(const PngImage& shot) {
    return pixelOf(shot, 60, 960 - 600 - 20);
}
Rgb optionsItem(const PngImage& shot) {
    return pixelOf(shot, 60, 960 - 530 - 20);
}

TEST(ScriptedInput, ATypedTextEndsWithReturnThenATapReachesTheMenu) {
    TempDir dir;
    // The field attaches when the tap ends; Return ends the edit, so the tap at frame 7 counts.
    const ToolRun typed = runUi2dScript(dir, "# type into the field, end the edit, press Play\n"
                                             "at 1 tap 5 5\n"
                                             "at 3 tap 320 130\n"
                                             "at 4 type hello\n"
                                             "at 5 key Return\n"
                                             "at 7 tap 150 600\n"
                                             "at 8 screenshot typed.png\n");
    const std::string log = typed.out + typed.err;
    EXPECT_THAT(log, HasSubstr("scene-demo: menu item \"Play\" activated"));
    EXPECT_THAT(log, Not(HasSubstr("hello")));
    const PngImage shot = readShot(dir.file("typed.png"));
    ASSERT_EQ(shot.height, 960);
    EXPECT_GT(whitePixelsInTheTextField(shot), 100);
    EXPECT_TRUE(near(playItem(shot), kItemNormal));

    // "\n" at the end of the text is Return as well.
    const ToolRun newline = runUi2dScript(dir, "at 3 tap 320 130\nat 4 type hello\\n\nat 7 tap 150 600\n");
    EXPECT_THAT(newline.out + newline.err, HasSubstr("scene-demo: menu item \"Play\" activated"));

    // Without Return the field keeps the keyboard: the tap only ends the edit, as on a phone.
    const ToolRun held = runUi2dScript(dir, "at 3 tap 320 130\nat 4 type hello\nat 7 tap 150 600\n");
    EXPECT_THAT(held.out + held.err, Not(HasSubstr("menu item")));
}

TEST(ScriptedInput, ADragMovesThePressAcrossTheMenuOneStepAFrame) {
    TempDir dir;
    const ToolRun run = runUi2dScript(dir, "at 3 drag 150 600 150 530 4\n"
                                           "at 3 screenshot pressed.png\n"
                                           "at 5 screenshot between.png\n"
                                           "at 7 screenshot moved.png\n");
    const std::string log = run.out + run.err;
    // The touch ends over "Options" at frame 8.
    EXPECT_THAT(log, HasSubstr("scene-demo: menu item \"Options\" activated"));
    EXPECT_THAT(log, Not(HasSubstr("\"Play\" activated")));
    // Frame 3 sees the press on "Play"; at frame 5 (y 565) the touch is between the items, at
    // frame 7 over "Options".
    const PngImage pressed = readShot(dir.file("pressed.png"));
    EXPECT_TRUE(near(playItem(pressed), kItemPressed));
    EXPECT_TRUE(near(optionsItem(pressed), kItemNormal));
    const PngImage between = readShot(dir.file("between.png"));
    EXPECT_TRUE(near(playItem(between), kItemNormal));
    EXPECT_TRUE(near(optionsItem(between), kItemNormal));
    const PngImage moved = readShot(dir.file("moved.png"));
    EXPECT_TRUE(near(playItem(moved), kItemNormal));
    EXPECT_TRUE(near(optionsItem(moved), kItemPressed));
}

// The login screen among the compiled examples, previewed from a relative --file: its
// background layer, its two image items from the demo sheet and its title after the opening
// timeline.
TEST(SceneDemoProgram, SceneFileDemoDrawsACompiledExample) {
    TempDir dir;
    const std::string tool = TOOL_SCENE_DEMO;
    const std::string example = tool.substr(0, tool.rfind('/')) + "/resources/demo/ccb/menu_screen.ccbi";
    const std::string bytes = readFile(example);
    ASSERT_FALSE(bytes.empty()) << example;
    ASSERT_TRUE(writeFile(dir.file("m.ccbi"), bytes));
    const std::string shotPath = dir.file("shot.png");
    const ToolRun run = runTool(TOOL_SCENE_DEMO,
                                {"--demo", "scenefile", "--file", "m.ccbi", "--class", "LoginPanel=CCLayer",
                                 "--headless", "--frames", "30", "--screenshot", shotPath},
                                dir, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    expectDemoRanClean(run);
    EXPECT_THAT(run.out + run.err, Not(HasSubstr("no loader for class")));
    EXPECT_THAT(run.out + run.err, HasSubstr("scene-demo: menu selector \"onAccount\" bound"));
    PngImage shot;
    std::string error;
    ASSERT_TRUE(readPng(shotPath, &shot, &error)) << error;
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 960);
    // Items 200 × 48 centred at 30 % and 20 % of the height: the normal button image.
    EXPECT_TRUE(near(pixelOf(shot, 320, 960 - 288), {40, 90, 200}));
    EXPECT_TRUE(near(pixelOf(shot, 230, 960 - 192 + 20), {40, 90, 200}));
    // The background: (20, 24, 40) at opacity 220 over the black clear colour.
    EXPECT_TRUE(near(pixelOf(shot, 50, 500), {17, 21, 35}, 3));
    // The title has slid to its place at y 800 and faded in.
    int bright = 0;
    for (int y = 960 - 830; y < 960 - 770; ++y) {
        for (int x = 220; x < 420; ++x) {
            const Rgb p = pixelOf(shot, x, y);
            if (p.r > 200 && p.g > 190) ++bright;
        }
    }
    EXPECT_GT(bright, 50);
}

TEST(SceneDemoProgram, ControlsDemoClipsItsListAndShowsTheButtonLooks) {
    TempDir dir;
    const PngImage shot = runDemo(dir, {"--demo", "controls", "--frames", "30"});
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 960);
    // Row 0 sits at the top of the list (design y 868..912): its frame's light border.
    EXPECT_TRUE(near(pixelOf(shot, 25, 960 - 907), {230, 230, 240}, 6));
    // The list is clipped at its bottom edge (design y 355): the ground below it.
    EXPECT_TRUE(near(pixelOf(shot, 100, 960 - 345), {24, 28, 44}, 2));
    // The buttons' fills: normal, highlighted, disabled.
    EXPECT_TRUE(near(pixelOf(shot, 55, 960 - 185), {50, 110, 200}, 6));
    EXPECT_TRUE(near(pixelOf(shot, 251, 960 - 205), {240, 170, 40}, 6));
    EXPECT_TRUE(near(pixelOf(shot, 465, 960 - 185), {90, 90, 90}, 6));
}

TEST(SceneDemoProgram, ArmatureDemoShowsTheRigMidSwing) {
    TempDir dir;
    // Scene time advances one frame period per frame, so the pose does not depend on the load.
    const PngImage shot = runDemo(dir, {"--demo", "armature", "--frames", "40", "--fixed-step"});
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 960);
    const Rgb ground{24, 28, 40};
    // The body's two halves and the nested armature's badge above its left corner.
    EXPECT_TRUE(near(pixelOf(shot, 280, 620), {220, 40, 40}, 6));
    EXPECT_TRUE(near(pixelOf(shot, 350, 620), {250, 140, 30}, 6));
    EXPECT_TRUE(near(pixelOf(shot, 262, 530), {240, 220, 40}, 6));
    // The arm is half way up: neither level (where the swing starts) nor upright (where it ends).
    EXPECT_TRUE(near(pixelOf(shot, 410, 485), {40, 200, 60}, 6));
    EXPECT_TRUE(near(pixelOf(shot, 455, 515), ground, 2));
    EXPECT_TRUE(near(pixelOf(shot, 372, 440), ground, 2));
    // Particles above the hat, and a collider outline over the arm.
    int sparks = 0;
    for (int y = 380; y < 470; ++y) {
        for (int x = 220; x < 360; ++x) sparks += near(pixelOf(shot, x, y), ground, 8) ? 0 : 1;
    }
    EXPECT_GT(sparks, 50);
    int outline = 0;
    for (int y = 420; y < 520; ++y) {
        for (int x = 340; x < 470; ++x) outline += near(pixelOf(shot, x, y), {255, 255, 255}, 4) ? 1 : 0;
    }
    EXPECT_GT(outline, 20);
}

// A picture of the game bundle under `dims` dim layers of alpha 155 (a pop-up's): each keeps
// 100 / 255 of what lies below.
Rgb assetUnder(const char* name, int dims) {
    const assetgen::Rgba c = assetgen::assetColor(name);
    double r = c.r, g = c.g, b = c.b;
    for (int i = 0; i < dims; ++i) {
        r = r * 100 / 255;
        g = g * 100 / 255;
        b = b * 100 / 255;
    }
    return Rgb{static_cast<int>(r + 0.5), static_cast<int>(g + 0.5), static_cast<int>(b + 0.5)};
}

// An effect's ring (strongest part) of the bundle over `below`, under `dims` dim layers (which
// `below` already went through).
Rgb through(const char* name, Rgb below, int dims) {
    const Rgb ring = assetUnder(name, dims);
    auto over = [](int top, int under) {
        return (top * assetgen::kEffectAlpha + under * (255 - assetgen::kEffectAlpha) + 127) / 255;
    };
    return Rgb{over(ring.r, below.r), over(ring.g, below.g), over(ring.b, below.b)};
}

// The toolkit demo (picture rows from the top): the panel's header with tab 0 pressed, the
// common frame with its title over its dim layer, the message box over its own dim layer, the
// toast above the centre (above the box and both dim layers, so a toast shown while a box is
// open still reads).  After the script
// taps the box's OK, the box and its dim layer are gone and the frame stays.
TEST(SceneDemoProgram, ToolkitDemoStacksPanelFrameBoxAndToastAndTheScriptAnswersTheBox) {
    const std::string script = std::string(ENGINE_TEST_DATA_DIR) + "/uitoolkit/core-ok.txt";
    {
        TempDir dir;
        const PngImage shot = runDemo(dir, {"--demo", "toolkit", "--frames", "40", "--fixed-step"});
        ASSERT_EQ(shot.width, 640);
        ASSERT_EQ(shot.height, 960);
        // Tab 0 in its pressed picture, tab 1 in its normal one, under both dim layers.
        EXPECT_TRUE(near(pixelOf(shot, 30, 102), {16, 25, 35}, 3));
        EXPECT_TRUE(near(pixelOf(shot, 180, 102), {35, 35, 16}, 3));
        // The box's head and border stand over its dim layer; the frame's title lies under it.
        EXPECT_TRUE(near(pixelOf(shot, 320, 350), {103, 98, 217}, 6));
        EXPECT_TRUE(near(pixelOf(shot, 60, 480), {38, 140, 157}, 6));
        EXPECT_TRUE(near(pixelOf(shot, 200, 280), {39, 65, 16}, 4));
        // The toast's background undimmed above both layers; the corner under both layers.
        EXPECT_TRUE(near(pixelOf(shot, 500, 240), {194, 88, 108}, 6));
        EXPECT_TRUE(near(pixelOf(shot, 5, 5), {7, 11, 18}, 2));
    }
    {
        TempDir dir;
        const ToolRun run = runTool(TOOL_SCENE_DEMO,
                                    {"--demo", "toolkit", "--frames", "40", "--fixed-step", "--headless",
                                     "--input-script", script, "--screenshot", dir.file("shot.png")},
                                    dir);
        ASSERT_EQ(run.status, 0) << run.err;
        expectDemoRanClean(run);
        EXPECT_THAT(run.out + run.err, HasSubstr("toolkit demo: box answered OK"));
        PngImage shot;
        std::string error;
        ASSERT_TRUE(readPng(dir.file("shot.png"), &shot, &error)) << error;
        // The tabs under the frame's dim layer alone: their pictures' colours at 100 / 255.
        EXPECT_TRUE(near(pixelOf(shot, 30, 102), assetUnder("bt_down_003.png", 1), 3));
        EXPECT_TRUE(near(pixelOf(shot, 180, 102), assetUnder("bt_normal_003.png", 1), 3));
        // Where the box's head was, the frame's fill; the frame's title in full colour.
        EXPECT_TRUE(near(pixelOf(shot, 320, 350), {217, 115, 98}, 6));
        EXPECT_TRUE(near(pixelOf(shot, 200, 280), {94, 157, 38}, 6));
        // The toast's background with nothing above it now; the corner under one layer.
        EXPECT_TRUE(near(pixelOf(shot, 500, 240), assetUnder("image/ui/common/disable/bg_023.png", 0), 8));
        EXPECT_TRUE(near(pixelOf(shot, 5, 5), {16, 27, 43}, 2));
    }
}

// How many pixels of the rectangle [x0, x1) x [y0, y1) lie near `colour`.
int pixelsNear(const PngImage& shot, int x0, int y0, int x1, int y1, Rgb colour, int tolerance) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += near(pixelOf(shot, x, y), colour, tolerance) ? 1 : 0;
    }
    return count;
}

// The toolkit's effects demo after its script's swipe (picture rows from the top; everything
// but the prompt lies under the prompt's dim layer): the icon bar with the highlight beside the
// second icon, not the first; the prompt's currency icon; the looping effect's placeholder
// where the demo put it.
TEST(SceneDemoProgram, ToolkitEffectsDemoShowsTheTurnedPageThePromptAndTheEffect) {
    const std::string script = std::string(ENGINE_TEST_DATA_DIR) + "/uitoolkit/effects.txt";
    TempDir dir;
    const PngImage shot = runDemo(dir, {"--demo", "toolkit-effects", "--frames", "60", "--fixed-step",
                                        "--input-script", script});
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 960);
    // Icons 111 apart from x 105.5 on the row 131; the highlight (a translucent ring, Art.h)
    // shows 50 left of the second, the bar through it, and not left of the first.
    EXPECT_TRUE(near(pixelOf(shot, 216 - 50, 131), through("bg_086.png", assetUnder("bg_095.png", 1), 1), 6));
    EXPECT_TRUE(near(pixelOf(shot, 105 - 50, 131), assetUnder("bg_095.png", 1), 6));
    EXPECT_TRUE(near(pixelOf(shot, 180, 100), assetUnder("ic_026.png", 1), 6));
    // The currency icon in the prompt's first line, above the dim layer: an ingot.
    const assetgen::Rgba gold = assetgen::glyphColor(assetgen::Glyph::Ingot);
    EXPECT_GT(pixelsNear(shot, 60, 380, 600, 460, Rgb{gold.r, gold.g, gold.b}, 6), 100);
    // The effect's 200 x 100 ring centred at (140, 220) from the bottom, what lies below it
    // showing through it and in its middle.
    const Rgb below = pixelOf(shot, 140, 960 - 220);
    EXPECT_GT(pixelsNear(shot, 40, 690, 240, 790, through("eft_jiemian_jinjie.png", below, 1), 6), 3000);
}

// The folder of the demo assets beside the tool.
std::string demoAssets() {
    const std::string tool = TOOL_SCENE_DEMO;
    return tool.substr(0, tool.rfind('/')) + "/resources/demo/";
}

// A demo that cannot be built (a file it cannot read, or a movement, armature or class the file
// lacks) says why and ends the run with status 1, with or without a screenshot.
TEST(SceneDemoProgram, ADemoThatCannotBeBuiltSaysWhyAndExitsOne) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("empty.ccbi"), ""));
    ASSERT_TRUE(writeFile(dir.file("junk.ccbi"), std::string("ibcc\x05\x00\xff\xff\xff\xff", 10)));
    ASSERT_EQ(mkfifo(dir.file("fifo.ccbi").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.ccbi").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("folder.json").c_str(), 0700), 0);
    ASSERT_TRUE(writeFile(dir.file("junk.csb"), "junk, not an export"));
    ASSERT_TRUE(writeFile(dir.file("junk.ccbi.json"), "{\"not\": json"));
    ASSERT_TRUE(writeFile(dir.file("m.ccbi"), readFile(demoAssets() + "ccb/menu_screen.ccbi")));
    const std::string rig = demoAssets() + "rig.ExportJson";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--demo", "scenefile", "--file", "missing.ccbi"},
         "cannot read the scene file \"" + dir.file("missing.ccbi") + "\": no such file"},
        {{"--demo", "scenefile", "--file", "empty.ccbi"},
         "cannot read the scene file \"" + dir.file("empty.ccbi") + "\": empty file"},
        {{"--demo", "scenefile", "--file", "fifo.ccbi"},
         "cannot read the scene file \"" + dir.file("fifo.ccbi") + "\": not a regular file"},
        {{"--demo", "scenefile", "--file", "folder.ccbi"},
         "cannot read the scene file \"" + dir.file("folder.ccbi") + "\": not a regular file"},
        {{"--demo", "scenefile", "--file", "junk.ccbi"}, "cannot read the scene file \"" + dir.file("junk.ccbi")},
        {{"--demo", "scenefile", "--file", "m.ccbi", "--class", "LoginPanel=NoSuch"},
         "scene-demo: --class LoginPanel=NoSuch: \"NoSuch\" has no loader"},
        {{"--demo", "armature", "--file", "missing.ExportJson"},
         "cannot read the armature file \"" + dir.file("missing.ExportJson") + "\": no such file"},
        {{"--demo", "armature", "--file", "folder.ccbi"},
         "cannot read the armature file \"" + dir.file("folder.ccbi") + "\": not a regular file"},
        {{"--demo", "armature", "--file", rig, "--movement", "99"}, "scene-demo: --movement 99: the armature has"},
        {{"--demo", "armature", "--file", rig, "--movement", "-1"},
         "scene-demo: --movement \"-1\": the armature has no such movement"},
        {{"--demo", "armature", "--file", rig, "--armature", "nosuch"}, "scene-demo: no armature \"nosuch\""},
        {{"--demo", "armature", "--movement", "nosuch"},
         "scene-demo: --movement \"nosuch\": the armature has no such movement"},
        {{"--demo", "widgets", "--file", "missing.json"},
         "scene-demo: the widget file " + dir.file("missing.json") + " could not be read: missing (no such file)"},
        {{"--demo", "widgets", "--file", "folder.json"},
         "scene-demo: the widget file " + dir.file("folder.json") + " could not be read: unreadable (not a regular file)"},
        {{"--demo", "widgets", "--file", "junk.csb"},
         "scene-demo: the widget file " + dir.file("junk.csb") +
             " could not be read: malformed (not a binary widget export)"},
        {{"--demo", "widgets", "--file", "junk.ccbi.json"},
         "scene-demo: the widget file " + dir.file("junk.ccbi.json") + " could not be read: malformed (not a JSON document)"},
    };
    for (const auto& c : cases) {
        // A screenshot made no difference to the status: tried with the first and the last rows.
        const bool tryScreenshot = &c == &cases[0] || &c == &cases[std::size(cases) - 1];
        for (const bool screenshot : {false, true}) {
            if (screenshot && !tryScreenshot) continue;
            SCOPED_TRACE(c.message + (screenshot ? " (with a screenshot)" : ""));
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"--headless", "--frames", "2"});
            if (screenshot) args.insert(args.end(), {"--screenshot", dir.file("shot.png")});
            const ToolRun run = runTool(TOOL_SCENE_DEMO, args, dir, dir.path());
            EXPECT_EQ(run.status, 1);
            EXPECT_THAT(run.out + run.err, HasSubstr(c.message));
            expectNoSanitizerReport(run);
        }
    }
}

// The peak resident memory /usr/bin/time -v reports, in kilobytes (0 when it is missing).
long peakKilobytes(const std::string& report) {
    const std::string key = "Maximum resident set size (kbytes): ";
    const size_t at = report.find(key);
    return at == std::string::npos ? 0 : std::atol(report.c_str() + at + key.size());
}

// A small file placing a 20,000-node sub-file many times: the read stops at its budget of
// 100,000 placed nodes, and its memory stays small (without the budget, 64 placements built
// 1.28 million nodes).
TEST(SceneDemoProgram, PlacedSubFilesStopAtTheReadsNodeBudget) {
    TempDir dir;
    ccbi::File big;
    big.root.cls = "CCNode";
    big.root.children.resize(19999);
    for (ccbi::Node& leaf : big.root.children) leaf.cls = "CCNode";
    auto save = [&dir](const std::string& name, const ccbi::File& file) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(ccbi::write(file, bytes, error)) << error;
        ASSERT_TRUE(writeFile(dir.file(name), std::string(bytes.begin(), bytes.end())));
    };
    save("big.ccbi", big);
    for (const int times : {0, 5, 6, 64}) {
        ccbi::File top;
        top.root.cls = "CCNode";
        for (int i = 0; i < times; ++i) {
            ccbi::Node placeholder;
            placeholder.cls = "CCBFile";
            ccbi::Property file;
            file.name = "ccbFile";
            file.type = ccbi::kCCBFile;
            file.value = ccbi::StringValue{"big.ccbi"};
            placeholder.props.push_back(file);
            top.root.children.push_back(placeholder);
        }
        save("top" + std::to_string(times) + ".ccbi", top);
    }
    // The sub-file is found in the bundle, here the test's folder.  The sanitizer's quarantine
    // of freed blocks would count as resident memory.
    auto read = [&](int times) {
        const std::string file = "top" + std::to_string(times) + ".ccbi";
        return runTool("/usr/bin/env",
                       {"ASAN_OPTIONS=quarantine_size_mb=0:detect_leaks=0", "/usr/bin/time", "-v", TOOL_SCENE_DEMO,
                        "--demo", "scenefile", "--file", file, "--resources", dir.path(), "--headless", "--frames",
                        "1"},
                       dir, dir.path());
    };
    // What the program takes reading a file that places nothing: the budget bounds what the
    // placements add on top (the sanitizer build's own start-up is several times a release's).
    const ToolRun empty = read(0);
    ASSERT_EQ(empty.status, 0) << empty.err;
    const long base = peakKilobytes(empty.err);
    ASSERT_GT(base, 0) << empty.err;
    const struct {
        int times;
        bool refused;
    } cases[] = {{5, false}, {6, true}, {64, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        const ToolRun run = read(c.times);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string refusal = "CCBReader: sub-file " + dir.file("big.ccbi") +
                                    " refused (its 20000 nodes would take the read past its budget of 100000 "
                                    "placed nodes; 100000 placed so far)";
        EXPECT_EQ(run.out.find(refusal) != std::string::npos, c.refused) << run.out.substr(0, 2000);
        const long peak = peakKilobytes(run.err);
        EXPECT_GT(peak, 0) << run.err;
        EXPECT_LT(peak - base, 300 * 1024);
    }
}

TEST(DemoAssetGenerators, RefuseBadUsage) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("file"), "x"));
    for (const char* tool : {TOOL_GEN_SPRITE_ASSETS, TOOL_GEN_BITMAP_FONT, TOOL_GEN_ARMATURE_ASSETS}) {
        SCOPED_TRACE(tool);
        EXPECT_EQ(runTool(tool, {}, dir).status, 2);
        EXPECT_EQ(runTool(tool, {"a", "b"}, dir).status, 2);
        const ToolRun notFolder = runTool(tool, {dir.file("file")}, dir);
        EXPECT_EQ(notFolder.status, 1);
        EXPECT_THAT(notFolder.err, HasSubstr("is not a folder"));
    }
}

TEST(DemoAssetGenerators, SpriteAssetsHaveTheirSizesAndFrames) {
    TempDir dir;
    const ToolRun run = runTool(TOOL_GEN_SPRITE_ASSETS, {dir.path()}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const struct {
        const char* file;
        int width, height;
    } images[] = {{"demo-sheet.png", 256, 128}, {"digits.png", 144, 32}, {"edge.png", 32, 32}, {"demo-ui.png", 256, 256},
                  {"demo-controls.png", 96, 32}};
    for (const auto& image : images) {
        SCOPED_TRACE(image.file);
        PngImage png;
        std::string error;
        ASSERT_TRUE(readPng(dir.file(image.file), &png, &error)) << error;
        EXPECT_EQ(png.width, image.width);
        EXPECT_EQ(png.height, image.height);
    }
    const std::string sheet = readFile(dir.file("demo-sheet.plist"));
    const std::string ui = readFile(dir.file("demo-ui.plist"));
    for (const char* frame : {"plain.png", "rotated.png", "trimmed.png", "flip.png", "ball.png"}) {
        EXPECT_THAT(sheet, HasSubstr(std::string("<key>") + frame + "</key>"));
    }
    for (const char* frame : {"button-normal.png", "button-selected.png", "button-disabled.png", "bar.png", "dial.png"}) {
        EXPECT_THAT(ui, HasSubstr(std::string("<key>") + frame + "</key>"));
    }
    const std::string controls = readFile(dir.file("demo-controls.plist"));
    for (const char* frame : {"frame-normal.png", "frame-pressed.png", "frame-disabled.png"}) {
        EXPECT_THAT(controls, HasSubstr(std::string("<key>") + frame + "</key>"));
    }
}

TEST(DemoAssetGenerators, BitmapFontParsesAndItsGlyphsAreInked) {
    TempDir dir;
    const ToolRun run = runTool(TOOL_GEN_BITMAP_FONT, {dir.path()}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = readFile(dir.file("demo-font.fnt"));
    ASSERT_FALSE(text.empty());
    engine::CCBMFontConfiguration* font =
        engine::CCBMFontConfiguration::createWithText(text.data(), text.size(), dir.file("demo-font.fnt").c_str());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyphCount(), 63u);  // digits, A–Z, a–z and the space
    EXPECT_EQ(font->getCommonHeight(), 40);
    EXPECT_EQ(font->getAtlasName(), dir.file("demo-font.png"));
    EXPECT_EQ(font->kerningAmount(engine::CCBMFontConfiguration::kerningKey('A', 'V')), -4);
    PngImage page;
    std::string error;
    ASSERT_TRUE(readPng(dir.file("demo-font.png"), &page, &error)) << error;
    ASSERT_EQ(page.channels, 4);
    // Every glyph but the space covers white ink outlined in black, inside the page.
    for (const uint32_t id : font->getCharacterSet()) {
        const engine::ccBMFontDef* glyph = font->glyph(id);
        ASSERT_NE(glyph, nullptr);
        SCOPED_TRACE(static_cast<char>(id));
        if (id == ' ') {
            EXPECT_EQ(glyph->rect.size.width, 0);
            EXPECT_EQ(glyph->xAdvance, 24);
            continue;
        }
        ASSERT_LE(glyph->rect.origin.x + glyph->rect.size.width, page.width);
        ASSERT_LE(glyph->rect.origin.y + glyph->rect.size.height, page.height);
        int white = 0, black = 0;
        for (int y = 0; y < glyph->rect.size.height; ++y) {
            for (int x = 0; x < glyph->rect.size.width; ++x) {
                const uint8_t* p = page.pixels.data() +
                                   (static_cast<size_t>(glyph->rect.origin.y + y) * page.width +
                                    static_cast<size_t>(glyph->rect.origin.x + x)) * 4;
                if (p[3] == 0) continue;
                (p[0] == 255 ? white : black) += 1;
            }
        }
        EXPECT_GE(white, 5 * 16);  // at least five dots
        EXPECT_GT(black, 0);
    }
}

// The toolkit's lists demo after its script (picture rows from the top): the list scrolled
// past row 0 (whose red is not at the list's top), the typed text inked in the text area, and
// the later pop-up over the overlap of the two.  The log names the tapped row once and the
// pop-ups' priorities, never the typed text.
TEST(SceneDemoProgram, ToolkitListsDemoScrollsTypesAndStacksTwoPopups) {
    const std::string script = std::string(ENGINE_TEST_DATA_DIR) + "/uitoolkit/lists.txt";
    TempDir dir;
    const ToolRun run = runTool(TOOL_SCENE_DEMO,
                                {"--demo", "toolkit-lists", "--frames", "45", "--fixed-step", "--headless",
                                 "--input-script", script, "--screenshot", dir.file("shot.png")},
                                dir);
    ASSERT_EQ(run.status, 0) << run.err;
    expectDemoRanClean(run);
    const std::string log = run.out + run.err;
    EXPECT_THAT(log, HasSubstr("toolkit demo: priorities -2048 -2148"));
    const size_t tapped = log.find("tapped");
    ASSERT_NE(tapped, std::string::npos);
    EXPECT_EQ(log.find("tapped", tapped + 1), std::string::npos);
    EXPECT_EQ(log.find("toolkit demo: row 0 tapped"), std::string::npos);
    EXPECT_EQ(log.find("world"), std::string::npos);
    PngImage shot;
    std::string error;
    ASSERT_TRUE(readPng(dir.file("shot.png"), &shot, &error)) << error;
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 960);
    // The list's top row is some later row's blue or green, not row 0's red.
    const Rgb top = pixelOf(shot, 40, 110);
    EXPECT_FALSE(near(top, {220, 60, 40}, 10));
    EXPECT_TRUE(near(top, {60, 90, 140}, 6) || near(top, {40, 120, 100}, 6));
    // The text in the text area: pixels near its colour where the text starts.
    int inked = 0;
    for (int y = 12; y < 45; ++y) {
        for (int x = 50; x < 190; ++x) inked += near(pixelOf(shot, x, y), {238, 227, 217}, 40) ? 1 : 0;
    }
    EXPECT_GT(inked, 40);
    // The first pop-up alone, then the overlap where the later one lies on top.
    EXPECT_TRUE(near(pixelOf(shot, 150, 500), {200, 150, 40}, 4));
    EXPECT_TRUE(near(pixelOf(shot, 320, 540), {150, 60, 190}, 4));
}

}  // namespace
}  // namespace enginetest
