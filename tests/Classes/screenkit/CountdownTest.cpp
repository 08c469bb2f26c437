// The countdown on the game clock: one timer however often it is started, zero and negative
// times, the last tick, catching up after a pause, and both text forms in any locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/ui/kit/Countdown.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/support/RunningScene.h"
#include "tests/support/model/SampleDataFixture.h"
#include "tests/support/model/ScopedGameClock.h"

using screenkit::Countdown;

namespace {

class CountdownTest : public modeltest::SampleDataFixture {
protected:
    void SetUp() override {
        SampleDataFixture::SetUp();
        load();
        label = engine::CCLabelTTF::create("", "Helvetica", 20);
        running.scene()->addChild(label);
        countdown = Countdown::attach(label, Countdown::Form::Clock);
        countdown->setOnTick([this](int64_t left) { ticks.push_back(left); });
    }
    // Starts the countdown and runs a short frame: a new timer counts from the frame after it
    // was scheduled.
    void start(int64_t seconds) {
        countdown->start(seconds);
        running.step(0.001);
    }
    // One frame one second later, on the frame clock and the game clock alike.
    void second() {
        clock.advance(1);
        running.step(1.0);
    }
    std::string text() const { return label->getString(); }

    enginetest::RunningScene running;
    modeltest::ScopedGameClock clock{1700000000};
    engine::CCLabelTTF* label = nullptr;
    Countdown* countdown = nullptr;
    std::vector<int64_t> ticks;
};

TEST_F(CountdownTest, StartingAgainKeepsOneTimer) {
    countdown->start(10);
    start(10);
    EXPECT_EQ(Countdown::attach(label, Countdown::Form::Clock), countdown) << "one countdown per label";
    EXPECT_EQ(label->getChildrenCount(), 1u);
    second();
    second();
    EXPECT_EQ(ticks, (std::vector<int64_t>{9, 8})) << "one tick per second";
    EXPECT_EQ(text(), "00:00:08");
}

TEST_F(CountdownTest, ZeroAndNegativeTimesShowZerosAndStartNoTimer) {
    for (int64_t start : {int64_t{0}, int64_t{-5}, INT64_MIN}) {
        label->setString("x");
        countdown->start(start);
        EXPECT_EQ(text(), "00:00:00") << start;
        EXPECT_FALSE(countdown->isTicking()) << start;
        EXPECT_EQ(countdown->remaining(), 0) << start;
    }
    second();
    EXPECT_TRUE(ticks.empty());
}

TEST_F(CountdownTest, TheLastTickLeavesZerosAndStopsTheTimer) {
    start(2);
    EXPECT_EQ(text(), "00:00:02");
    second();
    EXPECT_TRUE(countdown->isTicking());
    second();
    EXPECT_EQ(text(), "00:00:00");
    EXPECT_FALSE(countdown->isTicking());
    second();
    second();
    EXPECT_EQ(ticks, (std::vector<int64_t>{1, 0}));
    EXPECT_EQ(text(), "00:00:00");
}

TEST_F(CountdownTest, StartingAgainFromTheLastTickKeepsTheNewTimer) {
    countdown->setOnTick([this](int64_t left) {
        ticks.push_back(left);
        if (left == 0 && ticks.size() == 1) countdown->start(3);
    });
    start(1);
    second();
    EXPECT_TRUE(countdown->isTicking());
    running.step(0.001);
    second();
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 2}));
}

TEST_F(CountdownTest, TicksReadTheGameClockAndPauseOutOfTheScene) {
    start(100);
    clock.advance(40);  // the game clock jumped ahead between two frames
    second();
    EXPECT_EQ(ticks.back(), 59);
    EXPECT_EQ(text(), "00:00:59");

    label->retain();
    label->removeFromParentAndCleanup(false);
    second();
    second();
    EXPECT_EQ(ticks.size(), 1u) << "no tick while the label is out of the scene";
    EXPECT_EQ(text(), "00:00:59");
    running.scene()->addChild(label);
    label->release();
    second();
    EXPECT_EQ(ticks.back(), 56) << "caught up from the game clock";
}

TEST_F(CountdownTest, ClockFormIsTheUtcTimeOfDayInTheCLocale) {
    const struct {
        int64_t seconds;
        const char* text;
    } rows[] = {
        {3661, "01:01:01"}, {59, "00:00:59"}, {86399, "23:59:59"},
        {86400 + 3661, "01:01:01"},  // a day or more wraps in the hour field
        {-1, "00:00:00"},
        {INT64_MAX, "15:30:07"},  // beyond the calendar: the same time of day
    };
    const std::string before = setlocale(LC_ALL, nullptr);
    for (const char* locale : {"de_DE.UTF-8", "en_US.UTF-8", "C.UTF-8", "C"}) {
        if (setlocale(LC_ALL, locale) == nullptr) continue;  // not installed on this machine
        for (const auto& row : rows) {
            EXPECT_EQ(Countdown::format(row.seconds, Countdown::Form::Clock), row.text) << locale << " " << row.seconds;
        }
    }
    setlocale(LC_ALL, before.c_str());
}

TEST_F(CountdownTest, DaysFormFillsTheTwoTextsWithDaysHoursMinutesSeconds) {
    const struct {
        int64_t seconds;
        const char* text;
    } rows[] = {
        {1, "剩余时间：0天00时00分01秒"},
        {31 * 86400, "剩余时间：31天00时00分00秒"},
        {86400 + 3661, "剩余时间：1天01时01分01秒"},
        {-30, "剩余时间：0天00时00分00秒"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Countdown::format(row.seconds, Countdown::Form::Days), row.text) << row.seconds;
    }
    countdown = Countdown::attach(label, Countdown::Form::Days);
    countdown->start(90061);
    EXPECT_EQ(text(), "剩余时间：1天01时01分01秒");
}

TEST_F(CountdownTest, NoLabelNoCountdown) {
    enginetest::LogCapture log;
    EXPECT_EQ(Countdown::attach(nullptr, Countdown::Form::Clock), nullptr);
    EXPECT_TRUE(log.contains("screen kit: no label for a countdown"));
}

}  // namespace
