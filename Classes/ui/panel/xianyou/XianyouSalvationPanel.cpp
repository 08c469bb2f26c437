/*
 * Runs the selection of companions and souls to release and keeps the merit total, the buttons and
 * both lists in step with it. Cell taps come in through selectEntry and addGongdeValue, the
 * select-all buttons through selectAll, and callBackRightBtn turns the result into release
 * entries. Companions are held as ids; souls are held either as ids with counts or, in a
 * select-all mode, by the mode number alone. The total is the companion part plus the soul part,
 * and setTotalGongdeValue also switches the button sets. Every entry to the screen and every
 * release reply goes through updateReleaseSoul, which resets the selection and rebuilds the lists.
 */
#include "Classes/ui/panel/xianyou/XianyouSalvationPanel.h"

#include <algorithm>

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/SalvationCountInfo.h"
#include "Classes/ui/panel/xianyou/SalvationRelease.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "Classes/ui/panel/common/CommonInfo.h"

using namespace engine;

namespace {

CCNotificationCenter* salvationNotices() { return CCNotificationCenter::sharedNotificationCenter(); }

Person* salvationPlayer() { return PersonManager::getInstance()->getPerson(); }

// An entry that is not a Character counts as quality 0 and so sorts to the front.
int salvationQuality(CCObject* entry) {
    auto* record = dynamic_cast<Character*>(entry);
    return record != nullptr ? gear::number(record->quality) : 0;
}

// Lowest quality first.
bool lowerQualityFirst(CCObject* a, CCObject* b) { return salvationQuality(a) < salvationQuality(b); }

// `list` in rows of two entries, each entry's mark cleared.
void pairSalvationRows(CCArray* list, CCArray* rows) {
    // Five entries become rows of 2, 2 and 1. The rows array keeps each new row alive, so the
    // plain row pointer stays usable for the second entry. The mark is cleared on the player's own
    // record, not on a copy, so rebuilding the rows also drops the visible selection.
    rows->removeAllObjects();
    CCArray* row = nullptr;
    for (unsigned i = 0; i < list->count(); ++i) {
        if (i % 2 == 0) {
            row = CCArray::create();
            rows->addObject(row);
        }
        if (auto* record = dynamic_cast<Character*>(list->objectAtIndex(i))) record->setSelected(false);
        row->addObject(list->objectAtIndex(i));
    }
}

// The table reloaded from `rows`, at the offset it had.
void reloadSalvationList(CCTableViewLayer* table, CCArray* rows) {
    if (table == nullptr) return;
    // The offset has to be read before the reload and is clamped afterwards, as the content may
    // have become shorter.
    CCPoint offset = table->getContentOffset();
    table->reloadTable(rows, XianyouSalvationPanel::kCellKind, true);
    table->setOffsetClamped(offset);
}

struct SalvationButton {
    const char* selector;
    SEL_MenuHandler handler;
};

// Maps the selector names in the scene file to handlers; a new button needs a line here, or
// onResolveCCBCCMenuItemSelector returns null for it.
const SalvationButton kSalvationButtons[] = {
    {"callBackLeftBtn", menu_selector(XianyouSalvationPanel::callBackLeftBtn)},
    {"callBackRightBtn", menu_selector(XianyouSalvationPanel::callBackRightBtn)},
    {"callBackExit", menu_selector(XianyouSalvationPanel::callBackExit)},
    {"callBackSelectAllLeft", menu_selector(XianyouSalvationPanel::callBackSelectAllLeft)},
    {"callBackSelectAllRight", menu_selector(XianyouSalvationPanel::callBackSelectAllRight)},
    {"onExchange", menu_selector(XianyouSalvationPanel::onExchange)},
};

}  // namespace

XianyouSalvationPanel* XianyouSalvationPanel::create() { return panelCreate<XianyouSalvationPanel>(); }

XianyouSalvationPanel::~XianyouSalvationPanel() {
    // The two tables are missing from this list because they are held as children, not by a
    // reference of the panel's own.
    toolkit::releaseMembers({m_pExplainLabel, m_pLeftBtnFont, m_pRightBtnFont, m_pMenu, m_pSubMenu, m_pExitFont,
                             m_pCountLabel, m_pCount, m_pLine, m_pSelectAllMenu, c1, c2, m_pExchangeBtn,
                             m_pCurrentValue, m_pExchangeMenu, m_pLeftRows, m_pRightRows, m_pNpcList});
}

