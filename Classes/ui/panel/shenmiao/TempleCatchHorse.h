#pragma once
// The horse capture offer (read from "ccb/TempleCatchHorse" in the common frame, host tag 1):
// the defeated horse's picture, quality, name and talent count with two prices by quality, coin
// (left) and dollar (right).  Coin sends "CaptureDefeatedHorse false" at once; dollar asks first
// (not in tutorial mode) and sends "CaptureDefeatedHorse true"; either closes the offer.  Too
// little coin shows notice 380; too little dollar asks question 270, whose OK goes to the top-up
// screen ("UIChangeToRecharge"), before the tutorial shortcut.  An amount equal to the price is
// enough.
//
// A horse the table cannot give, or of a quality outside 0-5 (which has no price), offers no
// capture: both buttons are disabled, one line is logged, nothing can be sent, and the icon
// opens nothing without a horse.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/QuestionMap.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class CommonInfo;
class HorseData;

class TempleCatchHorse : public TipLayer,
                         public engine::CCBMemberVariableAssigner,
                         public engine::CCBSelectorResolver,
                         public engine::CCNodeLoaderListener,
                         public MessageBoxCallBack {
public:
    // The questions' codes, kept as the tip state.
    static constexpr int kAskTopUp = 0;
    static constexpr int kAskConfirm = 2;

    static TempleCatchHorse* create();
    ~TempleCatchHorse() override;

    // The price of a capture by quality ("0"-"5"): kind 0 in coin, any other kind in dollar;
    // "" for a quality outside the table.
    static std::string getCapturePrice(int kind, const std::string& quality);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Fills the offer for the horse template `horseTemplateId`; the second value is not used.
    virtual void setHorseData(int horseTemplateId, int unused = 0);
    void msgBoxCallBackOK(engine::CCObject*) override { m_questions.answerOk(); }
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}

    bool init() override;
    using TipLayer::init;
    void setLayerPriority(int priority) override;
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}

    void callBackLeftBtn(engine::CCObject* sender);
    void callBackRightBtn(engine::CCObject* sender);
    void callBackInfo(engine::CCObject* sender);
    void close(engine::CCObject* sender = nullptr);

    HorseData* getHorse() const { return m_pHorse; }
    const std::string& getCoinPrice() const { return m_coinPrice; }
    const std::string& getDollarPrice() const { return m_dollarPrice; }
    engine::CCMenuItemImage* getLeftBtn() const { return m_pLeftBtn; }
    engine::CCMenuItemImage* getRightBtn() const { return m_pRightBtn; }
    engine::CCMenuItemImage* getIconBG() const { return m_sIconBG; }
    engine::CCLabelTTF* getTalentLabel() const { return m_lTalentLabel; }
    engine::CCLabelTTF* getNameLabel() const { return m_lName; }
    engine::CCLabelTTF* getLeftLabel() const { return m_lLeftLabel; }
    engine::CCLabelTTF* getRightLabel() const { return m_lRightLabel; }

private:
    void offerNothing(const char* why);
    void sendCapture(bool dollar);

    CommonInfo* m_pInfo = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pLeftBtn = nullptr;
    engine::CCMenuItemImage* m_pRightBtn = nullptr;
    engine::CCMenuItemImage* m_sIconBG = nullptr;
    engine::CCSprite* m_sIcon = nullptr;
    engine::CCLabelTTF* m_lTalentLabel = nullptr;
    engine::CCSprite* m_sQuality = nullptr;
    engine::CCLabelTTF* m_lName = nullptr;
    engine::CCLabelTTF* m_lLeftLabel = nullptr;
    engine::CCLabelTTF* m_lRightLabel = nullptr;
    HorseData* m_pHorse = nullptr;  // owned
    std::string m_coinPrice;
    std::string m_dollarPrice;
    screenkit::PriorityChain m_chain;
    screenkit::QuestionMap m_questions{this};
};

class TempleCatchHorseLoader : public PanelLoader<TempleCatchHorseLoader, TempleCatchHorse> {};
