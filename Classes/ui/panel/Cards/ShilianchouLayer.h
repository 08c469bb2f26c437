#pragma once
// The high recruiting tier's pop-up: one high draw (free once per countdown, else a high
// token or 300 gold) and the ten-draw (270 gold for each of the ten draws no held token and
// no ready free draw covers; the button reads "3000").  It shows the high tokens held, the
// countdown to the next free high draw and, in its explanation, 7 minus the recruit state's
// highrecruititemcount modulo 7.  It stays open after a draw; the results appear on the hub.
//
// Read from "ccb/ShilianchouLayer" in the common frame and opened by the shop screen, which it
// retains (the hub may replace the shop while the pop-up is open): a shortage still reaches the
// shop's gold prompt.  Observes "UICardsUpdate" while in the scene.
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCLayerColor;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class CCPanel;
class CommonInfo;

class ShilianchouLayer : public TipLayer,
                         public engine::CCBMemberVariableAssigner,
                         public engine::CCBSelectorResolver,
                         public engine::CCNodeLoaderListener,
                         public MessageBoxCallBack {
public:
    static constexpr int kOnePrice = 300;
    static constexpr int kTenDrawUnit = 270;
    static constexpr int kTenDraws = 10;
    static constexpr const char* kToken = "40023";

    static ShilianchouLayer* create();
    ~ShilianchouLayer() override;

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    void registerWithTouchDispatcher() override;
    void setLayerPriority(int priority) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    void msgBoxCallBackOK(engine::CCObject*) override {}
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}

    // The opening panel (retained).
    void setParentPanel(CCPanel* panel);
    void callBackLeftBtn(engine::CCObject* sender);
    void callBackRightBtn(engine::CCObject* sender);
    void close(engine::CCObject* sender = nullptr);
    // On entering and on "UICardsUpdate".
    void refresh(engine::CCObject* object = nullptr);
    void tick(float dt);

    // The gold the ten-draw needs now.
    int64_t tenDrawPrice() const;
    float getHighTime() const { return m_fHighTime; }
    bool isTimerRunning() const { return m_bTimerRunning; }
    int getTokenCount() const { return m_nItemCount; }
    CCPanel* getParentPanel() const { return m_pParentPanel; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCMenuItemImage* getLeftButton() const { return m_pLeftBtn; }
    engine::CCMenuItemImage* getRightButton() const { return m_pRightBtn; }
    engine::CCLabelTTF* getExplainLabel() const { return m_lExplainFont; }
    engine::CCLabelTTF* getCountLabel() const { return m_lCountLabel; }
    engine::CCLabelTTF* getOnePriceLabel() const { return m_pFontOne; }
    engine::CCLabelTTF* getTenPriceLabel() const { return m_pFontTen; }
    engine::CCLabelTTF* getTokenLabel() const { return m_lXunxianlingCount; }
    engine::CCSprite* getOneGoldIcon() const { return m_sGoalSpriteOne; }
    engine::CCSprite* getTenGoldIcon() const { return m_sGoalSpriteTen; }
    engine::CCLayerColor* getDim() const { return m_pDim; }

private:
    ShilianchouLayer() = default;
    void refreshTimer();
    void showTime(float seconds);
    void showPrice(bool shown);
    void askForGold();

    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pLeftBtn = nullptr;
    engine::CCMenuItemImage* m_pRightBtn = nullptr;
    engine::CCLabelTTF* m_lExplainFont = nullptr;
    engine::CCLabelTTF* m_lCountLabel = nullptr;
    engine::CCLabelTTF* m_pFontOne = nullptr;
    engine::CCLabelTTF* m_pFontTen = nullptr;
    engine::CCLabelTTF* m_lXunxianlingCount = nullptr;
    engine::CCSprite* m_sGoalSpriteOne = nullptr;
    engine::CCSprite* m_sGoalSpriteTen = nullptr;
    CommonInfo* m_pInfo = nullptr;
    engine::CCNode* m_pExplainNode = nullptr;
    engine::extension::CCScale9Sprite* m_sCountBg = nullptr;
    float m_fHighTime = 0;
    bool m_bTimerRunning = false;
    int m_nOnePrice = kOnePrice;
    int m_nItemCount = 0;
    CCPanel* m_pParentPanel = nullptr;  // retained
    engine::CCLayerColor* m_pDim = nullptr;  // a child
    screenkit::PriorityChain m_chain;
};

class ShilianchouLayerLoader : public engine::CCNodeLoaderFor<ShilianchouLayerLoader, ShilianchouLayer> {};
