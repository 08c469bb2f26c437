/*
 * Helpers that read the current player's textual figures as numbers and spare callers the null
 * checks: a missing player counts as 0, and a missing node is skipped when its visibility is set.
 */
#include "Classes/ui/panel/task/TaskShared.h"

#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/model/Person.h"
#include "engine/base/CCNode.h"
#include "engine/support/NumberParse.h"

namespace tasks {

int64_t number(const std::string& text) { return engine::c_atol(text.c_str()); }

int64_t playerStamina() {
    Person* person = controllers::currentPerson();
    return person != nullptr ? number(person->stamina) : 0;
}

int64_t playerVip() {
    Person* person = controllers::currentPerson();
    return person != nullptr ? number(person->vip) : 0;
}

void setVisible(engine::CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

void post(const char* name) { controllers::post(name, nullptr); }

}  // namespace tasks
