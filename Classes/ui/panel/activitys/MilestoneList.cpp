/*
 * Shows lists of milestones, each with a target amount and three awards, for two pages that differ
 * in their data and commands. MilestonePage sends the list command on entry, and the list
 * notification then restarts the countdown, rewrites the total and reloads the rows; the derived
 * pages supply the model's fields through small hooks. MilestoneCell fills itself from one record
 * and remembers whether its target is reached, which decides the look of its button and what a
 * press does. Rows are reused, so updateCell has to reset whatever an earlier record left.
 */
#include "Classes/ui/panel/activitys/MilestoneList.h"

#include <cstring>

#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/AwardSlot.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Countdown.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

namespace {

// The milestone line: children tagged 0 to 3 from x = -260 at y = 52; child 1 holds the
// target's digits (font 1).
constexpr float kMilestoneLineX = -260;
constexpr float kMilestoneLineY = 52;
constexpr int kMilestoneDigitFont = 1;

}  // namespace

// ---- MilestonePage ----

MilestonePage::MilestonePage(int pageKind, int cellKind)
    : EventPage(pageKind, touchprio::kPanelHigh), m_nCellKind(cellKind) {}

MilestonePage::~MilestonePage() {
    // The list host is absent here because addList made it a child of the page, so it goes with
    // the node tree.
    toolkit::releaseMembers({m_lCurrentRecharge, m_sDollar, m_timeLabel, m_rechargeMenu});
}

bool MilestonePage::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                              engine::CCNode* node) {
    // The base layer gets the first chance at a name; only what it declines, and only for this
    // page as target, is bound below.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "m_lCurrentRecharge", "m_lCurrentRecharge", node, m_lCurrentRecharge) ||
           bindMember(name, "m_sDollar", "m_sDollar", node, m_sDollar) ||
           bindMember(name, "timeLabel", "timeLabel", node, m_timeLabel) ||
           bindMember(name, "rechargeMenu", "m_rechargeMenu", node, m_rechargeMenu);
}

engine::SEL_MenuHandler MilestonePage::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                      const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackRecharge") == 0) return menu_selector(MilestonePage::callBackRecharge);
    return nullptr;
}

void MilestonePage::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // Blank until the first list notification lets refreshList write the total.
    if (m_lCurrentRecharge != nullptr) m_lCurrentRecharge->setString(" ");
    m_pTableLayer = addList({-320, -375, 640, 460, 174, m_nCellKind});
    if (m_rechargeMenu != nullptr) m_rechargeMenu->setTouchPriority(touchprio::kPanel);
}

void MilestonePage::queryOnEnter() { screenkit::Command(listCommand()).send(true); }

void MilestonePage::addObservers() {
    observe(listNotification(), callfuncO_selector(MilestonePage::onListChanged));
}

void MilestonePage::onListChanged(engine::CCObject*) {
    // Each tick writes the lowered time back to the model, so the next notification without a new
    // server time goes on from there instead of jumping back. The callback holds the page without
    // retaining it and must not run after the page is gone.
    showCountdown(m_timeLabel, remainingSeconds(), [this](int64_t left) { storeRemainingSeconds(left); });
    refreshList();
}

// Finds the countdown by its tag under the time label, so the page keeps no pointer to it. The
// answer is false without a label, before the first countdown is attached and when the countdown
// is not ticking.
bool MilestonePage::isCountingDown() const {
    auto* countdown =
        m_timeLabel != nullptr
            ? dynamic_cast<screenkit::Countdown*>(m_timeLabel->getChildByTag(screenkit::Countdown::kTag))
            : nullptr;
    return countdown != nullptr && countdown->isTicking();
}

void MilestonePage::refreshList() {
    if (m_lCurrentRecharge != nullptr) m_lCurrentRecharge->setString(totalLine().c_str());
    engine::CCArray* list = rows();
    // A null list leaves the rows as they are, though the total line above has already been
    // rewritten; an empty list does reach the table.
    if (list != nullptr && m_pTableLayer != nullptr) m_pTableLayer->reloadTable(list, m_nCellKind, true);
}

void MilestonePage::callBackRecharge(engine::CCObject*) {
    if (isTapRejected()) return;
    // Both lists come back to the top-up award list.
    openTopUp(16);
}

// ---- MilestoneCell ----

MilestoneCell::~MilestoneCell() {
    toolkit::releaseMembers({m_item, m_1, m_itemBg, m_des, m_its, m_s1, m_s2, m_item1, m_item2, m_itemBg1,
                             m_itemBg2, m_its1, m_its2, m_iconFrame[0], m_iconFrame[1], m_iconFrame[2],
                             m_fragmentSprite[0], m_fragmentSprite[1], m_fragmentSprite[2]});
    // The award views and the record are references the cell holds itself, apart from the scene
    // members released above, and they may be null in a row that was never filled.
    for (AwardV*& view : m_pAwardV) {
        if (view != nullptr) view->release();
    }
    if (m_pData != nullptr) m_pData->release();
}

