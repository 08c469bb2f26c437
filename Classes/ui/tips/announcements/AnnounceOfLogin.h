#pragma once
// The announcement board of the login screen: a pop-up in the common frame whose vertical
// scroll view stacks one AnnounceOneCell per login announcement of PersonManager, the first
// announcement on top and shown first.  Read from "ccb/AnnounceOfLogin" with
// AnnounceOfLoginLoader; its middle and close buttons close it.  Built for one showing.
#include "Classes/framework/uiControl/TipLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCArray;
class CCMenu;
namespace extension {
class CCScrollView;
}
}  // namespace engine
class CommonInfo;

class AnnounceOfLogin : public TipLayer,
                        public engine::CCBMemberVariableAssigner,
                        public engine::CCBSelectorResolver,
                        public engine::CCNodeLoaderListener {
public:
    static AnnounceOfLogin* create();
    ~AnnounceOfLogin() override;
    bool init() override;
    using TipLayer::init;
    void onEnter() override;

    // "m_pInfo" (the common frame) and "m_pMenu"; false for any other name or target.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    // Sizes the frame (610 x 780), one middle button, the title "ft_denglu_11.png", no
    // sub-title; middle and close buttons close the pop-up.
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Stacks one cell per announcement of `list` (nothing for null) and scrolls to the first.
    void fillAnnouncements(engine::CCArray* list);
    // Removes the pop-up from its parent.
    void close(engine::CCObject* sender);

    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    engine::CCLayer* getContainer() const { return m_pContainer; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    float getContentHeight() const { return m_fContentHeight; }

    static constexpr float kViewWidth = 470;

private:
    CommonInfo* m_pInfo = nullptr;       // retained while bound
    engine::CCMenu* m_pMenu = nullptr;   // retained while bound
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // a child
    engine::CCLayer* m_pContainer = nullptr;                   // the scroll view's container
    float m_fViewWidth = 0;
    float m_fContentHeight = 0;
};

class AnnounceOfLoginLoader : public engine::CCNodeLoaderFor<AnnounceOfLoginLoader, AnnounceOfLogin> {};
