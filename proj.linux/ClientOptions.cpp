/*
 * Turns the command line into a ClientOptions value and supplies the usage text. The parser walks
 * the arguments once, filling a local copy that reaches the caller only when every argument was
 * accepted; on failure the caller's options stay as they were and the error string says why.
 * Numbers go through one strict helper, which the size parser uses for each side. Options are
 * checked one by one and not against each other, so --reply-wait without --fixed-step is accepted.
 */
#include "proj.linux/ClientOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Also keeps both sides well within an int, so the narrowing in parseSize loses nothing.
constexpr long kMaxSide = 16384;

// Accepts plain decimal digits from 1 to the limit and writes the result only on success. The test
// of the first character refuses what strtol would let pass, such as " 5", "+5" or "-5". Leading
// zeros are allowed, so "007" is 7, while "12a" fails because the end pointer stops at the letter.
bool parsePositive(const char* text, long limit, long* out) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    // strtol sets errno when the number overflows but never clears it, so an older error would
    // otherwise be taken for a failure here.
    errno = 0;
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value <= 0 || value > limit) return false;
    *out = value;
    return true;
}

// Splits at the first small x: "640x960" gives "640" and "960". In "640x960x2" the second part is
// "960x2", which fails as a number, and "x960" fails on its empty width. Both sides are parsed
// before either is written, so the caller gets both or neither.
bool parseSize(const char* text, int* width, int* height) {
    const char* x = text != nullptr ? strchr(text, 'x') : nullptr;
    if (x == nullptr) return false;
    std::string w(text, static_cast<size_t>(x - text));
    long wv = 0;
    long hv = 0;
    if (!parsePositive(w.c_str(), kMaxSide, &wv) || !parsePositive(x + 1, kMaxSide, &hv)) return false;
    *width = static_cast<int>(wv);
    *height = static_cast<int>(hv);
    return true;
}

}  // namespace

// Returns a string literal, which the caller must not free. The limits and option names are
// repeated by hand in parseClientOptions, so a change there needs one here too.
const char* clientUsage() {
    return "usage: client [options]\n"
           "  --headless           draw offscreen (the default when DISPLAY is not set)\n"
           "  --frames N           end after the director has drawn N frames (N > 0)\n"
           "  --screenshot FILE    write a PNG: frame N with --frames, else the last frame\n"
           "  --size WxH           frame size in pixels (default 640x960)\n"
           "  --fixed-step         advance time by one frame period per frame, without waiting\n"
           "                       (the client lets its servers answer before each frame an\n"
           "                       input script acts on; frames spent so are not counted)\n"
           "  --reply-wait S       with --fixed-step, wait at most S seconds (1 to 600, default\n"
           "                       20) for the servers before a scripted frame, then go on\n"
           "  --cull-unread        off-screen, frames that no screenshot reads make all their GL\n"
           "                       calls under an empty scissor box, so the renderer skips their\n"
           "                       pixels (quicker scripted test runs; the pictures read are whole)\n"
           "  --resources DIR      the resources folder (default: resources beside the program)\n"
           "  --account-server URL the account server's base URL for this run (default: the\n"
           "                       \"AccountServer\" setting of game.cfg)\n"
           "  --input-script FILE  play the input of FILE, one command a line, at frame F:\n"
           "                       \"at F tap X Y\", \"at F drag X1 Y1 X2 Y2 STEPS\", \"at F type TEXT\"\n"
           "                       (\\n is Return), \"at F key Return\", \"at F screenshot FILE.png\"\n"
           "                       (a relative path under the folder the run starts in),\n"
           "                       \"at F accel X Y Z\" (an accelerometer sample in g, |v| <= 16);\n"
           "                       X and Y in design points from the lower left, # a comment\n"
           "  --help               this text\n";
}

bool parseClientOptions(int argc, const char* const argv[], ClientOptions* options, std::string* error) {
    // Starts from the defaults of ClientOptions. When an option is repeated, the last value wins.
    ClientOptions parsed;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the value and moves i past it, which works because i is
        // captured by reference. Whatever stands there is taken, even another option: "--frames
        // --headless" fails with "--headless" as the bad count. The form "--frames=5" never gets
        // here and ends as an unknown option.
        auto value = [&](const char** out) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        const char* text = nullptr;
        if (arg == "--headless") {
            parsed.headless = true;
        } else if (arg == "--fixed-step") {
            parsed.fixedStep = true;
        } else if (arg == "--cull-unread") {
            parsed.cullUnread = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only sets a flag and parsing goes on, so a bad argument after --help still makes the
            // call fail.
            parsed.help = true;
        } else if (arg == "--frames") {
            if (!value(&text)) return false;
            long frames = 0;
            // The limit is the largest 32-bit int, so the cast below keeps the value even where
            // long is wider.
            if (!parsePositive(text, 2147483647L, &frames)) {
                *error = std::string("--frames needs a positive count, not \"") + text + "\"";
                return false;
            }
            parsed.frames = static_cast<int>(frames);
        } else if (arg == "--reply-wait") {
            if (!value(&text)) return false;
            long seconds = 0;
            if (!parsePositive(text, 600L, &seconds)) {
                *error = std::string("--reply-wait needs seconds from 1 to 600, not \"") + text + "\"";
                return false;
            }
            parsed.replyWaitSeconds = static_cast<int>(seconds);
        } else if (arg == "--screenshot") {
            if (!value(&text)) return false;
            // An empty argument, as a shell passes for "", counts as a missing name.
            if (*text == '\0') {
                *error = "--screenshot needs a file name";
                return false;
            }
            parsed.screenshot = text;
        } else if (arg == "--size") {
            if (!value(&text)) return false;
            // Writes straight into the local copy, which is dropped if the size is refused.
            if (!parseSize(text, &parsed.width, &parsed.height)) {
                *error = std::string("--size needs WxH with sides from 1 to 16384, not \"") + text + "\"";
                return false;
            }
        } else if (arg == "--resources") {
            if (!value(&text)) return false;
            if (*text == '\0') {
                *error = "--resources needs a folder";
                return false;
            }
            parsed.resources = text;
        } else if (arg == "--account-server") {
            if (!value(&text)) return false;
            if (*text == '\0') {
                *error = "--account-server needs a URL";
                return false;
            }
            parsed.accountServer = text;
        } else if (arg == "--input-script") {
            if (!value(&text)) return false;
            if (*text == '\0') {
                *error = "--input-script needs a file name";
                return false;
            }
            parsed.inputScript = text;
        } else {
            *error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    *options = parsed;
    return true;
}
