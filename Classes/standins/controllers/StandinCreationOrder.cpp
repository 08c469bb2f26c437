/*
 * Keeps the process-wide list of created controller names, allocated on first use and not freed;
 * an addition to an empty list logs a notice.
 */
#include "Classes/standins/controllers/StandinCreationOrder.h"

#include "engine/support/CCLog.h"

std::vector<std::string>& standinCreationOrder() {
    static std::vector<std::string>* order = new std::vector<std::string>();
    return *order;
}

void standinNoteCreated(const char* name) {
    if (standinCreationOrder().empty()) CCLog("controllers: stand-ins, their messages are not handled yet");
    standinCreationOrder().push_back(name);
}
