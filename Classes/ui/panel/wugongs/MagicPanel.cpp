/*
 * Shows the player's weapons in a table with tabs and turns presses in its cells into a panel
 * change, a detail popup or a request to dismantle. refreshMagicList fills and sorts one full list
 * and deals it out into three scope lists, while m_pShowList merely points at the one the tab
 * callback chose. Dismantling takes two steps joined by m_dessembleId: askDessemble stores the id
 * and asks, and msgBoxCallBackOK finds the weapon again before sending. m_keeper carries the
 * scroll position from a cell press to a later scrollStep.
 */
#include "Classes/ui/panel/wugongs/MagicPanel.h"

#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/wugongs/MagicInfoPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"

using namespace engine;

namespace {

const char* const kMagicTabFrames[MagicPanel::kTabCount] = {"ft_fabao_002.png", "ft_fabao_003.png", "ft_fabao_004.png",
                                                       "ft_fabao_005.png"};
// The grade names of qualities 0 to 4.
const int kMagicGradeTexts[] = {52, 176, 209, 412, 398};
constexpr size_t kMagicQuestionBytes = 300;

CCArray* newWeaponList() {
    CCArray* list = CCArray::create();
    list->retain();
    return list;
}

}  // namespace

// The lists are made here rather than in init, so the destructor can release them without null
// checks even if init fails.
MagicPanel::MagicPanel() : m_keeper(PanelType_Wugong) {
    m_pMagicList = newWeaponList();
    // The reference is needed: a plain pointer copy would leave the member array unset.
    for (CCArray*& list : m_pScopeList) list = newWeaponList();
}

MagicPanel* MagicPanel::create() { return panelCreate<MagicPanel>(); }

MagicPanel::~MagicPanel() {
    m_pMagicList->release();
    for (CCArray* list : m_pScopeList) list->release();
    // Only borrowed from one of the lists released above, so it gets no release of its own.
    m_pShowList = nullptr;
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
}

bool MagicPanel::init() {
    if (!CCPanel::init()) return false;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    setPanelType(PanelType_Wugong);
    if (ListHeadLayer* head = getListHead()) {
        head->setTabs(kMagicTabFrames, kTabCount, this, menu_selector(MagicPanel::tabCallBack), false);
        head->setSortHead(this, "强化法宝，提高法宝威力", sort_selector(MagicPanel::sortCallBack), false);
        head->setTitleColor(ccc3(255, 255, 255));
    }
    // Must be set before refreshMagicList, which sorts by it.
    m_nSortOrder = 1;
    refreshMagicList();
    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer == nullptr) return false;
    addChild(m_pTableLayer);
    m_pTableLayer->setTouchPriority(kListPriority);
    const float extra = SmartRes::getInstance()->positionOffsetY();
    m_pTableLayer->setTableInfo(CCSize(kCellWidth, 560 + extra), CCPoint(-kCellWidth / 2, -320),
                                CCSize(kCellWidth, kCellHeight), kCellKind);
    m_pTableLayer->reloadTable(m_pMagicList, kCellKind, true);
    return true;
}

void MagicPanel::onEnter() {
    CCNotificationCenter::sharedNotificationCenter()->addObserver(this, callfuncO_selector(MagicPanel::updateMagic),
                                                                  "UIUpdateMagic", nullptr);
    m_bObserving = true;
    CCPanel::onEnter();
    addReturnButton("ft_normal_031.png");
    if (ListHeadLayer* head = getListHead()) head->selectTab(0, true);
}

void MagicPanel::onExit() {
    if (m_bObserving) {
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UIUpdateMagic");
        m_bObserving = false;
    }
    CCPanel::onExit();
}

CCArray* MagicPanel::getScopeList(int scope) const {
    // Callers may pass an index out of range and then get null.
    return (scope >= 0 && scope < 3) ? m_pScopeList[scope] : nullptr;
}

void MagicPanel::refreshMagicList() {
    m_pMagicList->removeAllObjects();
    Person* person = PersonManager::getInstance()->getPerson();
    CCArray* owned = person != nullptr ? person->getMagicList() : nullptr;
    for (unsigned i = 0; owned != nullptr && i < owned->count(); ++i) {
        auto* weapon = dynamic_cast<MagicWeapon*>(owned->objectAtIndex(i));
        if (weapon == nullptr) continue;
        // Weapons with equippart 1 and those of the two type ids below are left out of all four
        // lists.
        if (gear::number(weapon->equippart) == 1) continue;
        if (weapon->typeID == "20001" || weapon->typeID == "20002") continue;
        m_pMagicList->addObject(weapon);
    }
    // Applies on the first run only. Later runs refill the same arrays in place, so a pointer to a
    // chosen tab's list stays valid.
    if (m_pShowList == nullptr) m_pShowList = m_pMagicList;
    // Sorting comes before the split, so the scope lists receive their weapons already in order.
    Person::sortCollections(2, m_pMagicList, m_nSortOrder);
    for (CCArray* list : m_pScopeList) list->removeAllObjects();
    for (unsigned i = 0; i < m_pMagicList->count(); ++i) {
        auto* weapon = static_cast<MagicWeapon*>(m_pMagicList->objectAtIndex(i));
        const int scope = gear::number(weapon->affectScope);
        // A weapon with a scope outside 0 to 2 appears in the full list alone.
        if (scope >= 0 && scope < 3) m_pScopeList[scope]->addObject(weapon);
    }
}

