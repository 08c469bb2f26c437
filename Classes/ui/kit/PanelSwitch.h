#pragma once
// A screen's switch to another full-screen panel from inside one of its own handlers.
//
// The hub replaces its panel while "uiChangePanel" is posted: the panel shown so far is removed
// with clean-up and may be freed before the post returns, and the posting handler then runs
// its remaining steps (handing values to the new panel, removing the strip's parent ...).
// changePanel keeps the caller, the panel shown before and the hub alive until the end of the
// frame, so those steps never touch freed memory.  Values the new panel needs are read before
// the call; values handed after it go to the panel it answers, cast with dynamic_cast.
//
//   CCObject* self = this;                               // a panel, a cell, a strip
//   if (auto* team = dynamic_cast<TeamPanel*>(screenkit::changePanel(PanelType_Team, self)))
//       team->setMode(2);
//
// No screen posts "uiChangePanel" any other way.  Main thread only.
namespace engine {
class CCObject;
}  // namespace engine
class CCPanel;

namespace screenkit {

// Posts "uiChangePanel" with the type and answers the panel the hub shows afterwards; null
// when there is no hub (logged), when the hub shows nothing, or when it refused the switch
// (its level gates: the panel shown before stays and is of another type).
CCPanel* changePanel(int type, engine::CCObject* caller);

}  // namespace screenkit
