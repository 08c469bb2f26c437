/*
 * Bounds-checks a genius slot write: with five slots, index 4 is stored, while 5 or -1 is logged
 * and refused.
 */
#include "Classes/main/model/Horse.h"

#include "engine/support/CCLog.h"

bool HorseData::setGeniusId(int index, const std::string& value) {
    if (index < 0 || static_cast<size_t>(index) >= geniusids.size()) {
        CCLog("horse: genius slot %d refused", index);
        return false;
    }
    geniusids[static_cast<size_t>(index)] = value;
    return true;
}
