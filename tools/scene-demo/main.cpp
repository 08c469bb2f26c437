// scene-demo: runs one of the engine's demo scenes the way the client runs the game (same
// options, surface, screenshot and exit codes), for looking at what the engine draws.
//
//   scene-demo [--demo NAME] [--stats] [--seed S] [--type TEXT] [client options]
//   scene-demo --demo scenefile --file F.ccbi [--class NAME=BASE]... [client options]
//   scene-demo --demo armature [--file F.ExportJson --armature NAME --movement NAME|INDEX
//              --speed S] [client options]
//   scene-demo --demo widgets [--file F.json|F.csb] [--type TEXT] [client options]
//   scene-demo --demo battle [--battle-body FILE] [--power-change BEFORE,AFTER] [client options]
//   scene-demo --demo guide [--step N] [client options]
//   scene-demo --demo screens-AREA [--page NAME] [client options]
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Classes/SmartRes.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/PathChecks.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "engine/support/Random.h"
#include "proj.linux/ClientOptions.h"
#include "proj.linux/ClientRun.h"
#include "proj.linux/InputScript.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace {

// Runs a chosen demo scene inside the client's own application loop. The command line is split in
// two: the demo's options fill a DemoContext, and the remaining arguments go to the client's
// parser. main() then checks that the options suit the demo, picks the resources folder and seeds
// the random source. runClientApplication() drives SceneDemoApp, which sets up the director and
// view, completes the context with the design size and builds the scene. The exit status is 2 for
// bad usage, 1 when the scene could not be built, and otherwise what the run returned.
const char* const kProgram = "scene-demo";

// Joins three parts: the fixed text, the list from demoNames() so that the help follows the demo
// table, and the client's own option list without its first line.
std::string usage() {
    std::string text =
        "usage: scene-demo [--demo NAME] [--stats] [--seed S] [--type TEXT] [options]\n"
        "       scene-demo --demo scenefile --file F.ccbi [--class NAME=BASE]... [options]\n"
        "       scene-demo --demo armature [--file F.ExportJson] [--armature NAME]\n"
        "                  [--movement NAME|INDEX] [--speed S] [options]\n"
        "       scene-demo --demo widgets [--file F.json|F.csb] [--type TEXT] [options]\n"
        "       scene-demo --demo battle [--battle-body FILE] [--power-change BEFORE,AFTER] [options]\n"
        "       scene-demo --demo guide [--step N] [options]\n"
        "       scene-demo --demo screens-AREA [--page NAME] [options]\n"
        "  --demo NAME          the demo to run (default sprites): " +
        scenedemo::demoNames() +
        "\n"
        "  --stats              show the statistics display\n"
        "  --seed S             seed of the demo's pseudo-random draws (0 to 4294967295, default 1)\n"
        "  --type TEXT          ui2d: typed into the text field once it is attached; controls:\n"
        "                       typed into the account box, opened at the first frame; widgets:\n"
        "                       typed into the first text field once it is on stage; the two\n"
        "                       characters \\n stand for Return, which ends input\n"
        "  --file F.ccbi        scenefile: the compiled scene file to preview\n"
        "  --class NAME=BASE    scenefile: read the game class NAME with the loader of the\n"
        "                       standard class BASE (repeatable); other classes without a\n"
        "                       loader are read as CCLayer\n"
        "  --battle-body FILE   battle: a recorded BattleResult body instead of the tutorial battle\n"
        "  --power-change BEFORE,AFTER  battle: the player's battle power last shown and latest\n"
        "                       (whole numbers); closing the settlement then shows the change\n"
        "  --file F.ExportJson  armature: the export to preview instead of the demo rig\n"
        "  --armature NAME      armature: the armature of --file to show (default the one\n"
        "                       named like the file, else the first it holds)\n"
        "  --movement NAME|INDEX  armature: the movement to play looping, by name or index\n"
        "                       (default: the rig's \"swing\" and \"loop\", or index 0 of --file)\n"
        "  --speed S            armature: the playback speed scale (default 1)\n"
        "  --step N             guide: the tutorial step shown, 0 to 14 (default 0)\n"
        "  --file F.json|F.csb  widgets: the widget file to show instead of the demo file\n"
        "  --page NAME          screens-*: the page to start on (1 to 32 of a-z, 0-9, _ and -;\n"
        "                       default the first; a page the demo lacks is logged, the first shown)\n"
        "and the client's options:\n";
    std::string client = clientUsage();
    // The client's own first line names the client.
    const size_t firstLine = client.find('\n');
    // Without a line break there is no first line to drop, so the client's text is kept whole.
    text += firstLine == std::string::npos ? client : client.substr(firstLine + 1);
    return text;
}

