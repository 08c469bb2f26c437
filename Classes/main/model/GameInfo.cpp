/*
 * Keeps state that screens hand to one another in a single record built on first use. The take
 * methods return a value and clear it, so a second take gets 0 or false until the next set. Token
 * text is overwritten in memory before it is replaced or destroyed.
 */
#include "Classes/main/model/GameInfo.h"

#include <string.h>

#include "engine/support/CCLog.h"

namespace {

// Overwrites the whole buffer of `text`, spare capacity included, and empties it.
void wipe(std::string& text) {
    // Growing to capacity never reallocates, and it brings the spare bytes within size() for the
    // wipe.
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size());
    text.clear();
}

}  // namespace

GameInfo* GameInfo::getInstance() {
    static GameInfo* const instance = [] {
        GameInfo* info = new GameInfo();
        // The initialisers differ from the start values: m_adventruePage, for one, goes from 0 to
        // 18 here.
        info->resetData();
        return info;
    }();
    return instance;
}

GameInfo::~GameInfo() { wipe(m_loginToken); }

void GameInfo::resetData() {
    setShopPage(0);
    setXianyouPage(0);
    setEquipPage(0);
    setAdventruePage(18);
    setLilianPage(1);
    setPendingActivityPage(8);
    setRechargeOpen(false);
    setLevelUpAward0(false);
    setLevelUpAward1(false);
    setLevelUpAward2(false);
    setBagPage(0);
    setCreatingCharacter(false);
    setInBattle(false);
    setNeedShowGuide(true);
    setShowBattlePowerChange(true);
    setLevelUpAwardKind(1);
    setForcePanelSwitch(false);
    setTempleActionPlaying(false);
    setStorySkipped(false);
}

int GameInfo::takePendingActivityPage() {
    const int page = m_pendingActivityPage;
    m_pendingActivityPage = 0;
    return page;
}

void GameInfo::setGuideMode(bool on) {
    m_guideMode = on;
    if (on && isShowBattlePowerChange()) setShowBattlePowerChange(false);
}

void GameInfo::setLastPanelOffset(int panelType, const engine::CCPoint& offset) {
    lastPanelType = panelType;
    lastPanelOffset = offset;
}

engine::CCPoint GameInfo::getLastPanelOffset(int panelType) {
    if (panelType != lastPanelType) {
        // Overwrites the stored offset too, so asking for the remembered panel afterwards also
        // gives (0, 0).
        lastPanelOffset = engine::CCPoint(0, 0);
        CCLog("PanelType != type,不是之前的界面");
    }
    setOffsetRemembered(false);
    return lastPanelOffset;
}

bool GameInfo::takePendingFlag() {
    const bool pending = m_pendingFlag;
    m_pendingFlag = false;
    return pending;
}

void GameInfo::setLoginToken(const std::string& token) {
    // Wiping first would erase the text about to be assigned.
    if (&token == &m_loginToken) return;
    wipe(m_loginToken);
    m_loginToken = token;
    m_loginTokenAccount.clear();
}
