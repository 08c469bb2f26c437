#pragma once
// The sound library's two hooks into file lookup, so it needs no file layer of its own:
//  - the facade resolves every file name to a full path with the path resolver;
//  - CDUtilities::fullPathFromRelativePath looks names up under the bundle root.
// By default both come from the engine's file layer (search paths with the writable folder
// first, and the bundle folder); tests install their own.
#include <functional>
#include <string>

namespace audio {

using PathResolver = std::function<std::string(const char* name)>;
using BundleRootProvider = std::function<std::string()>;

// Installs the resolver of the facade; an empty function restores the default.
void setPathResolver(PathResolver resolver);
// The full path of `name` by the installed resolver (never null; null names give "").
std::string fullPathForFilename(const char* name);

// Installs the bundle-root provider; an empty function restores the default (the file
// layer's bundle folder).
void setBundleRootProvider(BundleRootProvider provider);
// The bundle folder, or "" when there is none.
std::string bundleRoot();

}  // namespace audio
