#pragma once
// The run's state record: the default game-server endpoint, the connection's login marks, the
// pages one screen hands to the next, the remembered list offset and the flags through which
// screens, controllers and the connection coordinate.  It holds no rules and sends nothing.
//
// Threads: the main thread owns the record.  The connection copies the default address and
// port on the main thread when it makes a socket, and the receive thread only clears the login
// mark, which is atomic for that reason.  The account, login time, login token and last
// command are never logged.
#include <atomic>
#include <string>

#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"

namespace engine {
class CCNode;
}

class GameInfo : public engine::CCObject {
public:
    // The one record: made and reset on the first call, never destroyed.  Main thread.
    static GameInfo* getInstance();

    // Page of the shop panel; the shop reads values above 2 as 0.
    virtual int getShopPage() const { return m_shopPage; }
    virtual void setShopPage(int page) { m_shopPage = page; }
    virtual int getXianyouPage() const { return m_xianyouPage; }
    virtual void setXianyouPage(int page) { m_xianyouPage = page; }
    virtual int getEquipPage() const { return m_equipPage; }
    virtual void setEquipPage(int page) { m_equipPage = page; }
    virtual int getAdventruePage() const { return m_adventruePage; }
    virtual void setAdventruePage(int page) { m_adventruePage = page; }
    virtual int getLilianPage() const { return m_lilianPage; }
    virtual void setLilianPage(int page) { m_lilianPage = page; }
    virtual bool isRechargeOpen() const { return m_rechargeOpen; }
    virtual void setRechargeOpen(bool open) { m_rechargeOpen = open; }
    virtual int getDefaultServerPort() const { return m_defaultPort; }
    virtual void setDefaultServerPort(int port) { m_defaultPort = port; }
    // Whether the login command went out on the current connection; any thread.
    virtual bool isLoginSent() const { return m_loginSent.load(std::memory_order_acquire); }
    virtual void setLoginSent(bool sent) { m_loginSent.store(sent, std::memory_order_release); }
    virtual const std::string& getDefaultServerAddress() const { return m_defaultAddress; }
    virtual void setDefaultServerAddress(const std::string& address) { m_defaultAddress = address; }
    virtual const std::string& getMagicLevelUpId() const { return m_magicLevelUpId; }
    virtual void setMagicLevelUpId(const std::string& id) { m_magicLevelUpId = id; }
    virtual const std::string& getSelectedNpcId() const { return m_selectedNpcId; }
    virtual void setSelectedNpcId(const std::string& id) { m_selectedNpcId = id; }
    virtual const std::string& getTalentHorseId() const { return m_talentHorseId; }
    virtual void setTalentHorseId(const std::string& id) { m_talentHorseId = id; }
    // The equipment piece the equipment list's strengthen button handed over (instance id).
    virtual const std::string& getStrengthenEquipId() const { return m_strengthenEquipId; }
    virtual void setStrengthenEquipId(const std::string& id) { m_strengthenEquipId = id; }
    virtual const std::string& getLastCommand() const { return m_lastCommand; }
    virtual void setLastCommand(const std::string& command) { m_lastCommand = command; }
    // "AnotherOnline" ends the run while true; while false it is absorbed once.
    virtual bool isAnotherOnlineFatal() const { return m_anotherOnlineFatal; }
    virtual void setAnotherOnlineFatal(bool fatal) { m_anotherOnlineFatal = fatal; }
    virtual int getBagRowShift() const { return m_bagRowShift; }
    virtual void setBagRowShift(int rows) { m_bagRowShift = rows; }
    virtual bool isOffsetRemembered() const { return m_offsetRemembered; }
    virtual void setOffsetRemembered(bool remembered) { m_offsetRemembered = remembered; }
    virtual bool isLevelUpAward0() const { return m_levelUpAward[0]; }
    virtual void setLevelUpAward0(bool pending) { m_levelUpAward[0] = pending; }
    virtual bool isLevelUpAward1() const { return m_levelUpAward[1]; }
    virtual void setLevelUpAward1(bool pending) { m_levelUpAward[1] = pending; }
    virtual bool isLevelUpAward2() const { return m_levelUpAward[2]; }
    virtual void setLevelUpAward2(bool pending) { m_levelUpAward[2] = pending; }
    virtual int getLevelUpAwardKind() const { return m_levelUpAwardKind; }
    virtual void setLevelUpAwardKind(int kind) { m_levelUpAwardKind = kind; }
    virtual bool isForcePanelSwitch() const { return m_forcePanelSwitch; }
    virtual void setForcePanelSwitch(bool force) { m_forcePanelSwitch = force; }
    virtual int getBagPage() const { return m_bagPage; }
    virtual void setBagPage(int page) { m_bagPage = page; }
    virtual bool isCreatingCharacter() const { return m_creatingCharacter; }
    virtual void setCreatingCharacter(bool creating) { m_creatingCharacter = creating; }
    virtual bool isInBattle() const { return m_inBattle; }
    virtual void setInBattle(bool inBattle) { m_inBattle = inBattle; }
    virtual bool isTempleActionPlaying() const { return m_templeActionPlaying; }
    virtual void setTempleActionPlaying(bool playing) { m_templeActionPlaying = playing; }
    virtual bool isNeedShowGuide() const { return m_needShowGuide; }
    virtual void setNeedShowGuide(bool need) { m_needShowGuide = need; }
    virtual bool isShowBattlePowerChange() const { return m_showBattlePowerChange; }
    virtual void setShowBattlePowerChange(bool show) { m_showBattlePowerChange = show; }
    virtual const std::string& getAccount() const { return m_account; }
    virtual void setAccount(const std::string& account) { m_account = account; }
    virtual const std::string& getLoginTime() const { return m_loginTime; }
    virtual void setLoginTime(const std::string& time) { m_loginTime = time; }
    virtual bool isAccountLoggedIn() const { return m_accountLoggedIn; }
    virtual void setAccountLoggedIn(bool loggedIn) { m_accountLoggedIn = loggedIn; }
    virtual bool isRedDotDirty() const { return m_redDotDirty; }
    virtual void setRedDotDirty(bool dirty) { m_redDotDirty = dirty; }
    // Sub-page of the character panel as decimal text.
    virtual const std::string& getRenwuSubPage() const { return m_renwuSubPage; }
    virtual void setRenwuSubPage(const std::string& page) { m_renwuSubPage = page; }
    // The line-up screen's pending team page, set to 0 whenever the hub is made or switches
    // to the line-up.  Kept apart from the sub-page above, which carries the member the main
    // screen chose across that same switch.
    virtual int getPendingTeamPage() const { return m_pendingTeamPage; }
    virtual void setPendingTeamPage(int page) { m_pendingTeamPage = page; }
    virtual engine::CCNode* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::CCNode* node) { m_rootNode = node; }
    // Always -1: the setter stores nothing, so every ordinary command goes out as "-1 ...".
    virtual int getSequence() const { return -1; }
    virtual void setSequence(int) {}
    // Answers the activity panel's page and stores 0.
    virtual int takePendingActivityPage();
    virtual void setPendingActivityPage(int page) { m_pendingActivityPage = page; }
    virtual bool isGuideMode() const { return m_guideMode; }
    // Turning guide mode on also stops the battle-power pop-ups.
    virtual void setGuideMode(bool on);
    virtual bool isNewFunGuide() const { return m_newFunGuide; }
    virtual void setNewFunGuide(bool on) { m_newFunGuide = on; }
    // Set from a confirmed story-skip question until the next reset; while set, the
    // battle-power change is not shown.
    virtual bool isStorySkipped() const { return m_storySkipped; }
    virtual void setStorySkipped(bool skipped) { m_storySkipped = skipped; }

    // Shop, companion, equipment, adventure, trial, activity and bag pages, the top-up,
    // level-up award, creation, battle, guide, battle-power, panel-switch, temple and story-skip marks
    // back to their start values.  Nothing else changes.
    void resetData();

    // Stores the panel type and the offset; the caller marks it remembered itself.
    void setLastPanelOffset(int panelType, const engine::CCPoint& offset);
    // The remembered offset, or (0, 0) for another panel type (logged); clears the
    // remembered mark either way.
    engine::CCPoint getLastPanelOffset(int panelType);

    // A one-shot flag (a quest finished): the take answers it and clears it.
    void setPendingFlag(bool pending) { m_pendingFlag = pending; }
    bool takePendingFlag();

    // The login token from the account server.  The setter wipes the old text before it lets
    // go of its memory, and forgets the account the old token was issued for.
    const std::string& getLoginToken() const { return m_loginToken; }
    void setLoginToken(const std::string& token);
    // The account name the current token was issued for ("" when none): a screen that opens
    // the game connection with another account must log in first.  Set after the token.
    const std::string& getLoginTokenAccount() const { return m_loginTokenAccount; }
    void setLoginTokenAccount(const std::string& account) { m_loginTokenAccount = account; }

    int newFunctionId = -1;
    bool mainButtonsHidden = false;
    // The worship event's last status and result.
    bool canfenbao = true;
    int totaldays = 0;
    int accdays = 0;
    int exp = 0;
    int64_t zhumoTime = 0;
    std::string deviceId;
    std::string version;
    // Copies of elements 6 and 0 of the snapshot's activity flags.
    bool activityopening6 = false;
    bool activityopening0 = false;
    engine::CCPoint lastPanelOffset;
    int lastPanelType = 0;
    // Id of the game server chosen in the server list (written on the main thread).
    std::string serverId;

