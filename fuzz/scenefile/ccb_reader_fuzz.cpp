// Bytes read as a scene file by the engine's reader, without GL: the real CCNode, CCLayer,
// CCMenu, CCBFile, CCScrollView and CCScale9Sprite loaders, the recording loader under every
// other standard class name (the push button's included), a recording owner and reader
// fallbacks.  Resources and sub-files are looked up in an empty scratch folder, so they come
// back null.  A tree that reads is entered, its timelines stepped for a few frames, then
// cleaned up.  Nothing may crash, hang, leak or touch GL.
#include "fuzz/FuzzTarget.h"
#include "fuzz/scenefile/CcbReaderFuzzHarness.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace ccb_reader_fuzz {

namespace {

const ccbfuzz::Target kTarget{"ccb_reader_fuzz", false, nullptr};

}  // namespace

ENGINE_FUZZ_INITIALIZE(ccb_reader_fuzz)(int*, char***) { return ccbfuzz::initialize(kTarget); }

ENGINE_FUZZ_TARGET(ccb_reader_fuzz)(const uint8_t* data, size_t size) {
    return ccbfuzz::readOne(kTarget, data, size);
}

}  // namespace ccb_reader_fuzz
