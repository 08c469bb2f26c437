/*
 * Hands tests three folder paths that the build fixes through macros.
 */
#include "tests/support/GameBundle.h"

namespace enginetest {

std::string gameBundleDir() {
    return GAME_BUNDLE_DIR;
}

std::string gameResourceSourceDir() {
    return GAME_RESOURCE_SOURCE_DIR;
}

std::string gameSourceDir() {
    return GAME_SOURCE_DIR;
}

}  // namespace enginetest
