/*
 * Assembles the hub in stages as information arrives. init adds the pages that depend on level
 * alone, onEnter asks the server for the rest, and the two notification handlers add or swap pages
 * when the replies come. Both handlers end in showStartPage, which holds back until the awaited
 * replies are in. The asked and ready flags describe one visit and are reset on entry, whereas the
 * sheet flags last until the destructor.
 */
#include "Classes/ui/panel/lilan/LilianPanel.h"

#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LundaoManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/LundaoRecords.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/liudao/LiudaoLayer.h"
#include "Classes/ui/panel/lilan/AlchemyPanel.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPCanbaiPanel.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPFightCell.h"
#include "Classes/ui/panel/lilan/NewPVP/PVPFightPanel.h"
#include "Classes/ui/panel/zhumo/ZhumoLayer.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"

using engine::CCObject;

namespace {

const char* const kTrialsAlchemyUpdated = "UIUpdateAlchemy";
const char* const kTrialsLundaoUpdated = "UIUpdateLundao";
const char* const kTrialsDuelSheet = "image/ui/risk/NewPVPRes.plist";
const char* const kTrialsDuelTexture = "image/ui/risk/NewPVPRes.png";
const char* const kTrialsAlchemySheet = "image/ui/risk/riskRes.plist";
const char* const kTrialsAlchemyTexture = "image/ui/risk/riskRes.png";

// The alchemy pages: page kind and recipe kind, in the order they are added.
constexpr int kTrialsAlchemyPages[3][2] = {{2, 0}, {3, 2}, {4, 1}};

engine::CCRect trialsPageRect() {
    const engine::CCSize size = SmartRes::getInstance()->getScreenSize();
    return engine::CCRect(0, 0, size.width, size.height);
}

// Cached sprite frames hold their texture, so both the frames and the texture's own cache entry
// must go before its memory can be freed.
void dropTrialsSheet(const char* sheet, const char* texture) {
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(sheet);
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(texture);
}

}  // namespace

LilianPanel* LilianPanel::create() {
    return panelCreate<LilianPanel>();
}

LilianPanel::~LilianPanel() {
    if (m_bLundaoSheet) dropTrialsSheet(kTrialsDuelSheet, kTrialsDuelTexture);
    if (m_bAlchemySheet) dropTrialsSheet(kTrialsAlchemySheet, kTrialsAlchemyTexture);
}

// The level is stored as text. Without a person the result 0 lies below all four page thresholds,
// so nothing is added or asked.
int LilianPanel::playerLevel() {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr ? engine::c_atoi(person->level.c_str()) : 0;
}

void LilianPanel::addFromFile(const char* file, engine::CCNodeLoader* loader, CCObject* owner, const char* secondName,
                              engine::CCNodeLoader* secondLoader) {
    engine::CCNode* node = GameHelper::createNodeFromCCB("ccb/", file, loader, owner, secondName, secondLoader);
    // A file that reads as nothing, or as something else, reaches addPanel as null, which logs
    // it and adds nothing.
    addPanel(dynamic_cast<CCPanel*>(node), trialsPageRect(), 0);
}

bool LilianPanel::init() {
    if (!CCScrollPanel::init()) return false;
    setPanelType(PanelType_Lilian);
    // These two levels are tested once, when the hub is made; a player who reaches 25 or 30 later
    // gets the page with the next hub.
    if (playerLevel() >= kLevelRunLevel) addFromFile("LiudaoLayer", LiudaoLayerLoader::loader(), nullptr);
    if (playerLevel() >= kGhostLordLevel) addFromFile("ZhumoHeadLayer", ZhumoHeadLayerLoader::loader(), nullptr);
    return true;
}

