// render-text: renders a text with the engine's system-font renderer (the one labels use)
// and saves the bitmap through CCImage::saveToFile.  Exits 2 on bad arguments, 1 when the
// text cannot be rendered or the file cannot be written.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCImage.h"
#include "engine/support/ScopedLogSink.h"
#include "engine/support/NumberParse.h"
#include "engine/platform/PathChecks.h"

namespace {

// The engine's own limits on a text bitmap; values beyond them can never render.
constexpr int kMaxSide = 8192;

// Printed whole for --help and -h only; a refused command line gets a shorter usage line from
// main. The defaults quoted here repeat the initialisers in Options, so change both together.
const char kUsage[] =
    "usage: render-text [OPTIONS] --out FILE TEXT\n"
    "Renders TEXT with the system fonts (Chinese included) and writes it to FILE: PNG with\n"
    "alpha when FILE contains \".png\", JPEG otherwise.\n"
    "  --size N              font size in pixels (default 32)\n"
    "  --box WxH             text box; 0 fits the text in that direction (default 0x0)\n"
    "  --align 0xVH          V: 1 top, 2 bottom, 3 centre; H: 1 left, 2 right, 3 centre\n"
    "                        (default 0x33)\n"
    "  --font NAME           font family, or a font file name whose base name is the\n"
    "                        family; unknown names use the system font\n"
    "  --color RRGGBB        text colour (default FFFFFF)\n"
    "  --stroke RRGGBB:W     outline of colour RRGGBB and width W pixels\n"
    "  --shadow DX,DY[,B]    shadow DX right and DY up, blurred over B pixels\n"
    "  --out FILE            where to write the image (required)\n"
    "Example: render-text --size 32 --box 300x120 --align 0x33 --stroke 000000:2 \\\n"
    "             --shadow 3,-3,2 --out hello.png \"你好, World\"\n";

// Holds the defaults until parseArguments overwrites them. Colour components run from 0 to 1, and
// the stroke and shadow values count only when their flag is set.
struct Options {
    int size = 32;
    int boxWidth = 0;
    int boxHeight = 0;
    int align = engine::CCImage::kAlignCenter;
    std::string font;
    float color[3] = {1, 1, 1};
    bool stroke = false;
    float strokeColor[3] = {0, 0, 0};
    float strokeWidth = 0;
    bool shadow = false;
    float shadowX = 0;
    float shadowY = 0;
    float shadowBlur = 0;
    std::string out;
    // Needed beside text because an empty TEXT argument is accepted, so an empty string cannot
    // stand for "not given".
    bool haveText = false;
    std::string text;
};

// A reason for refusing the arguments, printed before the usage.
struct ArgumentError {
    std::string message;
};

// Does not return, so the parsers use it as a guard and carry on below it without an else. main
// catches the error and exits with 2.
[[noreturn]] void refuse(const std::string& message) { throw ArgumentError{message}; }

// A whole decimal integer in [low, high].
int parseInt(const std::string& option, const std::string& text, int low, int high) {
    // strtol by itself would skip leading blanks and accept a plus sign, so " 5" and "+5" are
    // refused here. A lone "-" gets through, but strtol then converts nothing and leaves end on
    // the dash, which the next test refuses. The cast matters because isdigit is undefined for
    // negative char values.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) {
        refuse(option + " expects a whole number, got \"" + text + "\"");
    }
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12px" stops at the p and is refused; a number too long for a long sets errno.
    if (*end != '\0' || errno != 0) refuse(option + " expects a whole number, got \"" + text + "\"");
    // Both bounds are inclusive and compared as long, so the cast to int below cannot lose digits.
    if (value < low || value > high) {
        refuse(option + " must be between " + std::to_string(low) + " and " + std::to_string(high) + ", got " +
               text);
    }
    return static_cast<int>(value);
}

// A finite decimal number with |value| ≤ limit.
float parseNumber(const std::string& option, const std::string& text, double limit) {
    // An empty text becomes '\0', which fails every test below. Checking the first character also
    // keeps out leading blanks and words such as "inf" and "nan"; a signed "-inf" is left to the
    // test after the conversion.
    const char first = text.empty() ? '\0' : text[0];
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+' || first == '.')) {
        refuse(option + " expects a number, got \"" + text + "\"");
    }
    char* end = nullptr;
    const double value = engine::c_strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) refuse(option + " expects a number, got \"" + text + "\"");
    // Compared as double, before narrowing to float. The limit itself is allowed, with either
    // sign.
    if (std::fabs(value) > limit) refuse(option + " value " + text + " is out of range");
    return static_cast<float>(value);
}

