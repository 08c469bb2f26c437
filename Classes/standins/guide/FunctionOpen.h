#pragma once
// Stand-in for the function-unlock keys until the main screen lands: the reset is recorded
// and logged, and no key is written.
void resetFunctionOpenKeys();

// Stand-in only: how many times resetFunctionOpenKeys ran.
int standinResetFunctionOpenKeysCalls();
