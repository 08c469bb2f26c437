#pragma once
// Small CCObject subclasses that make ownership visible in the core tests.
#include <functional>
#include <vector>

#include "engine/base/CCObject.h"

namespace coretest {

// Counts its destructions into a caller's counter and can run a hook while dying.
class Tracked : public engine::CCObject {
public:
    explicit Tracked(int* destroyed = nullptr, int tag = 0) : destroyed_(destroyed), tag_(tag) {}
    ~Tracked() override {
        if (onDestroy) onDestroy(this);
        if (destroyed_) ++*destroyed_;
    }
    int tag() const { return tag_; }
    std::function<void(Tracked*)> onDestroy;

private:
    int* destroyed_;
    int tag_;
};

// A class that can be copied: the copy carries the same value.
class Copyable : public engine::CCObject {
public:
    explicit Copyable(int value) : value_(value) {}
    engine::CCObject* copyWithZone(engine::CCZone*) override { return new Copyable(value_); }
    int value() const { return value_; }

private:
    int value_;
};

}  // namespace coretest
