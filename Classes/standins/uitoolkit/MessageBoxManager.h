#pragma once
// Stand-in for the message-box service until the UI toolkit lands: it draws nothing.  Each box
// and toast is recorded and logged ("message box: <text>", "toast: <text>"); opening a box
// hides the network-wait indicator, as the real service does.  The texts are data: they are
// logged as arguments, never used as a format.
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"

class MessageBoxManager : public Singleton<MessageBoxManager> {
public:
    // One box as it was asked for.
    struct Box {
        std::string text;
        int mode;                    // 0 one button, 1 two buttons
        MessageBoxCallBack* target;  // may be null
        bool dim;
        bool close;
    };
    enum class StandinAnswer { Ok, Cancel, Close };

    // Records the box and hides the network-wait indicator.  A null text counts as "".
    void show(const char* text, int mode, MessageBoxCallBack* target, bool dim, bool close);
    // Records the toast.  A null text counts as "".
    void toast(const char* text);

    // Stand-in only: the boxes and toasts so far, in order.
    const std::vector<Box>& standinBoxes() const { return m_boxes; }
    const std::vector<std::string>& standinToasts() const { return m_toasts; }
    void standinClear();
    // Stand-in only: the player answers box `index` (false when there is no such box); the
    // box's target, if any, gets the matching callback with a null object.
    bool standinAnswer(size_t index, StandinAnswer answer);

private:
    friend class Singleton<MessageBoxManager>;
    MessageBoxManager() = default;

    std::vector<Box> m_boxes;
    std::vector<std::string> m_toasts;
    bool m_announced = false;
};
