/*
 * Draws companions in two kinds of cell and passes their button presses to the panel that shows
 * them. Both cells share the helpers below for portrait and figures, and both blank their labels
 * once the layout is loaded, before a fill arrives. A reserve row reports its index in the list,
 * while a position cell reports its current tag. Neither changes the selection or the order
 * itself: the panel does that and then updates the cells.
 */
#include "Classes/ui/panel/zhenrong/TeamCell.h"

#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/zhenrong/TeamPanel.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

// The folder the portrait helper is asked with.
const char* const kPortraitFolder = "image/element/character/renwu/";

// The head frames tried for a companion: the helper's head of its portrait code (itself falling
// back to its own default), then the cell's fallback.
std::vector<std::string> headChain(const NPC& npc, const char* fallback) {
    return {GameHelper::getCharacterImage(3, npc.code, kPortraitFolder), fallback};
}

// Name, the potential beside it ("+N", hidden at 0), the level digits, the quality frames.
void fillFigures(const NPC& npc, CCLabelTTF* name, CCLabelTTF* grade, CCLabelTTF* lv, CCSprite* nClass,
                 CCSprite* headBG) {
    // Battle power is left out of this shared part because the two cells write it differently.
    GameHelper::setStatLabels(name, grade, npc.name, npc.potential);
    screenkit::setDigits(lv, npc.level, 1);
    gear::setFrame(nClass, GameHelper::getQualityBg27(npc.quality));
    gear::setFrame(headBG, GameHelper::getQualityBg20(npc.quality));
}

}  // namespace

// ---- TeamCell ----

#define TEAMCELL_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/zhenrong/TeamCell " text, node, member)

// The cell is returned autoreleased, so a caller has to add it to a parent or retain it to keep it
// beyond the current frame.
TeamCell* TeamCell::create() {
    auto* cell = new TeamCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

TeamCell::~TeamCell() {
    CCLog("TeamCell进入析构");
    // Covers each node bound in onAssignCCBMemberVariable; the two lists must stay in step.
    toolkit::releaseMembers(
        {name, lv, head, nClass, bp, inPos, headBG, m_pMenu, grade, m_pBattlePowerExplain, selectIcon});
}

bool TeamCell::init() {
    // Under the list's own handler: the row sees the touch too, without taking it.
    setTouchPriority(kCellPriority);
    return true;
}

bool TeamCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The parameter name hides the member of the same name, so the label has to be reached through
    // this->name. The macro reads the parameter.
    return TEAMCELL_BIND(this->name, "name") || TEAMCELL_BIND(lv, "lv") || TEAMCELL_BIND(head, "head") ||
           TEAMCELL_BIND(nClass, "nClass") || TEAMCELL_BIND(bp, "bp") || TEAMCELL_BIND(inPos, "inPos") ||
           TEAMCELL_BIND(headBG, "headBG") || TEAMCELL_BIND(m_pMenu, "m_pMenu") || TEAMCELL_BIND(grade, "grade") ||
           TEAMCELL_BIND(m_pBattlePowerExplain, "m_pBattlePowerExplain") || TEAMCELL_BIND(selectIcon, "selectIcon");
}

SEL_MenuHandler TeamCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackIconBtn") == 0) return menu_selector(TeamCell::callBackIconBtn);
    if (std::strcmp(name, "callBackSelect") == 0) return menu_selector(TeamCell::callBackSelect);
    return nullptr;
}

// Runs after the nodes are bound, which is why the menu priority is set here and not in init,
// where m_pMenu is still null. The in-line-up mark starts hidden because updateCell only turns it
// on.
void TeamCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(kMenuPriority);
    gear::setVisible(inPos, false);
    gear::setText(bp, " ");
    gear::setText(lv, " ");
}

void TeamCell::updateCell(CCObject* record) {
    CCLog("更新队列的数据 index==%d", getCellIndex());
    auto* npc = dynamic_cast<NPC*>(record);
    // Copied even when the record is no companion: the id becomes empty and the head button then
    // ignores presses, although the old figures stay on screen.
    m_npcId = npc != nullptr ? npc->id : std::string();
    if (npc != nullptr) {
        fillFigures(*npc, name, grade, lv, nClass, headBG);
        // The power is kept as text, so "1200" is shown as "+1200" without any conversion.
        gear::setText(bp, "+" + npc->battlepower);
        screenkit::setFrameFirstOf(head, headChain(*npc, kFallbackHead));
        // Only ever switched on: a reserve companion holds no position.
        if (gear::number(npc->position) > 0) gear::setVisible(inPos, true);
    }
    // The mark is read from the record, not kept in the row. TeamPanel changes the records and
    // reloads the list to move it.
    gear::setVisible(selectIcon, npc != nullptr && npc->isSelected());
}