bool XianyouSalvationPanel::init() {
    // No list head: the screen is the layer its scene file builds.
    if (!AutoLayer::init()) return false;
    // The arrays come back autoreleased, so each needs its own retain to outlive this call; the
    // destructor gives these references back.
    m_pLeftRows = CCArray::create();
    m_pLeftRows->retain();
    m_pRightRows = CCArray::create();
    m_pRightRows->retain();
    m_pNpcList = CCArray::create();
    m_pNpcList->retain();
    setPanelType(PanelType_Salvation);
    setPanelMode(2);
    return true;
}

bool XianyouSalvationPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The base panel gets the first chance to claim a name; the names below are tried after it
    // declines, and then only for this panel as target.
    if (CCPanel::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || name == nullptr) return false;
    using toolkit::bindMember;
    return bindMember(name, "m_pExplainLabel", "m_pExplainLabel", node, m_pExplainLabel) ||
           bindMember(name, "m_pLeftBtnFont", "m_pLeftBtnFont", node, m_pLeftBtnFont) ||
           bindMember(name, "m_pRightBtnFont", "m_pRightBtnFont", node, m_pRightBtnFont) ||
           bindMember(name, "m_pMenu", "m_pMenu", node, m_pMenu) ||
           bindMember(name, "m_pSubMenu", "m_pSubMenu", node, m_pSubMenu) ||
           bindMember(name, "m_pExitFont", "m_pExitFont", node, m_pExitFont) ||
           bindMember(name, "m_pCountLabel", "m_pCountLabel", node, m_pCountLabel) ||
           bindMember(name, "m_pCount", "m_pCount", node, m_pCount) ||
           bindMember(name, "m_pLine", "m_pLine", node, m_pLine) ||
           bindMember(name, "m_pSelectAllMenu", "m_pSelectAllMenu", node, m_pSelectAllMenu) ||
           bindMember(name, "c1", "c1", node, c1) || bindMember(name, "c2", "c2", node, c2) ||
           bindMember(name, "m_pExchangeBtn", "m_pExchangeBtn", node, m_pExchangeBtn) ||
           bindMember(name, "m_pCurrentValue", "m_pCurrentValue", node, m_pCurrentValue) ||
           bindMember(name, "m_pExchangeMenu", "m_pExchangeMenu", node, m_pExchangeMenu);
}

SEL_MenuHandler XianyouSalvationPanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* selector) {
    if (target != this || selector == nullptr) return nullptr;
    for (const SalvationButton& button : kSalvationButtons) {
        if (std::string(selector) == button.selector) return button.handler;
    }
    return nullptr;
}

void XianyouSalvationPanel::onNodeLoaded(CCNode*, CCNodeLoader*) {
    CC_ASSERT(m_pMenu != nullptr && m_pSubMenu != nullptr && m_pSelectAllMenu != nullptr && m_pExchangeMenu != nullptr,
              "m_pMenu, m_pSubMenu, m_pSelectAllMenu, m_pExchangeMenu");
    CC_ASSERT(m_pCount != nullptr && m_pCurrentValue != nullptr && m_pLine != nullptr && c1 != nullptr && c2 != nullptr,
              "m_pCount, m_pCurrentValue, m_pLine, c1, c2");
    CC_ASSERT(m_pLeftBtnFont != nullptr && m_pRightBtnFont != nullptr && m_pExitFont != nullptr,
              "m_pLeftBtnFont, m_pRightBtnFont, m_pExitFont");
    c1->setVisible(false);
    c2->setVisible(false);
    m_pCount->setString(" ");
    m_pCurrentValue->setString(" ");
    const float off = SmartRes::getInstance()->positionOffsetY();
    // The lists below keep their lower edge at y -218 and grow by the full offset, while the line
    // moves by half of it. With an offset of 40 the lists are 394 high and the line shifts by 20.
    m_pLine->setPositionY(m_pLine->getPositionY() + off / 2);
    const struct {
        CCTableViewLayer** table;
        float x;
    } lists[] = {{&m_pLeftTable, -305}, {&m_pRightTable, -15}};
    for (const auto& list : lists) {
        CCTableViewLayer* table = CCTableViewLayer::create();
        // A table that could not be made leaves its member null, which is why the reload code
        // tests both pointers.
        if (table == nullptr) continue;
        table->setTouchPriority(kListPriority);
        table->setTableInfo(CCSize(320, 354 + off), CCPoint(list.x, -218), CCSize(320, 118), kCellKind);
        addChild(table, 10);
        *list.table = table;
    }
    // Lower numbers receive touches first, so at -256 the menus get a touch before the lists at
    // -129.
    for (CCMenu* menu : {m_pSubMenu, m_pMenu, m_pSelectAllMenu, m_pExchangeMenu}) menu->setTouchPriority(kMenuPriority);
}

