#pragma once
// The action tag a widget read from a JSON widget file carries as its user object.
#include "engine/base/CCObject.h"

namespace studio {
namespace timeline {

class TimelineActionData : public engine::CCObject {
public:
    // Autoreleased, holding `actionTag`; null when init fails.
    static TimelineActionData* create(int actionTag);

    virtual void setActionTag(int actionTag) { m_actionTag = actionTag; }
    virtual int getActionTag() const { return m_actionTag; }
    virtual bool init(int actionTag);

private:
    int m_actionTag = 0;
};

}  // namespace timeline
}  // namespace studio
