// The next-scene row.
#include "Classes/ui/panel/task/TaskCellEx.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;

TaskCellExBtn* TaskCellExBtn::create() {
    auto* row = new TaskCellExBtn();
    row->autorelease();
    return row;
}

void TaskCellExBtn::updateCell(CCObject*) {
    setBtnImages({"bt_normal_020.png", "bt_down_020.png"});
    setBtnState(kStateNextScene);
}

void TaskCellExBtn::onButton(CCObject* record) {
    // The row's own record: the id of the scene on show, which is the next scene's index.
    auto* next = dynamic_cast<CCInteger*>(record);
    if (next == nullptr) return;
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UI_Task_SceneSelect", next);
}
