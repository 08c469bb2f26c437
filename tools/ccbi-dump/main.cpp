// ccbi-dump FILE.ccbi: prints a scene file as its canonical "ccbc-1" JSON.  Exits 1 with
// "ccbi-dump: FILE: <kind> at byte N" for a file the decoder refuses (or whose text is not
// UTF-8), and with "cannot read the file" when it cannot be read; nothing goes to stdout then.
#include <cstdio>
#include <string>
#include <vector>

#include "extensions/CCBReader/format/Decoder.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/ToolInput.h"

namespace {

int run(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::puts("usage: ccbi-dump FILE.ccbi");
        return 0;
    }
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::fputs("usage: ccbi-dump FILE.ccbi\n", stderr);
        return 2;
    }
    const char* name = argv[1];
    std::string data;
    switch (ccbi::readToolInput(name, ccbi::kMaxFileSize, data)) {
        case ccbi::ReadResult::kCannotRead:
            std::fprintf(stderr, "ccbi-dump: %s: cannot read the file\n", name);
            return 1;
        case ccbi::ReadResult::kTooLarge:
            std::fprintf(stderr, "ccbi-dump: %s: %s at byte 0\n", name, ccbi::errorKindName(ccbi::ErrorKind::kTooLarge));
            return 1;
        case ccbi::ReadResult::kOk: break;
    }
    ccbi::File file;
    ccbi::Error error;
    std::vector<ccbi::CacheEntry> cache;
    if (!ccbi::decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), file, error, &cache)) {
        std::fprintf(stderr, "ccbi-dump: %s: %s at byte %zu\n", name, ccbi::errorKindName(error.kind), error.offset);
        return 1;
    }
    std::string json;
    std::string bad;
    if (!ccbi::toJson(file, json, &bad)) {
        size_t offset = 0;
        for (const ccbi::CacheEntry& entry : cache) {
            if (entry.text == bad) {
                offset = entry.offset;
                break;
            }
        }
        std::fprintf(stderr, "ccbi-dump: %s: %s at byte %zu\n", name, ccbi::errorKindName(ccbi::ErrorKind::kBadText),
                     offset);
        return 1;
    }
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return ccbi::runQuietly(run, argc, argv); }
