#pragma once
// The classes of the game's screens that the toolkit builds (list cells by kind, the shared
// pop-ups, the battle-power pop-up) enter the toolkit only through this registry, filled once
// at start-up (wireGameServices).  The toolkit never includes their headers.  The tables are
// added with the toolkit parts that build those classes; until then the registry is empty.
struct ToolkitRegistry {};

namespace toolkit {

// The one registry of the run.
ToolkitRegistry& registry();

}  // namespace toolkit