void LilianPanel::onEnter() {
    // Cleared before anything is asked, so that a reply from an earlier visit cannot count as the
    // answer to this one.
    m_bLundaoAsked = false;
    m_bAlchemyAsked = false;
    m_bAlchemyReady = false;
    m_bLundaoReady = false;
    CCScrollPanel::onEnter();
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    // The observers stand before the commands go out, so a reply cannot arrive unheard.
    centre->addObserver(this, callfuncO_selector(LilianPanel::updateAlchemy), kTrialsAlchemyUpdated, nullptr);
    centre->addObserver(this, callfuncO_selector(LilianPanel::updateLundao), kTrialsLundaoUpdated, nullptr);
    if (playerLevel() >= kDuelHallLevel) {
        m_bLundaoAsked = true;
        // Kept apart from m_bLundaoAsked, which the next entry resets: the destructor must still
        // know that the sheet may be in use.
        m_bLundaoSheet = true;
        screenkit::Command("GetLundaoStatus").send(true);
    }
    if (playerLevel() >= kAlchemyLevel) {
        m_bAlchemyAsked = true;
        m_bAlchemySheet = true;
        screenkit::Command("GetAlchemistStatus").send(true);
    }
}

void LilianPanel::onExit() {
    CCScrollPanel::onExit();
    GameInfo* info = GameInfo::getInstance();
    if (!info->isForcePanelSwitch()) info->setLilianPage(1);
    // Takes off both observers from onEnter in one call; the next entry registers them again.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

void LilianPanel::updateAlchemy(CCObject*) {
    for (const auto& pair : kTrialsAlchemyPages) {
        AlchemyPanel* page = AlchemyPanel::create();
        if (page == nullptr) continue;
        page->setPageType(pair[0]);
        addPanel(page, trialsPageRect(), 0);
        // Storing the recipe kind triggers the page's first redraw, so this comes after the page
        // has its kind and its place in the hub.
        page->setAlchemyKind(pair[1]);
    }
    m_bAlchemyReady = true;
    showStartPage();
}

void LilianPanel::updateLundao(CCObject*) {
    LundaoStatusData* status = LundaoManager::getInstance()->getStatusData();
    // A missing status counts as a closed duel and leads to the worship page.
    const bool canFight = status != nullptr && status->getCanfight();
    GameInfo* info = GameInfo::getInstance();
    if (canFight) {
        if (dynamic_cast<PVPCanbaiPanel*>(getPanelByKind(PVPCanbaiPanel::kPageType)) != nullptr) {
            removePanel(PVPCanbaiPanel::kPageType);
        }
        // A page that already stands is refreshed in place, so a repeated status does not add a
        // second one.
        if (auto* fight = dynamic_cast<PVPFightPanel*>(getPanelByKind(PVPFightPanel::kPageType))) {
            fight->refreshData(nullptr);
        } else {
            addFromFile("PVPFightPanel", PVPFightPanelLoader::loader(), nullptr, "PVPFightCell",
                        PVPFightCellLoader::loader());
        }
        // The remembered page moves only if it was the one just replaced: 6 becomes 7, while 3
        // stays 3.
        if (info->getLilianPage() == PVPCanbaiPanel::kPageType) info->setLilianPage(PVPFightPanel::kPageType);
    } else {
        if (dynamic_cast<PVPFightPanel*>(getPanelByKind(PVPFightPanel::kPageType)) != nullptr) {
            removePanel(PVPFightPanel::kPageType);
        }
        if (auto* worship = dynamic_cast<PVPCanbaiPanel*>(getPanelByKind(PVPCanbaiPanel::kPageType))) {
            worship->updateView();
        } else {
            addFromFile("PVPCanbaiPanel", PVPCanbaiPanelLoader::loader(), this);
        }
        if (info->getLilianPage() == PVPFightPanel::kPageType) info->setLilianPage(PVPCanbaiPanel::kPageType);
    }
    m_bLundaoReady = true;
    showStartPage();
}

void LilianPanel::showStartPage() {
    // A player of level 45 or more was asked about both features, since 45 is above the alchemy
    // level, so both replies are needed. From 20 to 44 the alchemy reply is enough, and below 20
    // there is nothing to wait for.
    const bool ready = m_bLundaoAsked ? (m_bLundaoReady && m_bAlchemyReady) : (!m_bAlchemyAsked || m_bAlchemyReady);
    if (!ready) return;
    // Pages stand in order of arrival, for example 1, 5, 2, 3, 4, 7, and have to be sorted before
    // one is shown. A later status reply passes through here again, so the count below can exceed
    // one.
    sortPages();
    showPage(GameInfo::getInstance()->getLilianPage());
    ++m_nStartPagesShown;
}
