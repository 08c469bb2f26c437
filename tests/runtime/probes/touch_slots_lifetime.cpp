// A program that uses the touch slots: their id-to-slot dictionary is the process's first
// object, built before main, and the last one, destroyed at exit.  One touch logs its set,
// its CCTouch and its CCInteger slot box at begin, and a second set at end.
#include <cstdio>

#include "engine/touch/TouchSlots.h"

int main() {
    const int id = 42;
    const float x = 10.0f;
    const float y = 20.0f;
    engine::TouchMapping mapping;
    engine::TouchSlots::begin(1, &id, &x, &y, mapping, nullptr);
    engine::TouchSlots::end(1, &id, &x, &y, mapping, nullptr);
    fflush(stdout);
    return 0;
}