void XianyouSalvationPanel::onEnter() {
    // Added on each enter and removed in onExit, so the panel is registered just while it is on
    // stage and a reply cannot reach it after it has left.
    salvationNotices()->addObserver(this, callfuncO_selector(XianyouSalvationPanel::updateReleaseSoul), "UIReleaseSoul",
                                 nullptr);
    m_npcIds.clear();
    m_soulIds.clear();
    m_soulCounts.clear();
    m_pNpcList->removeAllObjects();
    CCPanel::onEnter();
    // Runs the release handler with a null payload, which skips the message and the reset tied to
    // it but still clears the selection and rebuilds both lists.
    refreshPanel();
    showButtonMode(0);
}

void XianyouSalvationPanel::onExit() {
    CCPanel::onExit();
    salvationNotices()->removeObserver(this, "UIReleaseSoul");
}

void XianyouSalvationPanel::refreshPanel() { updateReleaseSoul(nullptr); }

void XianyouSalvationPanel::updateReleaseSoul(CCObject* payload) {
    // Only a CCString payload counts as a completed release; null or another type falls through to
    // the plain refresh below.
    if (auto* merit = dynamic_cast<CCString*>(payload)) {
        const std::string text = LangMgr::getInstance()->formatText(148, "d", 256, merit->intValue());
        MessageBoxManager::getInstance()->show(text.c_str(), 0, nullptr, true, false);
        setTotalGongdeValue(0);
        setNpcGongdeValue(0);
        setSoulGongdeValue(0);
    }
    setSoulGongdeValue(0);
    setSelectAllType(0);
    // The ids and their counts are dropped together with the merit sums. The marks on the records
    // follow in refreshLists, where pairSalvationRows unselects each entry it places in a row.
    m_npcIds.clear();
    m_soulIds.clear();
    m_soulCounts.clear();
    m_pNpcList->removeAllObjects();
    setHaveSelected(false);
    refreshLists();
}

void XianyouSalvationPanel::refreshLists() {
    Person* person = salvationPlayer();
    screenkit::setDigits(m_pCurrentValue, person != nullptr ? person->merit : std::string("0"), 1, true, -4);
    setTotalGongdeValue(0);
    // The companion part is zeroed here and the soul part by updateReleaseSoul beforehand; calling
    // this method alone would leave an old soul part to be added to the next total.
    m_nNpcGongdeValue = 0;
    m_pLeftRows->removeAllObjects();
    m_pRightRows->removeAllObjects();
    if (person == nullptr) return;

    if (CCArray* companions = person->getNpcList()) {
        // The filtered companions go into the panel's own array, so the sort below leaves the
        // player's list in its order. reloadNpcList later walks the same array to clear the marks.
        m_pNpcList->removeAllObjects();
        for (unsigned i = 0; i < companions->count(); ++i) {
            auto* npc = dynamic_cast<NPC*>(companions->objectAtIndex(i));
            // Line-up members and guardians are never released; the main character is not
            // told apart here.
            if (npc == nullptr || gear::number(npc->position) != 0 || npc->inhufa) continue;
            m_pNpcList->addObject(npc);
        }
        if (m_pNpcList->count() > 1) GameHelper::sortArray(m_pNpcList, lowerQualityFirst);
        pairSalvationRows(m_pNpcList, m_pLeftRows);
        if (m_pLeftTable != nullptr) m_pLeftTable->reloadTable(m_pLeftRows, kCellKind, true);
    }

    CCArray* souls = person->getSpiritList();
    if (souls == nullptr) return;
    // Unlike the companions, the souls are sorted in the player's own spirit list. That order also
    // becomes the order of the entries callBackRightBtn builds in a select-all mode.
    if (souls->count() > 1) GameHelper::sortArray(souls, lowerQualityFirst);
    pairSalvationRows(souls, m_pRightRows);
    m_bHaveBing = false;
    m_bHaveYi = false;
    for (unsigned i = 0; i < souls->count(); ++i) {
        const int quality = salvationQuality(souls->objectAtIndex(i));
        // The two flags decide whether a select-all button has anything to take. With souls of
        // quality 2 and 4, m_bHaveBing stays false and m_bHaveYi turns true, so the right button
        // is refused and the left one works; a soul of quality 1 sets both.
        m_bHaveBing = m_bHaveBing || quality <= 1;
        m_bHaveYi = m_bHaveYi || quality <= 2;
    }
    if (m_pRightTable != nullptr) m_pRightTable->reloadTable(m_pRightRows, kCellKind, true);
}

