/*
 * Logs each destruction of a SelectObjectData, copies included.
 */
#include "Classes/main/model/RecordMixins.h"

#include "engine/support/CCLog.h"

SelectObjectData::~SelectObjectData() {
    CCLog("SelectObjectData进入析构函数");
}
