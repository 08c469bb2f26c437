#pragma once
// The text-input alerts of three screens (the name at character creation, a buy or sell
// quantity, a chat line).  Each opens through PlatformDialogs and is a request with its own id,
// 1 up over the run; the confirmed text comes back as the notification "Data_FromUIAlertView"
// with an AlertText of it carrying that id (posted as data: a screen that puts it into a
// command cleans it first).  Button 0 posts nothing.
//
// Lengths are UTF-16 code units, counted as the edit box counts them; one process-wide limit
// applies, set by the alert opened last.  Main thread only.
#include <cstddef>
#include <string>

#include "Classes/Singleton.h"

class UIAlertViewManage : public Singleton<UIAlertViewManage> {
public:
    // Opens the alert; answers its request id.
    int showInputAlert(const char* title, const char* message, const char* button0, const char* button1,
                       const char* initial, int limit);

    // What the alert of request `requestId` does with a press: logs "clickButtonAtIndex:%d";
    // button 1 posts the text.
    void onButton(int requestId, int index, const std::string& text);

    static int characterLimit();
    // UTF-16 units of `text`; -1 for text that is no valid UTF-8.
    static int textLength(const std::string& text);
    // Whether the field may hold `before` with the bytes [start, start + length) replaced by
    // `replacement`: valid UTF-8 no longer than the limit.  A range outside the text is refused.
    static bool allowsEdit(const std::string& before, size_t start, size_t length, const std::string& replacement);

private:
    friend class Singleton<UIAlertViewManage>;
    UIAlertViewManage() = default;

    int m_lastRequestId = 0;
};
