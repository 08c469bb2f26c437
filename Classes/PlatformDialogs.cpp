// The Linux alerts: an engine modal on the running scene at z 45000 (above the message boxes at
// 44000, below the tutorial overlay at 46000 and the loading overlays).  A dim layer, a panel,
// the title and message, for an input alert the edit box, and two buttons.  It swallows every
// touch at priority -45000; its buttons and field sit just above that.  The scene owns the
// modal; a press hands the button and the text on and removes it.
#include "Classes/PlatformDialogs.h"

#include <algorithm>
#include <vector>

#include "Classes/UIAlertViewManage.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/editbox/CCEditBox.h"

using namespace engine;
using namespace engine::extension;

namespace {

constexpr int kModalZ = 45000;
constexpr int kModalPriority = -45000;
constexpr const char* kFont = "Helvetica";

// One alert on the stage. It lists itself in openModals() once built and leaves the list in its
// destructor; the list holds plain pointers and keeps no modal alive. However the alert ends, its
// handler runs at most once.
class AlertModal : public CCLayer, public CCEditBoxListener {
public:
    // A modal whose build fails has not been autoreleased yet, so it is deleted directly and null
    // comes back.
    static AlertModal* create(const std::string& title, const std::string& message, const std::string& button0,
                              const std::string& button1, bool withField, const std::string& initial, int limit,
                              PlatformDialogs::InputHandler handler) {
        auto* modal = new AlertModal();
        if (!modal->build(title, message, button0, button1, withField, initial, limit, std::move(handler))) {
            delete modal;
            return nullptr;
        }
        modal->autorelease();
        return modal;
    }

    // The field may outlive the modal if something else retains it, so its pointer back is cleared
    // here. Erasing is harmless for a modal that failed to build and was never listed.
    ~AlertModal() override {
        if (m_field != nullptr) m_field->setDelegate(nullptr);
        openModals().erase(std::remove(openModals().begin(), openModals().end(), this), openModals().end());
    }

    // The limit of the alert opened last rules every open field.
    static void applyLimit(int limit) {
        // With a name alert open at 255, opening a chat alert of 76 lowers the name field to 76 as
        // well.
        for (AlertModal* modal : openModals()) {
            if (modal->m_field != nullptr) modal->m_field->setMaxLength(limit);
        }
    }

    void registerWithTouchDispatcher() override {
        // Lower numbers are asked first. The final true makes the dispatcher swallow a touch that
        // ccTouchBegan claims, which is what keeps it from the layers behind.
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kModalPriority, true);
    }
    // Every touch ends here: nothing below the modal sees it.
    bool ccTouchBegan(CCTouch*, CCEvent*) override { return true; }

    // Leaving the stage (a press, or the scene's end) closes the keyboard, which ends the edit
    // with a Return: that one answers nothing.
    void onExit() override {
        // Set before CCLayer::onExit, because a Return arriving while the field shuts down would
        // otherwise reach press(1) and count as a confirmation.
        m_pressed = true;
        if (m_field != nullptr) m_field->setDelegate(nullptr);
        CCLayer::onExit();
    }

    // Nothing to track while typing: press() reads the field's text at the moment of the answer.
    void onTextChanged(CCEditBox*, const std::string&) override {}
    // Return confirms, as button 1 does.
    void onReturn(CCEditBox*) override { press(1); }

    CCEditBox* field() const { return m_field; }

    // Allocated once and never deleted, so a modal destroyed late in program exit still finds a
    // valid list.
    static std::vector<AlertModal*>& openModals() {
        static std::vector<AlertModal*>* modals = new std::vector<AlertModal*>();
        return *modals;
    }

private:
    // Creates the children from back to front, with positions as fractions of the panel. In a 640
    // by 960 window the panel is 512 by 326.4 with its lower left corner at (64, 316.8), and the
    // buttons are centred at x 143.36 and 368.64. A false return means the caller must discard the
    // modal.
    bool build(const std::string& title, const std::string& message, const std::string& button0,
               const std::string& button1, bool withField, const std::string& initial, int limit,
               PlatformDialogs::InputHandler handler) {
        if (!CCLayer::init()) return false;
        m_handler = std::move(handler);
        const CCSize win = CCDirector::sharedDirector()->getWinSize();
        addChild(CCLayerColor::create(ccc4(0, 0, 0, 150), win.width, win.height));
        const CCSize panelSize(win.width * 0.8f, win.height * 0.34f);
        const CCPoint origin((win.width - panelSize.width) / 2, (win.height - panelSize.height) / 2);
        CCLayerColor* panel = CCLayerColor::create(ccc4(236, 232, 222, 255), panelSize.width, panelSize.height);
        if (panel == nullptr) return false;
        panel->setPosition(origin);
        addChild(panel);

        const float centreX = panelSize.width / 2;
        addText(panel, title, 30, CCPoint(centreX, panelSize.height * 0.86f));
        addText(panel, message, 24, CCPoint(centreX, panelSize.height * 0.68f));
        // Without a field m_field stays null, and the handler later receives an empty text.
        if (withField) {
            CCScale9Sprite* background = CCScale9Sprite::create("image/ui/common/disable/bg_023.png");
            if (background == nullptr) return false;
            m_field = CCEditBox::create(CCSize(panelSize.width * 0.86f, 56), background);
            if (m_field == nullptr) return false;
            m_field->setPosition(CCPoint(centreX, panelSize.height * 0.45f));
            m_field->setFontColor(ccc3(0, 0, 0));
            m_field->setMaxLength(limit);
            m_field->setText(initial.c_str());
            m_field->setDelegate(this);
            // One below the modal's own priority, that is -45001, so the field is asked before the
            // layer that swallows everything. The menu needs the same, or its buttons would get no
            // touches.
            m_field->setTouchPriority(kModalPriority - 1);
            panel->addChild(m_field);
        }
        CCMenuItem* first = makeButton(button0, menu_selector(AlertModal::pressFirst));
        CCMenuItem* second = makeButton(button1, menu_selector(AlertModal::pressSecond));
        if (first == nullptr || second == nullptr) return false;
        first->setPosition(CCPoint(panelSize.width * 0.28f, panelSize.height * 0.16f));
        second->setPosition(CCPoint(panelSize.width * 0.72f, panelSize.height * 0.16f));
        CCMenu* menu = CCMenu::create();
        menu->addChild(first);
        menu->addChild(second);
        // Puts the menu's origin on the panel's corner, so that the item positions above are panel
        // coordinates.
        menu->setPosition(CCPoint(0, 0));
        menu->setTouchPriority(kModalPriority - 1);
        panel->addChild(menu);
        setTouchEnabled(true);
        // Listed last, when nothing can fail any more, so applyLimit() meets only fully built
        // modals.
        openModals().push_back(this);
        return true;
    }