// An optional minus and 1 to 18 decimal digits: a whole number any 64-bit reading keeps.
bool wholeNumber(const std::string& text) {
    // A lone "-" gives start 1 and digits 0 and is refused, as is an empty text. A leading "+"
    // fails the digit loop.
    const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t digits = text.size() - start;
    if (digits == 0 || digits > 18) return false;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

struct DemoOptions {
    // The usage text names this default too, so the two have to change together.
    std::string demo = "sprites";
    scenedemo::DemoContext context;
    // Kept apart from the context because a speed equal to the default would look as if no option
    // had been given; main() uses the flag to refuse these options for other demos.
    bool armatureOptions = false;  // --armature, --movement or --speed given
};

// Takes scene-demo's own options out of argv; the rest (argv[0] first) goes to the client's
// parser.  False with `error` for bad usage.
bool stripDemoOptions(int argc, char** argv, DemoOptions* options, std::vector<const char*>* rest,
                      std::string* error) {
    rest->push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each name in this list needs its own branch below. The last branch is a plain else meant
        // for --seed, so a name added here without a branch would have its value parsed as a seed.
        if (arg == "--demo" || arg == "--seed" || arg == "--type" || arg == "--file" || arg == "--class" ||
            arg == "--armature" || arg == "--movement" || arg == "--speed" || arg == "--battle-body" ||
            arg == "--power-change" || arg == "--step" || arg == "--page") {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            // The next argument is taken as the value whatever it looks like: "--demo --stats"
            // asks for a demo called "--stats" and does not turn the statistics on. When an option
            // is repeated the later value replaces the earlier one, except for --class, which
            // collects them.
            const std::string value = argv[++i];
            if (arg == "--demo") {
                options->demo = value;
            } else if (arg == "--type") {
                options->context.typeText = inputscript::typedText(value);
            } else if (arg == "--file") {
                // main() and the demos read an empty file name as "no --file given", so an empty
                // value is refused here instead of passing for that.
                if (value.empty()) {
                    *error = "--file needs a file name";
                    return false;
                }
                // The file layer never looks in the working directory.
                options->context.file = engine::platform::absolutePath(value);
            } else if (arg == "--battle-body") {
                if (value.empty()) {
                    *error = "--battle-body needs a file name";
                    return false;
                }
                options->context.battleBody = engine::platform::absolutePath(value);
            } else if (arg == "--power-change") {
                const size_t comma = value.find(',');
                // The npos test has to come first. Without it "12" would pass as both numbers,
                // because npos + 1 wraps to 0 and both substr calls return the whole text. "1,2,3"
                // fails since its second part, "2,3", holds a comma.
                if (comma == std::string::npos || !wholeNumber(value.substr(0, comma)) ||
                    !wholeNumber(value.substr(comma + 1))) {
                    *error = "--power-change \"" + value + "\": not BEFORE,AFTER (two whole numbers)";
                    return false;
                }
                // Both numbers stay text, and a non-empty powerBefore is how main() later knows
                // that the option was given.
                options->context.powerBefore = value.substr(0, comma);
                options->context.powerAfter = value.substr(comma + 1);
            } else if (arg == "--armature" || arg == "--movement") {
                if (value.empty()) {
                    *error = arg + " needs a name";
                    return false;
                }
                (arg == "--armature" ? options->context.armature : options->context.movement) = value;
                options->armatureOptions = true;
            } else if (arg == "--speed") {
                char* end = nullptr;
                const float speed = strtof(value.c_str(), &end);
                // The comparisons are negated so that NaN is refused: strtof accepts "nan", and
                // every ordered comparison with NaN is false. "inf" fails the upper bound, and
                // "2.5x" leaves end at the "x".
                if (value.empty() || *end != '\0' || !(speed > 0) || !(speed <= 100)) {
                    *error = "--speed \"" + value + "\": not a number above 0 and up to 100";
                    return false;
                }
                options->context.speed = speed;
                options->armatureOptions = true;
            } else if (arg == "--step") {
                char* end = nullptr;
                const long step = strtol(value.c_str(), &end, 10);
                // strtol would take a sign or leading blanks, and "-1" would get past the upper
                // bound, so the first character must be a digit. A number too large for long comes
                // back as LONG_MAX and fails the same bound, so errno is not needed.
                if (value.empty() || value[0] < '0' || value[0] > '9' || *end != '\0' || step > 14) {
                    *error = "--step \"" + value + "\": not a step from 0 to 14";
                    return false;
                }
                options->context.step = static_cast<int>(step);
            } else if (arg == "--page") {
                if (!scenedemo::isPageName(value)) {
                    *error = "--page \"" + value + "\": not a page name (1 to 32 of a-z, 0-9, _ and -)";
                    return false;
                }
                options->context.page = value;
            } else if (arg == "--class") {
                const size_t equals = value.find('=');
                // The split is at the first "=", and both sides must be non-empty: "A=B=C" gives
                // the name "A" and the base "B=C", while "=B" and "A=" are refused.
                if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
                    *error = "--class \"" + value + "\": not NAME=BASE";
                    return false;
                }
                options->context.classes.emplace_back(value.substr(0, equals), value.substr(equals + 1));
            } else {
                // strtoull reports overflow through errno but does not clear it on success, so a
                // value left by an earlier call would make a good seed fail the test below.
                errno = 0;
                char* end = nullptr;
                const unsigned long long seed = strtoull(value.c_str(), &end, 10);
                // strtoull wraps a negative number to a large unsigned one instead of failing,
                // hence the test for a leading digit. 4294967295 passes and 4294967296 is refused.
                if (value.empty() || value[0] < '0' || value[0] > '9' || errno != 0 || *end != '\0' ||
                    seed > 0xFFFFFFFFull) {
                    *error = "--seed \"" + value + "\": not a number from 0 to 4294967295";
                    return false;
                }
                options->context.seed = static_cast<unsigned int>(seed);
            }
        } else if (arg == "--stats") {
            options->context.stats = true;
        } else {
            // Unknown arguments are not an error here; the client's parser judges them. The
            // pointers are those of argv, not copies.
            rest->push_back(argv[i]);
        }
    }
    return true;
}

