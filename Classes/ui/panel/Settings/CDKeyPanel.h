#pragma once
// The gift-code pop-up ("ccb/CDKeyPanel" in the common frame), opened from the settings: one
// entry box of at most 20 characters, the left button closing, the right one redeeming.
//
// A code is 1 to 20 letters and digits; anything else (empty, blanks, control bytes, other
// scripts, punctuation) is refused with the toast that asks for a code, and nothing is sent.
// A valid code goes out as "UseActivationCode <code>".  The answer is the character
// controller's, which grants an accepted code's awards whether or not this panel is still
// open; the panel hears the result ("UIUseActivationCode") while it is in the scene: 0 a toast
// and it closes, 1 to 4 the matching toast with the panel and the code kept, anything else
// nothing.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
namespace extension {
class CCEditBox;
}  // namespace extension
}  // namespace engine
class CommonInfo;

class CDKeyPanel : public TipLayer,
                   public engine::CCBMemberVariableAssigner,
                   public engine::CCBSelectorResolver,
                   public engine::CCNodeLoaderListener {
public:
    static constexpr int kEditBoxTag = 0;
    static constexpr int kMaxCodeLength = 20;

    static CDKeyPanel* create();
    ~CDKeyPanel() override;

    // The plain layer's: no dim of its own (the frame brings one).
    bool init() override;
    using TipLayer::init;
    // The box at -2150 and the frame at -2148 until the host places the panel; observes the
    // code's result while in the scene.
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // The panel at p, the box p - 2, the frame p - 1 (its menu p - 2).
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The right button: checks the typed code and sends it.
    void onSubmit(engine::CCObject* sender);
    // The left button: the touch registration goes first, then the children, then the panel.
    void closePanel(engine::CCObject* sender);

    // Whether `code` may be sent: 1 to 20 ASCII letters and digits.
    static bool isValidCode(const std::string& code);

    engine::extension::CCEditBox* getEditBox();
    CommonInfo* getInfo() const { return m_pInfo; }

private:
    void onUseActivationCode(engine::CCObject* object);

    CommonInfo* m_pInfo = nullptr;
    engine::CCNode* cdkeyNode = nullptr;
};

class CDKeyPanelLoader : public PanelLoader<CDKeyPanelLoader, CDKeyPanel> {};
