#pragma once
// Names of resources that come from data files or the network must stay inside the bundle or
// the writable folder.
#include <string_view>

namespace engine {

// True for a non-empty relative name (no leading "/") with no ".." segment, no backslash and
// no NUL byte.  "a/./b" and "a..b" are safe; "../a", "a/../b", "a/.." and "a\\b" are not.
bool isSafeResourceName(std::string_view name);

}  // namespace engine
