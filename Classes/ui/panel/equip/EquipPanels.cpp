/*
 * Lists the player's equipment under four tabs and handles sorting, strengthening and dismantling.
 * init builds one array per tab and the table; onEnter registers for notifications and selects the
 * remembered tab. A tab press or an update notification ends in a table reload from the current
 * tab's array, followed by a scroll step that restores the remembered offset. Row presses come in
 * through cellCallBack, and a dismantle press continues through a question to msgBoxCallBackOK,
 * linked only by the stored piece id.
 */
#include "Classes/ui/panel/equip/EquipPanels.h"

#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/equip/EquipStrengthenInfo.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"

using namespace engine;

namespace {

// Indexed by tab, so the order must match the types that buildLists asks for.
const char* const kEquipTabFrames[EquipPanels::kTabCount] = {"ft_zhuangbei_002.png", "ft_zhuangbei_003.png",
                                                        "ft_zhuangbei_004.png", "ft_zhuangbei_005.png"};
// The question's buffer as the screen has always sized it; the formatter cuts on a character.
constexpr size_t kEquipQuestionBytes = 300;

Person* equipOwner() { return PersonManager::getInstance()->getPerson(); }

}  // namespace

// The offset keeper is tied to this screen's panel type.
EquipPanels::EquipPanels() : m_keeper(PanelType_Equip) {}

EquipPanels* EquipPanels::create() { return panelCreate<EquipPanels>(); }

EquipPanels::~EquipPanels() {
    CCLog("EquipPanels进入西沟");
    // Each array holds a reference of its own that no parent node gives up, so it is released by
    // hand here; the table is a child and needs no such step.
    releaseLists();
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
}

bool EquipPanels::init() {
    if (!CCPanel::init()) return false;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    // showTab checks its index against this mode as well as kTabCount, so a lower mode would leave
    // the last tabs without a reload.
    setPanelMode(kTabCount);
    setPanelType(PanelType_Equip);
    if (ListHeadLayer* head = getListHead()) {
        head->setTabs(kEquipTabFrames, kTabCount, this, menu_selector(EquipPanels::onTabClick), false);
        head->setSortHead(this, "强化装备，提升神力", sort_selector(EquipPanels::sortCallBack), false);
    }
    buildLists(true);
    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer == nullptr) return false;
    m_pTableLayer->setTouchPriority(kListPriority);
    // The extra height from SmartRes makes the view taller, while its position stays fixed. The x
    // of -309 is minus half the row width of 618.
    const float extra = SmartRes::getInstance()->positionOffsetY();
    m_pTableLayer->setTableInfo(CCSize(kCellWidth, 560 + extra), CCPoint(-kCellWidth / 2, -320),
                                CCSize(kCellWidth, kCellHeight), kCellKind);
    // Matches the order 1 that buildLists(true) has just sorted with, so a later update sorts the
    // same way.
    m_nSortOrder = 1;
    addChild(m_pTableLayer);
    return true;
}

void EquipPanels::onEnter() {
    CCPanel::onEnter();
    addReturnButton("ft_normal_108.png");
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(EquipPanels::onQiHuaEquip), "uiQiHuaEquip", nullptr);
    centre->addObserver(this, callfuncO_selector(EquipPanels::onUpdateEquipPanelList), "UIUpdateEquipPanelList",
                        nullptr);
    centre->addObserver(this, callfuncO_selector(EquipPanels::onUpdateEquip), "UIUpdateEquip", nullptr);
    // Tells onExit that there are observers to remove. Each exit takes them off, so entering again
    // does not register them twice.
    m_bObserving = true;
    // showTab saves the page, which is how the screen comes back on the tab last shown.
    if (ListHeadLayer* head = getListHead()) head->selectTab(GameInfo::getInstance()->getEquipPage(), true);
}

void EquipPanels::onExit() {
    if (m_bObserving) {
        CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
        centre->removeObserver(this, "uiQiHuaEquip");
        centre->removeObserver(this, "UIUpdateEquipPanelList");
        centre->removeObserver(this, "UIUpdateEquip");
        m_bObserving = false;
    }
    CCPanel::onExit();
}

CCArray* EquipPanels::getList(int tab) const {
    return (tab >= 0 && tab < kTabCount) ? m_lists[static_cast<size_t>(tab)] : nullptr;
}

void EquipPanels::releaseLists() {
    for (CCArray*& list : m_lists) {
        if (list != nullptr) list->release();
        // Cleared through the reference, so a second call, such as the destructor's, finds nothing
        // left to release.
        list = nullptr;
    }
}

// Tab 0 every piece, tabs 1 to 3 the pieces of that type; each list holds the one reference the
// player's query made.  Sorted best first at the panel's start only.
void EquipPanels::buildLists(bool sorted) {
    releaseLists();
    Person* person = equipOwner();
    for (int tab = 0; tab < kTabCount; ++tab) {
        CCArray* list = nullptr;
        if (person != nullptr) {
            // The tab number doubles as the type argument, with 0 standing for every piece.
            list = person->getEquipsByType(tab, false, 1, false, "", false);
            if (sorted) Person::sortCollections(0, list, 1);
        } else {
            list = CCArray::create();
            // Gives the empty array the same single reference that the query's lists carry, so
            // releaseLists treats both alike.
            list->retain();
        }
        m_lists[static_cast<size_t>(tab)] = list;
    }
}

void EquipPanels::onTabClick(CCObject* item) {
    auto* node = dynamic_cast<CCNode*>(item);
    if (node == nullptr) return;
    const int tab = node->getTag();
    // The current tab starts at -1, so the first press of any tab gets past this check.
    if (tab == m_nCurrentTab) {
        CCLog("EquipPanels目前点击的第%d个checkBos,不改变当前checkBox", m_nCurrentTab + 1);
        return;
    }
    CCLog("EquipPanels目前点击的第%d个checkBos,进行改变", tab + 1);
    m_nCurrentTab = tab;
    showTab(tab);
}

