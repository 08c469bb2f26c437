/*
 * Shows one top-up gift and drives its single button, with everything on screen following from the
 * page kind that init() settles. awardIndex() turns that kind into a row of kGifts, while
 * canTakeAward() and isAwardTaken() read the player flags that belong to it. refresh() draws the
 * whole page from the local model: variants, figure, caption, then the award slots. A tap sends
 * the gift's claim or opens the top-up window, and the claim's reply comes back as a notification
 * to onAwardTaken(), which rereads the player before it changes the button.
 */
#include "Classes/ui/panel/activitys/RechargeActivityPanel.h"

#include <cstdlib>
#include <cstring>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ActivityManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/activitys/GiftSlots.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

namespace {

// The three gifts: claim command, reply notification, title frame and figure, by award index.
struct Gift {
    // Sent by callBackBtn(), and only while the gift is paid for and not yet taken.
    const char* claim;
    // The notification name that addObservers() listens to; it has to belong to the same gift as
    // the claim.
    const char* reply;
    const char* title;
    const char* figure;
};
// The row order is a contract: awardIndex() indexes this table, picks the variant children by tag
// and selects the gift row in ActivityManager. Kind 9, for example, gives index 1, so the page
// claims with "GetSecondTopUpAward" and shows "8888".
constexpr Gift kGifts[3] = {
    {"GetFirstTopUpAward", "UIGetFirstTopUpAward", "ft_yunying_05.png", "3888"},
    {"GetSecondTopUpAward", "UIGetSecondTopUpAward", "ft_yunying_09.png", "8888"},
    {"GetDailyTopUpAward", "UIGetAwardDayFirst", "ft_yunying_21.png", "888"},
};

const char* const kCaptionCanTake = "ft_normal_088.png";
const char* const kCaptionTopUp = "ft_normal_089.png";
const char* const kTakenMark = "bg_006.png";
// The fixed first award of the first and second gifts: its type, icon code and quality.
constexpr int kFixedAwardType = 105;
const char* const kFixedAwardCode = "item002";
const char* const kFixedAwardQuality = "3";

}  // namespace

RechargeActivityPanel* RechargeActivityPanel::create() { return panelCreate<RechargeActivityPanel>(); }

// Kind 8 is only a starting value, which init() replaces. The array is made here so that
// buildAwards() and the destructor can use it without a null test.
RechargeActivityPanel::RechargeActivityPanel() : EventPage(8, touchprio::kPanel) {
    m_pAwards = new engine::CCArray();
}

RechargeActivityPanel::~RechargeActivityPanel() {
    CCLog("RechargeActivityPanel进入析构");
    // These are the six members bound in onAssignCCBMemberVariable(); the two lists have to stay
    // in step.
    toolkit::releaseMembers(
        {m_pBtn, m_sBtnFont, m_awardsNode, m_topDefNode, m_middleDefNode, m_awardNumLabel});
    // The array holds the only reference to each record.
    m_pAwards->release();
}

// The kind is set before the page is entered, because addObservers() and refresh() both derive
// their gift from it.
bool RechargeActivityPanel::init() {
    if (!EventPage::init()) return false;
    setPageType(choosePageKind());
    return true;
}

// The first flag outranks the second: while the first gift is open the answer is 8, whatever the
// second flag says. First taken and second open gives 9, both taken gives 10, and no player gives
// 8.
int RechargeActivityPanel::choosePageKind() {
    Person* person = player();
    if (person == nullptr || !person->hastakenfirsttopupaward) return 8;
    return person->hastakensecondtopupaward ? 10 : 9;
}

// The fallback to 0 keeps every use as an index into kGifts within its three rows.
int RechargeActivityPanel::awardIndex() {
    const int kind = getPageType();
    return kind == 9 ? 1 : kind == 10 ? 2 : 0;
}

// Looks at the payment alone, so it says nothing about whether the gift was already claimed;
// callers that act on it must ask isAwardTaken() first.
bool RechargeActivityPanel::canTakeAward() {
    Person* person = player();
    if (person == nullptr) return false;
    switch (getPageType()) {
        case 8:
            return person->hastoppedup;
        case 9:
            return person->secondtoppedup;
        case 10:
            return person->gethastoppeduptoday();
        default:
            return false;
    }
}

// The kind stays fixed while the page lives, so this turns true on an open page once its own gift
// is taken, instead of moving on to the next gift.
bool RechargeActivityPanel::isAwardTaken() {
    Person* person = player();
    if (person == nullptr) return false;
    switch (getPageType()) {
        case 8:
            return person->hastakenfirsttopupaward;
        case 9:
            return person->hastakensecondtopupaward;
        case 10:
            return person->gethastakendailytopupaward();
        default:
            return false;
    }
}

void RechargeActivityPanel::onEnter() {
    CCLog("首冲进入0");
    EventPage::onEnter();
}

// Listens for the reply of this page's gift only; a kind changed after this call would leave the
// page waiting for the wrong notification.
void RechargeActivityPanel::addObservers() {
    observe(kGifts[awardIndex()].reply, callfuncO_selector(RechargeActivityPanel::onAwardTaken));
}