bool MilestoneCell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                              engine::CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "item", "item", node, m_item) || bindMember(name, "m1", "m1", node, m_1) ||
           bindMember(name, "itemBg", "itemBg", node, m_itemBg) ||
           bindMember(name, "des", "des", node, m_des) || bindMember(name, "its", "its", node, m_its) ||
           bindMember(name, "s1", "s1", node, m_s1) || bindMember(name, "s2", "s2", node, m_s2) ||
           bindMember(name, "item1", "item1", node, m_item1) ||
           bindMember(name, "item2", "item2", node, m_item2) ||
           bindMember(name, "itemBg1", "itemBg1", node, m_itemBg1) ||
           bindMember(name, "itemBg2", "itemBg2", node, m_itemBg2) ||
           bindMember(name, "its1", "its1", node, m_its1) || bindMember(name, "its2", "its2", node, m_its2) ||
           bindMember(name, "iconFrame1", "iconFrame1", node, m_iconFrame[0]) ||
           bindMember(name, "iconFrame2", "iconFrame2", node, m_iconFrame[1]) ||
           bindMember(name, "iconFrame3", "iconFrame3", node, m_iconFrame[2]) ||
           bindMember(name, "fragmentSprite1", "fragmentSprite1", node, m_fragmentSprite[0]) ||
           bindMember(name, "fragmentSprite2", "fragmentSprite2", node, m_fragmentSprite[1]) ||
           bindMember(name, "fragmentSprite3", "fragmentSprite3", node, m_fragmentSprite[2]);
}

engine::SEL_MenuHandler MilestoneCell::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                      const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "info") == 0) return menu_selector(MilestoneCell::onInfo);
    if (std::strcmp(name, "lingqu") == 0) return menu_selector(MilestoneCell::onLingqu);
    return nullptr;
}

void MilestoneCell::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    if (m_s2 != nullptr) m_s2->setVisible(false);
    // The button starts unable to act, and updateCell decides again once a record arrives.
    screenkit::setActionable(m_1, nullptr, false, screenkit::ButtonLook::numbered("005"));
    for (engine::CCSprite* mark : m_fragmentSprite) {
        if (mark != nullptr) mark->setVisible(false);
    }
}

// Slot 0 uses the member without a number and slots 1 and 2 those numbered 1 and 2, whereas the
// frames and fragment marks are arrays bound from scene names numbered 1 to 3. These accessors
// hide the difference and answer null outside 0 to 2.
engine::CCMenuItemImage* MilestoneCell::awardButton(int slot) const {
    engine::CCMenuItemImage* const buttons[kAwardSlots] = {m_item, m_item1, m_item2};
    return slot >= 0 && slot < kAwardSlots ? buttons[slot] : nullptr;
}

engine::CCSprite* MilestoneCell::awardBackground(int slot) const {
    engine::CCSprite* const backgrounds[kAwardSlots] = {m_itemBg, m_itemBg1, m_itemBg2};
    return slot >= 0 && slot < kAwardSlots ? backgrounds[slot] : nullptr;
}

engine::CCLabelTTF* MilestoneCell::awardCount(int slot) const {
    engine::CCLabelTTF* const counts[kAwardSlots] = {m_its, m_its1, m_its2};
    return slot >= 0 && slot < kAwardSlots ? counts[slot] : nullptr;
}

engine::CCSprite* MilestoneCell::awardFrame(int slot) const {
    return slot >= 0 && slot < kAwardSlots ? m_iconFrame[slot] : nullptr;
}

engine::CCSprite* MilestoneCell::fragmentMark(int slot) const {
    return slot >= 0 && slot < kAwardSlots ? m_fragmentSprite[slot] : nullptr;
}

AwardV* MilestoneCell::awardView(int slot) const {
    return slot >= 0 && slot < kAwardSlots ? m_pAwardV[slot] : nullptr;
}

