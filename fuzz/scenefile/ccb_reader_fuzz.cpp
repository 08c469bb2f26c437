// Bytes read as a scene file by the engine's reader, without GL: the real CCNode, CCLayer,
// CCMenu, CCBFile, CCScrollView and CCScale9Sprite loaders, the recording loader under every
// other standard class name (the push button's included), a recording owner and reader
// fallbacks.  Resources and sub-files are looked up in an empty scratch folder, so they come
// back null.  A tree that reads is entered, its timelines stepped for a few frames, then
// cleaned up.  Nothing may crash, hang, leak or touch GL.
#include "fuzz/scenefile/CcbReaderFuzzHarness.h"

namespace {

const ccbfuzz::Target kTarget{"ccb_reader_fuzz", false, nullptr};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return ccbfuzz::initialize(kTarget); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return ccbfuzz::readOne(kTarget, data, size);
}
