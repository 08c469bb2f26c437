#include "audio/AudioPaths.h"

#include <mutex>

#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"

namespace audio {

namespace {
// Batch loads resolve names on a worker thread, so the hooks are read under a lock.
std::mutex g_pathMutex;
PathResolver g_resolver;
BundleRootProvider g_bundleRoot;
}  // namespace

void setPathResolver(PathResolver resolver) {
    std::lock_guard<std::mutex> lock(g_pathMutex);
    g_resolver = std::move(resolver);
}

std::string fullPathForFilename(const char* name) {
    PathResolver resolver;
    {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        resolver = g_resolver;
    }
    if (name == nullptr) return std::string();
    if (!resolver) return engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
    return resolver(name);
}

void setBundleRootProvider(BundleRootProvider provider) {
    std::lock_guard<std::mutex> lock(g_pathMutex);
    g_bundleRoot = std::move(provider);
}

std::string bundleRoot() {
    BundleRootProvider provider;
    {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        provider = g_bundleRoot;
    }
    if (provider) return provider();
    // The file layer's bundle folder; it is fixed once the file layer exists, so reading it
    // from a batch-load thread is safe.
    auto* files = dynamic_cast<engine::CCFileUtilsLinux*>(engine::CCFileUtils::sharedFileUtils());
    return files != nullptr ? files->getBundleRoot() : std::string();
}

}  // namespace audio
