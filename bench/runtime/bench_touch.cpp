// Touch dispatch to 50 targeted handlers (reported, no target), beside a loop making the
// same 50 virtual calls through a std::vector.
//   began: one touch offered to 50 handlers that all decline it;
//   moved: one touch claimed by all 50 handlers, none swallowing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCSet.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace {

constexpr int kHandlers = 50;

// Answers every began with the fixed claims_ value and counts each call, so a handler does almost
// no work of its own and the cost measured is mostly dispatch.
class Handler : public engine::CCObject, public engine::CCTargetedTouchDelegate {
public:
    explicit Handler(bool claims) : claims_(claims) {}
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override {
        ++calls;
        return claims_;
    }
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override { ++calls; }
    long calls = 0;

private:
    bool claims_;
};

// Holds one reference to each object it creates. All registration happens in the constructor,
// ahead of any timed dispatch.
struct Setup {
    explicit Setup(bool claim) {
        dispatcher = new engine::CCTouchDispatcher();
        dispatcher->init();
        for (int i = 0; i < kHandlers; ++i) {
            handlers.push_back(new Handler(claim));
            // Priorities cycle through 0 to 6, so handlers 0, 7 and 14 share priority 0 and
            // registration does not arrive in priority order.
            dispatcher->addTargetedDelegate(handlers.back(), i % 7, false);
        }
        touch = new engine::CCTouch();
        touch->setTouchInfo(0, 100, 100);
        set = new engine::CCSet();
        set->addObject(touch);
        // Drains what the setup autoreleased, so that this is not left pending when timing starts.
        engine::CCPoolManager::sharedPoolManager()->pop();
        // Claimed once, the touch is followed by every handler.
        if (claim) dispatcher->touchesBegan(set, nullptr);
    }
    // Each release matches a new in the constructor. The handlers go last, so they are still alive
    // while the dispatcher that refers to them is torn down.
    ~Setup() {
        set->release();
        touch->release();
        dispatcher->release();
        for (Handler* h : handlers) h->release();
    }
    engine::CCTouchDispatcher* dispatcher;
    std::vector<Handler*> handlers;
    engine::CCTouch* touch;
    engine::CCSet* set;
};

void runBaseline(std::vector<Handler*>& handlers, engine::CCTouch* touch, bool moved) {
    for (Handler* h : handlers) {
        // Calling through the base pointer makes this a virtual call, as the dispatcher's would
        // be.
        engine::CCTouchDelegate* d = h;
        if (moved) {
            d->ccTouchMoved(touch, nullptr);
        } else {
            benchmark::DoNotOptimize(d->ccTouchBegan(touch, nullptr));
        }
    }
}

}  // namespace

static void BM_TouchDispatch_50Targeted_Began(benchmark::State& state) {
    // No handler claims the touch, so the same began can be sent again on every pass.
    Setup s(false);
    runAgainstBaseline(
        state, [&] { s.dispatcher->touchesBegan(s.set, nullptr); },
        [&] { runBaseline(s.handlers, s.touch, false); });
}
BENCHMARK(BM_TouchDispatch_50Targeted_Began)->UseManualTime();

static void BM_TouchDispatch_50Targeted_Moved(benchmark::State& state) {
    // The constructor has already sent the began that every handler claims; no end is sent between
    // passes, so the moves keep reaching all 50.
    Setup s(true);
    runAgainstBaseline(
        state, [&] { s.dispatcher->touchesMoved(s.set, nullptr); },
        [&] { runBaseline(s.handlers, s.touch, true); });
}
BENCHMARK(BM_TouchDispatch_50Targeted_Moved)->UseManualTime();
