#pragma once
// The player's ghost-lord state.  The ghost-lord replies fill it; it has no fields of its own
// yet, and the code that fills it adds them here.
#include "engine/base/CCObject.h"

class ZhumoData : public engine::CCObject {
public:
    ZhumoData() = default;
    ~ZhumoData() override = default;
};
