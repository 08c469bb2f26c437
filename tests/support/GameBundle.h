#pragma once
// Where the game's own data lives: the reviewed sources under resources/ and the bundle the
// build copies beside every executable.  A test that needs the real bundle copies it (or sets
// it as the bundle root explicitly); one that needs a synthetic bundle sets its own root.
#include <string>

namespace enginetest {

// <build>/bin/resources: the default bundle root of every executable in bin/.
std::string gameBundleDir();
// The source folder of the bundle data (resources/ of the source tree).
std::string gameResourceSourceDir();
// The game's source folder (Classes/ of the source tree).
std::string gameSourceDir();

}  // namespace enginetest
