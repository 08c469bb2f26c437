/*
 * Shows the player's VIP standing above a list of items sold by VIP level, and handles buying
 * them. The page fills its two header lines from PersonManager, asks for the item list on entering
 * and reloads the table when the items event arrives. Each row keeps the record it was given,
 * draws it and works out locally how its button should look. A press on that button sends the
 * purchase or explains the refusal. When dollars are short, the row hands over to its page, which
 * owns the top-up question and receives its answer.
 */
#include "Classes/ui/panel/activitys/VIPShopPanel.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"

namespace {

constexpr int kVipShopCellKind = 39;
constexpr int kVipDigitFont = 1;
// The top-up question's code.
constexpr int kVipTopUpQuestion = 0;

// Drops the fraction toward zero, so -119.8 becomes -119 and not -120.
float truncated(float x) { return std::trunc(x); }

// A missing node counts as width 0, so the layouts below close the gap where it would have stood.
float contentWidth(engine::CCNode* node) { return node != nullptr ? node->getContentSize().width : 0; }

// The digit node setDigits put under a holder.
engine::CCNode* digitsOf(engine::CCNode* holder) {
    // The digits are a child of the holder, so layouts measure this node and not the holder's own
    // size.
    return holder != nullptr ? holder->getChildByTag(screenkit::kDigitNodeTag) : nullptr;
}

}  // namespace

// ---- the page ----

VIPShopPanel* VIPShopPanel::create() { return panelCreate<VIPShopPanel>(); }

// The answer to the top-up question is bound once here and run by msgBoxCallBackOK. It passes 12,
// the same page kind given to EventPage.
VIPShopPanel::VIPShopPanel() : EventPage(12, touchprio::kPanelHigh) {
    m_questions.on(kVipTopUpQuestion, [] { openTopUp(12); });
}

// This list must match the members bound in onAssignCCBMemberVariable. The table layer is not
// bound there and so is not released here.
VIPShopPanel::~VIPShopPanel() {
    CCLog("VIPShopPanel进入西沟");
    toolkit::releaseMembers({m_lvb, m_lva, m_cost, m_lExplainLabel, m_lBaseLabel0, m_sBaseSprite1,
                             m_lBaseLabel2, m_lBaseLabel4, m_sBaseSprite5, m_lBaseLabel6, m_rechargeMenu});
}

bool VIPShopPanel::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                             engine::CCNode* node) {
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "lvb", "lvb", node, m_lvb) || bindMember(name, "lva", "lva", node, m_lva) ||
           bindMember(name, "cost", "cost", node, m_cost) ||
           bindMember(name, "m_lExplainLabel", "m_lExplainLabel", node, m_lExplainLabel) ||
           bindMember(name, "m_lBaseLabel0", "m_lBaseLabel0", node, m_lBaseLabel0) ||
           bindMember(name, "m_sBaseSprite1", "m_sBaseSprite1", node, m_sBaseSprite1) ||
           bindMember(name, "m_lBaseLabel2", "m_lBaseLabel2", node, m_lBaseLabel2) ||
           bindMember(name, "m_lBaseLabel4", "m_lBaseLabel4", node, m_lBaseLabel4) ||
           bindMember(name, "m_sBaseSprite5", "m_sBaseSprite5", node, m_sBaseSprite5) ||
           bindMember(name, "m_lBaseLabel6", "m_lBaseLabel6", node, m_lBaseLabel6) ||
           bindMember(name, "rechargeMenu", "m_rechargeMenu", node, m_rechargeMenu);
}

engine::SEL_MenuHandler VIPShopPanel::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                     const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "chongzhi") == 0) return menu_selector(VIPShopPanel::onChongzhi);
    return nullptr;
}

void VIPShopPanel::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // The labels are blanked first because refreshVipInfo returns early when there is no person,
    // which would leave the scene's own texts showing.
    for (engine::CCLabelTTF* label : {m_cost, m_lvb, m_lva}) {
        if (label != nullptr) label->setString(" ");
    }
    refreshVipInfo();
    m_pTableLayer = addList({-325, -320, 650, 420, 144, kVipShopCellKind});
    if (m_rechargeMenu != nullptr) m_rechargeMenu->setTouchPriority(touchprio::kPanel);
}

void VIPShopPanel::queryOnEnter() { screenkit::Command("GetVIPShopItemList").send(true); }

// A top-up can change the VIP level, its points and what the player can afford. The header is
// redrawn at once, while the rows wait for the list to be fetched again.
void VIPShopPanel::queryOnTopUp() {
    refreshVipInfo();
    queryOnEnter();
}

void VIPShopPanel::addObservers() {
    observe("UIVIPShopItems", callfuncO_selector(VIPShopPanel::onShopItems));
}

