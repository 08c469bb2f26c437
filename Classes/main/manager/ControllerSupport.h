#pragma once
// Small helpers every controller's handlers use: the current player, protocol numbers as the
// decimal texts the model keeps, and posting on the shared notification centre.
#include <cstdint>
#include <string>

#include "Classes/framework/utils/Utils.h"
#include "Classes/main/manager/PersonManager.h"
#include "engine/support/CCNotificationCenter.h"

namespace controllers {

// The current player, null before the first login reply.
inline Person* currentPerson() {
    return PersonManager::getInstance()->getPerson();
}

// A protocol number as decimal text (64-bit values whole).
inline std::string decimal(int64_t value) {
    return longToString(static_cast<long>(value));
}

// Posts on the process-wide centre (for the controllers that do not keep one).
inline void post(const char* name, engine::CCObject* object) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

}  // namespace controllers
