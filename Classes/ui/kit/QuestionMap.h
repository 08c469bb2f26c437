#pragma once
// The questions a screen asks in message boxes, by code.  The screen asks through the map,
// which records the code where the screen keeps it (a panel's message type, a pop-up's tip
// state) and shows the box with the screen as its callback; the screen's answers hand over to
// the map, which runs the branch registered for the recorded code:
//
//   QuestionMap m_questions{this};                        // in the screen
//   m_questions.on(1, [this] { sellHorse(); });
//   m_questions.ask(1, text, 1);
//   void msgBoxCallBackOK(CCObject*) override { m_questions.answerOk(); }
//
// An unknown code runs nothing.  Cancel and close run only the cancel branches registered for
// the code (most questions register none).  Main thread only.
#include <functional>
#include <map>
#include <type_traits>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/panel/messagebox/MessageBoxArg.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"

namespace screenkit {

class QuestionMap {
public:
    // A panel keeps the code as its message type, a pop-up (a TipLayer that is also a
    // MessageBoxCallBack) as its tip state.  The owner outlives the map (it is the owner's member).
    template <class Owner>
    explicit QuestionMap(Owner* owner) : m_pCallback(owner) {
        static_assert(std::is_base_of<MessageBoxCallBack, Owner>::value, "the owner answers the boxes");
        if constexpr (std::is_base_of<CCPanel, Owner>::value) {
            CCPanel* panel = owner;
            m_setCode = [panel](int code) { panel->setMsgType(code); };
            m_getCode = [panel]() { return panel->getMsgType(); };
        } else {
            static_assert(std::is_base_of<TipLayer, Owner>::value, "the owner is a panel or a pop-up");
            TipLayer* popup = owner;
            m_setCode = [popup](int code) { popup->setTipState(code); };
            m_getCode = [popup]() { return popup->getTipState(); };
        }
    }
    // The boxes still open with the owner as their callback forget it: answered after the
    // owner is gone, they only close.
    ~QuestionMap();
    QuestionMap(const QuestionMap&) = delete;
    QuestionMap& operator=(const QuestionMap&) = delete;

    // The branch of `code` when the player answers OK (a second registration replaces it).
    void on(int code, std::function<void()> branch) { m_ok[code] = std::move(branch); }
    // The branch of `code` when the player cancels or closes the box.
    void onCancel(int code, std::function<void()> branch) { m_cancel[code] = std::move(branch); }

    // Records `code` and shows the box: mode 0 one button, 1 OK and Cancel; the dim layer and
    // the close button as asked.
    void ask(int code, MessageBoxArg text, int mode = 1, bool dim = true, bool close = false);

    // The owner's answers.  Each runs the branch of the recorded code, if any.
    void answerOk() const;
    void answerCancel() const;
    void answerClose() const { answerCancel(); }

    int currentCode() const { return m_getCode(); }

private:
    static void run(const std::map<int, std::function<void()>>& branches, int code);

    MessageBoxCallBack* m_pCallback;
    std::function<void(int)> m_setCode;
    std::function<int()> m_getCode;
    std::map<int, std::function<void()>> m_ok;
    std::map<int, std::function<void()>> m_cancel;
};

}  // namespace screenkit
