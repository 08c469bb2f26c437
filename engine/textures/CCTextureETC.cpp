/*
 * Answers false to any load, without looking at the path given.
 */
#include "engine/textures/CCTextureETC.h"

namespace engine {

CCTextureETC::CCTextureETC() = default;

CCTextureETC::~CCTextureETC() = default;

bool CCTextureETC::initWithFile(const char* /*file*/) {
    return false;
}

}  // namespace engine
