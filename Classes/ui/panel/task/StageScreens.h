#pragma once
// The stage screens' place in the client: the stage screen as screen type 2 and the sweep
// result as the hub's SweepResult pop-up.  wireGameServices() calls it once per wiring; a slot
// already filled (by an earlier wiring or a test's own class) is left as it is.  Answers
// whether every registration made was accepted.
bool registerStageScreens();
