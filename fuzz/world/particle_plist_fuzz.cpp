// A particle property list on arbitrary bytes: read, configure a quad system from it (texture
// names and embedded image data included), then ten steps of 1/30 s with their uploads.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/platform/CCPlist.h"
#include "engine/platform/GLSurface.h"
#include "engine/support/CCLog.h"
#include "engine/support/Random.h"
#include "engine/textures/CCTextureCache.h"
#include "fuzz/FuzzGLSurface.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace particle_plist_fuzz {

namespace {

engine::DiscardLogSink g_discard;
// Kept for the whole process and never destroyed: the EGL layer's own statics may go first
// at exit.
engine::platform::GLSurface* g_surface = nullptr;
uint32_t g_random = 1;

}  // namespace

ENGINE_FUZZ_INITIALIZE(particle_plist_fuzz)(int*, char***) {
    g_surface = fuzzsupport::makeFuzzGLSurfaceOrExit("particle_plist_fuzz");
    engine::setLogSink(&g_discard);
    // A fixed stream, so a crash replays.
    engine::setRandomSource([] {
        g_random = g_random * 1103515245u + 12345u;
        return static_cast<int>(g_random >> 1);
    });
    engine::CCDirector::sharedDirector();
    return 0;
}

ENGINE_FUZZ_TARGET(particle_plist_fuzz)(const uint8_t* data, size_t size) {
    g_random = 1;
    engine::CCPoolManager::sharedPoolManager()->push();
    engine::CCObject* root = engine::plist::read(reinterpret_cast<const char*>(data), size);
    if (auto* dict = dynamic_cast<engine::CCDictionary*>(root)) {
        auto* system = new engine::CCParticleSystemQuad();
        if (system->initWithDictionary(dict, "")) {
            for (int i = 0; i < 10; ++i) system->update(1.0f / 30);
            system->draw();
        }
        system->release();
    }
    if (root != nullptr) root->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    engine::CCTextureCache::purgeSharedTextureCache();
    return 0;
}

}  // namespace particle_plist_fuzz
