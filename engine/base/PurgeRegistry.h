#pragma once
// The shared caches and services that the director's purge empties, in a fixed order.
//
// Each cache registers its purge function once (normally when it is first created); a
// second registration of the same rank replaces nothing and answers false.  The purge calls
// the registered functions in rank order.  A purge function releases or clears what exists
// and creates nothing (the service's static "purge" operation, which does nothing when the
// service was never made).
//
// Main thread only.
namespace engine {

enum class PurgeRank {
    // Nodes the application keeps from one scene to the next: they hold textures and programs
    // of the context the purge ends, so they go first, before the caches.
    ApplicationNodes = 0,
    BitmapFontConfigurations,
    PrimitiveDrawing,
    AnimationCache,
    SpriteFrameCache,
    TextureCache,
    ShaderCache,
    FileUtils,
    Configuration,
    UserDefaults,
    NotificationCenter,
    GLStateCache,
    Count
};

using PurgeFunction = void (*)();

// Registers `function` at `rank`.  False (and no change) when the rank already has a
// function or the arguments are invalid.
bool registerPurge(PurgeRank rank, PurgeFunction function);
// Whether the rank has a function.
bool isPurgeRegistered(PurgeRank rank);
// Calls every registered function in rank order.
void runPurges();

// Forgets one rank's function (tests that register their own).
void unregisterPurgeForTesting(PurgeRank rank);

}  // namespace engine
