// Bytes drive a small interpreter over a scene and a few nodes: children come and go, actions
// of every kind run (durations of 0 included, eases with any period), callback actions and
// scheduled selectors run further operations from inside a frame (stopping their own or
// other actions, removing nodes, unscheduling), and frames step through the director's
// scheduler with bounded deltas.  No view is attached, so nothing touches GL.
//
// After every input the director ends with one pass (the real purge) and the live-object
// count must be back where it started: whatever an operation did, nothing leaks.
#include "fuzz/FuzzTarget.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCActionInterval.h"
#include "engine/actions/CCActionManager.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/RefPtr.h"
#include "engine/support/ScopedLogSink.h"
#include "engine/support/MainThread.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace scene_ops_fuzz {

namespace {

using engine::RefPtr;

constexpr int kSlots = 5;           // slot 0 holds the scene, which is never dropped
constexpr int kRemembered = 4;      // actions kept to stop by pointer later
constexpr int kMaxNesting = 3;      // operations run from callbacks inside callbacks
constexpr int kMaxActionDepth = 4;  // composition depth of one built action
constexpr int kMaxFrames = 64;
constexpr size_t kMaxNodes = 32;    // nodes made over one input

class Interpreter;

// A node whose scheduled selectors run further operations from inside a scheduler step.
class FuzzNode : public engine::CCNodeRGBA {
public:
    explicit FuzzNode(Interpreter* interp) : interp_(interp) {}
    void update(float dt) override;
    void tick(float dt);
    Interpreter* interp_;
};

// Owns the input cursor and the node slots; the target of every callback action.
class Interpreter : public engine::CCObject {
public:
    Interpreter(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool more() const { return pos_ < size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    float rawFloat() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = (bits << 8) | byte();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    void setUp() {
        engine::CCScene* scene = engine::CCScene::create();
        slots_[0] = scene;
        for (int i = 1; i < kSlots; ++i) slots_[i] = newNode();
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
    }

    void tearDown() {
        // The scene leaves the stage as the director would take it off; the nodes outside
        // it are cleaned up so their actions and selectors go.
        slots_[0]->onExitTransitionDidStart();
        slots_[0]->onExit();
        slots_[0]->cleanup();
        // A node that still has actions or selectors is kept alive by the action manager and
        // scheduler it holds itself (a cycle the purge does not break), so every node made
        // is cleaned up, as a screen does with the nodes it drops for good.
        for (auto& node : made_) node->cleanup();
        for (auto& node : dropped_) node->cleanup();
        for (auto& slot : slots_) slot = nullptr;
        made_.clear();
        dropped_.clear();
        for (auto& action : remembered_) action = nullptr;
    }

    void run() {
        while (more() && frames_ < kMaxFrames) op(0);
    }

    // Callback entry points.
    void callback() { nested(nullptr); }
    void callbackN(engine::CCNode* node) { nested(node); }
    void callbackND(engine::CCNode* node, void*) { nested(node); }
    void callbackO(engine::CCObject* object) { nested(dynamic_cast<engine::CCNode*>(object)); }
    void fromSchedule(engine::CCNode* node) { nested(node); }

private:
    engine::CCNode* newNode() {
        if (made_.size() + dropped_.size() >= kMaxNodes) return nullptr;
        FuzzNode* node = new FuzzNode(this);
        node->init();
        made_.push_back(RefPtr<engine::CCNode>::adopt(node));
        return node;
    }

    engine::CCNode* slot(uint8_t b) { return slots_[b % kSlots].get(); }

    // Runs a few operations from inside a callback; `self` is the node the callback is for.
    void nested(engine::CCNode* self) {
        if (depth_ >= kMaxNesting) return;
        ++depth_;
        RefPtr<engine::CCNode> keep(self);
        int count = byte() % 4;
        for (int i = 0; i < count && more(); ++i) op(depth_, self);
        --depth_;
    }

    static bool isAncestorOrSelf(engine::CCNode* maybeAncestor, engine::CCNode* node) {
        for (engine::CCNode* n = node; n != nullptr; n = n->getParent()) {
            if (n == maybeAncestor) return true;
        }
        return false;
    }

    float duration() {
        static const float kDurations[] = {0.0f, 0.0f, 1e-6f, 1.0f / 60, 0.1f, 0.25f, 0.5f, 1.0f, 2.5f, 1e-30f};
        uint8_t b = byte();
        if (b < 160) return kDurations[b % (sizeof kDurations / sizeof kDurations[0])];
        return (b - 160) / 16.0f;
    }

    float number() {
        uint8_t b = byte();
        if (b == 255) return rawFloat();  // anything, not-a-number and infinities included
        return (static_cast<int>(b) - 128) * 1.5f;
    }

    float period() {
        uint8_t b = byte();
        switch (b % 4) {
            case 0: return 0.0f;
            case 1: return rawFloat();
            case 2: return -(b / 64.0f);
            default: return b / 100.0f;
        }
    }

    engine::CCActionInterval* interval(int depth) {
        engine::CCFiniteTimeAction* a = finite(depth);
        if (auto* i = dynamic_cast<engine::CCActionInterval*>(a)) return i;
        return engine::CCDelayTime::create(duration());
    }

    engine::CCActionInterval* ease(int depth) {
        engine::CCActionInterval* inner = interval(depth + 1);
        switch (byte() % 20) {
            case 0: return engine::CCActionEase::create(inner);
            case 1: return engine::CCEaseIn::create(inner, number());
            case 2: return engine::CCEaseOut::create(inner, number());
            case 3: return engine::CCEaseInOut::create(inner, number());
            case 4: return engine::CCEaseExponentialIn::create(inner);
            case 5: return engine::CCEaseExponentialOut::create(inner);
            case 6: return engine::CCEaseExponentialInOut::create(inner);
            case 7: return engine::CCEaseSineIn::create(inner);
            case 8: return engine::CCEaseSineOut::create(inner);
            case 9: return engine::CCEaseSineInOut::create(inner);
            case 10: return engine::CCEaseElasticIn::createWithPeriod(inner, period());
            case 11: return engine::CCEaseElasticOut::createWithPeriod(inner, period());
            case 12: return engine::CCEaseElasticInOut::createWithPeriod(inner, period());
            case 13: return engine::CCEaseBounceIn::create(inner);
            case 14: return engine::CCEaseBounceOut::create(inner);
            case 15: return engine::CCEaseBounceInOut::create(inner);
            case 16: return engine::CCEaseBackIn::create(inner);
            case 17: return engine::CCEaseBackOut::create(inner);
            case 18: return engine::CCEaseBackInOut::create(inner);
            default: return engine::CCEaseElasticIn::create(inner);
        }
    }

    engine::CCFiniteTimeAction* finite(int depth) {
        if (depth >= kMaxActionDepth) return engine::CCDelayTime::create(duration());
        const uint8_t kind = byte() % 24;
        switch (kind) {
            case 0: return engine::CCMoveBy::create(duration(), engine::CCPoint(number(), number()));
            case 1: return engine::CCMoveTo::create(duration(), engine::CCPoint(number(), number()));
            case 2: return engine::CCRotateTo::create(duration(), number());
            case 3: return engine::CCRotateBy::createXY(duration(), number(), number());
            case 4: return engine::CCScaleTo::createXY(duration(), number(), number());
            case 5: return engine::CCSkewTo::create(duration(), number(), number());
            case 6: return engine::CCFadeIn::create(duration());
            case 7: return engine::CCFadeOut::create(duration());
            case 8: return engine::CCFadeTo::create(duration(), byte());
            case 9: {
                float d = duration();
                uint8_t r = byte(), g = byte(), b = byte();
                return engine::CCTintTo::create(d, r, g, b);
            }
            case 10: return engine::CCDelayTime::create(duration());
            case 11: return engine::CCShow::create();
            case 12: return engine::CCHide::create();
            case 13: return engine::CCCallFunc::create(this, callfunc_selector(Interpreter::callback));
            case 14: return engine::CCCallFuncN::create(this, callfuncN_selector(Interpreter::callbackN));
            case 15:
                return engine::CCCallFuncND::create(this, callfuncND_selector(Interpreter::callbackND), &pos_);
            case 16:
                return engine::CCCallFuncO::create(this, callfuncO_selector(Interpreter::callbackO), slot(byte()));
            case 17: {
                engine::CCFiniteTimeAction* one = finite(depth + 1);
                engine::CCFiniteTimeAction* two = finite(depth + 1);
                return engine::CCSequence::createWithTwoActions(one, two);
            }
            case 18: {
                engine::CCFiniteTimeAction* one = finite(depth + 1);
                engine::CCFiniteTimeAction* two = finite(depth + 1);
                return engine::CCSpawn::createWithTwoActions(one, two);
            }
            case 19: {
                // A longer list through the array form, nested from the left.
                engine::CCArray* list = engine::CCArray::create();
                int n = byte() % 4;
                for (int i = 0; i < n; ++i) {
                    if (engine::CCFiniteTimeAction* item = finite(depth + 1)) list->addObject(item);
                }
                return byte() % 2 ? static_cast<engine::CCFiniteTimeAction*>(engine::CCSequence::createWithArray(list))
                                  : engine::CCSpawn::createWithArray(list);
            }
            case 20: {
                // Reverses answer autoreleased actions (or null where there is none).
                engine::CCFiniteTimeAction* forward = finite(depth + 1);
                if (forward == nullptr) return nullptr;
                engine::CCFiniteTimeAction* back = forward->reverse();
                return back != nullptr ? back : forward;
            }
            default: return ease(depth);
        }
    }

    engine::CCAction* action() {
        uint8_t b = byte();
        engine::CCAction* a = nullptr;
        if (b % 5 == 0) {
            a = engine::CCRepeatForever::create(interval(1));
        } else {
            a = finite(0);
        }
        if (a == nullptr) return nullptr;
        a->setTag(b >> 6);
        if (b & 0x20) {
            // A fresh copy of the whole tree, which the caller owns.
            engine::CCObject* copy = a->copy();
            if (copy == nullptr) return nullptr;
            copy->autorelease();
            a = static_cast<engine::CCAction*>(copy);
        }
        return a;
    }

    void op(int depth, engine::CCNode* self = nullptr) {
        const uint8_t code = byte();
        switch (code % 18) {
            case 0: {  // add child
                engine::CCNode* parent = slot(byte());
                uint8_t c = byte();
                engine::CCNode* child = slot(c);
                if (parent == nullptr || child == nullptr || c % kSlots == 0) break;
                if (child->getParent() != nullptr || isAncestorOrSelf(child, parent)) break;
                parent->addChild(child, static_cast<int8_t>(byte()), byte() % 4);
                break;
            }
            case 1: {  // remove from parent
                engine::CCNode* n = (code & 0x80) && self ? self : slot(byte());
                if (n != nullptr) n->removeFromParentAndCleanup(byte() & 1);
                break;
            }
            case 2:
            case 3: {  // run an action
                engine::CCNode* n = (code & 0x80) && self ? self : slot(byte());
                engine::CCAction* a = action();
                if (n == nullptr || a == nullptr) break;
                n->runAction(a);
                remembered_[rememberNext_++ % kRemembered] = a;
                break;
            }
            case 4: {  // stop actions of a node (or of the callback's own node)
                engine::CCNode* n = (code & 0x80) && self ? self : slot(byte());
                if (n == nullptr) break;
                if (byte() & 1) {
                    n->stopAllActions();
                } else {
                    n->stopActionByTag(byte() % 4);
                }
                break;
            }
            case 5: {  // stop a remembered action, wherever it runs
                engine::CCAction* a = remembered_[byte() % kRemembered].get();
                if (a == nullptr) break;
                engine::CCDirector::sharedDirector()->getActionManager()->removeAction(a);
                break;
            }
            case 6: {  // schedule
                engine::CCNode* n = slot(byte());
                if (n == nullptr || n == slots_[0].get()) break;
                switch (byte() % 4) {
                    case 0: n->scheduleUpdate(); break;
                    case 1: n->scheduleUpdateWithPriority(static_cast<int8_t>(byte())); break;
                    case 2: n->scheduleWithInterval(schedule_selector(FuzzNode::tick), duration()); break;
                    default: {
                        float interval = duration();
                        unsigned repeat = byte() % 4;
                        n->scheduleWithRepeat(schedule_selector(FuzzNode::tick), interval, repeat, duration());
                    }
                }
                break;
            }
            case 7: {  // unschedule
                engine::CCNode* n = (code & 0x80) && self ? self : slot(byte());
                if (n == nullptr) break;
                switch (byte() % 3) {
                    case 0: n->unscheduleUpdate(); break;
                    case 1: n->unschedule(schedule_selector(FuzzNode::tick)); break;
                    default: n->unscheduleAllSelectors(); break;
                }
                break;
            }
            case 8: {  // drop our reference to a node, or make a new one
                uint8_t s = byte() % kSlots;
                if (s == 0) break;
                if (slots_[s]) {
                    // A node outside the tree is cleaned up and dropped from the table; one
                    // inside stays with its parent.  A later callback may still give the
                    // dropped node an action, which makes it hold itself through its action
                    // manager, so it stays listed for the teardown to clean up.
                    RefPtr<engine::CCNode> node = slots_[s];
                    slots_[s] = nullptr;
                    if (node->getParent() == nullptr) {
                        node->cleanup();
                        for (auto it = made_.begin(); it != made_.end(); ++it) {
                            if (it->get() == node.get()) {
                                dropped_.push_back(*it);
                                made_.erase(it);
                                break;
                            }
                        }
                    }
                } else {
                    slots_[s] = newNode();
                }
                break;
            }
            case 9: {  // pause or resume
                engine::CCNode* n = slot(byte());
                if (n == nullptr) break;
                if (byte() & 1) {
                    n->pauseSchedulerAndActions();
                } else {
                    n->resumeSchedulerAndActions();
                }
                break;
            }
            case 10: {  // reorder
                engine::CCNode* n = slot(byte());
                if (n != nullptr && n->getParent() != nullptr) n->getParent()->reorderChild(n, static_cast<int8_t>(byte()));
                break;
            }
            case 11: {  // remove all children
                engine::CCNode* n = slot(byte());
                if (n != nullptr) n->removeAllChildrenWithCleanup(byte() & 1);
                break;
            }
            case 12: {  // cleanup without removal
                engine::CCNode* n = (code & 0x80) && self ? self : slot(byte());
                if (n != nullptr && n != slots_[0].get()) n->cleanup();
                break;
            }
            case 13: {  // remove a child by tag
                engine::CCNode* n = slot(byte());
                if (n != nullptr) n->removeChildByTag(byte() % 4, byte() & 1);
                break;
            }
            default: {  // a frame, only from the top level
                if (depth != 0) break;
                uint8_t b = byte();
                float dt = b < 200 ? b / 120.0f : (b - 200) / 10.0f;  // 0 .. ~5.5 s
                engine::CCDirector::sharedDirector()->getScheduler()->update(dt);
                engine::CCPoolManager::sharedPoolManager()->pop();  // as the frame loop does
                ++frames_;
                break;
            }
        }
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    int depth_ = 0;
    int frames_ = 0;
    RefPtr<engine::CCNode> slots_[kSlots];
    RefPtr<engine::CCAction> remembered_[kRemembered];
    std::vector<RefPtr<engine::CCNode>> made_;
    std::vector<RefPtr<engine::CCNode>> dropped_;  // cleaned up, out of the slots, kept for teardown
    unsigned rememberNext_ = 0;
};

void FuzzNode::update(float) { interp_->fromSchedule(this); }
void FuzzNode::tick(float) { interp_->fromSchedule(this); }

}  // namespace

ENGINE_FUZZ_INITIALIZE(scene_ops_fuzz)(int*, char***) {
    static engine::ScopedLogSink quiet;
    engine::markMainThread();
    return 0;
}

ENGINE_FUZZ_TARGET(scene_ops_fuzz)(const uint8_t* data, size_t size) {
    // The director's purge destroys the pool manager as well, so each input starts from none:
    // the count is taken with neither a director nor a pool in existence.
    engine::CCPoolManager::purgePoolManager();
    const int64_t before = engine::CCObject::liveObjectCount();
    engine::CCPoolManager::sharedPoolManager()->push();

    engine::CCDirector::sharedDirector();
    {
        RefPtr<Interpreter> interp = RefPtr<Interpreter>::adopt(new Interpreter(data, size));
        interp->setUp();
        interp->run();
        interp->tearDown();
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->end();
    director->mainLoop();  // the purge: the director and the pool manager are gone after it
    engine::CCPoolManager::purgePoolManager();

    const int64_t after = engine::CCObject::liveObjectCount();
    if (after != before) {
        fprintf(stderr, "scene_ops_fuzz: %lld live objects before, %lld after\n", static_cast<long long>(before),
                static_cast<long long>(after));
        abort();
    }
    return 0;
}

}  // namespace scene_ops_fuzz
