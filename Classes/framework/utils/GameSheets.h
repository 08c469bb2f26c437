#pragma once
// The sheets that only the screens after the login take frames from.  The start-up reads none
// of them: the root layer has their pictures decoded while the login screen waits for the
// player and reads the sheets when the game is entered.  Anything that shows a later screen
// without entering the game (a demo, a fixture, a replay) reads them here as well, after the
// common sheet.

struct GameSheet {
    const char* plist;
    const char* picture;
};

// In the order they are read; never empty.
const GameSheet* gameSheetsBegin();
const GameSheet* gameSheetsEnd();

// Reads every later sheet into the sprite frame cache; a sheet already read is left alone, and
// one missing from the bundle is skipped (its frames then stay unknown by name).
void loadGameSheets();
