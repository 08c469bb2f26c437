#pragma once
// System alerts: a plain two-button alert and a two-button alert with one text field.  A phone
// shows its native alert; on Linux the default backend draws an engine modal on the running
// scene (PlatformDialogs.cpp).  Tests install a recording backend.
//
// Main thread only.
#include <functional>
#include <string>

class PlatformDialogs {
public:
    // The button pressed (0 or 1).
    using ButtonHandler = std::function<void(int index)>;
    // The button pressed and the field's text at that moment.
    using InputHandler = std::function<void(int index, const std::string& text)>;

    virtual ~PlatformDialogs() = default;
    virtual void showAlert(const std::string& title, const std::string& message, const std::string& button0,
                           const std::string& button1, ButtonHandler onButton) = 0;
    // `limit` is the field's length limit in UTF-16 units when it opens; the process-wide
    // limit (UIAlertViewManage::characterLimit) rules every open field afterwards.
    virtual void showInputAlert(const std::string& title, const std::string& message, const std::string& button0,
                                const std::string& button1, const std::string& initial, int limit,
                                InputHandler onButton) = 0;

    // The installed backend, or the Linux modal.
    static PlatformDialogs* current();
    // Installs `dialogs` (not owned); null puts the Linux modal back.
    static void install(PlatformDialogs* dialogs);
};