void XianyouSalvationPanel::setTotalGongdeValue(int value) {
    m_nTotalGongdeValue = value;
    // The buttons are switched only when the total crosses between zero and positive: 0 to 50
    // shows the pair, 50 to 70 changes just the number, and 70 to 0 brings the exit button back.
    if (value < 1 && m_bHaveSelected) {
        setHaveSelected(false);
    } else if (value > 0 && !m_bHaveSelected) {
        setHaveSelected(true);
    }
    gear::setText(m_pCount, std::to_string(value));
}

void XianyouSalvationPanel::setHaveSelected(bool selected) {
    m_bHaveSelected = selected;
    showButtonMode(selected ? 1 : 0);
}

void XianyouSalvationPanel::showButtonMode(int mode) {
    // Mode 0 shows the exit caption with m_pSubMenu, mode 1 the two captions with m_pMenu. The
    // sets exclude each other, and any other mode leaves the screen as it is.
    if (mode != 0 && mode != 1) return;
    const bool pair = mode == 1;
    gear::setVisible(m_pExitFont, !pair);
    gear::setVisible(m_pSubMenu, !pair);
    gear::setVisible(m_pLeftBtnFont, pair);
    gear::setVisible(m_pRightBtnFont, pair);
    gear::setVisible(m_pMenu, pair);
}

void XianyouSalvationPanel::setSelectAllType(int type) {
    // The number is more than a display state: callBackRightBtn compares soul qualities with it,
    // so mode 1 must go on meaning quality up to 1 and mode 2 quality up to 2. The marks are
    // crossed: mode 1 lights c2, mode 2 lights c1.
    m_nSelectAllType = type;
    if (type == 0) {
        gear::setVisible(c1, false);
        gear::setVisible(c2, false);
    } else if (type == 1) {
        gear::setVisible(c1, false);
        gear::setVisible(c2, true);
    } else if (type == 2) {
        gear::setVisible(c1, true);
        gear::setVisible(c2, false);
    }
}

void XianyouSalvationPanel::selectEntry(const std::string& id, int kind, bool add) {
    if (kind == salvation::kCompanion) {
        // Adding an id already present, or removing one that is absent, changes nothing, so a
        // companion is listed at most once.
        const auto at = std::find(m_npcIds.begin(), m_npcIds.end(), id);
        if (at == m_npcIds.end()) {
            if (add) m_npcIds.push_back(id);
        } else if (!add) {
            m_npcIds.erase(at);
        }
    } else if (kind == salvation::kSoul) {
        if (m_nSelectAllType != 0) {
            // A tap ends the select-all mode; the tapped soul stays marked.
            setSelectAllType(0);
            // The mode held all its souls without listing them, so their merit is taken off the
            // total and the lists are emptied before the tapped soul is entered as the first one.
            // Selected companions and their merit stay.
            clearSoulGongde();
            reloadSoulList(id);
        }
        // m_soulIds and m_soulCounts are parallel: the same index describes the same soul, and
        // both must grow and be cleared together. Each call stands for one stone, so three calls
        // with one id give a single entry with count 3; add is not looked at for souls.
        const auto at = std::find(m_soulIds.begin(), m_soulIds.end(), id);
        if (at == m_soulIds.end()) {
            m_soulIds.push_back(id);
            m_soulCounts.push_back(1);
        } else {
            ++m_soulCounts[static_cast<size_t>(at - m_soulIds.begin())];
        }
    }
}

