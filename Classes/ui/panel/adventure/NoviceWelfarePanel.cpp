/*
 * Lists the newcomer login days as rows and sends the request to take the award of one of them.
 * The panel creates its list once when the scene file has loaded, and refreshList fills it from
 * the array PersonManager holds. A cell draws its record in updateCell and keeps it retained,
 * because later taps on the button or an icon read the day and its awards from that record. Award
 * texts are turned into display records for the length of one drawing or one tap.
 */
#include "Classes/ui/panel/adventure/NoviceWelfarePanel.h"

#include <cstring>
#include <memory>
#include <string>

#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/kit/AwardSlot.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/adventure/AwardRowParts.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

namespace {

constexpr int kNotYetToast = 11;

// An award display record released when it goes out of scope.
struct AwardRef {
    // The text "0" stands for a place without an award and gives a null record, which callers have
    // to check for.
    explicit AwardRef(const std::string& text) : award(text == "0" ? nullptr : GameHelper::createAwardV(text)) {}
    ~AwardRef() {
        if (award != nullptr) award->release();
    }
    // A copy would release the same record a second time, so copying is ruled out.
    AwardRef(const AwardRef&) = delete;
    AwardRef& operator=(const AwardRef&) = delete;
    AwardV* award;
};

// Expects a slot that is not null; updateCell checks that first. Making the slot visible undoes
// the hiding a previous record may have caused.
void showSlot(engine::CCNode* slot, const AwardV& award) {
    slot->setVisible(true);
    screenkit::setFrameFirstOf(dynamic_cast<engine::CCSprite*>(slot->getChildByTag(0)),
                               {GameHelper::getQualityBgFromString(award.quality)});
    screenkit::setFrameFirstOf(dynamic_cast<engine::CCSprite*>(slot->getChildByTag(1)), {award.image, "item025_b.png"});
    if (auto* count = dynamic_cast<engine::CCLabelTTF*>(slot->getChildByTag(4)))
        count->setString(screenkit::AwardSlot::countText(award.count).c_str());
}

}  // namespace

NoviceWelfarePanel* NoviceWelfarePanel::create() { return panelCreate<NoviceWelfarePanel>(); }

NoviceWelfarePanel::NoviceWelfarePanel() : AdventurePage(kPageKind, -513) {}

void NoviceWelfarePanel::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // A second load would otherwise add another list on top of the first.
    if (m_pTableLayer != nullptr) return;
    m_pTableLayer = addList({-280, -375, 560, 564, 190, kCellKind});
}

void NoviceWelfarePanel::refreshList() {
    engine::CCArray* days = PersonManager::getInstance()->getNewcomerAwards();
    // The list does not exist before the scene file has loaded, so an earlier call does nothing.
    if (days == nullptr || days->count() == 0 || m_pTableLayer == nullptr) return;
    m_pTableLayer->reloadTable(days, kCellKind, true);
}

NoviceWelfareCell* NoviceWelfareCell::create() { return panelCreate<NoviceWelfareCell>(); }

NoviceWelfareCell::~NoviceWelfareCell() {
    toolkit::releaseMembers({m_btnNode, m_awardNode, m_desNode});
    if (m_day != nullptr) m_day->release();
}

bool NoviceWelfareCell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "desNode", "m_desNode", node, m_desNode) ||
           bindMember(name, "awardNode", "m_awardNode", node, m_awardNode) ||
           bindMember(name, "btnNode", "m_btnNode", node, m_btnNode);
}

engine::SEL_MenuHandler NoviceWelfareCell::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                         const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onIcon") == 0) return menu_selector(NoviceWelfareCell::onIcon);
    if (std::strcmp(name, "onLingqu") == 0) return menu_selector(NoviceWelfareCell::onLingqu);
    return nullptr;
}

engine::CCMenuItemImage* NoviceWelfareCell::takeButton() const { return adventurerows::takeButton(m_btnNode); }

void NoviceWelfareCell::updateCell(engine::CCObject* record) {
    auto* day = dynamic_cast<NoviceWelfareData*>(record);
    if (day == nullptr) return;
    // Retaining first matters when a refresh hands the row the record it already holds: releasing
    // first could free it.
    day->retain();
    if (m_day != nullptr) m_day->release();
    m_day = day;
    adventurerows::layoutNumberLine(m_desNode, std::to_string(day->logindayindex));
    adventurerows::showTakeState(this, m_btnNode, day->istaken, day->cantake);
    for (int i = 0; i < kSlots; ++i) {
        engine::CCNode* slot = m_awardNode != nullptr ? m_awardNode->getChildByTag(i) : nullptr;
        if (slot == nullptr) continue;
        // The slot tagged i shows awardArr[i]. If only the first text differs from "0" and yields
        // a record, slot 0 is shown and slots 1 and 2 are hidden.
        const AwardRef made(day->awardArr[static_cast<size_t>(i)]);
        if (made.award == nullptr) {
            slot->setVisible(false);
            continue;
        }
        showSlot(slot, *made.award);
    }
}

bool NoviceWelfareCell::isTapRejected() {
    // True from either call drops the tap. A row without a panel relies on isClickValid alone.
    if (m_pPanel != nullptr && m_pPanel->isTouchForPanel()) return true;
    return isClickValid();
}

void NoviceWelfareCell::onLingqu(engine::CCObject*) {
    if (isTapRejected() || m_day == nullptr) return;
    if (!m_day->cantake) {
        screenkit::refuse(kNotYetToast);
        return;
    }
    // The request carries the day index of the record, not the place of the row: if the first row
    // shows day 3, it sends 3.
    screenkit::Command("TakeNewcomerAward").num(m_day->logindayindex).send();
}

void NoviceWelfareCell::onIcon(engine::CCObject* sender) {
    if (isTapRejected() || m_day == nullptr) return;
    auto* item = dynamic_cast<engine::CCNode*>(sender);
    engine::CCNode* menu = item != nullptr ? item->getParent() : nullptr;
    engine::CCNode* slot = menu != nullptr ? menu->getParent() : nullptr;
    if (slot == nullptr) return;
    const int position = slot->getTag();
    // The tag indexes awardArr, so a tag outside 0 to 2 is dropped before the read.
    if (position < 0 || position >= kSlots) return;
    // The record made while drawing is already released, so the tap builds its own from the same
    // text.
    const AwardRef made(m_day->awardArr[static_cast<size_t>(position)]);
    if (made.award == nullptr) return;
    GameHelper::showTemplateInfo(made.award->type, made.award->id, 2);
    CCLog("按下了详细信息按钮 tag==%d", position);
}