// Shows the current level, the next one and the points still missing for it. The level is stored
// as text and parsed for the comparison.
void VIPShopPanel::refreshVipInfo() {
    Person* person = PersonManager::getInstance()->getPerson();
    if (person == nullptr) return;
    const int level = engine::c_atoi(person->vip.c_str());
    const int highest = PersonManager::getInstance()->getVipMaxLevel();
    // Level 3 with a maximum of 12 looks up row "4". At the maximum the level stays where it is,
    // so the lookup does not ask for a row past the last.
    const std::string next = std::to_string(level < highest ? level + 1 : highest);
    screenkit::setDigits(m_lvb, person->vip, kVipDigitFont);
    screenkit::setDigits(m_lva, next, kVipDigitFont);
    // The amount is the row's points minus the player's: 1000 against 600 shows 400. The
    // subtraction saturates, so extreme values stop at the limit instead of wrapping around.
    if (VIPData* row = PersonManager::getInstance()->findVipData(next)) {
        // Shown as computed: at the top level it reaches 0 and goes below.
        const int64_t amount =
            engine::saturatingSub(engine::c_atol(row->exp.c_str()), engine::c_atol(person->vipexp.c_str()));
        if (m_cost != nullptr) m_cost->setString(std::to_string(amount).c_str());
    } else {
        CCLog("VIPShopPanel: no VIP row for level %s", next.c_str());
        if (m_cost != nullptr) m_cost->setString(" ");
    }
    // Has to come after the digits and the amount are set, because the positions depend on their
    // widths. It also runs when no row was found.
    layoutVipInfo();
}

// Places the parts of two text lines from left to right, each starting where the one before it
// ends. If a needed label is missing, nothing moves. The two sprites are not checked, since a
// missing one simply takes no room.
void VIPShopPanel::layoutVipInfo() {
    if (m_lBaseLabel0 == nullptr || m_lBaseLabel2 == nullptr || m_lExplainLabel == nullptr ||
        m_cost == nullptr || m_lBaseLabel4 == nullptr || m_lBaseLabel6 == nullptr || m_lvb == nullptr ||
        m_lva == nullptr) {
        return;
    }
    const engine::CCPoint first = m_lBaseLabel0->getPosition();
    // x is cut to a whole number after every addition, not once at the end, so merging the steps
    // could shift the result. A label at 10.6 with width 20.6 ends at 31.2 and gives 31; a sprite
    // of width 7.9 then gives 38, where a single cut of the sum 39.1 would give 39.
    float x = truncated(first.x + contentWidth(m_lBaseLabel0));
    x = truncated(x + contentWidth(m_sBaseSprite1));
    x = truncated(x + 5);
    m_lvb->setPositionX(x);
    x = truncated(x + contentWidth(digitsOf(m_lvb)));
    m_lBaseLabel2->setPosition(engine::CCPoint(x, first.y));
    x = truncated(x + contentWidth(m_lBaseLabel2));
    x = truncated(x + 5);
    m_lExplainLabel->setPosition(engine::CCPoint(x, first.y - 2));
    x = truncated(x + contentWidth(m_lExplainLabel));
    x = truncated(x + 5);
    m_cost->setPositionX(x);

    // The second line starts again from its own first label and shares no position with the line
    // above.
    const engine::CCPoint second = m_lBaseLabel4->getPosition();
    x = truncated(second.x + contentWidth(m_lBaseLabel4));
    x = truncated(x + contentWidth(m_sBaseSprite5));
    x = truncated(x + 5);
    m_lva->setPositionX(x);
    x = truncated(x + contentWidth(digitsOf(m_lva)));
    m_lBaseLabel6->setPosition(engine::CCPoint(x, second.y));
}

// The event is only a signal: its payload is ignored and the list is read from the manager. A null
// list leaves the present rows standing.
void VIPShopPanel::onShopItems(engine::CCObject*) {
    engine::CCArray* items = ActivityManager::getInstance()->getVIPShopItemList();
    if (items != nullptr && m_pTableLayer != nullptr)
        m_pTableLayer->reloadTable(items, kVipShopCellKind, true);
}

// Called by a row that finds the player short of dollars. Asking from the page means the answer
// comes back to the page's question map and does not depend on the row.
void VIPShopPanel::showTopUpPrompt() {
    m_questions.ask(kVipTopUpQuestion, LangMgr::getInstance()->getText(270).c_str(), 1, true, false);
    MessageBoxManager::getInstance()->setMsgLabel("ft_xitong_202.png", "ft_normal_079.png",
                                                  "ft_normal_078.png");
}