bool RechargeActivityPanel::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                      engine::CCNode* node) {
    // The base class gets the name first; the page's own names are tried only if it declines.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "m_pBtn", "m_pBtn", node, m_pBtn) ||
           bindMember(name, "m_sBtnFont", "m_sBtnFont", node, m_sBtnFont) ||
           bindMember(name, "awardsNode", "m_awardsNode", node, m_awardsNode) ||
           bindMember(name, "awardNumLabel", "m_awardNumLabel", node, m_awardNumLabel) ||
           bindMember(name, "topDefNode", "m_topDefNode", node, m_topDefNode) ||
           bindMember(name, "middleDefNode", "m_middleDefNode", node, m_middleDefNode);
}

engine::SEL_MenuHandler RechargeActivityPanel::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(RechargeActivityPanel::callBackBtn);
    if (std::strcmp(name, "callBackAwardIcon") == 0)
        return menu_selector(RechargeActivityPanel::callBackAwardIcon);
    return nullptr;
}

void RechargeActivityPanel::refresh() {
    showVariant(m_topDefNode);
    showVariant(m_middleDefNode);
    const Gift& gift = kGifts[awardIndex()];
    if (m_awardNumLabel != nullptr) m_awardNumLabel->setString(gift.figure);
    // This must come before onAwardTaken(), which replaces the caption with the taken mark. In the
    // other order a gift already taken would show a claim or top-up caption again.
    screenkit::setFrameFirstOf(m_sBtnFont, {canTakeAward() ? kCaptionCanTake : kCaptionTopUp});
    onAwardTaken();
    buildAwards(ActivityManager::getInstance()->getDRwardAwardStr(awardIndex()));
}

// The children of a holder are alternatives tagged with award indexes. For kind 10 the child
// tagged 2 is shown and those tagged 0 and 1 are hidden; a child with any other tag is hidden as
// well.
void RechargeActivityPanel::showVariant(engine::CCNode* holder) {
    if (holder == nullptr) return;
    const int index = awardIndex();
    engine::CCArray* children = holder->getChildren();
    const unsigned count = children != nullptr ? children->count() : 0;
    for (unsigned i = 0; i < count; ++i) {
        auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
        child->setVisible(child->getTag() == index);
    }
}

// Serves both as a step of refresh() and as the reply's observer. It trusts the player's flag and
// not the notification, so the flag must already be set when the notification is posted, or
// nothing changes.
void RechargeActivityPanel::onAwardTaken(engine::CCObject*) {
    if (!isAwardTaken()) return;
    if (m_pBtn != nullptr) m_pBtn->setVisible(false);
    screenkit::setFrameFirstOf(m_sBtnFont, {kTakenMark});
}

void RechargeActivityPanel::buildAwards(RechargeAwardData* row) {
    // Emptying the array drops the records of the previous build, so a second refresh() does not
    // list the awards twice.
    m_pAwards->removeAllObjects();
    const int kind = getPageType();
    if (kind == 8 || kind == 9) {
        auto* fixed = new AwardData();
        fixed->type = kFixedAwardType;
        fixed->code = kFixedAwardCode;
        fixed->quality = kFixedAwardQuality;
        fixed->name = kind == 8 ? LangMgr::getInstance()->getText(530) : LangMgr::getInstance()->getText(301);
        // A count below 1 makes the slot text below show the name alone.
        fixed->count = "0";
        m_pAwards->addObject(fixed);
        // The array took its own reference in addObject(); giving up the one from new leaves the
        // array as sole owner.
        fixed->release();
    }
    // Without a gift row the page still shows what it has: the fixed award for kinds 8 and 9, no
    // awards for kind 10.
    if (row != nullptr) {
        GameHelper::parseAwardList(m_pAwards, row->awardStr);
    } else {
        CCLog("RechargeActivityPanel: no gift row for award index %d", awardIndex());
    }
    if (auto* title = m_awardsNode != nullptr
                          ? screenkit::childByTag<engine::CCSprite>(m_awardsNode, kTitleTag, "awardsNode")
                          : nullptr) {
        screenkit::setFrameFirstOf(title, {kGifts[awardIndex()].title});
    }
    giftslots::fill(m_awardsNode, "awardsNode", m_pAwards, [](const AwardData& award) {
        // A name "Gem" with count "3" reads "GemX3"; with count "0" it reads "Gem".
        return engine::c_atoi(award.count.c_str()) < 1 ? award.name : award.name + "X" + award.count;
    });
}

void RechargeActivityPanel::callBackBtn(engine::CCObject*) {
    if (isTapRejected()) return;
    // A paid gift can also be a taken one, so without this test a further tap could send the claim
    // again.
    if (isAwardTaken()) return;
    if (canTakeAward()) {
        screenkit::Command(kGifts[awardIndex()].claim).send();
        return;
    }
    openTopUp(getPageType());
}

void RechargeActivityPanel::callBackAwardIcon(engine::CCObject* sender) {
    if (isTapRejected()) return;
    // The button is matched against m_pAwards, so the array must still hold the records the slots
    // were filled from.
    if (AwardData* award = giftslots::awardOfButton(m_pAwards, sender)) {
        GameHelper::showTemplateInfo(award->type, award->id, 2);
    }
}