// Refills the row from a TopUpAwardData; null or a record of another type empties it. The old
// record, the claim flag and the award views are dropped first, so neither path can show or claim
// something of the previous record.
void MilestoneCell::updateCell(engine::CCObject* record) {
    auto* row = dynamic_cast<TopUpAwardData*>(record);
    // Retained before the old record is released: when the same record is shown again, releasing
    // first could destroy it.
    if (row != nullptr) row->retain();
    if (m_pData != nullptr) m_pData->release();
    m_pData = row;
    m_bCanTake = false;
    for (AwardV*& view : m_pAwardV) {
        if (view != nullptr) view->release();
        view = nullptr;
    }
    if (row == nullptr) {
        // Nothing to show: no button, no mark, no awards.
        for (engine::CCNode* node : {static_cast<engine::CCNode*>(m_1), static_cast<engine::CCNode*>(m_s1),
                                     static_cast<engine::CCNode*>(m_s2)}) {
            if (node != nullptr) node->setVisible(false);
        }
        // The views are null by now, so this pass puts each slot into its empty state and hides
        // its frame.
        for (int slot = 0; slot < kAwardSlots; ++slot) showAward(slot);
        return;
    }
    // Compared as numbers, since as text \"900\" would rank above \"1000\"; reaching the target
    // exactly is enough. The flag ignores whether the award was taken, so for a taken row it is
    // the hidden button that prevents another claim.
    m_bCanTake = engine::c_atol(row->progress.c_str()) >= engine::c_atol(row->requirement.c_str());

    if (m_s2 != nullptr) m_s2->setVisible(row->taken);
    if (m_1 != nullptr) m_1->setVisible(!row->taken);
    if (m_s1 != nullptr) m_s1->setVisible(!row->taken);
    // A reused row shows every look again, the hidden button's too.
    screenkit::setActionable(m_1, nullptr, m_bCanTake, screenkit::ButtonLook::numbered("005"));
    if (m_s1 != nullptr) m_s1->setColor(m_bCanTake ? eventlook::kCaptionOn : eventlook::kCaptionOff);

    if (auto* amount =
            m_des != nullptr ? dynamic_cast<engine::CCLabelTTF*>(m_des->getChildByTag(1)) : nullptr) {
        // The digits are built under the label in child 1, where layoutDes later measures them.
        screenkit::setDigits(amount, row->requirement, kMilestoneDigitFont);
    }
    for (int slot = 0; slot < kAwardSlots; ++slot) {
        // The cell releases this view later without a retain of its own, so it counts on
        // createAwardV handing over a reference.
        m_pAwardV[slot] = GameHelper::createAwardV(row->awardArr[static_cast<size_t>(slot)]);
        showAward(slot);
    }
    // Comes after the digits are set, because the line's positions depend on how wide the new
    // number is.
    layoutDes();
}

// Hands the slot's nodes to an AwardSlot and fills it from the view, null included, so empty and
// filled slots take the same path. The view must therefore be stored in m_pAwardV before the call.
void MilestoneCell::showAward(int slot) {
    AwardV* view = m_pAwardV[slot];
    screenkit::AwardSlot award;
    award.icon = awardButton(slot);
    award.quality = awardBackground(slot);
    award.count = awardCount(slot);
    award.fragmentMark = m_fragmentSprite[slot];
    award.fill(view);
    if (m_iconFrame[slot] != nullptr) m_iconFrame[slot]->setVisible(view != nullptr);
}

// Places the children tagged 0 to 3 one after another from the left edge, each starting where the
// one before it ends. With widths 80, 120 and 40 for the first three, they start at -260, -180,
// -60 and -20. A missing child is skipped and leaves no gap.
void MilestoneCell::layoutDes() {
    if (m_des == nullptr) return;
    float x = kMilestoneLineX;
    for (int tag = 0; tag <= 3; ++tag) {
        engine::CCNode* child = m_des->getChildByTag(tag);
        if (child == nullptr) continue;
        child->setPosition(engine::CCPoint(x, kMilestoneLineY));
        // For child 1 the width comes from the digit node and not from the label around it;
        // without that node x stays put and the next child starts at the same place.
        engine::CCNode* measured = tag == 1 ? child->getChildByTag(screenkit::kDigitNodeTag) : child;
        if (measured != nullptr) x += measured->getContentSize().width;
    }
}

void MilestoneCell::onInfo(engine::CCObject* sender) {
    // A press that ended a drag or began outside the panel is dropped first, before isClickValid
    // is asked.
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return;
    // A true answer ends the press here, as it does in onLingqu.
    if (isClickValid()) return;
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    if (button == nullptr) return;
    const int tag = button->getTag();
    // Award buttons carry the tags 1 to 3 for slots 0 to 2, so tag 3 opens the view at index 2;
    // other tags are ignored.
    if (tag < 1 || tag > kAwardSlots) return;
    AwardV* view = m_pAwardV[tag - 1];
    if (view == nullptr) return;
    GameHelper::showTemplateInfo(view->type, view->id, 2);
    CCLog("按下了详细信息按钮 tag==%d", tag);
}