void VIPShopPanel::msgBoxCallBackOK(engine::CCObject*) { m_questions.answerOk(); }

void VIPShopPanel::msgBoxCallBackCancel(engine::CCObject*) {}

void VIPShopPanel::msgBoxCallBackClose(engine::CCObject*) {}

// The recharge button opens the top-up directly, without the question that a failed purchase asks
// first.
void VIPShopPanel::onChongzhi(engine::CCObject*) {
    if (isTapRejected()) return;
    openTopUp(12);
}

// ---- the row ----

VIPShopCell* VIPShopCell::create() { return panelCreate<VIPShopCell>(); }

// Besides the bound nodes, the row holds one reference each to its award view and its item record.
VIPShopCell::~VIPShopCell() {
    toolkit::releaseMembers({m_itemBg, m_itemBg1, m_item, m_1, m_item1, m_sBtnFont, m_its, m_its1,
                             m_pVIPLvBuyNode, m_btnFont, m_fragmentSprite});
    if (m_pAwardV != nullptr) m_pAwardV->release();
    if (m_pItem != nullptr) m_pItem->release();
}

bool VIPShopCell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                            engine::CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "itemBg", "itemBg", node, m_itemBg) ||
           bindMember(name, "itemBg1", "itemBg1", node, m_itemBg1) ||
           bindMember(name, "item", "item", node, m_item) || bindMember(name, "m1", "m1", node, m_1) ||
           bindMember(name, "item1", "item1", node, m_item1) ||
           bindMember(name, "m_sBtnFont", "m_sBtnFont", node, m_sBtnFont) ||
           bindMember(name, "its", "its", node, m_its) || bindMember(name, "its1", "its1", node, m_its1) ||
           bindMember(name, "m_pVIPLvBuyNode", "m_pVIPLvBuyNode", node, m_pVIPLvBuyNode) ||
           bindMember(name, "btnFont", "btnFont", node, m_btnFont) ||
           bindMember(name, "fragmentSprite", "fragmentSprite", node, m_fragmentSprite);
}

engine::SEL_MenuHandler VIPShopCell::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                    const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "info") == 0) return menu_selector(VIPShopCell::onInfo);
    if (std::strcmp(name, "lingqu") == 0) return menu_selector(VIPShopCell::onLingqu);
    return nullptr;
}

void VIPShopCell::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    if (m_fragmentSprite != nullptr) m_fragmentSprite->setVisible(false);
}

// Rows are reused, so this replaces both what the row shows and what it owns. A record of another
// class leaves m_pItem null, and onLingqu then ignores presses.
void VIPShopCell::updateCell(engine::CCObject* record) {
    auto* item = dynamic_cast<VIPShopItemData*>(record);
    // Retain before release: if the same record is shown again and the row held the last
    // reference, the reverse order would destroy it before use.
    if (item != nullptr) item->retain();
    if (m_pItem != nullptr) m_pItem->release();
    m_pItem = item;
    if (item == nullptr) return;

    if (m_pAwardV != nullptr) m_pAwardV->release();
    // The row owns the reference it gets here and releases it on the next update or in the
    // destructor, so there is no extra retain. The result may be null, which showAward handles.
    m_pAwardV = GameHelper::createAwardV(item->itemStr);
    showAward();

    LangMgr* texts = LangMgr::getInstance();
    // From 10000 up the price is shown in whole ten-thousands with text 36, dropping the rest:
    // 25999 shows 2. A price of 9999 is shown in full with text 5.
    const std::string price = item->cost / 10000 >= 1 ? texts->formatText(36, "d", 50, item->cost / 10000)
                                                      : texts->formatText(5, "d", 50, item->cost);
    if (m_its != nullptr) m_its->setString(price.c_str());
    showVipLevel(item->vipLevel);

    const screenkit::Gate gate;
    // A local estimate from dollars, VIP level and the bought flag. It sets only the colours and
    // the button's look; the purchase itself depends on the record's canBuy.
    m_bBuyable = gate.canAfford(screenkit::Currency::Dollar, item->cost) && gate.vipAtLeast(item->vipLevel) &&
                 !item->isBought;
    // The button and its caption give way to m_sBtnFont once the item is bought, so exactly one of
    // the two looks is visible.
    if (m_1 != nullptr) m_1->setVisible(!item->isBought);
    if (m_btnFont != nullptr) m_btnFont->setVisible(!item->isBought);
    if (m_sBtnFont != nullptr) m_sBtnFont->setVisible(item->isBought);
    // The look only: every press goes to onLingqu, which explains a refusal.
    screenkit::setActionable(m_1, nullptr, m_bBuyable, screenkit::ButtonLook::numbered("005"));
    if (m_btnFont != nullptr)
        m_btnFont->setColor(m_bBuyable ? eventlook::kCaptionOn : eventlook::kCaptionOff);
}