void EquipPanels::showTab(int index) {
    // Index -1 is possible: an update that arrives before a tab is chosen rebuilds the arrays and
    // stops here.
    if (index < 0 || index >= getPanelMode() || index >= kTabCount || m_pTableLayer == nullptr) return;
    m_pTableLayer->reloadTable(m_lists[static_cast<size_t>(index)], kCellKind, true);
    GameInfo::getInstance()->setEquipPage(m_nCurrentTab);
    scrollStep();
}

// A remembered offset is restored once (clamped); otherwise the list starts at its first row.
void EquipPanels::scrollStep() {
    if (m_pTableLayer == nullptr) return;
    if (!m_keeper.restore(m_pTableLayer)) m_pTableLayer->scrollToEdge(false);
}

// Rebuilds the arrays unsorted, then sorts the current tab by calling the sort handler with the
// order last used, which also reloads the table. The scroll step comes last because it needs the
// reloaded rows.
void EquipPanels::onUpdateEquip(CCObject*) {
    gear::holdToFrameEnd(this);
    buildLists(false);
    CCString* order = CCString::createWithFormat("%d", m_nSortOrder);
    sortCallBack(nullptr, order);
    scrollStep();
}

void EquipPanels::onUpdateEquipPanelList(CCObject*) {
    gear::holdToFrameEnd(this);
    // This replaces every array, so the table has to be reloaded from the new one right after.
    buildLists(false);
    showTab(m_nCurrentTab);
}

void EquipPanels::sortCallBack(CCObject*, CCString* order) {
    CCLog("排列兵器");
    // A missing order counts as 0, worst first. It is stored before the tab check, so a later
    // update uses it even when nothing is sorted now.
    m_nSortOrder = order != nullptr ? order->intValue() : 0;
    if (m_nCurrentTab < 0 || m_nCurrentTab >= kTabCount || m_pTableLayer == nullptr) return;
    CCArray* list = m_lists[static_cast<size_t>(m_nCurrentTab)];
    Person::sortCollections(0, list, m_nSortOrder);
    m_pTableLayer->reloadTable(list, kCellKind, false);
}

void EquipPanels::cellCallBack(int kind, void* data) {
    m_keeper.remember(m_pTableLayer);
    if (kind != 2) return;
    // A void pointer cannot be cast dynamically, so it goes through CCObject first; senders must
    // therefore pass the piece as a CCObject pointer.
    auto* piece = dynamic_cast<Equipe*>(static_cast<CCObject*>(data));
    if (piece == nullptr) {
        CCLog("EquipPanels: a dismantle press without a piece");
        return;
    }
    askDessemble(piece);
}

void EquipPanels::askDessemble(Equipe* piece) {
    // A value other than "0" means the piece is worn, and it is refused before any question is
    // asked.
    if (piece->equiptorid != "0") {
        screenkit::refuse(566);
        return;
    }
    LangMgr* lang = LangMgr::getInstance();
    std::string text;
    // Quality "5" has its own text with the number 400 in it. Other qualities name the next one,
    // twice: quality "2" asks with the name of code "3".
    if (piece->quality == "5") {
        const std::string first = lang->getText(629);
        const std::string last = lang->getText(570);
        text = lang->formatText(628, "sds", kEquipQuestionBytes, first.c_str(), 400, last.c_str());
    } else {
        // The name of the next quality code: "0" names code "1", and so on.
        std::string code(1, piece->quality.empty() ? '\x01' : static_cast<char>(piece->quality[0] + 1));
        const std::string name = PersonManager::getInstance()->getTypeText(code);
        text = lang->formatText(205, "ss", kEquipQuestionBytes, name.c_str(), name.c_str());
    }
    // Stored before the box opens, since the OK callback receives no piece and works from this id
    // alone.
    m_dessembleId = piece->id;
    MessageBoxManager::getInstance()->show(text.c_str(), 1, this, true, false);
}

void EquipPanels::msgBoxCallBackOK(CCObject*) {
    Person* person = equipOwner();
    // With no id stored there is no lookup, and the press ends in the log line below.
    Equipe* piece = person != nullptr && !m_dessembleId.empty() ? person->findEquipById(m_dessembleId) : nullptr;
    if (piece == nullptr) {
        CCLog("EquipPanels: the piece %s is no longer owned; nothing dismantled", m_dessembleId.c_str());
        return;
    }
    screenkit::Command("DessembleEquip").id(piece->id).send();
}

void EquipPanels::onQiHuaEquip(CCObject* object) {
    // The notification carries a plain object; null or another class gives null here and opens
    // nothing.
    auto* piece = dynamic_cast<Equipe*>(object);
    if (piece == nullptr) {
        CCLog("EquipPanels: a strengthen request without a piece");
        return;
    }
    CCPanel* self = this;
    screenkit::openPopup<EquipStrengthenInfo>("EquipStrengthenInfo", EquipStrengthenInfoLoader::loader(),
                                              [piece, self](EquipStrengthenInfo& p) {
                                                  p.setEquipe(piece);
                                                  p.setSourcePanel(self);
                                              });
}

void EquipPanels::callBackReturn(CCObject*) {
    // Below level 20 the refusal text 494 is given the required level and the screen stays.
    if (!screenkit::Gate().levelAtLeast(kReturnLevel)) {
        screenkit::refuse(494, kReturnLevel);
        return;
    }
    // Set before the switch, so the page is already in place when the next screen is created.
    GameInfo::getInstance()->setLilianPage(2);
    screenkit::changePanel(PanelType_Lilian, this);
}
