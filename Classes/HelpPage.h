#pragma once
// The hub: after login the whole game screen.  It owns the main screen's frame (background
// pictures, the top and bottom bars, the pop-up host and an effect layer) and exactly one
// full-screen panel, its child with tag 1, chosen by screen type (PanelType.h).  A switch
// applies the level gates, tears the old panel down, builds the new one, announces types 0 to
// 6 with "CHANGE_PANEL_RESULT" and drops the textures nothing uses any more.
//
// It also turns the controllers' notifications into pop-ups (awards, cards after their
// effect, level-up and new functions, info pop-ups) and plays the tutorial's hub steps
// (HelpPagePopups.cpp).
//
// The panels and pop-ups come from the screens above through HubRegistry; a type or kind not
// registered shows nothing (a panel type shows the toast of language text 577).
//
// The root layer makes the hub (RootScreens slot Hub) and holds it as its child with tag 12.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "engine/layers/CCLayer.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"

namespace engine {
class CCSprite;
}  // namespace engine
class CCPanel;

class HelpPage : public engine::CCLayer, public MessageBoxCallBack {
public:
    static constexpr int kPanelTag = 1;
    static constexpr int kCardTag = 1000;
    static constexpr int kFadeTag = 10001;
    static constexpr int kLevelUpAwardTag = 501;
    static constexpr int kRechargeTag = 9998;
    static constexpr int kTempleScreenTag = 1;

    static constexpr int kEffectLayerZ = 48000;
    static constexpr int kBackgroundZ = -8;
    static constexpr int kSecondBackgroundZ = -10;
    static constexpr int kBarZ = 400;
    static constexpr int kHostZ = 800;
    static constexpr int kCardZ = 800;
    static constexpr int kNewFunZ = 700;
    static constexpr int kFadeZ = 100010;

    // The number of observers onEnter registers.
    static constexpr int kObservedCount = 22;

    HelpPage();
    ~HelpPage() override;
    HelpPage(const HelpPage&) = delete;
    HelpPage& operator=(const HelpPage&) = delete;

    // A new hub that has built its frame and its first panel, autoreleased, or null.
    static HelpPage* create();
    // The RootScreens slot's factory.
    static engine::CCNode* createNode();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The hub's message-box code (0 when made).
    virtual int getMsgType() const { return m_nMsgType; }
    virtual void setMsgType(int type) { m_nMsgType = type; }
    // The hub's own boxes: each only logs its name.
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // ---- Switching ----

    // "uiChangePanel": `object` is a CCInteger of the type (anything else is ignored).  The
    // gates and the same-panel test, then buildPanel.
    void onChangePanel(engine::CCObject* object);
    // Replaces the shown panel by one of `type`, without gates or the same-panel test.
    void buildPanel(int type);
    // "uiBackPanel": onChangePanel with the current type.
    void refreshCurrentPanel(engine::CCObject* object = nullptr);
    // 1 shows the background, 0 hides it, other values do nothing (nor does a missing one).
    void setBackgroundVisible(int mode);
    // The shown panel, or null.
    CCPanel* getCurrentPanel();
    bool isTransientPanelType(int type) const;
    int getCurrentPanelType() const { return m_nCurPanelType; }
    void onChangeToRecharge(engine::CCObject* object);
    // "CurrentTempleTask": `object` is the Msg.
    void onCurrentTempleTask(engine::CCObject* object);

    // ---- Pop-ups, cards and the tutorial (HelpPagePopups.cpp) ----

    void onMailResponse(engine::CCObject* object);
    void onShowCharacterCard(engine::CCObject* object);
    void onShowCombineCard(engine::CCObject* object);
    // A mount won in a draw (a horse record): its card after the draw effect.
    void onShowGetHorse(engine::CCObject* object);
    void onShowShilianchouNPC(engine::CCObject* object);
    void onLevelUpAward(engine::CCObject* object);
    void showPendingLevelUpAward(engine::CCObject* object = nullptr);
    void onNewFun(engine::CCObject* object);
    void onShowNewFunAfterLvUp(engine::CCObject* object);
    void onGetAwardRemind(engine::CCObject* object);
    void onReturnGiftTaken(engine::CCObject* object);
    void onVIPAwardList(engine::CCObject* object);
    void showAwardPreview(engine::CCObject* object);
    void onSweepLevel(engine::CCObject* object);
    void onShowNPCInfo(engine::CCObject* object);
    void onViewTeam(engine::CCObject* object);
    void onNewPlayerGuide(engine::CCObject* object);

    // The movement callback of a card effect: only the completion (1) counts.
    void onCardEffectEvent(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                           const char* movementId);
    // Puts `card` at the screen centre and fills it from the held record, then lets it go.
    void setupCharacterCard(engine::CCNode* card);
    void showLevelUpAwardPanel(float dt);
    void fadeToOpening(float dt);

    // Whether a build ends by dropping the textures only the cache holds (on by default; the
    // benchmark measures the build without it too).
    static void setDropsUnusedTextures(bool on);

    bool hasNewFun() const { return m_bNewFun; }
    engine::CCObject* getShowObject() const { return m_pShowObject; }

private:
    void playCardEffect(engine::CCObject* record, int effectType);
    void showAwards(engine::CCObject* object, bool returnGift);
    void playTempleTaskReplyLocally();
    void endTutorial();

    int m_nMsgType = 0;
    engine::CCSprite* m_sBackground = nullptr;
    std::vector<int> m_transientTypes;
    bool m_bNewFun = false;
    int m_nCurPanelType = -1;
    engine::CCObject* m_pShowObject = nullptr;
    bool m_backgroundMissingLogged = false;
};

// The hub's toasts of language texts.  A text is formatted only through LangMgr::formatText
// (its conversions checked, at most 99 bytes kept); an id the language file lacks shows no
// toast and is logged once.
namespace hubtoast {
void withInt(int id, int value);
void withText(int id, const char* text);
void plain(int id);
}  // namespace hubtoast
