/*
 * Opens text-input alerts and turns a confirmed press into a notification. showInputAlert binds a
 * fresh request id into the backend's callback, which leads back to onButton; allowsEdit measures
 * against the limit that the same call stored.
 */
#include "Classes/UIAlertViewManage.h"

#include "Classes/AlertText.h"
#include "Classes/PlatformDialogs.h"
#include "engine/base/CCString.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Utf8.h"

namespace {

int g_limit = 0;

}  // namespace

int UIAlertViewManage::showInputAlert(const char* title, const char* message, const char* button0,
                                      const char* button1, const char* initial, int limit) {
    // Stored before the backend runs, so an edit check made while the field opens already sees
    // this limit.
    g_limit = limit;
    const int requestId = ++m_lastRequestId;
    auto text = [](const char* t) { return std::string(t != nullptr ? t : ""); };
    // The press may come after this method has returned, so the callback holds the id by value and
    // looks the instance up again instead of keeping a pointer to it.
    PlatformDialogs::current()->showInputAlert(
        text(title), text(message), text(button0), text(button1), text(initial), limit,
        [requestId](int index, const std::string& entered) {
            UIAlertViewManage::getInstance()->onButton(requestId, index, entered);
        });
    return requestId;
}

void UIAlertViewManage::onButton(int requestId, int index, const std::string& text) {
    CCLog("clickButtonAtIndex:%d", index);
    if (index != 1) return;
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "Data_FromUIAlertView", AlertText::create(requestId, text));
}

int UIAlertViewManage::characterLimit() {
    return g_limit;
}

int UIAlertViewManage::textLength(const std::string& text) {
    int length = -1;
    engine::Utf16Unit* units = engine::utf8ToUtf16(text.c_str(), &length);
    if (units == nullptr) return -1;
    delete[] units;
    return length;
}

bool UIAlertViewManage::allowsEdit(const std::string& before, size_t start, size_t length,
                                   const std::string& replacement) {
    // Compared by subtraction because start + length could wrap; the first test keeps the
    // difference itself from wrapping.
    if (start > before.size() || length > before.size() - start) return false;
    const std::string after = before.substr(0, start) + replacement + before.substr(start + length);
    // A text with a zero byte would be cut short where it is read back.
    if (after.find('\0') != std::string::npos) return false;
    // A range that cuts a multi-byte character can leave invalid UTF-8, which measures -1 and
    // would pass the limit test on its own.
    const int units = textLength(after);
    return units >= 0 && units <= g_limit;
}
