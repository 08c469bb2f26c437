/*
 * Keeps message boxes and toasts in two lists and logs them instead of drawing them. A recorded
 * box holds its callback target, so standinAnswer can later play the player's part by index.
 */
#include "Classes/standins/uitoolkit/MessageBoxManager.h"

#include "Classes/UILoading.h"
#include "engine/support/CCLog.h"

namespace {

void announce(bool* announced) {
    if (*announced) return;
    *announced = true;
    CCLog("message boxes: stand-in, boxes and toasts are only logged");
}

}  // namespace

void MessageBoxManager::show(const char* text, int mode, MessageBoxCallBack* target, bool dim, bool close) {
    announce(&m_announced);
    const std::string shown = text != nullptr ? text : "";
    m_boxes.push_back({shown, mode, target, dim, close});
    CCLog("message box: %s", shown.c_str());
    Singleton<UILoading>::getInstance()->hideLoading();
}

void MessageBoxManager::toast(const char* text) {
    announce(&m_announced);
    const std::string shown = text != nullptr ? text : "";
    m_toasts.push_back(shown);
    CCLog("toast: %s", shown.c_str());
}

void MessageBoxManager::standinClear() {
    // The announced flag is left set, so the notice is not logged again after a clear.
    m_boxes.clear();
    m_toasts.clear();
}

bool MessageBoxManager::standinAnswer(size_t index, StandinAnswer answer) {
    if (index >= m_boxes.size()) return false;
    // The target is copied out first, because its callback may open another box and so reallocate
    // m_boxes. The list does not own the target, which must still exist here. An answered box
    // stays listed, so later indexes do not shift.
    MessageBoxCallBack* target = m_boxes[index].target;
    if (target == nullptr) return true;
    switch (answer) {
        case StandinAnswer::Ok: target->msgBoxCallBackOK(nullptr); break;
        case StandinAnswer::Cancel: target->msgBoxCallBackCancel(nullptr); break;
        case StandinAnswer::Close: target->msgBoxCallBackClose(nullptr); break;
    }
    return true;
}
