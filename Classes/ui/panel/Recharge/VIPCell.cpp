/*
 * Turns one VIP table row into a list cell: a title laid out around the level's digits, a stack of
 * numbered privilege lines, and either the gift button or the bought mark. The layout file binds
 * the nodes first; updateCell() then fills them for each record the list hands over, and the
 * button works from the row kept there. Nodes the layout lacks stay null, so the steps test for
 * them before use. m_lines holds the texts between splitting the description and setting the
 * labels, with a number as the mark of an unused line.
 */
#include "Classes/ui/panel/Recharge/VIPCell.h"

#include <cmath>
#include <cstring>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;

namespace {

// Gives two arguments from one literal, the bare member name and the same name behind the class
// path, joined by the compiler. It needs a literal, so the line names used in a loop are spelled
// out in the two tables below.
#define VIP_CELL_MEMBER(text) text, "Classes/ui/panel/Recharge/VIPCell " text

const char* const kLineNames[VIPCell::kLineCount] = {"m_pVIPAward0", "m_pVIPAward1", "m_pVIPAward2", "m_pVIPAward3",
                                                     "m_pVIPAward4"};
const char* const kLineTexts[VIPCell::kLineCount] = {
    "Classes/ui/panel/Recharge/VIPCell m_pVIPAward0", "Classes/ui/panel/Recharge/VIPCell m_pVIPAward1",
    "Classes/ui/panel/Recharge/VIPCell m_pVIPAward2", "Classes/ui/panel/Recharge/VIPCell m_pVIPAward3",
    "Classes/ui/panel/Recharge/VIPCell m_pVIPAward4"};

// The title's parts: the text before the level, the level's holder, the text after it.
constexpr int kTitleBefore = 0;
constexpr int kTitleLevel = 1;
constexpr int kTitleAfter = 2;
// The level's digits.
constexpr int kDigitFont = 1;

// The mark in text form; setPrivilegeLabel() turns it back into a number to recognise it.
const std::string kEmptyLineText = std::to_string(VIPCell::kEmptyLine);

float nodeWidth(CCNode* node) {
    return node != nullptr ? node->getContentSize().width : 0;
}

}  // namespace

VIPCell* VIPCell::create() {
    return panelCreate<VIPCell>();
}

VIPCell::~VIPCell() {
    // Covers the nodes bound in onAssignCCBMemberVariable() and the row retained in updateCell();
    // a member added there belongs in this list too.
    toolkit::releaseMembers({m_labels[0], m_labels[1], m_labels[2], m_labels[3], m_labels[4], m_pMenu, m_pBtn,
                             m_sBtnFont, m_titleNode, m_btnFlipLabel, m_pRow});
}

bool VIPCell::init() {
    m_lines.fill(kEmptyLineText);
    return true;
}

void VIPCell::onEnter() {
    TableCell::onEnter();
}

void VIPCell::onExit() {
    TableCell::onExit();
}

void VIPCell::registerWithTouchDispatcher() {
    CCLog("touchpr==%d", getTouchPriority());
    TableCell::registerWithTouchDispatcher();
}

engine::CCLabelTTF* VIPCell::getLine(int index) const {
    return index >= 0 && index < kLineCount ? m_labels[static_cast<size_t>(index)] : nullptr;
}

bool VIPCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return true;
    using toolkit::bindMember;
    // The first match ends the search, here and in the chain below. A name that matches nothing is
    // passed over, and the answer is still true.
    for (int k = 0; k < kLineCount; ++k) {
        if (bindMember(name, kLineNames[k], kLineTexts[k], node, m_labels[static_cast<size_t>(k)])) return true;
    }
    (void)(bindMember(name, VIP_CELL_MEMBER("m_pMenu"), node, m_pMenu) ||
           bindMember(name, VIP_CELL_MEMBER("m_pBtn"), node, m_pBtn) ||
           bindMember(name, VIP_CELL_MEMBER("m_sBtnFont"), node, m_sBtnFont) ||
           bindMember(name, VIP_CELL_MEMBER("titleNode"), node, m_titleNode) ||
           bindMember(name, VIP_CELL_MEMBER("btnFlipLabel"), node, m_btnFlipLabel));
    return true;
}

engine::SEL_MenuHandler VIPCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(VIPCell::callBackBtn);
    return nullptr;
}

engine::extension::SEL_CCControlHandler VIPCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void VIPCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    // A starting value only: setCellExtra2() replaces it with one that follows the list's
    // priority.
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(touchprio::kFrameMenu);
}

void VIPCell::setCellExtra2(int priority) {
    // For a list at -3 the row gets -2 and its menu -1.
    setTouchPriority(priority + 1);
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority + 2);
}

