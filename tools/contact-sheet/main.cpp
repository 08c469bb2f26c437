// contact-sheet OUT.png [--columns N] [--width W] PICTURE.png...
// Shrinks the pictures onto one PNG, each labelled with its file name without ".png", in the
// order given, N to a row (default 6), W pixels wide at most (default 240).  Prints
// "contact-sheet: P pictures, W x H".  Exit status: 0; 1 when a picture cannot be read (the
// sheet is still written, its cell left dark red, the path named on standard error) or the
// sheet cannot be made; 2 for bad usage.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/contact-sheet/ContactSheet.h"

namespace {

int usage() {
    std::fputs("usage: contact-sheet OUT.png [--columns N] [--width W] PICTURE.png...\n", stderr);
    return 2;
}

// A whole number within [low, high] from `text`, or -1.
int number(const char* text, int low, int high) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return -1;
    return static_cast<int>(value);
}

std::string labelOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.erase(name.size() - 4);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int columns = 6;
    int width = 240;
    std::vector<contactsheet::Entry> entries;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--columns" || arg == "--width") {
            if (i + 1 >= argc) return usage();
            const int value = arg == "--columns" ? number(argv[++i], 1, 64) : number(argv[++i], 16, 1024);
            if (value < 0) return usage();
            (arg == "--columns" ? columns : width) = value;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else if (out.empty()) {
            out = arg;
        } else {
            entries.push_back({arg, labelOf(arg)});
        }
    }
    if (out.empty() || entries.empty()) return usage();
    contactsheet::Result result;
    std::string error;
    if (!contactsheet::writeSheet(entries, columns, width, out, &result, &error)) {
        std::fprintf(stderr, "contact-sheet: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& path : result.unreadable) std::fprintf(stderr, "contact-sheet: cannot read %s\n", path.c_str());
    std::printf("contact-sheet: %zu pictures, %d x %d\n", entries.size(), result.width, result.height);
    return result.unreadable.empty() ? 0 : 1;
}
