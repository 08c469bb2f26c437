#pragma once
// The back and menu keys, for layers that want them.  This platform has neither key, so the
// operations are never called here; the registry still keeps its delegates.
#include "engine/base/CCObject.h"

namespace engine {

class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// One registration of a delegate; retains the delegate (as a CCObject) while it lives.
class CCKeypadHandler : public CCObject {
public:
    CCKeypadHandler();
    ~CCKeypadHandler() override;

    // An autoreleased handler, or null when the delegate cannot be held (it is not a
    // CCObject).
    static CCKeypadHandler* handlerWithDelegate(CCKeypadDelegate* delegate);
    // False, with one log line, for a delegate that is not a CCObject.
    virtual bool initWithDelegate(CCKeypadDelegate* delegate);

    CCKeypadDelegate* getDelegate() const { return m_pDelegate; }

private:
    CCKeypadDelegate* m_pDelegate;
};

}  // namespace engine
