/*
 * Creates the tag holder and gives it to the autorelease pool, so a caller that wants to keep it
 * must retain it.
 */
#include "extensions/widgets/reader/TimelineActionData.h"

namespace studio {
namespace timeline {

TimelineActionData* TimelineActionData::create(int actionTag) {
    TimelineActionData* data = new TimelineActionData();
    if (!data->init(actionTag)) {
        delete data;
        return nullptr;
    }
    data->autorelease();
    return data;
}

bool TimelineActionData::init(int actionTag) {
    m_actionTag = actionTag;
    return true;
}

}  // namespace timeline
}  // namespace studio
