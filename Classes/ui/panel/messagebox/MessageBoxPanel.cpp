/*
 * Carries a message box on a layer that claims each touch reaching it. setMsg uses the box given
 * through setMessageBox or loads the plain one, adds it as a child and passes the arguments on.
 * The panel holds its own reference besides the child link, and gives it up in onExit, where it
 * also leaves the touch dispatcher and tells MessageBoxManager that it has closed.
 */
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"

#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/base/CCDirector.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"

MessageBoxPanel* MessageBoxPanel::create() {
    auto* panel = new MessageBoxPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

MessageBoxPanel::~MessageBoxPanel() {
    if (m_pMessageBox != nullptr) m_pMessageBox->release();
}

void MessageBoxPanel::setMessageBox(MessageBox* box) {
    if (box == m_pMessageBox) return;
    if (box != nullptr) box->retain();
    if (m_pMessageBox != nullptr) m_pMessageBox->release();
    m_pMessageBox = box;
}

bool MessageBoxPanel::init() {
    // No CCLayer::init: the panel claims touches without testing where they fall.
    setTouchEnabled(true);
    setAnchorPoint(engine::CCPointZero);
    setPosition(engine::CCPointZero);
    CCLog("MessageBoxPanel::init()");
    return true;
}

void MessageBoxPanel::setMsg(MessageBoxArg text, int mode, MessageBoxCallBack* callback, bool dim,
                             bool close) {
    if (m_pMessageBox != nullptr) {
        // A box that already has a parent is only filled again, since a node can be added to one
        // parent only.
        if (m_pMessageBox->getParent() == nullptr) addChild(m_pMessageBox, kZOrder);
    } else {
        engine::CCNode* root =
            GameHelper::createNodeFromCCB("ccb/", "MessageBox", MessageBoxLoader::loader(), this);
        auto* box = dynamic_cast<MessageBox*>(root);
        if (box == nullptr) {
            CCLog("message box: cannot read %s", "ccb/MessageBox.ccbi");
            // Removal may free this panel, so nothing may touch a member after it.
            removeFromParent();
            return;
        }
        box->setTouchPriority(touchprio::kBoxPanel);
        box->setPosition(engine::CCPointZero);
        addChild(box, kZOrder);
        setMessageBox(box);
    }
    m_pMessageBox->setMsg(text, mode, callback, dim, close);
}

// Call this after setMsg: a nonzero mode there writes the default frames into both button labels
// and would overwrite these.
void MessageBoxPanel::setMsgLabel(const char* title, const char* first, const char* second) {
    CC_ASSERT(getMessageBox() != nullptr, "getMessageBox() != NULL");
    getMessageBox()->setMsgLabel(title, first, second);
}

void MessageBoxPanel::onExit() {
    // From here on getMessageBox() returns null, so a later setMsgLabel would fail its assertion.
    setMessageBox(nullptr);
    engine::CCTouchDispatcher* dispatcher = engine::CCDirector::sharedDirector()->getTouchDispatcher();
    if (dispatcher != nullptr) dispatcher->removeDelegate(this);
    // The manager's reference to the newest panel must not outlive it.
    MessageBoxManager::panelClosed(this);
    engine::CCLayer::onExit();
}

void MessageBoxPanel::registerWithTouchDispatcher() {
    // The last argument makes the dispatcher swallow touches that ccTouchBegan claims.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, touchprio::kBoxPanel, true);
}

bool MessageBoxPanel::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) { return true; }
void MessageBoxPanel::ccTouchMoved(engine::CCTouch*, engine::CCEvent*) {}
void MessageBoxPanel::ccTouchEnded(engine::CCTouch*, engine::CCEvent*) {}