std::vector<std::string> VIPCell::privilegeParts(const std::string& description) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound is <= so that a start just past a final separator is still a valid search, which
    // finds nothing and ends the loop. "a||b|" gives "a" at 0, an empty stretch at 2 that is
    // skipped, "b" at 3, and nothing at 5. An empty description gives no parts.
    while (start <= description.size()) {
        const size_t end = description.find('|', start);
        const size_t stop = end == std::string::npos ? description.size() : end;
        if (stop > start) parts.push_back(description.substr(start, stop - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

void VIPCell::updateCell(CCObject* record) {
    auto* row = dynamic_cast<VIPData*>(record);
    // Retained before the old row is released: the list may hand over the row already shown, and
    // releasing first could destroy it.
    if (row != nullptr) row->retain();
    if (m_pRow != nullptr) m_pRow->release();
    m_pRow = row;
    if (row == nullptr) return;

    layoutTitle(row->level);
    m_lines = privilegeLines(row->description);
    // Goes upwards because each label takes its place from the one before it, and needs m_lines
    // filled first.
    for (int k = 0; k < kLineCount; ++k) setPrivilegeLabel(k);

    Person* person = controllers::currentPerson();
    // Without a current person the gift counts as not bought, so the button is shown.
    const bool bought = person != nullptr && person->isVipGiftBought(row->vipAwardID);
    if (m_sBtnFont != nullptr) m_sBtnFont->setVisible(bought);
    if (m_pBtn != nullptr) m_pBtn->setVisible(!bought);
    if (m_btnFlipLabel != nullptr) m_btnFlipLabel->setVisible(!bought);
}

void VIPCell::layoutTitle(const std::string& level) {
    if (m_titleNode == nullptr) return;
    CCNode* before = m_titleNode->getChildByTag(kTitleBefore);
    auto* holder = dynamic_cast<CCLabelTTF*>(m_titleNode->getChildByTag(kTitleLevel));
    CCNode* after = m_titleNode->getChildByTag(kTitleAfter);
    CCNode* digits = screenkit::setDigits(holder, level, kDigitFont);
    const float h = m_titleNode->getContentSize().height;
    // x is the left edge of the next part, cut to a whole point after each one. With widths 60.5,
    // 24 and 40 the parts stand at 0, 60 and 84, and the title becomes 124 wide.
    float x = 0;
    if (before != nullptr) {
        before->setPosition(engine::CCPoint(x, h / 2));
        x = std::trunc(x + nodeWidth(before));
    }
    if (holder != nullptr) {
        holder->setPosition(engine::CCPoint(x, h / 2));
        // The holder's own text is a blank: the digits give the width.
        x = std::trunc(x + nodeWidth(digits));
    }
    if (after != nullptr) {
        after->setPosition(engine::CCPoint(x, h / 2));
        x = std::trunc(x + nodeWidth(after));
    }
    // Set last, when the full width is known, so that the node's anchor refers to the title as it
    // now is; the height stays.
    m_titleNode->setContentSize(engine::CCSize(x, h));
}

std::array<std::string, VIPCell::kLineCount> VIPCell::privilegeLines(const std::string& description) {
    std::array<std::string, kLineCount> lines;
    lines.fill(kEmptyLineText);
    const std::vector<std::string> parts = privilegeParts(description);
    // Parts after the fifth have no line to go to.
    const size_t shown = parts.size() < static_cast<size_t>(kLineCount) ? parts.size() : kLineCount;
    // Numbers count the parts kept, not the separators: "a||b" gives "1.a" and "2.b" without a
    // gap.
    for (size_t i = 0; i < shown; ++i) lines[i] = std::to_string(i + 1) + "." + parts[i];
    return lines;
}

void VIPCell::setPrivilegeLabel(int index) {
    CCLabelTTF* label = m_labels[static_cast<size_t>(index)];
    if (label == nullptr) return;
    const std::string& text = m_lines[static_cast<size_t>(index)];
    // A shown line starts with its number, 1 to 5, so its leading number cannot equal the mark,
    // whatever the privilege says.
    if (engine::c_atoi(text.c_str()) == kEmptyLine) {
        label->setVisible(false);
    } else {
        label->setVisible(true);
        label->setString(text.c_str());
    }
    if (index == 0) return;
    CCLabelTTF* above = m_labels[static_cast<size_t>(index - 1)];
    if (above == nullptr) return;
    label->setPosition(
        engine::CCPoint(above->getPositionX(), above->getPositionY() - label->getContentSize().height));
}

void VIPCell::callBackBtn(CCObject*) {
    if (m_pRow == nullptr) {
        CCLog("VIP gift button: no row shown");
        return;
    }
    CCLog("VIP%s按钮", m_pRow->level.c_str());
    // The tap goes on only when isClickValid() answers false; the log line above is written either
    // way.
    if (isClickValid()) return;
    sClient::Item* gift = ItemManager::getInstance()->getItemData(m_pRow->vipAwardID);
    // An award id without an item posts nothing, so no list opens.
    if (gift == nullptr) return;
    controllers::post("UIVIPAwardList", engine::CCString::create(gift->awardToString));
}
