#pragma once
// A label that counts a remaining time down once a second on the game clock.  The countdown
// is a node of its own, added under the label it writes, so it lives as long as the label,
// pauses while the label is out of the running scene and catches up from the game clock when
// it comes back.
//
//   Countdown* countdown = Countdown::attach(timeLabel, Countdown::Form::Days);
//   countdown->setOnTick([](int64_t left) { person->setTopUpSecondsLeft(left); });
//   countdown->start(secondsLeft);
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/CCNode.h"

namespace engine {
class CCLabelTTF;
}

namespace screenkit {

class Countdown : public engine::CCNode {
public:
    // The tag of the countdown under its label.
    static constexpr int kTag = 0x5C0D;

    enum class Form {
        // The remaining seconds as a UTC time of day, "%X" in the C locale ("01:01:01"); a day
        // or more wraps in the hour field, as the screens that use it show it.
        Clock,
        // Text 640 followed by text 638 as one format of four integers: whole days, hours,
        // minutes, seconds (at most 99 bytes).
        Days,
    };

    // The label's countdown: the one already under it (its form replaced), else a new one
    // added as its child.  Null for a null label (logged).
    static Countdown* attach(engine::CCLabelTTF* label, Form form);

    // Shows `seconds` (below 0 reads 0) and, when above 0, ticks every second until the time
    // is used up; starting again while it runs keeps the one timer.
    void start(int64_t seconds);
    // Stops ticking; the label keeps its text.
    void stop();
    bool isTicking() const { return m_ticking; }
    // The seconds left by the game clock, never below 0.
    int64_t remaining() const;
    // Called at every tick with the seconds left (the screen stores them back where the model
    // keeps them).
    void setOnTick(std::function<void(int64_t)> onTick) { m_onTick = std::move(onTick); }

    // The text of `seconds` (below 0 reads 0) in `form`.
    static std::string format(int64_t seconds, Form form);

private:
    Countdown() = default;
    void tick(float dt);
    void show(int64_t seconds);

    Form m_form = Form::Clock;
    int64_t m_deadline = 0;
    bool m_ticking = false;
    std::function<void(int64_t)> m_onTick;
};

}  // namespace screenkit
