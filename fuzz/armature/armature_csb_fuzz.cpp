// Bytes as a skeletal-animation export in the csb form.
#include "fuzz/armature/ArmatureReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    armaturefuzz::readOne(armaturefuzz::Form::kBinary, data, size);
    return 0;
}
