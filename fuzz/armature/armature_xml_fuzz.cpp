// Bytes as a skeletal-animation export in the xml form.
#include "fuzz/FuzzTarget.h"
#include "fuzz/armature/ArmatureReaderFuzz.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace armature_xml_fuzz {

ENGINE_FUZZ_TARGET(armature_xml_fuzz)(const uint8_t* data, size_t size) {
    armaturefuzz::readOne(armaturefuzz::Form::kXml, data, size);
    return 0;
}

}  // namespace armature_xml_fuzz
