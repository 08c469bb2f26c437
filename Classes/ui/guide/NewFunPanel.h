#pragma once
// The pop-up that announces a function the player has just opened: its picture, its title
// image, one line of description and one button that takes the player there.  The hub reads it
// from "ccb/NewFunPanel" (with the common frame "CommonInfo" bound as m_pInfo), fills it
// through its port setFunType with the pending kind and shows it at z-order 700.  The temple's
// button lays the one-step guide NewFunStep over the scene; the other five switch the hub to
// their screen.  The frame's close button is hidden: the button is the only way out, and
// every touch it gets is swallowed.
//
// A kind outside 0 to 5 keeps the scene file's picture and texts and its button only closes
// the pop-up.
#include <string>

#include "Classes/HubPorts.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class CommonInfo;

class NewFunPanel : public TipLayer,
                    public engine::CCBMemberVariableAssigner,
                    public engine::CCBSelectorResolver,
                    public engine::CCNodeLoaderListener,
                    public NewFunPort {
public:
    static constexpr int kPriority = -1948;

    // What each kind shows and where its button leads.
    struct Kind {
        const char* description;
        const char* titleFrame;
        const char* picture;  // a whole image file
        int panelType;        // -1: the temple's guide step instead of a screen
        int lilianEntry;      // -1: none set
    };
    static constexpr int kKindCount = 6;
    // The row of `kind`, or null outside 0 to 5.
    static const Kind* kindRow(int kind);

    static NewFunPanel* create();
    ~NewFunPanel() override;

    // Touch on; no dim layer of its own (the frame has one).
    bool init() override;
    using TipLayer::init;
    // Enters, then takes priority -1948 (frame -1949, its menu -1950).
    void onEnter() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Its own touch at p, the frame at p - 1 (its menu at p - 2).
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Fills the pop-up for kind `functionIndex` (NewFunType); the target is not used.
    void setFunType(int functionIndex, engine::CCObject* target) override;
    // The frame's middle button.
    void onGo(engine::CCObject* sender);

    int getFunType() const { return m_nFunType; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCSprite* getTitle() const { return newFunNameLabel; }
    engine::CCSprite* getIcon() const { return icon; }
    engine::CCLabelTTF* getDescription() const { return l1; }

private:
    void removeIconTexture();

    CommonInfo* m_pInfo = nullptr;
    engine::CCSprite* newFunNameLabel = nullptr;
    engine::CCSprite* icon = nullptr;
    engine::CCLabelTTF* l1 = nullptr;
    int m_nFunType = -1;
};

class NewFunPanelLoader : public engine::CCNodeLoaderFor<NewFunPanelLoader, NewFunPanel> {};
