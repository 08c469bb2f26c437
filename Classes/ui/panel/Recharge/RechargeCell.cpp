/*
 * Fills one row of the goods list from a RechargeData record and hands that record on when the buy
 * button is pressed. The layout loader binds the nodes and resolves the handlers by name;
 * updateCell then sets the texts, and layoutRow and layoutBonus place the parts side by side by
 * the widths those texts take. The row holds its own reference to the record from updateCell until
 * the next record or the destructor.
 */
#include "Classes/ui/panel/Recharge/RechargeCell.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Classes/PlatformBridge.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;

namespace {

// Makes two arguments from one literal, the bare name and the name behind the class path:
// "m_sIcon" gives "m_sIcon" and "Classes/ui/panel/Recharge/RechargeCell m_sIcon". The joining
// works on string literals only.
#define RECHARGE_CELL_MEMBER(text) text, "Classes/ui/panel/Recharge/RechargeCell " text

// The three parts of the bonus line and the part between amount and price.
constexpr int kLeadingTag = 0;
constexpr int kAmountTag = 1;
constexpr int kTrailingTag = 2;
// The same number as kAmountTag, but looked up under m_dollarSubNode instead of m_diamondExNode,
// so the two do not clash.
constexpr int kBetweenTag = 1;
constexpr size_t kPriceBytes = 100;

// A missing node counts as width 0, so the layout sums need no null checks of their own.
float width(CCNode* node) {
    return node != nullptr ? node->getContentSize().width : 0;
}

}  // namespace

RechargeCell* RechargeCell::create() {
    return panelCreate<RechargeCell>();
}

RechargeCell::~RechargeCell() {
    toolkit::releaseMembers({m_pMenu, m_pIconBtn, m_diamondExNode, m_pBtnFont, m_sIcon, m_sFirstRecharge, m_rmbFlipLabel,
                             m_priceNode, m_rmbNeedLabel, m_dollarSubNode, m_rechargeData});
}

bool RechargeCell::init() {
    return TableCell::init();
}

bool RechargeCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return true;
    using toolkit::bindMember;
    // Names the row does not know are taken and ignored.
    (void)(bindMember(name, RECHARGE_CELL_MEMBER("m_pMenu"), node, m_pMenu) ||
        bindMember(name, RECHARGE_CELL_MEMBER("m_pIconBtn"), node, m_pIconBtn) ||
        bindMember(name, RECHARGE_CELL_MEMBER("diamondExNode"), node, m_diamondExNode) ||
        bindMember(name, RECHARGE_CELL_MEMBER("m_pBtnFont"), node, m_pBtnFont) ||
        bindMember(name, RECHARGE_CELL_MEMBER("m_sIcon"), node, m_sIcon) ||
        bindMember(name, RECHARGE_CELL_MEMBER("m_sFirstRecharge"), node, m_sFirstRecharge) ||
        bindMember(name, RECHARGE_CELL_MEMBER("rmbFlipLabel"), node, m_rmbFlipLabel) ||
        bindMember(name, RECHARGE_CELL_MEMBER("priceNode"), node, m_priceNode) ||
        bindMember(name, RECHARGE_CELL_MEMBER("rmbNeedLabel"), node, m_rmbNeedLabel) ||
           bindMember(name, RECHARGE_CELL_MEMBER("dollarSubNode"), node, m_dollarSubNode));
    return true;
}

engine::SEL_MenuHandler RechargeCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onRecharge") == 0) return menu_selector(RechargeCell::onRecharge);
    if (std::strcmp(name, "onIconClick") == 0) return menu_selector(RechargeCell::onIconClick);
    return nullptr;
}

engine::extension::SEL_CCControlHandler RechargeCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void RechargeCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(touchprio::kFrameMenu);
}

void RechargeCell::setCellExtra2(int priority) {
    setTouchPriority(priority + 1);
    // Lower numbers are served first: a list at -103 puts the row at -102 and this menu at -101.
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority + 2);
}

