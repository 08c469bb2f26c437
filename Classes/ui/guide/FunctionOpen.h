#pragma once
// Six functions open at fixed levels; the first time this device sees the player at one of those
// levels the game announces it.  One persistent flag per function in the user defaults remembers
// the announcement, and one flag per run keeps a function from being announced twice in a run.

enum NewFunType {
    NewFunType_Temple = 0,
    NewFunType_Pk = 1,
    NewFunType_Alchemy = 2,
    NewFunType_Liudao = 3,
    NewFunType_Zhumo = 4,
    NewFunType_Lundao = 5,
};

// The kind newly opened at exactly `level` (its key is stored, not flushed), or -1.
int checkFunctionOpen(int level);
// Every key back to false, flushed once; the run's flags stay.
void resetFunctionOpenKeys();

// For tests: forget the run's flags, as a restart would.
void resetFunctionOpenRunFlagsForTests();
