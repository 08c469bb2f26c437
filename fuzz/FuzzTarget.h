#pragma once
// How a fuzz source names its entry points, so that one source serves two builds:
//
//   ENGINE_FUZZ_INITIALIZE(name)(int* argc, char*** argv) { ... }          (optional)
//   ENGINE_FUZZ_TARGET(name)(const uint8_t* data, size_t size) { ... }
//
// In the fuzz preset every target is a libFuzzer binary of its own, and the macros are
// libFuzzer's LLVMFuzzerInitialize and LLVMFuzzerTestOneInput.  In the test builds all targets
// are replayed by one program (ENGINE_FUZZ_REPLAY, fuzz/ReplayMain.cpp), compiled in unity
// batches: there each entry is a function of its own, named after the target, entered at
// start-up in the runner's table under `name` (the target's name in the build), and the
// runner calls the one its first argument names.  Since several targets share a compiler run
// there, each source keeps its own names (anonymous namespace included) inside a namespace
// named after the target, where its entry points stand too.
#include <cstddef>
#include <cstdint>

#ifdef ENGINE_FUZZ_REPLAY

namespace fuzzreplay {

using TestOneInput = int (*)(const uint8_t* data, size_t size);
using Initialize = int (*)(int* argc, char*** argv);

// Enters the entry point in the table; a second entry of the same kind under one name is a
// build fault that the runner reports.
struct EntryRegistration {
    EntryRegistration(const char* name, TestOneInput entry);
    EntryRegistration(const char* name, Initialize entry);
};

}  // namespace fuzzreplay

#define ENGINE_FUZZ_TARGET(name)                                                       \
    static int name##_test_one_input(const uint8_t* data, size_t size);                \
    static const ::fuzzreplay::EntryRegistration name##_test_one_input_registration(   \
        #name, &name##_test_one_input);                                                \
    static int name##_test_one_input

#define ENGINE_FUZZ_INITIALIZE(name)                                                   \
    static int name##_initialize(int* argc, char*** argv);                             \
    static const ::fuzzreplay::EntryRegistration name##_initialize_registration(       \
        #name, &name##_initialize);                                                    \
    static int name##_initialize

#else

#define ENGINE_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput
#define ENGINE_FUZZ_INITIALIZE(name) extern "C" int LLVMFuzzerInitialize

#endif