// The folder of this executable, or "" when it cannot be read.
std::string executableFolder() {
    std::vector<char> buffer(4096);
    // readlink writes no terminating zero, so the string is built from the returned length. A path
    // longer than 4095 bytes would arrive cut short.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return std::string();
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    // "/opt/x/scene-demo" gives "/opt/x". A program directly under the root gives "", which main()
    // treats like an unreadable path.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Connects one demo to the application's start and pause events. The demo is held by reference and
// must outlive this object; the context is a copy, because launching fills in its design size.
// Read failed() after the run.
class SceneDemoApp : public CCApplication {
public:
    SceneDemoApp(const scenedemo::Demo& demo, const scenedemo::DemoContext& context)
        : m_demo(demo), m_context(context) {}

    bool applicationDidFinishLaunching() override {
        CCDirector* director = CCDirector::sharedDirector();
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        director->setOpenGLView(view);
        // This has to precede makeDemoScene(), since demos lay themselves out by context.design.
        // It also has to follow setOpenGLView(), as it starts from the window size the director
        // reports.
        m_context.design = SmartRes::designSizeFor(director->getWinSizeInPixels()).getScreenSize();
        view->setDesignResolutionSize(m_context.design.width, m_context.design.height, kResolutionShowAll);
        // The 1.0 matters: 1 / 30 in integers would be an interval of 0 instead of about 33 ms.
        director->setAnimationInterval(1.0 / 30);
        director->setDepthTest(false);
        director->setDisplayStats(m_context.stats);

        // The demo assets first, then the bundle itself.
        CCFileUtils::sharedFileUtils()->setSearchPaths({"demo/", ""});

        CCScene* scene = scenedemo::makeDemoScene(m_demo, m_context);
        // A demo returns null when something it needs cannot be loaded, as the widgets demo does
        // for an unreadable widget file. The flag carries that to main(), which turns it into exit
        // status 1.
        if (scene == nullptr) {
            CCLog("scene-demo: the demo \"%s\" made no scene", m_demo.name);
            m_failed = true;
            return false;
        }
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { CCDirector::sharedDirector()->pause(); }
    void applicationWillEnterForeground() override { CCDirector::sharedDirector()->resume(); }
    // Whether the demo could not be built (a file, movement, armature or class it was asked
    // for): the run then ends without frames and exits 1.
    bool failed() const { return m_failed; }

private:
    const scenedemo::Demo& m_demo;
    scenedemo::DemoContext m_context;
    bool m_failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    engine::markMainThread();

    DemoOptions demoOptions;
    std::vector<const char*> rest;
    ClientOptions options;
    std::string error;
    // The order counts: stripDemoOptions() fills rest, which the client's parser then reads, and
    // when the first fails the second is not run, so error keeps the first problem found.
    if (!stripDemoOptions(argc, argv, &demoOptions, &rest, &error) ||
        !parseClientOptions(static_cast<int>(rest.size()), rest.data(), &options, &error)) {
        fprintf(stderr, "%s: %s\n%s", kProgram, error.c_str(), usage().c_str());
        return 2;
    }
    // Help is answered after both parsers succeed but before the demo is looked up, so it works
    // with an unknown demo name, while a malformed option still ends with status 2.
    if (options.help) {
        fputs(usage().c_str(), stdout);
        return 0;
    }
    const scenedemo::Demo* demo = scenedemo::findDemo(demoOptions.demo);
    if (demo == nullptr) {
        fprintf(stderr, "%s: no demo \"%s\"; the demos: %s\n", kProgram, demoOptions.demo.c_str(),
                scenedemo::demoNames().c_str());
        return 2;
    }
    const bool sceneFile = demoOptions.demo == "scenefile";
    const bool armature = demoOptions.demo == "armature";
    const bool widgets = demoOptions.demo == "widgets";
    // The chain stops at the first mismatch, so one message is printed even when several options
    // do not fit the demo.
    const char* misuse = nullptr;
    if (sceneFile && demoOptions.context.file.empty()) {
        misuse = "--demo scenefile needs --file F.ccbi";
    } else if (!sceneFile && !armature && !widgets && !demoOptions.context.file.empty()) {
        misuse = "--file belongs to --demo scenefile, --demo armature or --demo widgets";
    } else if (!sceneFile && !demoOptions.context.classes.empty()) {
        misuse = "--class belongs to --demo scenefile";
    } else if (!armature && demoOptions.armatureOptions) {
        misuse = "--armature, --movement and --speed belong to --demo armature";
    } else if (armature && demoOptions.context.file.empty() && !demoOptions.context.armature.empty()) {
        // Without a file the built-in rig is shown, so there is no export to pick an armature
        // from; --movement and --speed remain valid for it.
        misuse = "--armature needs --file F.ExportJson";
    } else if (demoOptions.demo != "battle" && !demoOptions.context.powerBefore.empty()) {
        misuse = "--power-change belongs to --demo battle";
    }
    if (misuse != nullptr) {
        fprintf(stderr, "%s: %s\n%s", kProgram, misuse, usage().c_str());
        return 2;
    }
    // The bundle is the resources folder beside the program, where the demo assets are
    // generated, unless --resources names another.
    if (options.resources.empty()) {
        const std::string folder = executableFolder();
        // When the folder is unknown, resources stays empty and is passed on to the client's run
        // like that.
        if (!folder.empty()) options.resources = folder + "/resources";
    }

    std::mt19937 generator(demoOptions.context.seed);
    // The mask drops the top bit of the 32-bit draw, so the int is never negative: 0xFFFFFFFF
    // becomes 2147483647. The standard fixes this generator's sequence, so the same seed repeats
    // the same draws. The lambda refers to the local generator.
    setRandomSource([&generator]() { return static_cast<int>(generator() & 0x7FFFFFFFu); });

    int status = 0;
    {
        // The inner block destroys the app before the random source is removed below.
        SceneDemoApp app(*demo, demoOptions.context);
        const std::string title = std::string("scene-demo: ") + demo->name;
        // A scene or armature file that cannot be read ends the run before the GL context is
        // made, as bad usage does (the demo checks it again when it reads the file).
        const std::string& file = demoOptions.context.file;
        // Null for the widgets demo, whose file is therefore not checked ahead; an unreadable one
        // shows up when the scene is built and ends in status 1 through failed().
        const char* kind = sceneFile ? "scene" : armature ? "armature" : nullptr;
        status = runClientApplication(
            options, app, kProgram, title.c_str(), []() { engine::CCDirector::sharedDirector()->end(); },
            [&file, kind]() { return kind == nullptr || file.empty() || scenedemo::demoFileReadable(file, kind); });
        // A scene that could not be built decides the exit status, whatever the run itself
        // returned.
        if (app.failed()) status = 1;
    }
    // The source refers to generator, which ends with main(), so it is taken out while generator
    // still exists.
    setRandomSource(nullptr);
    return status;
}
