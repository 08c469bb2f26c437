/*
 * Writes the log line for a failed childByTag, where `present` tells a child of another class from
 * none.
 */
#include "Classes/ui/kit/ChildByTag.h"

#include "engine/support/CCLog.h"

namespace screenkit {
namespace detail {

void logMissingChild(const char* parentMember, int tag, bool present) {
    CCLog("screen kit: %s has no child of tag %d%s", parentMember != nullptr ? parentMember : "(null)", tag,
                  present ? " of the expected class" : "");
}

}  // namespace detail
}  // namespace screenkit
