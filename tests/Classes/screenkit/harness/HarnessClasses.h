#pragma once
// The harness's own small screen classes: a code-built panel with a colour block, a button and
// a list host; the list cell read from the harness's cell scene (registered under cell kind
// 18); and a pop-up in the common frame read from "HarnessPopup".  Their buttons send
// "HarnessPress", "HarnessPick <row>" and "HarnessConfirm".
#include <string>
#include <vector>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "engine/base/ccTypes.h"
#include "engine/layers/CCMenu.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

namespace engine {
class CCArray;
class CCLabelTTF;
}  // namespace engine
namespace Q7 {
namespace Protocol {
class MonthVipStatus;
}  // namespace Protocol
}  // namespace Q7
class CommonInfo;

namespace screensharness {

// The cell kind the harness registers its cell under, and the panel type of its panel.
constexpr int kHarnessCellKind = 18;
constexpr int kHarnessPanelType = PanelType_Task;
// The colour of the panel's centre block.
constexpr engine::ccColor4B kHarnessPanelColour{30, 160, 90, 255};

class HarnessPanel : public CCPanel {
public:
    static CCPanel* createPanel();
    ~HarnessPanel() override;
    bool init() override;

    engine::CCMenuItemSprite* button() const { return m_pButton; }
    CCTableViewLayer* host() const { return m_pHost; }
    // Refills the list with these names.
    void showNames(const std::vector<std::string>& names);
    void onButton(engine::CCObject* sender);

    // Written by its destructor (the test reads whether a panel was freed).
    static int& destroyed();

private:
    engine::CCMenuItemSprite* m_pButton = nullptr;  // a child of the panel's menu
    CCTableViewLayer* m_pHost = nullptr;            // a child
    engine::CCArray* m_pNames = nullptr;            // retained: the host borrows it
};

class HarnessCell : public TableCell {
public:
    static HarnessCell* create();
    ~HarnessCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void updateCell(engine::CCObject* record) override;
    void onPick(engine::CCObject* sender);

    engine::CCMenuItemImage* pick() const { return m_pPick; }
    std::string name() const;

private:
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pPick = nullptr;
};

class HarnessPopup : public TipLayer,
                     public engine::CCBMemberVariableAssigner,
                     public engine::CCBSelectorResolver {
public:
    static HarnessPopup* create();
    ~HarnessPopup() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onConfirm(engine::CCObject* sender);
    // The host's priority for the pop-up; its menu is served just before it.
    void setLayerPriority(int priority) override;

    CommonInfo* frame() const { return m_pInfo; }
    engine::CCMenuItemImage* confirm() const { return m_pConfirm; }
    int confirmations = 0;

private:
    CommonInfo* m_pInfo = nullptr;
    engine::CCLabelTTF* m_pCaption = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pConfirm = nullptr;
};

class HarnessCellLoader : public engine::CCNodeLoaderFor<HarnessCellLoader, HarnessCell> {};
class HarnessPopupLoader : public engine::CCNodeLoaderFor<HarnessPopupLoader, HarnessPopup> {};

// A harness pop-up read from its scene file in the common frame, put at the screen's centre in
// the pop-up host under `tag`; null when it could not be read.
HarnessPopup* openHarnessPopup(int tag);

// The folder the harness's scene files are compiled into (searched first by ScopedHarnessScenes).
std::string harnessSceneRoot();

// The harness's scenes found before the bundle's for a scope, its cell class registered under
// kHarnessCellKind and its panel under kHarnessPanelType (in place of the wiring's); each put
// back at its end but the panel, which the next wiring replaces.
class ScopedHarnessScreens {
public:
    ScopedHarnessScreens();
    ~ScopedHarnessScreens();
    ScopedHarnessScreens(const ScopedHarnessScreens&) = delete;
    ScopedHarnessScreens& operator=(const ScopedHarnessScreens&) = delete;

private:
    std::vector<std::string> previousPaths_;
    uitoolkittest::ScopedToolkitRegistry registry_;  // the registry as it was, back at the end
};

// The month card's status as the server sends it (300 dollars needed, 30 days a card,
// activated, nothing to take today) with `remainingDays` left: the harness's scripted reply.
Q7::Protocol::MonthVipStatus monthCard(int remainingDays);

}  // namespace screensharness