void VIPShopCell::showAward() {
    const bool shown = m_pAwardV != nullptr;
    // A row reused for an item without an award shows none of the previous item's.
    for (engine::CCNode* node : {static_cast<engine::CCNode*>(m_its1), static_cast<engine::CCNode*>(m_item1),
                                 static_cast<engine::CCNode*>(m_itemBg1)}) {
        if (node != nullptr) node->setVisible(shown);
    }
    // The test of shown comes first and keeps a null award from being read.
    if (m_fragmentSprite != nullptr) m_fragmentSprite->setVisible(shown && m_pAwardV->isSoul);
    if (!shown) return;
    if (m_its1 != nullptr)
        m_its1->setString((LangMgr::getInstance()->getText(187) + m_pAwardV->count).c_str());
    if (engine::CCSpriteFrame* icon = screenkit::firstFrameOf({m_pAwardV->image})) {
        // Both states get the same frame, so the icon does not change while it is pressed.
        if (m_item1 != nullptr) {
            m_item1->setNormalSpriteFrame(icon);
            m_item1->setSelectedSpriteFrame(icon);
        }
    }
    // Award types 2 and 10 take their backing from a different quality lookup than the rest.
    const bool companion = m_pAwardV->type == 2 || m_pAwardV->type == 10;
    screenkit::setFrameFirstOf(m_itemBg1,
                               {companion ? GameHelper::getQualityBg20(m_pAwardV->quality)
                                          : GameHelper::getQualityBgFromString(m_pAwardV->quality)});
}

// Lines up the children tagged 0, 1 and 2, with the level's digits in the middle one. Widths of
// 40, 12 and 30 put them at x = 0, 40 and 52 and make the node 82 wide. A missing child takes no
// width.
void VIPShopCell::showVipLevel(int level) {
    if (m_pVIPLvBuyNode == nullptr) return;
    engine::CCNode* before = m_pVIPLvBuyNode->getChildByTag(0);
    auto* holder = dynamic_cast<engine::CCLabelTTF*>(m_pVIPLvBuyNode->getChildByTag(1));
    engine::CCNode* after = m_pVIPLvBuyNode->getChildByTag(2);
    engine::CCNode* digits = screenkit::setDigits(holder, std::to_string(level), kVipDigitFont);
    float x = 0;
    if (before != nullptr) before->setPosition(engine::CCPoint(0, 0));
    x = truncated(x + contentWidth(before));
    if (holder != nullptr) holder->setPosition(engine::CCPoint(x, 0));
    x = truncated(x + contentWidth(digits));
    if (after != nullptr) after->setPosition(engine::CCPoint(x, 0));
    x = truncated(x + contentWidth(after));
    // The height comes from the first child alone; the digits and the last child do not affect it.
    const float height = before != nullptr ? truncated(before->getContentSize().height) : 0;
    m_pVIPLvBuyNode->setContentSize(engine::CCSize(x, height));
}

void VIPShopCell::onInfo(engine::CCObject* sender) {
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return;
    // Going by its use here, a true result drops the press, whatever the name suggests.
    if (isClickValid()) return;
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    // A button tagged 1 opens no information, and neither does a sender that is not a node.
    if (button == nullptr || button->getTag() == 1) return;
    if (m_pAwardV == nullptr) return;
    GameHelper::showTemplateInfo(m_pAwardV->type, m_pAwardV->id, 2);
    CCLog("按下了详细信息按钮 tag==%d", button->getTag());
}

void VIPShopCell::onLingqu(engine::CCObject*) {
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return;
    if (isClickValid()) return;
    if (m_pItem == nullptr) return;
    // The server's word alone decides whether the purchase goes out.
    if (m_pItem->canBuy) {
        // The item is identified by its VIP level alone. Nothing is marked as bought here; the row
        // changes only when updateCell runs again.
        screenkit::Command("BuyVIPShopItem").num(m_pItem->vipLevel).send();
        return;
    }
    const screenkit::Gate gate;
    // The order decides which reason is given when several apply: a player short of both dollars
    // and VIP level gets the top-up question, not refusal 481.
    if (!gate.canAfford(screenkit::Currency::Dollar, m_pItem->cost)) {
        if (auto* page = dynamic_cast<VIPShopPanel*>(m_pPanel)) page->showTopUpPrompt();
        return;
    }
    if (!gate.vipAtLeast(m_pItem->vipLevel)) {
        screenkit::refuse(481);
        return;
    }
    if (m_pItem->isBought) screenkit::refuse(411);
}
