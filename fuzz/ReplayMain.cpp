// Replays every file of the given folders (corpus and regressions) through one fuzz target,
// so the committed inputs run in every test build without libFuzzer.  All targets are linked
// into this one program; the first argument names the target (see fuzz/FuzzTarget.h):
//
//   fuzz_replays <target> <file or folder>...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace {

struct Entries {
    fuzzreplay::TestOneInput testOneInput = nullptr;
    fuzzreplay::Initialize initialize = nullptr;
    bool duplicate = false;
};

// Filled by the targets' static registrations, before main; built on first use so that the
// order in which the objects are initialised does not matter.
std::map<std::string, Entries>& entryTable() {
    static std::map<std::string, Entries> table;
    return table;
}

template <typename Entry>
void enter(Entry& slot, bool& duplicate, Entry entry) {
    if (slot) duplicate = true;
    slot = entry;
}

}  // namespace

fuzzreplay::EntryRegistration::EntryRegistration(const char* name, TestOneInput entry) {
    Entries& e = entryTable()[name];
    enter(e.testOneInput, e.duplicate, entry);
}

fuzzreplay::EntryRegistration::EntryRegistration(const char* name, Initialize entry) {
    Entries& e = entryTable()[name];
    enter(e.initialize, e.duplicate, entry);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s <fuzz target> <file or folder>...\n", argv[0]);
        return 2;
    }
    const std::string target = argv[1];
    const auto found = entryTable().find(target);
    if (found == entryTable().end() || !found->second.testOneInput) {
        fprintf(stderr, "no fuzz target named %s; this program has:\n", target.c_str());
        for (const auto& [name, entries] : entryTable()) fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    const Entries& entries = found->second;
    if (entries.duplicate) {
        fprintf(stderr, "fuzz target %s is defined twice\n", target.c_str());
        return 2;
    }

    // The target sees the command line a libFuzzer binary of its own would: the program's path,
    // then the inputs.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    int targetArgc = argc - 1;
    char** targetArgv = args.data();
    if (entries.initialize) entries.initialize(&targetArgc, &targetArgv);

    std::vector<std::filesystem::path> files;
    for (int i = 1; i < targetArgc; ++i) {
        std::error_code ec;
        std::filesystem::path p(targetArgv[i]);
        if (std::filesystem::is_regular_file(p, ec)) {
            files.push_back(p);
        } else if (std::filesystem::is_directory(p, ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(p, ec)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        entries.testOneInput(data.data(), data.size());
    }
    printf("%s: replayed %zu inputs\n", target.c_str(), files.size());
    return 0;
}
