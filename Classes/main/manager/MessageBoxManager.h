#pragma once
// The front end of the modal message box: one call opens a box on the running scene, fills it
// and hides the network-wait indicator; every call opens a new box above the earlier ones,
// which stay open and close on their own.  A box prepared elsewhere (the extended box) can be
// attached beforehand and is carried by the next box shown instead of a plain one.  Toasts go
// to CCToast.
//
// Tests watch both through observers, empty in production.  Main thread only.
#include <functional>
#include <string>

#include "Classes/Singleton.h"
#include "Classes/ui/panel/messagebox/MessageBoxArg.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"

namespace engine {
class CCObject;
}
class MessageBoxPanel;

class MessageBoxManager final : public Singleton<MessageBoxManager> {
public:
    // One box as it was asked for.
    struct BoxShown {
        std::string text;  // the text, "" for null, "record" for a record
        int mode = 0;
        MessageBoxCallBack* target = nullptr;  // the callback
        bool dim = false;
        bool close = false;
        MessageBoxPanel* panel = nullptr;  // not retained; null without a running scene
    };

    ~MessageBoxManager();

    // Opens a box: mode 0 one button (answering Close), any other two (OK and Cancel).
    void show(MessageBoxArg text, int mode, MessageBoxCallBack* callback, bool dim, bool close);
    // The title and button-label frames of the box the latest show opened, while it is open;
    // otherwise nothing (one log line).
    void setMsgLabel(const char* title, const char* first, const char* second);
    // Shows `text` as the toast; a null text is ignored (one log line).
    void toast(const char* text);

    virtual engine::CCObject* getAttachedObject() { return m_pAttached; }
    virtual void setAttachedObject(engine::CCObject* object);
    MessageBoxPanel* getCurrentPanel() const { return m_pCurrentPanel; }

    // A panel leaving the scene: the current panel is cleared when it is that one.
    static void panelClosed(MessageBoxPanel* panel);

    // Tests: every box shown and every toast text, as they are asked for.  Empty functions
    // remove the observers.  They outlive a release of the instance.
    static void setShowObserver(std::function<void(const BoxShown&)> observer);
    static void setToastObserver(std::function<void(const std::string&)> observer);

private:
    friend class Singleton<MessageBoxManager>;
    MessageBoxManager() = default;

    engine::CCObject* m_pAttached = nullptr;     // retained
    MessageBoxPanel* m_pCurrentPanel = nullptr;  // not retained
};