void TeamCell::callBackIconBtn(CCObject*) {
    CCLog("callBackIconBtn");
    if (isClickValid() || m_npcId.empty()) return;
    PersonManager* people = PersonManager::getInstance();
    // Mode and id must be set before the post, because observers run inside postNotification and
    // the notification itself carries no data.
    people->setInfoMode(1);
    people->setInfoNpcId(m_npcId);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowNPCInfo", nullptr);
}

void TeamCell::callBackSelect(CCObject*) {
    if (isClickValid()) return;
    auto* panel = dynamic_cast<TeamPanel*>(getPanel());
    if (panel == nullptr) return;
    // The panel reloads its list, which may replace this row: it stays alive until the frame ends.
    gear::holdToFrameEnd(this);
    // The index refers to the array the panel last loaded into the list, so it must be passed on
    // before a reload changes what the row shows.
    panel->selectCandidate(getCellIndex());
}

// ---- TeamChangeCell ----

#define CHANGECELL_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/zhenrong/TeamChangeCell " text, node, member)

TeamChangeCell* TeamChangeCell::create() {
    auto* cell = new TeamChangeCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

TeamChangeCell::~TeamChangeCell() {
    CCLog("TeamChangeCell进入析构");
    // Matches the ten nodes bound below, so a node added to one list belongs in the other as well.
    toolkit::releaseMembers({name, head, nClass, lv, m1, l1, headBG, grade, bp, m_sSelectSprite});
}

bool TeamChangeCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // As in TeamCell, the parameter hides the member called name, hence this->name.
    return CHANGECELL_BIND(this->name, "name") || CHANGECELL_BIND(head, "head") || CHANGECELL_BIND(nClass, "nClass") ||
           CHANGECELL_BIND(lv, "lv") || CHANGECELL_BIND(m1, "m1") || CHANGECELL_BIND(l1, "l1") ||
           CHANGECELL_BIND(headBG, "headBG") || CHANGECELL_BIND(grade, "grade") || CHANGECELL_BIND(bp, "bp") ||
           CHANGECELL_BIND(m_sSelectSprite, "m_sSelectSprite");
}

SEL_MenuHandler TeamChangeCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "huan") == 0) return menu_selector(TeamChangeCell::huan);
    return nullptr;
}

extension::SEL_CCControlHandler TeamChangeCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

// Swap button and selection frame start hidden; they appear when the panel's slot handler picks a
// position.
void TeamChangeCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m1 != nullptr) m1->setTouchPriority(kSwapMenuPriority);
    hideMarks();
    gear::setText(bp, " ");
    gear::setText(lv, " ");
}

void TeamChangeCell::updateCell(CCObject* record) {
    CCLog("更新队列的数据");
    auto* npc = dynamic_cast<NPC*>(record);
    // Unlike TeamCell, this returns before touching the id, so a cell that never received a
    // companion keeps an empty one.
    if (npc == nullptr) return;
    fillFigures(*npc, name, grade, lv, nClass, headBG);
    screenkit::setFrameFirstOf(head, headChain(*npc, kFallbackHead));
    gear::setText(bp, npc->battlepower);
    // TeamPanel::sendRearrange reads this id when the new order is confirmed. The id travels with
    // the cell when positions are swapped.
    m_npcId = npc->id;
}

void TeamChangeCell::setSwapVisible(bool visible) {
    gear::setVisible(m1, visible);
    gear::setVisible(l1, visible);
}

void TeamChangeCell::setSelectVisible(bool visible) { gear::setVisible(m_sSelectSprite, visible); }

// Called on load and by the panel after each swap, so a finished swap leaves no position marked.
void TeamChangeCell::hideMarks() {
    setSwapVisible(false);
    setSelectVisible(false);
}

void TeamChangeCell::huan(CCObject*) {
    // The cell must be a direct child of the panel, as TeamPanel::buildPositions adds it. Under
    // another parent the cast gives null and the press does nothing.
    auto* panel = dynamic_cast<CCPanel*>(getParent());
    if (panel == nullptr) return;
    // The swap moves this cell; it stays alive until the handler is done.
    gear::holdToFrameEnd(this);
    // The tag is read at the press because earlier swaps change it. A cell now in position 2 has
    // tag 102 and sends "102", from which the panel takes off its tag base.
    panel->cellCallBack(0, CCString::createWithFormat("%d", getTag()));
}
