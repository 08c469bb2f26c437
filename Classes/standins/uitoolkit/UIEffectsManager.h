#pragma once
// Stand-in for the UI toolkit's effects manager: only what the shell and the hub call before
// the toolkit lands.  It plays nothing; it records each request (and logs once at first use)
// so the callers can be tested.  The real class replaces this header and target.
#include <vector>

#include "engine/base/CCObject.h"

namespace engine {
class CCNode;
}

class UIEffectsManager : public engine::CCObject {
public:
    struct Call {
        int type;
        engine::CCNode* parent;
        bool loop;
    };

    // Main thread: made on first use, never destroyed.
    static UIEffectsManager* getInstance();

    // Records the request to play effect `type` under `parent`.
    void playEffect(int type, engine::CCNode* parent, bool loop);

    // The layer effects are shown over (the root layer); not retained.
    void setUIMain(engine::CCNode* layer) { m_uiMain = layer; }
    engine::CCNode* getUIMain() const { return m_uiMain; }

    // Stand-in only: the requests so far, in order.
    const std::vector<Call>& standinCalls() const { return m_calls; }

private:
    UIEffectsManager() = default;

    std::vector<Call> m_calls;
    engine::CCNode* m_uiMain = nullptr;
};
