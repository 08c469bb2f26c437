#pragma once
// The home screen: the panel the hub shows for screen type 0, read from
// "ccb/MainInterface.ccbi".  It shows the hero picture, stamina, qi, battle power and the
// temple label, plays the temple effect, and carries the buttons that ask the hub for other
// screens (it never switches itself: a button posts "uiChangePanel"), the player-info and
// karma pop-ups, the temple run's request, red dots on three buttons and the chat button's
// three animated dots.  While it is shown the top bar and the bottom menu stay above it.
// Main thread only.
#include "Classes/framework/uiControl/CCPanel.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine

// A list's way to tell its owner a cell was touched or chosen.
class TableCellSelected {
public:
    virtual ~TableCellSelected() = default;
    virtual void onCellTouched(int index) = 0;
    virtual void onCellSelected(int index) = 0;
};

class MainInterface : public CCPanel,
                      public engine::CCBSelectorResolver,
                      public engine::CCNodeLoaderListener,
                      public TableCellSelected {
public:
    static constexpr int kDotTag = 100;
    // A child of this tag (a pop-up over the screen) makes onCellSelected do nothing.
    static constexpr int kBlockingChildTag = 150;
    static constexpr int kTempleEffect = 4;
    static constexpr float kSpeakDelay = 0.1f;
    static constexpr float kSpeakInterval = 0.4f;

    static MainInterface* create();
    ~MainInterface() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    void onCellTouched(int index) override;
    void onCellSelected(int index) override;

    // Buttons.
    void onEquip(engine::CCObject* sender);
    void onMagicTool(engine::CCObject* sender);
    void onHorse(engine::CCObject* sender);
    void onProp(engine::CCObject* sender);
    void onFriends(engine::CCObject* sender);
    void onDisciple(engine::CCObject* sender);
    void onMail(engine::CCObject* sender);
    void onChat(engine::CCObject* sender);
    void onActivity(engine::CCObject* sender);
    void onKarma(engine::CCObject* sender);
    void onFane(engine::CCObject* sender);
    void callBackBaseInfo(engine::CCObject* sender);

    // Observers.
    void updatePersonData(engine::CCObject* object = nullptr);
    void updateMailPoint(engine::CCObject* object = nullptr);
    void updatePanelPoint(engine::CCObject* object = nullptr);
    void onSpeak(engine::CCObject* object = nullptr);
    // The chat dots' step: one, two, three dots, then none.
    void updateSpeak(float dt);

    // A chat reminder is being shown.  Kept beyond every main interface (a screen built while
    // it is still set shows no dots until the chat screen was opened and a new message came).
    static bool isSpeakRemind();
    static void setSpeakRemind(bool on);

    bool isSpeakRunning() const { return m_bSpeakRunning; }
    engine::CCNode* getSpeakNode() const { return m_speakNode; }
    engine::CCLabelTTF* getPowerLabel() const { return m_powerTTF; }
    engine::CCLabelTTF* getStaminaLabel() const { return m_staminaTTF; }
    engine::CCLabelTTF* getEnergyLabel() const { return m_energyTTF; }
    engine::CCMenu* getTopMenu() const { return m_pTopMenu; }
    engine::CCLabelTTF* getTempleName() const { return m_pTempleName; }
    engine::CCNode* getBGNode() const { return m_pBGNode; }
    engine::CCSprite* getHero() const { return m_hero; }
    engine::CCNode* getEffectNode() const { return effectNode; }
    // The red dot of the top menu's item `tag`, or null before it was first set.
    engine::CCNode* getItemDot(int tag) const;

private:
    MainInterface() = default;
    void changePanel(int type);
    void setHeroImage();
    void setItemPoint(int tag, bool on);
    void stopSpeak();

    engine::CCNode* m_speakNode = nullptr;
    engine::CCLabelTTF* m_powerTTF = nullptr;
    engine::CCLabelTTF* m_staminaTTF = nullptr;
    engine::CCLabelTTF* m_energyTTF = nullptr;
    engine::CCMenu* m_pTopMenu = nullptr;
    engine::CCLabelTTF* m_pTempleName = nullptr;
    engine::CCNode* m_pBGNode = nullptr;
    engine::CCSprite* m_hero = nullptr;
    engine::CCNode* effectNode = nullptr;
    bool m_bSpeakRunning = false;
};

class MainInterfaceLoader : public engine::CCNodeLoaderFor<MainInterfaceLoader, MainInterface> {};
