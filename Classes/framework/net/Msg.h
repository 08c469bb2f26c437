#pragma once
// One received message: its name (a constant text, never freed here), its body (owned,
// freed with array delete) and the connection attempt it belongs to.
#include <cstdint>

#include "engine/base/CCObject.h"

class Msg : public engine::CCObject {
public:
    Msg();
    ~Msg() override;
    Msg(const Msg&) = delete;
    Msg& operator=(const Msg&) = delete;

    const char* name;
    char* data;
    int length;
    // The connection attempt that queued it; 0 for messages not tied to one.
    uint64_t generation;
    // The frame's sequence word (0 for connection events); for diagnostics only.
    int sequence;
};
