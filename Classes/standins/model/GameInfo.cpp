/*
 * Holds the one shared GameInfo, constructed by the first getInstance call.
 */
#include "Classes/standins/model/GameInfo.h"

GameInfo* GameInfo::getInstance() {
    static GameInfo* instance = new GameInfo();
    return instance;
}
