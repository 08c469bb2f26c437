#pragma once
// The strip at the top of every in-game screen: level, name and experience bar, then either
// the VIP level or one refilling resource (stamina, qi, god stamina), then coin and dollar.
// One shared TopMenu holds the editor layer TopMenuLayer ("ccb/TopMenuLayer.ccbi"); the hub
// adds it at z-order 400 and releases it when it ends (destroyInstance), so the next hub
// gets a fresh bar.  Screens change its z-order, the visibility of its bottom strip, its
// touch and the kind of block it shows.  Main thread only.
#include <string>

#include "Classes/framework/uiControl/CommonLayer.h"
#include "engine/base/CCNode.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCProgressTimer;
class CCSprite;
}  // namespace engine

class TopMenuLayer : public CommonLayer {
public:
    // The info types: which block the bar shows.
    enum InfoType { kVip = 0, kStamina = 1, kQi = 2, kGodStamina = 3 };
    // The resource label's fixed maximum ("%s/%d").
    static constexpr int kResourceMax = 30;
    // The strip's y after every setMode, and the menu's touch priority.
    static constexpr float kStripY = 37;
    static constexpr int kMenuPriority = -2038;

    static TopMenuLayer* create();
    ~TopMenuLayer() override;
    bool init() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // `type` is a CCInteger of the info type (anything else counts as 0).
    void updateInfo(engine::CCObject* type);
    // 2 hides the strip, 1 shows it, other values leave it; the strip is re-anchored always.
    void setMode(int mode);
    void setMenuTouchEnabled(bool on);
    void callBackBaseInfo(engine::CCObject* sender);

    // The experience bar's fill in percent.  A next-level experience of 0 or less (a
    // maximum-level row, a bad record) is full when there is any experience and empty
    // otherwise, and a text that reads as no finite number never fills it.
    static float expPercentage(const std::string& exp, const std::string& nextLevelExp);

    engine::CCNode* getExpNode() const { return expNode; }
    engine::CCNode* getNormalNode() const { return m_normalNode; }
    engine::CCNode* getTaskNode() const { return m_taskNode; }
    engine::CCSprite* getExpSprite() const { return m_pExpSprite; }
    engine::CCLabelTTF* getLevelLabel() const { return m_pLv; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCSprite* getTopBottom() const { return m_topBottom; }
    engine::CCLabelTTF* getVipNum() const { return m_VipNum; }
    engine::CCProgressTimer* getExpProgress() const { return m_pExpProgress; }

private:
    TopMenuLayer() = default;
    void showVip(engine::CCNode* block);
    void showResource(engine::CCNode* block, const char* iconFrame, const std::string& value);
    void showStamina(engine::CCNode* block);
    void showQi(engine::CCNode* block);
    void showGodStamina(engine::CCNode* block);
    void showCoin(engine::CCNode* block);
    void showDollar(engine::CCNode* block);

    engine::CCNode* expNode = nullptr;
    engine::CCNode* m_normalNode = nullptr;
    engine::CCNode* m_taskNode = nullptr;
    engine::CCSprite* m_pExpSprite = nullptr;
    engine::CCLabelTTF* m_pLv = nullptr;
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCSprite* m_topBottom = nullptr;
    engine::CCLabelTTF* m_VipNum = nullptr;
    engine::CCProgressTimer* m_pExpProgress = nullptr;  // a child of the bar's parent node
};

class TopMenuLayerLoader : public engine::CCNodeLoaderFor<TopMenuLayerLoader, TopMenuLayer> {};

class TopMenu : public engine::CCNode {
public:
    static constexpr float kWidth = 640;
    static constexpr float kHeight = 74;
    static constexpr int kFrontZ = 400;
    static constexpr int kBackZ = -1;

    // The shared bar, made and retained on first use.
    static TopMenu* getInstance();
    // Releases the shared bar; the next getInstance makes a new one.
    static void destroyInstance();
    static TopMenu* create();

    ~TopMenu() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // z-order 400 and the strip shown.
    void bringToFront();
    // z-order 400 for mode 2, else -1; the strip is hidden either way.
    void setMode(int mode);
    void setMenuTouchEnabled(bool on);
    void setInfoType(int type);
    int getInfoType() const { return m_nInfoType; }
    // Fills the layer again; also the observer of "UIUpdatePersonData" for the bar's whole life.
    void refresh(engine::CCObject* object = nullptr);
    TopMenuLayer* getLayer() const { return m_pLayer; }

private:
    TopMenu();
    TopMenuLayer* m_pLayer = nullptr;
    int m_nInfoType = 0;
};
