// ccbc: compiles a scene description ("ccbc-1" JSON) into a ".ccbi" scene file, or lists the
// references and bindings it holds.
//   ccbc IN.json OUT.ccbi [--no-lint]
//   ccbc --list IN.json [--no-lint]
// Exit 0 on success, 1 when the input cannot be read or compiled (diagnostics on stderr,
// nothing written), 2 for bad usage.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/PathChecks.h"
#include "engine/platform/PngWriter.h"
#include "tools/ccbi/JsonTree.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/ToolInput.h"
#include "tools/ccbi/Writer.h"

namespace {

const char kUsage[] =
    "usage: ccbc IN.json OUT.ccbi [--no-lint]\n"
    "       ccbc --list IN.json [--no-lint]\n";

// Prints the reason, if there is one, then the usage text, and returns the exit code so that
// callers can end with "return usage(...)".
int usage(const char* reason) {
    if (reason != nullptr) std::fprintf(stderr, "ccbc: %s\n", reason);
    std::fputs(kUsage, stderr);
    return 2;
}

// The callback given to writeFileReplacing: it gets the open file and, as context, the address of
// the byte vector passed there. A short write returns false, so the caller sees the failure.
bool fill(FILE* file, void* context) {
    const auto* bytes = static_cast<const std::vector<uint8_t>*>(context);
    return std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
}

int run(int argc, char** argv) {
    bool lint = true;
    bool list = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-lint") {
            lint = false;
        } else if (arg == "--list") {
            list = true;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.empty() || arg[0] == '-') {
            // Options may stand before, between or after the file names. A name that starts with
            // "-", or an empty one, is refused here and does not reach the file list.
            return usage(("unknown option \"" + arg + "\"").c_str());
        } else {
            files.push_back(arg);
        }
    }
    // --list takes the input alone; compiling takes an input and an output.
    if (files.size() != (list ? 1u : 2u)) return usage(nullptr);
    const std::string& in = files[0];

    std::string text;
    switch (ccbi::readToolInput(in, ccbi::kMaxJsonSize, text)) {
        case ccbi::ReadResult::kCannotRead:
            std::fprintf(stderr, "ccbc: %s: cannot read the file\n", in.c_str());
            return 1;
        case ccbi::ReadResult::kTooLarge:
            std::fprintf(stderr, "ccbc: %s: larger than 16 MiB\n", in.c_str());
            return 1;
        case ccbi::ReadResult::kOk: break;
    }
    ccbi::File file;
    std::vector<ccbi::Diagnostic> diagnostics;
    // Every diagnostic collected is printed, not just the first. The last argument carries
    // --no-lint to the compiler.
    if (!ccbi::fromJson(text, file, diagnostics, lint)) {
        for (const ccbi::Diagnostic& d : diagnostics) {
            std::fprintf(stderr, "%s: error: %s\n", in.c_str(), ccbi::formatDiagnostic(d).c_str());
        }
        return 1;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    // The scene is encoded in memory before the output path is touched. This happens in --list
    // mode too, so a scene that cannot be encoded fails there as well.
    if (!ccbi::write(file, bytes, error)) {
        std::fprintf(stderr, "%s: error: %s\n", in.c_str(), error.c_str());
        return 1;
    }
    if (list) {
        std::string out;
        for (const std::string& line : ccbi::references(file)) out += line + "\n";
        std::fputs(out.c_str(), stdout);
        return 0;
    }
    // The path is made absolute for the write, while the message keeps the name as typed.
    const std::string outPath = engine::platform::absolutePath(files[1]);
    if (!engine::platform::writeFileReplacing(outPath, "scene file", fill, &bytes)) {
        std::fprintf(stderr, "ccbc: cannot write %s\n", files[1].c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return ccbi::runQuietly(run, argc, argv); }