void MagicPanel::scrollStep() {
    if (m_pTableLayer == nullptr) return;
    // The remembered position has priority; the table goes to its edge only if restore reports
    // that it did nothing.
    if (!m_keeper.restore(m_pTableLayer)) m_pTableLayer->scrollToEdge(false);
}

void MagicPanel::tabCallBack(CCObject* item) {
    auto* node = dynamic_cast<CCNode*>(item);
    // An item that is no node gets -1, which keeps the list shown before. Tag 2, for example,
    // selects m_pScopeList[1].
    const int tag = node != nullptr ? node->getTag() : -1;
    if (tag == 0) {
        m_pShowList = m_pMagicList;
    } else if (tag >= 1 && tag <= 3) {
        m_pShowList = m_pScopeList[tag - 1];
    }
    // sortCallBack sorts just the list on display, so this one may still be in an older order.
    Person::sortCollections(2, m_pShowList, m_nSortOrder);
    if (m_pTableLayer == nullptr) return;
    m_pTableLayer->reloadTable(m_pShowList, kCellKind, false);
    scrollStep();
}

void MagicPanel::sortCallBack(CCObject*, CCString* order) {
    // A missing order counts as 0.
    m_nSortOrder = order != nullptr ? order->intValue() : 0;
    Person::sortCollections(2, m_pShowList, m_nSortOrder);
    if (m_pTableLayer != nullptr) m_pTableLayer->reloadTable(m_pShowList, kCellKind, false);
}

void MagicPanel::updateMagic(CCObject*) {
    gear::holdToFrameEnd(this);
    refreshMagicList();
    if (m_pTableLayer == nullptr) return;
    m_pTableLayer->reloadTable(m_pMagicList, kCellKind, true);
    scrollStep();
}

void MagicPanel::cellCallBack(int code, void* data) {
    // Done before any action, because the panel change below can take this table away.
    m_keeper.remember(m_pTableLayer);
    // The pointer must have been passed as a CCObject*, since the cast back from void* is
    // unchecked; the dynamic_cast then yields null for null or another type.
    auto* weapon = dynamic_cast<MagicWeapon*>(static_cast<CCObject*>(data));
    switch (code) {
        case 0:
            // Uses no weapon: the level-up screen reads its id from GameInfo when entered, so that
            // id must be set before this call.
            screenkit::changePanel(PanelType_MagicLevelUp, this);
            break;
        case 2:
            if (weapon == nullptr) return;
            screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(),
                                                 [weapon](MagicInfoPanel& p) { p.setMagicWeapon(weapon); });
            break;
        case 3:
            if (weapon != nullptr) askDessemble(weapon);
            break;
        default:
            break;
    }
}

void MagicPanel::askDessemble(MagicWeapon* weapon) {
    // Keeps the id and not the pointer, as the weapon may be gone by the time the player answers.
    m_dessembleId = weapon->id;
    LangMgr* lang = LangMgr::getInstance();
    const int quality = gear::number(weapon->quality);
    std::string text;
    // The grade table has five entries, so this test also guards the index; a negative quality
    // falls back to the first. Quality 3 picks text 412, and its name fills both places in the
    // question.
    if (quality < 5) {
        const int grade = quality >= 0 ? kMagicGradeTexts[quality] : kMagicGradeTexts[0];
        const std::string name = lang->getText(grade);
        text = lang->formatText(391, "ss", kMagicQuestionBytes, name.c_str(), name.c_str());
    } else {
        const std::string first = lang->getText(630);
        const std::string last = lang->getText(631);
        // The letters must match the arguments in number and type: text, number, text.
        text = lang->formatText(628, "sds", kMagicQuestionBytes, first.c_str(), 100, last.c_str());
    }
    MessageBoxManager::getInstance()->show(text.c_str(), 1, this, true, false);
}

void MagicPanel::msgBoxCallBackOK(CCObject*) {
    Person* person = PersonManager::getInstance()->getPerson();
    // Looked up anew at the moment of the answer; a weapon no longer owned ends in a log line and
    // no command.
    MagicWeapon* weapon = person != nullptr && !m_dessembleId.empty() ? person->findMagicById(m_dessembleId) : nullptr;
    if (weapon == nullptr) {
        CCLog("MagicPanel: the weapon %s is no longer owned; nothing dismantled", m_dessembleId.c_str());
        return;
    }
    // Only sends the request. The list changes when "UIUpdateMagic" arrives and updateMagic
    // rebuilds it.
    screenkit::Command("DessembleMagic").id(weapon->id).send();
}

void MagicPanel::callBackReturn(CCObject*) {
    // Below the required level the player stays here and is told the level needed.
    if (!screenkit::Gate().levelAtLeast(kReturnLevel)) {
        screenkit::refuse(43, kReturnLevel);
        return;
    }
    // Set before the change, so that the next panel finds the page when it is built.
    GameInfo::getInstance()->setLilianPage(3);
    screenkit::changePanel(PanelType_Lilian, this);
}