void XianyouSalvationPanel::addGongdeValue(int merit, int kind, bool add) {
    m_nAddGongdeValue = merit;
    // Each kind has its own sum so that the soul part can be cleared alone. A companion of 50 and
    // a soul of 20 give 70; unselecting the companion takes its 50 back and leaves 20. Souls are
    // only ever added here, whatever add says.
    if (kind == salvation::kCompanion) {
        m_nNpcGongdeValue += add ? merit : -merit;
    } else if (kind == salvation::kSoul) {
        m_nSoulGongdeValue += merit;
    }
    setTotalGongdeValue(m_nNpcGongdeValue + m_nSoulGongdeValue);
}

void XianyouSalvationPanel::showCountInfo(const std::string& typeId) {
    CCNode* node = GameHelper::createNodeFromCCB("ccb/", "SalvationCountInfo", SalvationCountInfoLoader::loader(),
                                                 nullptr, "CommonInfo", CommonInfoLoader::loader());
    auto* popup = dynamic_cast<SalvationCountInfo*>(node);
    // The cast covers both a failed load and a node of another class; in either case the screen
    // stays as it was.
    if (popup == nullptr) {
        CCLog("salvation: the count pop-up was not made");
        return;
    }
    // At 1000 the pop-up lies above the lists, which were added at 10. It becomes a child before
    // it is given its soul.
    addChild(popup, kCountInfoZ);
    popup->setSoul(typeId);
}

void XianyouSalvationPanel::callBackSelectAllLeft(CCObject*) { selectAll(2, m_bHaveYi, 2, 132); }

void XianyouSalvationPanel::callBackSelectAllRight(CCObject*) { selectAll(1, m_bHaveBing, 1, 495); }

void XianyouSalvationPanel::selectAll(int limit, bool available, int mode, int refusalText) {
    Person* person = salvationPlayer();
    CCArray* souls = person != nullptr ? person->getSpiritList() : nullptr;
    MessageBoxManager* boxes = MessageBoxManager::getInstance();
    // Both refusals return before anything is cleared, so a refused press keeps the present
    // selection.
    if (souls == nullptr || souls->count() == 0) {
        boxes->toast(LangMgr::getInstance()->getText(210).c_str());
        return;
    }
    if (!available) {
        boxes->toast(LangMgr::getInstance()->getText(refusalText).c_str());
        return;
    }
    // The soul part is cleared before the mode is compared, which serves both outcomes. Pressing
    // the active button again then only has to reset the mode, while pressing the other button
    // starts from the companion part alone. With 30 from companions and 50 from souls, the total
    // drops to 30 before the new souls are counted.
    clearSoulGongde();
    reloadSoulList();
    if (m_nSelectAllType == mode) {
        setSelectAllType(0);
        return;
    }
    setSelectAllType(mode);
    selectAllSouls(limit);
    // Souls worth 0 merit leave the total at 0, and setTotalGongdeValue would not show the button
    // pair; the flag is therefore raised by hand.
    if (!m_bHaveSelected) setHaveSelected(true);
}

void XianyouSalvationPanel::selectAllSouls(int limit) {
    Person* person = salvationPlayer();
    CCArray* souls = person != nullptr ? person->getSpiritList() : nullptr;
    // Starts from the companion part, since selectAll has just removed the soul part. The loop
    // adds merit only: the ids are not listed and the records are not marked, as the mode itself
    // stands for the selection.
    int total = m_nTotalGongdeValue;
    for (unsigned i = 0; souls != nullptr && i < souls->count(); ++i) {
        auto* soul = dynamic_cast<SoulNPC*>(souls->objectAtIndex(i));
        if (soul == nullptr || gear::number(soul->quality) > limit) continue;
        // The product is formed in 64 bits and held between 0 and 1073741824, and both running
        // sums stop at that same limit, so no int overflows. Merit 20 with 3 stones adds 60; merit
        // 100000 with 50000 stones would be 5000000000 and adds 1073741824.
        const int64_t value = static_cast<int64_t>(gear::number(soul->spiritMeritNum)) * gear::number(soul->count);
        const int bounded = static_cast<int>(std::clamp<int64_t>(value, 0, 1 << 30));
        total = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(total) + bounded, 1 << 30));
        m_nSoulGongdeValue = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(m_nSoulGongdeValue) + bounded, 1 << 30));
    }
    setTotalGongdeValue(total);
}

