/*
 * Opens message boxes on the running scene, shows toasts, and reports both to optional observers.
 * show makes a panel, remembers it as the current one and hands it any object attached beforehand;
 * setMsgLabel then works on that panel until panelClosed forgets it. So an attachment has to be
 * set before show, and labels after it.
 */
#include "Classes/main/manager/MessageBoxManager.h"

#include <utility>

#include "Classes/UILoading.h"
#include "Classes/framework/uiControl/CCToast.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace {

// A function-local static is built on first use, so the observer can be set or tested at any point
// of start-up.
std::function<void(const MessageBoxManager::BoxShown&)>& showObserver() {
    static std::function<void(const MessageBoxManager::BoxShown&)> value;
    return value;
}

std::function<void(const std::string&)>& toastObserver() {
    static std::function<void(const std::string&)> value;
    return value;
}

}  // namespace

MessageBoxManager::~MessageBoxManager() {
    if (m_pAttached != nullptr) m_pAttached->release();
}

void MessageBoxManager::setAttachedObject(engine::CCObject* object) {
    if (object == m_pAttached) return;
    // The manager holds one reference to the attachment until a box takes it or another replaces
    // it; retaining before releasing protects an object that only the old one kept alive.
    if (object != nullptr) object->retain();
    if (m_pAttached != nullptr) m_pAttached->release();
    m_pAttached = object;
}

void MessageBoxManager::show(MessageBoxArg text, int mode, MessageBoxCallBack* callback, bool dim,
                             bool close) {
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    engine::CCScene* scene = director->getRunningScene();
    MessageBoxPanel* panel = nullptr;
    if (scene == nullptr) {
        CCLog("message box: no running scene");
        // Forgetting the earlier panel makes a following setMsgLabel log and return instead of
        // relabelling an older box.
        m_pCurrentPanel = nullptr;
    } else {
        const engine::CCSize window = director->getWinSize();
        panel = MessageBoxPanel::create();
        m_pCurrentPanel = panel;
        panel->setPosition(engine::CCPoint(window.width / 2, window.height / 2));
        // Touches may have been switched off, and the box needs them to be answered.
        if (director->getTouchDispatcher() != nullptr)
            director->getTouchDispatcher()->setDispatchEvents(true);
        scene->addChild(panel, MessageBoxPanel::kZOrder);
        // An attachment serves one box only. When there is no scene this step is not reached, so
        // it waits for the next box. An object that is not a MessageBox reaches the panel as null.
        if (m_pAttached != nullptr) {
            panel->setMessageBox(dynamic_cast<MessageBox*>(m_pAttached));
            m_pAttached->release();
            m_pAttached = nullptr;
        }
        panel->setMsg(text, mode, callback, dim, close);
    }
    // The observer is told even when no scene was running; the panel it gets is then null.
    if (showObserver()) {
        BoxShown shown;
        shown.text = text.isRecord() ? "record" : (text.text() != nullptr ? text.text() : "");
        shown.mode = mode;
        shown.target = callback;
        shown.dim = dim;
        shown.close = close;
        shown.panel = m_pCurrentPanel;
        showObserver()(shown);
    }
    // Runs on both paths, so the loading display is hidden even if no box could be opened.
    Singleton<UILoading>::getInstance()->hideLoading();
}

void MessageBoxManager::setMsgLabel(const char* title, const char* first, const char* second) {
    if (m_pCurrentPanel == nullptr) {
        CCLog("message box: no open box for its labels");
        return;
    }
    m_pCurrentPanel->setMsgLabel(title, first, second);
}

void MessageBoxManager::toast(const char* text) {
    if (text == nullptr) {
        CCLog("toast: no text, nothing shown");
        return;
    }
    const std::string shown = text;
    if (toastObserver()) toastObserver()(shown);
    Singleton<CCToast>::getInstance()->show(shown);
}

void MessageBoxManager::panelClosed(MessageBoxPanel* panel) {
    MessageBoxManager* manager = getInstance();
    // The comparison matters when a second box opens before the first closes: closing the first
    // must leave the second as current. The pointer holds no reference, so a panel has to report
    // its closing before it is destroyed.
    if (manager->m_pCurrentPanel == panel) manager->m_pCurrentPanel = nullptr;
}

void MessageBoxManager::setShowObserver(std::function<void(const BoxShown&)> observer) {
    // An empty function switches the reporting off, since show tests the observer before calling
    // it.
    showObserver() = std::move(observer);
}

void MessageBoxManager::setToastObserver(std::function<void(const std::string&)> observer) {
    toastObserver() = std::move(observer);
}