// Sends the claim for a reached milestone. It changes nothing in the row itself: the taken mark
// appears when updateCell next gets a record with taken set.
void MilestoneCell::onLingqu(engine::CCObject*) {
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return;
    if (isClickValid()) return;
    if (m_pData == nullptr) return;
    // The button may still be pressed while the target is not reached; the player then gets a
    // refusal and no command is sent.
    if (!m_bCanTake) {
        screenkit::refuse(319);
        return;
    }
    // The derived cell supplies the command word, and the record supplies its own index, which
    // need not be its position in the list.
    screenkit::Command(claimWord()).num(m_pData->index).send();
}

// ---- the top-up award list ----

ChongzhiAwardPanel* ChongzhiAwardPanel::create() { return panelCreate<ChongzhiAwardPanel>(); }

// Page kind 16 with cell kind 41, the number under which ChongzhiAwardCell is registered; a change
// to one has to be made in both places.
ChongzhiAwardPanel::ChongzhiAwardPanel() : MilestonePage(16, 41) {}

ChongzhiAwardPanel::~ChongzhiAwardPanel() { CCLog("ChongzhiAwardPanel进入西沟"); }

engine::CCArray* ChongzhiAwardPanel::rows() const {
    Person* person = EventPage::player();
    // Null without a player, which refreshList takes as no reload.
    return person != nullptr ? person->topUpAwardList : nullptr;
}

int64_t ChongzhiAwardPanel::remainingSeconds() const {
    Person* person = EventPage::player();
    // Without a player the 0 shows a countdown of zeros that does not start.
    return person != nullptr ? person->topUpAwardRemainingSeconds : 0;
}

void ChongzhiAwardPanel::storeRemainingSeconds(int64_t seconds) {
    if (Person* person = EventPage::player()) person->topUpAwardRemainingSeconds = seconds;
}

// The amount is appended as the text the model holds, with no parsing; without a player only the
// leading words remain.
std::string ChongzhiAwardPanel::totalLine() const {
    Person* person = EventPage::player();
    return LangMgr::getInstance()->getText(636) + (person != nullptr ? person->toppedup : std::string());
}

ChongzhiAwardCell* ChongzhiAwardCell::create() { return panelCreate<ChongzhiAwardCell>(); }

ChongzhiAwardCell::~ChongzhiAwardCell() { CCLog("ChongzhiAwardCell进入析构"); }

// ---- the consumption award list ----

LeijiPayLayer* LeijiPayLayer::create() { return panelCreate<LeijiPayLayer>(); }

// Page kind 17 with cell kind 42, which has to stay the number LeijiPayCell is registered under.
LeijiPayLayer::LeijiPayLayer() : MilestonePage(17, 42) {}

LeijiPayLayer::~LeijiPayLayer() { CCLog("LeijiPayLayer进入西沟"); }

engine::CCArray* LeijiPayLayer::rows() const {
    Person* person = EventPage::player();
    return person != nullptr ? person->consumptionAwardList : nullptr;
}

int64_t LeijiPayLayer::remainingSeconds() const {
    Person* person = EventPage::player();
    return person != nullptr ? person->consumptionAwardRemainingSeconds : 0;
}

// The time goes to a field of its own, so this page's countdown does not disturb that of the
// top-up list.
void LeijiPayLayer::storeRemainingSeconds(int64_t seconds) {
    if (Person* person = EventPage::player()) person->consumptionAwardRemainingSeconds = seconds;
}

std::string LeijiPayLayer::totalLine() const {
    Person* person = EventPage::player();
    return LangMgr::getInstance()->getText(637) +
           (person != nullptr ? person->consumptionAwardDollar : std::string());
}

void LeijiPayLayer::addObservers() {
    // Without the base call the page would no longer hear its list notification, and answers to
    // its queries would not reach the rows.
    MilestonePage::addObservers();
    observe("UIDollarChange", callfuncO_selector(LeijiPayLayer::onDollarChange));
}

// Asks for the status again instead of redrawing, because the total and the rows come from the
// model; the redraw follows with the list notification.
void LeijiPayLayer::onDollarChange(engine::CCObject*) { queryOnTopUp(); }

LeijiPayCell* LeijiPayCell::create() { return panelCreate<LeijiPayCell>(); }

LeijiPayCell::~LeijiPayCell() { CCLog("LeijiPayLayerCell进入析构"); }

void LeijiPayCell::onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) {
    // The shared set-up runs first; only the caption differs for this list.
    MilestoneCell::onNodeLoaded(node, loader);
    engine::CCNode* line = milestoneLine();
    if (auto* caption =
            line != nullptr ? dynamic_cast<engine::CCLabelTTF*>(line->getChildByTag(0)) : nullptr) {
        // Set once at load, since updateCell leaves child 0 alone. layoutDes measures this text on
        // each fill, so a longer caption moves the digits to the right.
        caption->setString(LangMgr::getInstance()->getText(662).c_str());
    }
}