void XianyouSalvationPanel::clearSoulGongde() {
    // The soul part is saved before it is zeroed, because the subtraction below still needs it;
    // what remains in the total is the companion part.
    const int soulPart = m_nSoulGongdeValue;
    setSoulGongdeValue(0);
    setTotalGongdeValue(m_nTotalGongdeValue - soulPart);
    m_soulIds.clear();
    m_soulCounts.clear();
}

void XianyouSalvationPanel::reloadSoulList(const std::string& keepId) {
    Person* person = salvationPlayer();
    CCArray* souls = person != nullptr ? person->getSpiritList() : nullptr;
    for (unsigned i = 0; souls != nullptr && i < souls->count(); ++i) {
        // The flags must be set before the reload, as the cells draw their marks and remaining
        // counts from them during the fill. An empty keepId unselects every soul, even one whose
        // own id is empty.
        if (auto* soul = dynamic_cast<SoulNPC*>(souls->objectAtIndex(i))) soul->setSelected(!keepId.empty() && soul->id == keepId);
    }
    reloadSalvationList(m_pRightTable, m_pRightRows);
}

void XianyouSalvationPanel::reloadNpcList() {
    for (unsigned i = 0; i < m_pNpcList->count(); ++i) {
        // Walks the filtered array rather than the player's list, so companions not offered here
        // keep their flags. The rows are reused as they are.
        if (auto* npc = dynamic_cast<NPC*>(m_pNpcList->objectAtIndex(i))) npc->setSelected(false);
    }
    reloadSalvationList(m_pLeftTable, m_pLeftRows);
}

void XianyouSalvationPanel::callBackLeftBtn(CCObject*) {
    // Drops the selection in all the places it is kept: the id lists, the marks on the records,
    // the mode and the sums. The rows are redrawn but not rebuilt from the player model.
    m_npcIds.clear();
    reloadNpcList();
    m_soulIds.clear();
    m_soulCounts.clear();
    reloadSoulList();
    setHaveSelected(false);
    setSelectAllType(0);
    setNpcGongdeValue(0);
    setSoulGongdeValue(0);
    setTotalGongdeValue(0);
}

void XianyouSalvationPanel::callBackRightBtn(CCObject*) {
    std::vector<salvation::Entry> entries;
    for (const std::string& id : m_npcIds) entries.push_back({id, salvation::kCompanion, 1});
    // The soul part from the current selection and mode, at every press.
    if (m_nSelectAllType != 0) {
        // In a mode, the souls and their stone counts are read from the player model at this
        // moment, with each matching soul given whole. In mode 1, a soul of quality 1 with 3
        // stones gives an entry with count 3, and one of quality 2 is passed over.
        Person* person = salvationPlayer();
        CCArray* souls = person != nullptr ? person->getSpiritList() : nullptr;
        for (unsigned i = 0; souls != nullptr && i < souls->count(); ++i) {
            auto* soul = dynamic_cast<SoulNPC*>(souls->objectAtIndex(i));
            if (soul == nullptr || gear::number(soul->quality) > m_nSelectAllType) continue;
            entries.push_back({soul->id, salvation::kSoul, gear::number(soul->count)});
        }
    } else {
        for (size_t i = 0; i < m_soulIds.size(); ++i) entries.push_back({m_soulIds[i], salvation::kSoul, m_soulCounts[i]});
    }
    // The selection is left untouched after sending; it is cleared when "UIReleaseSoul" arrives.
    salvation::sendRelease(entries);
}

void XianyouSalvationPanel::callBackExit(CCObject*) { salvationNotices()->postNotification("uiBackPanel"); }

void XianyouSalvationPanel::onExchange(CCObject*) {
    // The page is stored before the switch, so it is already in place when the next screen is
    // opened.
    GameInfo::getInstance()->setPendingActivityPage(13);
    screenkit::changePanel(PanelType_OpenServiceActivities, this);
}