    static void addText(CCNode* parent, const std::string& text, float size, const CCPoint& at) {
        CCLabelTTF* label = CCLabelTTF::create(text.c_str(), kFont, size);
        if (label == nullptr) return;
        label->setColor(ccc3(20, 20, 20));
        label->setPosition(at);
        parent->addChild(label);
    }

    CCMenuItem* makeButton(const std::string& text, SEL_MenuHandler selector) {
        CCLabelTTF* normal = CCLabelTTF::create(text.c_str(), kFont, 28);
        CCLabelTTF* selected = CCLabelTTF::create(text.c_str(), kFont, 28);
        if (normal == nullptr || selected == nullptr) return nullptr;
        normal->setColor(ccc3(30, 80, 160));
        selected->setColor(ccc3(10, 40, 100));
        return CCMenuItemSprite::create(normal, selected, this, selector);
    }

    void pressFirst(CCObject*) { press(0); }
    void pressSecond(CCObject*) { press(1); }

    // The single way out for both buttons and the Return key: index 0 is the first button, 1 the
    // second or Return. The first call wins and later ones return at once.
    void press(int index) {
        if (m_pressed) return;
        m_pressed = true;
        // Read while the field is still on the stage, before the removal below closes the
        // keyboard. A null text becomes an empty one.
        const std::string text = m_field != nullptr && m_field->getText() != nullptr ? m_field->getText() : "";
        // The handler may open another alert; this one goes first either way.
        retain();
        // A local copy, so the call below does not depend on the member. The retain above keeps
        // the modal alive through removal and handler; the release at the end may destroy it, so
        // no member may be touched after that.
        PlatformDialogs::InputHandler handler = m_handler;
        removeFromParentAndCleanup(true);
        if (handler) handler(index, text);
        release();
    }

    PlatformDialogs::InputHandler m_handler;
    CCEditBox* m_field = nullptr;
    // Set by press() or onExit() and never cleared.
    bool m_pressed = false;
};

class LinuxDialogs : public PlatformDialogs {
public:
    void showAlert(const std::string& title, const std::string& message, const std::string& button0,
                   const std::string& button1, ButtonHandler onButton) override {
        // The plain alert is the input alert without a field: the wrapper drops the text, and the
        // limit of 0 is never applied. An empty handler is allowed.
        show(AlertModal::create(title, message, button0, button1, false, "", 0,
                                [onButton](int index, const std::string&) {
                                    if (onButton) onButton(index);
                                }));
    }
    void showInputAlert(const std::string& title, const std::string& message, const std::string& button0,
                        const std::string& button1, const std::string& initial, int limit,
                        InputHandler onButton) override {
        // Applied before the new modal exists; that one takes the same limit in build().
        AlertModal::applyLimit(limit);
        AlertModal* modal = AlertModal::create(title, message, button0, button1, true, initial, limit, onButton);
        // Must come before any use of modal, which is null when it could not be built.
        if (!show(modal)) return;
        // The field takes the keyboard at once, as the phone's alert does.
        if (modal->field()->getEditBoxImpl() != nullptr) modal->field()->getEditBoxImpl()->openKeyboard();
    }

private:
    // Without a running scene the modal gets no parent, so its autorelease disposes of it and its
    // handler is not called. On success the scene holds it.
    static bool show(AlertModal* modal) {
        CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
        if (modal == nullptr || scene == nullptr) {
            CCLog("alert: not shown (%s)", modal == nullptr ? "cannot be built" : "no running scene");
            return false;
        }
        scene->addChild(modal, kModalZ);
        return true;
    }
};

// Not owned: whoever installs dialogs must keep them alive until they are replaced. Null selects
// the Linux dialogs.
PlatformDialogs* g_installed = nullptr;

}  // namespace

// The Linux dialogs are created on the first call, even when others are installed, and live until
// the program ends. Installing null therefore brings back the same object.
PlatformDialogs* PlatformDialogs::current() {
    static LinuxDialogs* linuxDialogs = new LinuxDialogs();
    return g_installed != nullptr ? g_installed : linuxDialogs;
}

void PlatformDialogs::install(PlatformDialogs* dialogs) {
    g_installed = dialogs;
}
