/*
 * Fills one two-entry row of the salvation lists and turns a tap on an entry into calls on the
 * panel. updateCell takes the row array and caches each entry's id, merit and remaining count;
 * callBackBtn later works from those caches and from the records still in the array, so a fill has
 * to come first. The selected flag lives on the records, where the panel clears it too, and the
 * cell redraws its marks from it. A tap reaches the panel as selectEntry followed by
 * addGongdeValue, or as showCountInfo alone.
 */
#include "Classes/ui/panel/xianyou/XianyouSalvationCell.h"

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/SalvationRelease.h"
#include "Classes/ui/panel/xianyou/XianyouSalvationPanel.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

using namespace engine;

namespace {

CCSprite* entrySprite(CCNode* node, int tag) { return node != nullptr ? dynamic_cast<CCSprite*>(node->getChildByTag(tag)) : nullptr; }
CCLabelTTF* entryLabel(CCNode* node, int tag) {
    return node != nullptr ? dynamic_cast<CCLabelTTF*>(node->getChildByTag(tag)) : nullptr;
}

}  // namespace

XianyouSalvationCell* XianyouSalvationCell::create() {
    auto* cell = new XianyouSalvationCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Only the two bound nodes are released; m_pDataArray is borrowed from the panel's row list and
// must stay out of this call.
XianyouSalvationCell::~XianyouSalvationCell() { toolkit::releaseMembers({m_pCell0, m_pCell1}); }

bool XianyouSalvationCell::init() { return true; }

bool XianyouSalvationCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    return toolkit::bindMember(name, "m_pCell0", "m_pCell0", node, m_pCell0) ||
           toolkit::bindMember(name, "m_pCell1", "m_pCell1", node, m_pCell1);
}

SEL_MenuHandler XianyouSalvationCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    return std::string(name) == "callBackBtn" ? menu_selector(XianyouSalvationCell::callBackBtn) : nullptr;
}

void XianyouSalvationCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    CC_ASSERT(m_pCell0 != nullptr && m_pCell1 != nullptr, "m_pCell0, m_pCell1");
}

CCNode* XianyouSalvationCell::entryNode(int index) const { return index == 0 ? m_pCell0 : index == 1 ? m_pCell1 : nullptr; }

void XianyouSalvationCell::updateCell(CCObject* record) {
    m_pDataArray = dynamic_cast<CCArray*>(record);
    // Both slots go back to defaults first, because fillEntry returns early for a missing entry
    // and a refilled cell would otherwise keep the id and merit of its previous row.
    for (int i = 0; i < 2; ++i) {
        m_remain[i] = 1;
        m_ids[i] = "0";
        m_merit[i] = 0;
    }
    for (int i = 0; i < 2; ++i) {
        CCObject* entry = m_pDataArray != nullptr && static_cast<unsigned>(i) < m_pDataArray->count()
                              ? m_pDataArray->objectAtIndex(static_cast<unsigned>(i))
                              : nullptr;
        fillEntry(entryNode(i), entry, i);
    }
}

void XianyouSalvationCell::fillEntry(CCNode* node, CCObject* entry, int index) {
    auto* record = dynamic_cast<Character*>(entry);
    gear::setVisible(node, record != nullptr);
    if (record == nullptr || node == nullptr) return;
    screenkit::setFrameFirstOf(entrySprite(node, 1), {GameHelper::getQualityBgFromString(record->quality)});
    screenkit::setFrameFirstOf(entrySprite(node, 2), {GameHelper::getCharacterImage(1, record->code, "image/element/character/renwu/"),
                                                 std::string("magic001_b.png")});
    screenkit::setFrameFirstOf(entrySprite(node, 5), {GameHelper::getQualityBg27(record->quality)});
    gear::setText(entryLabel(node, 7), record->name);
    m_ids[index] = record->id;
    gear::setVisible(entrySprite(node, 6), record->isSelected());
    // A soul already selected gets 0 remaining, so further taps on it do nothing even after a
    // refill. An unselected soul with count "1" gets 1 and can be selected by a tap; with count
    // "3" it gets 3 and leads to the count pop-up. Both branches set the label and plate
    // visibility, since the node may have shown the other kind before.
    if (auto* soul = dynamic_cast<SoulNPC*>(record)) {
        m_remain[index] = soul->isSelected() ? 0 : gear::number(soul->count);
        m_merit[index] = gear::number(soul->spiritMeritNum);
        gear::setText(entryLabel(node, 8), soul->isSelected() ? std::string("0") : soul->count);
        gear::setVisible(entryLabel(node, 8), true);
        gear::setVisible(node->getChildByTag(4), true);
    } else {
        m_remain[index] = 1;
        m_merit[index] = gear::number(record->cardMeritNum);
        gear::setVisible(entryLabel(node, 8), false);
        gear::setVisible(node->getChildByTag(4), false);
    }
}

void XianyouSalvationCell::callBackBtn(CCObject* sender) {
    if (isClickValid()) return;
    auto* button = dynamic_cast<CCNode*>(sender);
    if (button == nullptr || m_pDataArray == nullptr) return;
    const int index = button->getTag() - kFirstButtonTag;
    // Tag 101 gives index 1, which a row holding a single entry rejects here.
    if (index < 0 || index > 1 || static_cast<unsigned>(index) >= m_pDataArray->count()) return;
    auto* record = dynamic_cast<Character*>(m_pDataArray->objectAtIndex(static_cast<unsigned>(index)));
    auto* panel = dynamic_cast<XianyouSalvationPanel*>(getPanel());
    if (record == nullptr || panel == nullptr) return;
    CCNode* node = entryNode(index);
    int kind = salvation::kCompanion;
    bool add = true;
    if (auto* soul = dynamic_cast<SoulNPC*>(record)) {
        // Nothing is marked or added on this path; the pop-up is handed the soul's type id, not
        // its instance id.
        if (m_remain[index] > 1) {
            panel->showCountInfo(soul->typeID);
            return;
        }
        if (m_remain[index] < 1) return;
        m_remain[index] = 0;
        soul->setSelected(true);
        gear::setVisible(entrySprite(node, 6), true);
        gear::setText(entryLabel(node, 8), "0");
        kind = salvation::kSoul;
    } else {
        // The flag is flipped before it is read, so add carries the new state: true after
        // selecting, false after unselecting.
        record->setSelected(!record->isSelected());
        gear::setVisible(entrySprite(node, 6), record->isSelected());
        add = record->isSelected();
    }
    // Everything read before the calls: the panel may reload the list, this cell included.
    const std::string id = m_ids[index];
    const int merit = m_merit[index];
    retain();
    // selectEntry must come before addGongdeValue: for a soul it may end a select-all mode and
    // zero the soul merit, which would wipe out an amount added earlier.
    panel->selectEntry(id, kind, add);
    panel->addGongdeValue(merit, kind, add);
    release();
}
