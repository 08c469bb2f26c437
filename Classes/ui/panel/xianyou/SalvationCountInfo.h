#pragma once
// The salvation count pop-up ("ccb/SalvationCountInfo" in the common frame): how many stones of
// one soul to release.  It opens at the stone count; the step buttons (tags 0 +1, 1 +10, 2 -1,
// 3 -10) move the count between 0 and the stones held; the right frame button sends
// "ReleaseSoul <soulInstanceId>:1:<count>" for a count above 0 and closes, the left and close
// buttons only close.  It hands nothing back to the panel: the reply's "UIReleaseSoul"
// refreshes the panel.
//
// It keeps no soul record: the soul is found by template id at the fill and by its instance id
// again at the release.  A soul the spirit list no longer holds (a reply replaced the list
// meanwhile) closes the pop-up and sends nothing.  Main thread only.
#include <string>

#include "Classes/framework/uiControl/TipLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
}  // namespace engine
class CommonInfo;

class SalvationCountInfo : public TipLayer,
                           public engine::CCBMemberVariableAssigner,
                           public engine::CCBSelectorResolver,
                           public engine::CCNodeLoaderListener {
public:
    static constexpr int kMemberCount = 6;
    static constexpr int kMenuPriority = -10001;
    static constexpr int kTouchPriority = -1024;
    // The question's buffer (text 26 with the soul's name): at most 99 bytes are kept.
    static constexpr size_t kContentBytes = 100;

    static SalvationCountInfo* create();
    ~SalvationCountInfo() override;

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    // Targeted at -1024, swallowing: the panel under it gets no touch while it is open.
    void registerWithTouchDispatcher() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The soul of that template id in the player's spirit list; none found closes the pop-up.
    void setSoul(const std::string& typeId);
    void callBackBtn(engine::CCObject* sender);
    void confirmRelease(engine::CCObject* sender);
    void closeInfo(engine::CCObject* sender);

    int getCount() const { return m_nCount; }
    int getMaxCount() const { return m_nMaxCount; }
    const std::string& getSoulId() const { return m_strSoulId; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCLabelTTF* getContentLabel() const { return m_lCotent; }
    engine::CCLabelTTF* getTotalLabel() const { return m_lTotalCount; }
    engine::CCLabelTTF* getCountLabel() const { return m_lCurrentCount; }
    engine::CCLabelTTF* getMeritLabel() const { return m_lGongdeValue; }

private:
    SalvationCountInfo() = default;
    void refreshCount(int count);
    void close();

    CommonInfo* m_pInfo = nullptr;
    engine::CCLabelTTF* m_lCotent = nullptr;
    engine::CCLabelTTF* m_lTotalCount = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCLabelTTF* m_lCurrentCount = nullptr;
    engine::CCLabelTTF* m_lGongdeValue = nullptr;

    int m_nCount = 0;
    int m_nMaxCount = 0;
    int m_nMerit = 0;  // of one stone
    std::string m_strSoulId;
};

class SalvationCountInfoLoader : public engine::CCNodeLoaderFor<SalvationCountInfoLoader, SalvationCountInfo> {};
