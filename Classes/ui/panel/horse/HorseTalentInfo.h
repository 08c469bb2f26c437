#pragma once
// The mount talent pop-up, read from "ccb/HorseTalentInfo" with the common frame bound as
// "m_pInfo": the mount of GameInfo::getTalentHorseId with its five talent slots (slot 0 the
// innate one; only the template's geniusMaxNumber slots are open), the free refreshes left and
// the interference count.  The player selects one of slots 1 to 4 and refreshes its talent for
// free ("RefreshHorseGenius <mount> <slot> false") or for 15 of the premium currency ("… true"),
// or activates the next empty slot for 100 ("ActivateHorseGenius <mount> <slot>").  A talent of
// quality 4 or more, and every activation, is asked about first; too little currency asks
// whether to top up, and OK only posts "UIChangeToRecharge".  The pop-up redraws on
// "UIUpdateActiveHorseGenius" and keeps its selection.
//
// The pop-up keeps the mount's id and finds the mount in the player's list at every fill and
// press.  The opener's panel (setOwnerPanel) is retained and, when it is a HorseListHost still
// shown by the hub, asked to keep its list's offset before an activation is sent.
//
// Touch: the pop-up swallows at -514 whatever priority the host gives it; its menus are served
// at -2051 and the frame's at -2059.
#include <string>

#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/ui/kit/QuestionMap.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class CommonInfo;
class HorseOne;

