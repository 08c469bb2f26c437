#pragma once
// The loaders of the pop-ups the home screens open but whose classes live in later screens'
// libraries (the notice board and gift code of the settings, the temple's karma pop-up of
// the main interface) or beside this one (the player-info pop-up): game_home links none of
// them, so wireGameServices() hands their loaders in by name.  An opener whose name has no
// loader opens nothing and logs one line.  Main thread only.
#include <string>

namespace engine {
class CCNode;
class CCNodeLoader;
}  // namespace engine

class HomeLoaders {
public:
    using LoaderFactory = engine::CCNodeLoader* (*)();

    HomeLoaders() = delete;

    // Registers (or, with null, forgets) the loader of the class named `name`.
    static void set(const std::string& name, LoaderFactory factory);
    static LoaderFactory get(const std::string& name);
    static void clearAll();

    // Reads "ccb/" + sceneName + ".ccbi" with `name`'s loader registered under sceneName (and,
    // when asked, the common frame's loader under "CommonInfo"), puts the root at the screen
    // centre and adds it to the pop-up host.  The root, or null when no loader is registered
    // ("home: no loader for %s") or the file gives nothing.
    static engine::CCNode* openTip(const std::string& sceneName, const std::string& name, bool withCommonFrame);
};