std::string RechargeCell::pictureName(int index) {
    // Clamps at both ends: -1 gives picture 1, 7 gives 8 and 12 gives 8 too. The format writes two
    // fixed zeros, so the name keeps three digits only while kPictureCount stays below 10.
    const int picture = (index < 0 ? 0 : (index > kPictureCount - 1 ? kPictureCount - 1 : index)) + 1;
    char name[32];
    std::snprintf(name, sizeof name, "ic_chongzhi_00%d.png", picture);
    return name;
}

void RechargeCell::updateCell(CCObject* record) {
    auto* goods = dynamic_cast<RechargeData*>(record);
    if (goods == nullptr) return;
    // Retained before the old record is released: when the row is given the record it already
    // shows, releasing first could free it.
    goods->retain();
    if (m_rechargeData != nullptr) m_rechargeData->release();
    m_rechargeData = goods;

    if (m_rmbFlipLabel != nullptr) m_rmbFlipLabel->setString(std::to_string(goods->dollar).c_str());
    char price[kPriceBytes];
    std::snprintf(price, sizeof price, "=￥%d", goods->price);
    if (m_rmbNeedLabel != nullptr) m_rmbNeedLabel->setString(price);
    // Must follow both setString calls, because it measures the labels' new widths.
    layoutRow();

    const bool bonus = goods->firsttopup;
    if (m_sFirstRecharge != nullptr) m_sFirstRecharge->setVisible(bonus);
    if (m_diamondExNode != nullptr) m_diamondExNode->setVisible(bonus);
    if (bonus) layoutBonus(goods->dollar);
    if (m_priceNode != nullptr) m_priceNode->setPositionY(bonus ? 0 : kPriceDropWithoutBonus);

    screenkit::setFrameFirstOf(m_sIcon, {pictureName(goods->index)});
}

void RechargeCell::layoutRow() {
    if (m_dollarSubNode == nullptr) return;
    const float h = m_dollarSubNode->getContentSize().height;
    float x = 0;
    for (CCNode* part : {static_cast<CCNode*>(m_rmbFlipLabel), m_dollarSubNode->getChildByTag(kBetweenTag),
                         static_cast<CCNode*>(m_rmbNeedLabel)}) {
        if (part == nullptr) continue;
        part->setPosition(engine::CCPoint(x, h / 2));
        // Each part starts at a whole number: widths 40.5, 20 and 60.7 put the parts at 0, 40 and
        // 60, and the row becomes 120 wide. A part that is missing takes no room.
        x = std::trunc(x + width(part));
    }
    m_dollarSubNode->setContentSize(engine::CCSize(x, h));
}

void RechargeCell::layoutBonus(int bonus) {
    if (m_diamondExNode == nullptr) return;
    CCNode* leading = m_diamondExNode->getChildByTag(kLeadingTag);
    auto* amount = dynamic_cast<CCLabelTTF*>(m_diamondExNode->getChildByTag(kAmountTag));
    CCNode* trailing = m_diamondExNode->getChildByTag(kTrailingTag);
    if (amount == nullptr) {
        CCLog("recharge cell: the bonus line has no amount label");
        return;
    }
    amount->setString(std::to_string(bonus).c_str());
    const engine::CCPoint at = amount->getPosition();
    const float amountWidth = width(amount);
    if (trailing != nullptr) trailing->setPosition(engine::CCPoint(at.x + amountWidth + 2, at.y));
    // The trailing part counts with 0.6 of its width, and the 2 is the gap set before it above.
    // Widths 50, 30 and 20 give 50 + 30 + 12 + 2 = 94.
    const double total = static_cast<double>(width(leading)) + amountWidth + 0.6 * width(trailing) + 2;
    const float height = leading != nullptr ? leading->getContentSize().height : 0;
    m_diamondExNode->setContentSize(engine::CCSize(static_cast<float>(total), height));
}

void RechargeCell::onRecharge(CCObject*) {
    CCLog("RechargeCell==%d", getTouchPriority());
    if (isClickValid()) return;
    // A row that updateCell has not filled yet has nothing to hand on.
    if (m_rechargeData == nullptr) return;
    PlatformBridge::requestTopUp(m_rechargeData);
}

void RechargeCell::onIconClick(CCObject*) {}