// RRGGBB (an optional leading '#') as three components 0..1.
void parseColor(const std::string& option, const std::string& text, float out[3]) {
    // Drops one '#' at most, so "##FFFFFF" still fails the length test. The message quotes the
    // text as typed.
    const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    // After this test strtoul cannot fail or stop early. It would otherwise accept "0x1234", which
    // also has six characters, but x is not in the permitted set.
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        refuse(option + " expects a colour as RRGGBB (six hex digits), got \"" + text + "\"");
    }
    const unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
    // Red sits in the top byte: FF8000 gives 255, 128 and 0, so about 1.0, 0.502 and 0.
    out[0] = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(rgb & 0xFF) / 255.0f;
}

// `text` cut at every `separator`.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        // Empty parts are kept, so the callers' counts see every separator: "3,-3,2" gives three
        // parts, "3," gives "3" and "", and a text with no separator gives itself as the only
        // part.
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Cuts at the first x of either case and lets parseInt judge both halves: "300x120" gives 300 and
// 120, "300x" fails on the empty height, and "3x4x5" fails because "4x5" is not a whole number.
void parseBox(const std::string& text, Options* options) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) refuse("--box expects WxH, e.g. 300x120, got \"" + text + "\"");
    options->boxWidth = parseInt("--box width", text.substr(0, x), 0, kMaxSide);
    options->boxHeight = parseInt("--box height", text.substr(x + 1), 0, kMaxSide);
}

void parseAlign(const std::string& text, Options* options) {
    const bool hexForm = text.size() == 4 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    // A text of the wrong shape yields 0 for both digits, so the range test below refuses it with
    // the same message as a digit out of range. In "0x3A" the A becomes 17 and is refused too.
    const int vertical = hexForm ? text[2] - '0' : 0;
    const int horizontal = hexForm ? text[3] - '0' : 0;
    if (vertical < 1 || vertical > 3 || horizontal < 1 || horizontal > 3) {
        refuse("--align expects 0xVH with V (1 top, 2 bottom, 3 centre) and H (1 left, 2 right, 3 centre), "
               "e.g. 0x33, got \"" + text + "\"");
    }
    // Puts the vertical digit in the high four bits: for "0x13", 1 << 4 | 3 is 19, which is 0x13
    // again.
    options->align = vertical << 4 | horizontal;
}

// Writes straight into options as it goes. A refusal halfway does no harm, since the exception
// abandons the whole Options object in parseArguments.
void parseStroke(const std::string& text, Options* options) {
    const std::vector<std::string> parts = split(text, ':');
    if (parts.size() != 2) refuse("--stroke expects RRGGBB:WIDTH, e.g. 000000:2, got \"" + text + "\"");
    parseColor("--stroke", parts[0], options->strokeColor);
    options->strokeWidth = parseNumber("--stroke width", parts[1], kMaxSide);
    // parseNumber lets zero and negative values through. The test is on the narrowed float, so a
    // width too tiny for a float, which becomes 0, is refused as well.
    if (!(options->strokeWidth > 0)) refuse("--stroke width must be above 0, got " + parts[1]);
    options->stroke = true;
}

// DX and DY may be negative. Without a third part the blur keeps its default of 0.
void parseShadow(const std::string& text, Options* options) {
    const std::vector<std::string> parts = split(text, ',');
    if (parts.size() != 2 && parts.size() != 3) {
        refuse("--shadow expects DX,DY or DX,DY,BLUR, e.g. 3,-3,2, got \"" + text + "\"");
    }
    options->shadowX = parseNumber("--shadow DX", parts[0], kMaxSide);
    options->shadowY = parseNumber("--shadow DY", parts[1], kMaxSide);
    if (parts.size() == 3) {
        options->shadowBlur = parseNumber("--shadow BLUR", parts[2], kMaxSide);
        if (options->shadowBlur < 0) refuse("--shadow BLUR must not be negative, got " + parts[2]);
    }
    options->shadow = true;
}

