#pragma once
// Touch delegates that write what they receive into a shared journal, for the touch tests.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/base/CCSet.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDelegateProtocol.h"

namespace touchtest {

// The slot ids of a set, sorted: sets iterate in pointer order, so only this form is
// compared.
inline std::string idsOf(engine::CCSet* touches) {
    std::vector<int> ids;
    for (engine::CCSetIterator it = touches->begin(); it != touches->end(); ++it) {
        ids.push_back(static_cast<engine::CCTouch*>(*it)->getID());
    }
    std::sort(ids.begin(), ids.end());
    std::string text = "{";
    for (size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
    return text + "}";
}

using Journal = std::vector<std::string>;

// Lines: "<name> began <id>", "<name> moved <id>", ..., "<name> touchesBegan {ids}", ...
class Recorder : public engine::CCObject, public engine::CCTargetedTouchDelegate {
public:
    Recorder(std::string name, Journal* journal, bool claims = true, int* destroyed = nullptr)
        : name_(std::move(name)), journal_(journal), claims_(claims), destroyed_(destroyed) {}
    ~Recorder() override {
        if (destroyed_ != nullptr) ++*destroyed_;
    }

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override {
        note("began", touch, event);
        if (onBegan) onBegan(touch);
        return claims_;
    }
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override {
        note("moved", touch, event);
    }
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override {
        note("ended", touch, event);
    }
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override {
        note("cancelled", touch, event);
    }
    void ccTouchesBegan(engine::CCSet* touches, engine::CCEvent* event) override {
        noteSet("touchesBegan", touches, event);
        if (onTouchesBegan) onTouchesBegan(touches);
    }
    void ccTouchesMoved(engine::CCSet* touches, engine::CCEvent* event) override {
        noteSet("touchesMoved", touches, event);
    }
    void ccTouchesEnded(engine::CCSet* touches, engine::CCEvent* event) override {
        noteSet("touchesEnded", touches, event);
    }
    void ccTouchesCancelled(engine::CCSet* touches, engine::CCEvent* event) override {
        noteSet("touchesCancelled", touches, event);
    }

    std::function<void(engine::CCTouch*)> onBegan;
    std::function<void(engine::CCSet*)> onTouchesBegan;
    // The sets the standard operations received, in order.
    std::vector<engine::CCSet*> setsSeen;

private:
    void note(const char* what, engine::CCTouch* touch, engine::CCEvent* event) {
        journal_->push_back(name_ + " " + what + " " + std::to_string(touch->getID()) +
                            (event != nullptr ? " with event" : ""));
    }
    void noteSet(const char* what, engine::CCSet* touches, engine::CCEvent* event) {
        setsSeen.push_back(touches);
        journal_->push_back(name_ + " " + what + " " + idsOf(touches) +
                            (event != nullptr ? " with event" : ""));
    }

    std::string name_;
    Journal* journal_;
    bool claims_;
    int* destroyed_;
};

// Installs a view-to-GL converter for the scope and restores the previous one.
class ScopedConverter {
public:
    explicit ScopedConverter(engine::ViewToGLConverter converter)
        : previous_(engine::setViewToGLConverter(std::move(converter))) {}
    ~ScopedConverter() { engine::setViewToGLConverter(std::move(previous_)); }
    ScopedConverter(const ScopedConverter&) = delete;
    ScopedConverter& operator=(const ScopedConverter&) = delete;

private:
    engine::ViewToGLConverter previous_;
};

// The converter of a 960-point-high design: y flips.
inline engine::CCPoint flipAgainst960(const engine::CCPoint& p) {
    return engine::CCPoint(p.x, 960.0f - p.y);
}

}  // namespace touchtest
