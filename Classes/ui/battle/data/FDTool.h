#pragma once
// Copies of the record's arrays, so the replay consumes copies and never changes the record.
#include "engine/base/CCArray.h"

class FDTool : public engine::CCObject {
public:
    // A new autoreleased array with the same objects in the same order; empty for null.
    engine::CCArray* copyArray(engine::CCArray* source) const;
};
