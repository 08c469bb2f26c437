#pragma once
// The transformation panel (screen type 21, read from "ccb/HuashenPanel"): one owned companion,
// named by GameInfo::getSelectedNpcId when the panel enters, with its transformation level
// against the top level of its template, the pills (item "40019") and merit the player holds,
// the bonuses now and after the next level, what the next level costs, and the form it turns
// into.  Below the top level the button sends "EvolveLevel <id>" when pills and merit suffice
// (equal amounts do), else asks to buy pills (text 110, OK opens the market on page 1) or to
// earn merit (text 516, OK sends "GetCurrentTempleTask"); at the top level it sends
// "Evolve <id>" without a cost test.  Levels compare as text ("5" and "05" differ).
//
// At most one command is in flight: the waiting flag is set when one is sent and cleared by
// "UIEvolveLevel" and when the panel leaves.  With no owned companion for the id, or no table
// row for the next level, the next-level labels show "--", the cost widgets hide and the button
// refuses with toast 154; nothing is sent.  "UIShowHuashenBudda" posts "UI_HuashenOk" with the
// new form's companion (only when the player owns one) and leaves.  Main thread only.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class Character;
class NPC;

class HuashenPanel : public CCPanel, public engine::CCBSelectorResolver, public engine::CCNodeLoaderListener {
public:
    static constexpr const char* kPillItem = "40019";
    static constexpr int kMemberCount = 34;

    static HuashenPanel* create();
    ~HuashenPanel() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    int getHuaDanCount() const { return m_nHuaDanCount; }
    void setHuaDanCount(int count) { m_nHuaDanCount = count; }
    bool isMaxLevel() const { return m_bMaxLevel; }
    void setMaxLevel(bool max) { m_bMaxLevel = max; }
    bool isWaiting() const { return m_bWaiting; }
    bool canPay() const { return m_bHuaDanEnough && m_bMeritEnough; }
    bool hasNextLevel() const { return m_bHasNextLevel; }

    // Fills the panel from the companion GameInfo names.
    void updateCurrentNpc();

    void callBackIconBtn(engine::CCObject* sender);
    void callBackCurrentIcon(engine::CCObject* sender);
    void callBackNextIcon(engine::CCObject* sender);
    void callBackLeftBtn(engine::CCObject* sender);
    void callBackRightBtn(engine::CCObject* sender);

    void onEvolveLevel(engine::CCObject* unused);
    void onShowHuashenBudda(engine::CCObject* templateId);
    void onNewPlayerHuashen(engine::CCObject* unused);

    engine::CCLabelTTF* label(const char* member) const;
    engine::CCSprite* getRightButtonFont() const { return m_pRightBtnFont; }
    engine::CCMenuItemImage* getHuashenButton() const { return m_pHuashenBtn; }

private:
    HuashenPanel() = default;
    friend HuashenPanel* panelCreate<HuashenPanel>();

    void updateNpcInfo(NPC* npc);
    // The next level cannot be reached: "--", no costs, the button refuses.
    void showNoNextLevel();
    void greyButton();
    void leave();
    // Sends `command` with the flag of one command in flight set.
    void sendWaiting(screenkit::Command& command);

    engine::CCSprite* m_sIcon = nullptr;
    engine::CCSprite* m_sQuality = nullptr;
    engine::CCSprite* m_sNextIcon = nullptr;
    engine::CCSprite* m_sCurrentIcon = nullptr;
    engine::CCSprite* m_pRightBtnFont = nullptr;
    engine::CCMenuItemImage* m_pIconBtn = nullptr;
    engine::CCMenuItemImage* m_pNextBtn = nullptr;
    engine::CCMenuItemImage* m_pCurrentIconBtn = nullptr;
    engine::CCMenuItemImage* m_pHuashenBtn = nullptr;
    engine::CCMenu* m_pIconMenu = nullptr;
    engine::CCMenu* m_pNextMenu = nullptr;
    engine::CCMenu* m_pCurrentMenu = nullptr;
    engine::CCMenu* m_pSubMenu = nullptr;
    // The 21 labels, in the order of kLabelNames (HuashenPanel.cpp).
    engine::CCLabelTTF* m_labels[21] = {};

    int m_nHuaDanCount = 0;
    bool m_bMaxLevel = false;
    std::string m_strNpcId;
    std::string m_strNpcTypeId;
    Character* m_pNextNpcData = nullptr;  // borrowed from the template table
    int m_nNeedMerit = 0;
    bool m_bHuaDanEnough = false;
    bool m_bMeritEnough = false;
    bool m_bWaiting = false;
    bool m_bHasNextLevel = false;
};

class HuashenPanelLoader : public PanelLoader<HuashenPanelLoader, HuashenPanel> {};
