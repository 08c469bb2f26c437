#pragma once
// Small ownership helpers used throughout the engine and the game.
#include "engine/support/CCFormat.h"

// Retain / release through a pointer that may be null.
#define CC_SAFE_RETAIN(p)         \
    do {                          \
        if (p) (p)->retain();     \
    } while (0)

#define CC_SAFE_RELEASE(p)        \
    do {                          \
        if (p) (p)->release();    \
    } while (0)

// Releases and clears the pointer, so a second call does nothing.
#define CC_SAFE_RELEASE_NULL(p)   \
    do {                          \
        if (p) {                  \
            (p)->release();       \
            (p) = nullptr;        \
        }                         \
    } while (0)

#define CC_SAFE_DELETE(p)         \
    do {                          \
        delete (p);               \
        (p) = nullptr;            \
    } while (0)

#define CC_SAFE_DELETE_ARRAY(p)   \
    do {                          \
        delete[] (p);             \
        (p) = nullptr;            \
    } while (0)

#define CC_BREAK_IF(cond) \
    if (cond) break