class HorseTalentInfo : public TipLayer,
                        public engine::CCBMemberVariableAssigner,
                        public engine::CCBSelectorResolver,
                        public engine::CCNodeLoaderListener,
                        public MessageBoxCallBack {
public:
    static constexpr int kMemberCount = 44;
    static constexpr int kTouchPriority = -514;
    static constexpr int kMenuPriority = -2051;
    static constexpr int kPaidRefreshPrice = 15;
    static constexpr int kActivationPrice = 100;
    // The questions, kept as the pop-up's tip state.
    enum Question { TopUp = 0, Activate = 1, FreeRefresh = 2, PaidRefresh = 3 };

    static HorseTalentInfo* create();
    ~HorseTalentInfo() override;

    // Touch on, nothing selected, no owner.
    bool init() override;
    using TipLayer::init;
    // Observes the talent answers, enters as a plain layer (registering at -514) and shows the
    // mount of GameInfo::getTalentHorseId.
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}

    virtual int getSelectedTalent() const { return m_nSelectedTalent; }
    // Selects added talent `slot` (0 to 3: talent slots 1 to 4) and moves the mark onto its
    // frame ((0, 0) for any other value).
    virtual void setSelectedTalent(int slot);
    virtual int getActivateIndex() const { return m_nActivateIndex; }
    virtual void setActivateIndex(int index) { m_nActivateIndex = index; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}

    // The panel that opened the pop-up (retained; asked only while the hub shows it).
    void setOwnerPanel(engine::CCNode* panel);
    // Shows a mount (the pop-up remembers its id) and redraws its talents.
    void setHorseOne(HorseOne* horse);
    // Redraws the talent rows and the counters from the mount as the player's list holds it.
    void updateTalents();
    void onTalentsUpdated(engine::CCObject* object);

    void callBackLeftBtn(engine::CCObject* sender);
    void callBackRightBtn(engine::CCObject* sender);
    void callBackMinBtn(engine::CCObject* sender);
    void callBackActive(engine::CCObject* sender);
    void callBackTalentSelect(engine::CCObject* sender);
    void callBackClose(engine::CCObject* sender);

    // The mount shown, as the player's list holds it now (null when it holds none).
    HorseOne* currentHorse();
    const std::string& getHorseId() const { return m_horseId; }
    CommonInfo* getInfo() const { return m_pInfo; }
    engine::CCLabelTTF* getNameLabel() const { return m_lName; }
    engine::CCLabelTTF* getLevelLabel() const { return m_lLvFont; }
    engine::CCLabelTTF* getCountLabel() const { return m_lTalentLabel; }
    engine::CCLabelTTF* getMagicLabel() const { return m_lMagicFont; }
    engine::CCLabelTTF* getTimesLabel() const { return m_lTimesLabel; }
    engine::CCLabelTTF* getInterfereLabel() const { return m_lInterfereCount; }
    engine::CCLabelTTF* getCostLabel() const { return m_lSpecialCost; }
    engine::CCLabelTTF* getTalentText(int slot) const { return slot >= 0 && slot < 5 ? m_lTalentDes[slot] : nullptr; }
    engine::CCSprite* getQualityImage(int slot) const { return slot >= 0 && slot < 5 ? m_start[slot] : nullptr; }
    // Rows 1 to 4 (index 0 to 3).
    engine::CCMenuItemImage* getSelectButton(int index) const { return valid(index) ? m_pTalentSelectBtn[index] : nullptr; }
    engine::CCSprite* getSelectFrame(int index) const { return valid(index) ? m_sTalentSelected[index] : nullptr; }
    engine::CCMenuItemImage* getActiveButton(int index) const { return valid(index) ? m_pActiveBtn[index] : nullptr; }
    engine::CCSprite* getActiveCaption(int index) const { return valid(index) ? m_lBtnFont[index] : nullptr; }
    engine::CCSprite* getSelectMark() const { return m_sSelectSprite; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCMenu* getBottomMenu() const { return m_pBottonMenu; }
    engine::CCMenuItemImage* getLeftButton() const { return m_pLeftBtn; }
    engine::CCMenuItemImage* getRightButton() const { return m_pRightBtn; }
    engine::CCMenuItemImage* getMidButton() const { return m_pMidBtn; }
    engine::CCSprite* getIcon() const { return m_sIcon; }

private:
    HorseTalentInfo();
    static bool valid(int index) { return index >= 0 && index < 4; }
    void fillTalentRow(int slot, const std::string& talentId, int filled, int open);
    // The mount for a press; null (logged once) when the player holds none of that id.
    HorseOne* horseForPress();
    // The talent in the selected slot, or null (logged) when the selection or the row is bad.
    bool selectedTalentQuality(HorseOne* horse, int* quality);
    void ask(Question question, int textId, const char* head, const char* first);
    void sendRefresh(bool paid);
    void sendActivation();
    void close();

    engine::CCSprite* m_sIconBG = nullptr;
    engine::CCSprite* m_sIcon = nullptr;
    engine::CCLabelTTF* m_lName = nullptr;
    engine::CCLabelTTF* m_lLvFont = nullptr;
    engine::CCLabelTTF* m_lTalentLabel = nullptr;
    engine::CCSprite* m_lAddType = nullptr;
    engine::CCLabelTTF* m_lMagicFont = nullptr;
    engine::CCLabelTTF* m_lTalentDes[5] = {};
    engine::CCLabelTTF* m_lTimesLabel = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pLeftBtn = nullptr;
    engine::CCMenuItemImage* m_pRightBtn = nullptr;
    engine::CCMenuItemImage* m_pMidBtn = nullptr;
    engine::CCLabelTTF* m_lSpecialCost = nullptr;
    engine::CCSprite* m_sTalentSelected[4] = {};
    engine::CCSprite* m_sQuality = nullptr;
    engine::CCMenuItemImage* m_pTalentSelectBtn[4] = {};
    engine::CCMenuItemImage* m_pActiveBtn[4] = {};
    engine::CCLabelTTF* m_lInterfereCount = nullptr;
    CommonInfo* m_pInfo = nullptr;
    engine::CCMenu* m_pBottonMenu = nullptr;
    engine::CCSprite* m_sSelectSprite = nullptr;
    engine::CCSprite* m_lBtnFont[4] = {};
    engine::CCSprite* m_start[5] = {};

    int m_nSelectedTalent = -1;
    int m_nActivateIndex = 0;
    std::string m_horseId;
    bool m_bNoHorseLogged = false;
    gear::PanelLink m_owner{"HorseTalentInfo"};
    screenkit::QuestionMap m_questions{this};
};

class HorseTalentInfoLoader : public engine::CCNodeLoaderFor<HorseTalentInfoLoader, HorseTalentInfo> {};
