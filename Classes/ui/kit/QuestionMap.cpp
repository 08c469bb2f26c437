#include "Classes/ui/kit/QuestionMap.h"

#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"

namespace screenkit {

QuestionMap::~QuestionMap() { MessageBox::forgetCallback(m_pCallback); }

void QuestionMap::ask(int code, MessageBoxArg text, int mode, bool dim, bool close) {
    m_setCode(code);
    MessageBoxManager::getInstance()->show(text, mode, m_pCallback, dim, close);
}

void QuestionMap::answerOk() const {
    run(m_ok, m_getCode());
}

void QuestionMap::answerCancel() const {
    run(m_cancel, m_getCode());
}

void QuestionMap::run(const std::map<int, std::function<void()>>& branches, int code) {
    const auto branch = branches.find(code);
    if (branch == branches.end()) return;
    // A copy: the branch may register again, or ask the next question, while it runs.
    const std::function<void()> body = branch->second;
    if (body) body();
}

}  // namespace screenkit
