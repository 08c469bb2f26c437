// Bytes as a skeletal-animation export in the json form.
#include "fuzz/FuzzTarget.h"
#include "fuzz/armature/ArmatureReaderFuzz.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace armature_json_fuzz {

ENGINE_FUZZ_TARGET(armature_json_fuzz)(const uint8_t* data, size_t size) {
    armaturefuzz::readOne(armaturefuzz::Form::kJson, data, size);
    return 0;
}

}  // namespace armature_json_fuzz