// One pass from left to right, with options and TEXT in any order. The two required items can only
// be judged after the loop, since either may come last.
Options parseArguments(int argc, char** argv) {
    Options options;
    std::vector<std::string> seen;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An empty argument, a lone "-" and anything after "--" count as TEXT. A text that starts
        // with a dash therefore needs "--" before it.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (options.haveText) refuse("more than one TEXT given (quote a text with spaces)");
            options.text = arg;
            options.haveText = true;
            continue;
        }
        // Only the first "--" gets here; a second one is taken as TEXT by the branch above.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        static const char* const kOptions[] = {"--size",   "--box",    "--align", "--font",
                                               "--color",  "--stroke", "--shadow", "--out"};
        bool known = false;
        for (const char* name : kOptions) known = known || arg == name;
        if (!known) refuse("unknown option \"" + arg + "\"");
        // A repeated option is refused rather than letting the last one win, even when both values
        // agree.
        for (const std::string& earlier : seen) {
            if (earlier == arg) refuse(arg + " given twice");
        }
        seen.push_back(arg);
        if (i + 1 >= argc) refuse(arg + " needs a value");
        // The next argument is taken whatever it looks like, so values with a leading dash work,
        // as in "--shadow -3,3".
        const std::string value = argv[++i];
        // The final else serves --out and relies on the check against kOptions above. A name added
        // to that table without its own branch here would end up setting the output file.
        if (arg == "--size") {
            options.size = parseInt(arg, value, 1, kMaxSide);
        } else if (arg == "--box") {
            parseBox(value, &options);
        } else if (arg == "--align") {
            parseAlign(value, &options);
        } else if (arg == "--font") {
            if (value.empty()) refuse("--font needs a name");
            options.font = value;
        } else if (arg == "--color") {
            parseColor(arg, value, options.color);
        } else if (arg == "--stroke") {
            parseStroke(value, &options);
        } else if (arg == "--shadow") {
            parseShadow(value, &options);
        } else {
            if (value.empty()) refuse("--out needs a file name");
            options.out = value;
        }
    }
    if (options.out.empty()) refuse("no --out FILE given");
    if (!options.haveText) refuse("no TEXT given");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before parsing so that help works even when the other arguments are wrong or
    // incomplete. It stops at "--", after which "-h" is ordinary text.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    Options options;
    try {
        options = parseArguments(argc, argv);
    } catch (const ArgumentError& error) {
        std::fprintf(stderr,
                     "render-text: %s\n"
                     "usage: render-text [OPTIONS] --out FILE TEXT (render-text --help lists the options)\n",
                     error.message.c_str());
        return 2;
    }
    const std::string out = engine::platform::absolutePath(options.out);
    // Matches lower case only and anywhere in the path. The same flag picks the format passed to
    // saveToFile and the word in the success message.
    const bool png = out.find(".png") != std::string::npos;
    // Tested before rendering, so an unusable output path is reported without doing the work
    // first.
    const std::string problem = engine::platform::outputFileProblem(out);
    if (!problem.empty()) {
        std::fprintf(stderr, "render-text: cannot write %s: %s\n", out.c_str(), problem.c_str());
        return 1;
    }

    engine::ScopedLogSink quiet;
    // Failures below set this instead of returning, so the purge at the end runs on each of these
    // paths.
    int status = 0;
    {
        // Lives in an inner block so that the image is destroyed before purgeFileUtils runs.
        engine::CCImage image;
        // --font refuses an empty value, so an empty options.font can only mean that the option
        // was not given; null is passed for it.
        if (!image.initWithStringShadowStroke(options.text.c_str(), options.boxWidth, options.boxHeight,
                                              options.align, options.font.empty() ? nullptr : options.font.c_str(),
                                              options.size, options.color[0], options.color[1], options.color[2],
                                              options.shadow, options.shadowX, options.shadowY, 1.0f,
                                              options.shadowBlur, options.stroke, options.strokeColor[0],
                                              options.strokeColor[1], options.strokeColor[2], options.strokeWidth)) {
            std::fprintf(stderr,
                         "render-text: cannot render the text: with a box of 0 an empty text has nothing to "
                         "draw, a text may hold at most 64 KiB, and the picture at most 8192 pixels a side "
                         "and 16 Mi pixels\n");
            status = 1;
        } else if (!image.saveToFile(out.c_str(), !png)) {
            std::fprintf(stderr, "render-text: cannot write %s\n", out.c_str());
            status = 1;
        } else {
            std::printf("render-text: wrote %s (%s, %d x %d pixels)\n", out.c_str(), png ? "PNG" : "JPEG",
                        image.getWidth(), image.getHeight());
        }
    }
    engine::CCFileUtils::purgeFileUtils();
    return status;
}