protected:
    GameInfo() = default;
    ~GameInfo() override;

private:
    int m_shopPage = 0;
    int m_xianyouPage = 0;
    int m_equipPage = 0;
    int m_adventruePage = 0;
    int m_lilianPage = 0;
    bool m_rechargeOpen = false;
    int m_defaultPort = 2346;
    std::atomic<bool> m_loginSent{false};
    std::string m_defaultAddress = "127.0.0.1";
    std::string m_magicLevelUpId;
    std::string m_selectedNpcId;
    std::string m_talentHorseId;
    std::string m_strengthenEquipId;
    std::string m_lastCommand;
    bool m_anotherOnlineFatal = true;
    int m_bagRowShift = 0;
    bool m_offsetRemembered = false;
    bool m_levelUpAward[3] = {false, false, false};
    int m_levelUpAwardKind = 0;
    bool m_forcePanelSwitch = false;
    int m_bagPage = 0;
    bool m_creatingCharacter = false;
    bool m_inBattle = false;
    bool m_templeActionPlaying = false;
    bool m_needShowGuide = false;
    bool m_showBattlePowerChange = false;
    std::string m_account;
    std::string m_loginTime;
    bool m_accountLoggedIn = false;
    bool m_redDotDirty = false;
    std::string m_renwuSubPage;
    int m_pendingTeamPage = 0;
    engine::CCNode* m_rootNode = nullptr;
    int m_pendingActivityPage = 0;
    bool m_guideMode = false;
    bool m_newFunGuide = false;
    bool m_storySkipped = false;
    bool m_pendingFlag = false;
    std::string m_loginToken;
    std::string m_loginTokenAccount;
};
