#pragma once
// A linked GL shader program; nodes retain the one they draw with.
#include "engine/base/CCObject.h"

namespace engine {

class CCGLProgram : public CCObject {
public:
    CCGLProgram() = default;
};

}  // namespace engine
