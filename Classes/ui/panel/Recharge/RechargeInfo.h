#pragma once
// The top-up screen (pop-up tag 9998, "ccb/RechargeInfo" in the common frame): two views in
// one frame.  The goods view lists the top-up goods (cell kind 20) under the top-up award box
// (RechargeAward, child tag 1 while any award is left); the VIP view lists the privileges of
// every VIP level from 1 up (cell kind 21).  Over both: the player's VIP level in digits, how
// much more top-up the next level needs and the progress bar towards it.  The flip button
// swaps the views; the close button clears the top-up-open flag and closes the screen.
//
// On entering it shows the goods the model holds and asks for the current list
// ("TopUpGoodList"); the controller's notifications refresh it while it is in the scene.
// Without a row for the next VIP level, or with a next level needing 0, the need is 0: the
// text says the negative of what the player has, and the bar is full once he has anything.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "engine/support/Saturate.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenu;
class CCProgressTimer;
class CCSprite;
}  // namespace engine
class CCTableViewLayer;
class CommonInfo;
class RechargeAward;
class VIPData;

class RechargeInfo : public TipLayer,
                     public engine::CCBMemberVariableAssigner,
                     public engine::CCBSelectorResolver,
                     public engine::CCNodeLoaderListener {
public:
    static constexpr int kTag = 9998;
    static constexpr int kAwardBoxTag = 1;
    static constexpr int kBarTag = 0;
    static constexpr float kCellWidth = 542;
    static constexpr float kCellHeight = 152;
    // The goods list's height with the award box above it, and once every award is taken.
    static constexpr float kListHeight = 456;
    static constexpr float kTallListHeight = 653;
    static constexpr const char* kSheet = "image/ui/recharge/Recharge.plist";
    static constexpr const char* kTexture = "image/ui/recharge/Recharge.png";

    static RechargeInfo* create();
    ~RechargeInfo() override;

    // Touch on, the VIP list's array, the next VIP row, the screen's sheet.
    bool init() override;
    using TipLayer::init;
    // Observes the controller's five notifications, refreshes the goods view and sends
    // "TopUpGoodList".
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // At its own priority, not swallowing.
    void registerWithTouchDispatcher() override;
    // The screen at p, the frame at p (its menu p - 1), both lists p - 3 (the goods list
    // reloaded and back at its top), the screen's menu p - 13, the award box's menus p - 3.
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The goods view: its list (made on first use, 653 points high once every award is
    // taken), reloaded and back at its top when asked, then the VIP line and the award box.
    void refreshRecharge(bool reload);
    void updateVipInfo();
    void updateExpBar(const std::string& have, const std::string& need);
    // Nothing while the goods view is hidden.
    void updateAwardPanel();
    void refreshVipList();

    // The flip button and the close button.
    void onNormal(engine::CCObject* sender);
    void onClose(engine::CCObject* sender);

    // The missing amount and the bar's fill (0 to 100) for `have` of `need`.
    static int missing(int have, int need) { return engine::saturatingSub(need, have); }
    static float barPercent(const std::string& have, const std::string& need);

    // The next level's row, looked up in the VIP table at each use (null without one).
    VIPData* getNextVipData() const;
    CommonInfo* getFrame() const { return m_pCommonInfo; }
    engine::CCNode* getGoodsView() const { return m_rechargeNode; }
    engine::CCNode* getVipView() const { return m_vipNode; }
    CCTableViewLayer* getGoodsList() const { return m_rechargeTable; }
    CCTableViewLayer* getVipList() const { return m_vipTable; }
    engine::CCArray* getVipRows() const { return m_vipList; }
    engine::CCLabelTTF* getVipLevelLabel() const { return m_vipCurLabel; }
    engine::CCLabelTTF* getNeedLabel() const { return m_vipNeedLabel; }
    engine::CCLabelTTF* getExpLabel() const { return vipExpLabel; }
    engine::CCSprite* getFlipLabel() const { return btnFlipLabel; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCProgressTimer* getBar() const;
    // The bar's ground, which holds the bar.
    engine::CCSprite* getExpGround() const { return m_expBG; }
    RechargeAward* getAwardBox() const;

private:
    void findNextVipData();
    void onAwardTaken(engine::CCObject* object);
    void onTopUp(engine::CCObject* object);
    void onRechargeData(engine::CCObject* object);
    void reloadGoods();
    void setViewLook(bool goods);

    engine::CCLabelTTF* m_vipCurLabel = nullptr;
    engine::CCLabelTTF* m_vipNeedLabel = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCNode* m_rechargeNode = nullptr;
    engine::CCNode* m_vipNode = nullptr;
    engine::CCNode* m_baseNode = nullptr;
    engine::CCSprite* m_exp = nullptr;
    engine::CCSprite* m_expBG = nullptr;
    CommonInfo* m_pCommonInfo = nullptr;
    engine::CCSprite* btnFlipLabel = nullptr;
    engine::CCLabelTTF* vipExpLabel = nullptr;

    engine::CCArray* m_vipList = nullptr;  // retained
    CCTableViewLayer* m_rechargeTable = nullptr;
    CCTableViewLayer* m_vipTable = nullptr;
    // The next level's key: the table's rows are looked up when used, so tables loaded again
    // while the screen exists leave it nothing stale.
    std::string m_nextVipLevel;
    float m_cellWidth = kCellWidth;
    float m_cellHeight = kCellHeight;
};

class RechargeInfoLoader : public PanelLoader<RechargeInfoLoader, RechargeInfo> {};
