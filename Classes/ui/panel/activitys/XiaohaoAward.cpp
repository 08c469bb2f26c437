/*
 * Fills one award row from a xiaohaoawardData record and opens the award's information when its
 * button is tapped. updateCell keeps the record and builds an AwardV from its award text; the
 * icon, the quality frame and the later tap all draw on that AwardV. The tap also needs the row's
 * panel, which has to be set from outside before the button responds.
 */
#include "Classes/ui/panel/activitys/XiaohaoAward.h"

#include <cstring>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"

XiaohaoAwardCell* XiaohaoAwardCell::create() { return panelCreate<XiaohaoAwardCell>(); }

XiaohaoAwardCell::~XiaohaoAwardCell() {
    // Three kinds of reference end here: the nodes bound from the scene file, the award the row
    // built, and the record it retained.
    toolkit::releaseMembers({s_BG, tx_ranknum, tx_des, m_pMenu, m_iteminfo});
    if (m_pAwardV != nullptr) m_pAwardV->release();
    if (m_pData != nullptr) m_pData->release();
}

bool XiaohaoAwardCell::init() { return TableCell::init(); }

bool XiaohaoAwardCell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                 engine::CCNode* node) {
    // Names are accepted for the row itself as target; the base class is not asked.
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "s_BG", "s_BG", node, s_BG) ||
           bindMember(name, "tx_ranknum", "tx_ranknum", node, tx_ranknum) ||
           bindMember(name, "tx_des", "tx_des", node, tx_des) ||
           bindMember(name, "m_pMenu", "m_pMenu", node, m_pMenu) ||
           bindMember(name, "m_iteminfo", "m_iteminfo", node, m_iteminfo);
}

engine::SEL_MenuHandler XiaohaoAwardCell::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                         const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "Info") == 0) return menu_selector(XiaohaoAwardCell::callBackInfo);
    return nullptr;
}

// The row has no control events to bind, so the answer is null for any name.
engine::extension::SEL_CCControlHandler XiaohaoAwardCell::onResolveCCBCCControlSelector(engine::CCObject*,
                                                                                        const char*) {
    return nullptr;
}

void XiaohaoAwardCell::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(touchprio::kRankAwardMenu);
}

void XiaohaoAwardCell::updateCell(engine::CCObject* record) {
    auto* entry = dynamic_cast<xiaohaoawardData*>(record);
    // The new record is retained before the old one is released. If the same object is passed
    // again and the row holds its last reference, the other order would destroy it while still in
    // use.
    if (entry != nullptr) entry->retain();
    if (m_pData != nullptr) m_pData->release();
    m_pData = entry;
    if (m_pAwardV != nullptr) m_pAwardV->release();
    // Cleared before the early return below, so a row without a record has no old award left for
    // its button to open.
    m_pAwardV = nullptr;
    if (entry == nullptr) return;
    // Texts the controller built from the server's names: shown as they are.
    if (tx_des != nullptr) tx_des->setString(entry->awardText.c_str());
    if (tx_ranknum != nullptr) tx_ranknum->setString(entry->rankText.c_str());
    // Not retained here although the row releases it later: the result is taken as already owned
    // by the row.
    m_pAwardV = GameHelper::createAwardV(entry->awardStr);
    if (m_pAwardV == nullptr) return;
    if (engine::CCSpriteFrame* icon = screenkit::firstFrameOf({m_pAwardV->image})) {
        if (m_iteminfo != nullptr) {
            // Both states get the same picture, so the icon does not change while it is pressed.
            m_iteminfo->setNormalSpriteFrame(icon);
            m_iteminfo->setSelectedSpriteFrame(icon);
        }
    }
    screenkit::setFrameFirstOf(s_BG, {GameHelper::getQualityBgFromString(m_pAwardV->quality)});
}

void XiaohaoAwardCell::callBackInfo(engine::CCObject* sender) {
    // The row's first tap test is its panel's: a row nobody gave a panel opens nothing.
    if (m_pPanel == nullptr) {
        CCLog("XiaohaoAwardCell: no panel shows this row; the award button does nothing");
        return;
    }
    // The panel's test comes first and ends the tap when it returns true; it is reached with a
    // panel set, as checked above.
    if (m_pPanel->isTouchForPanel()) return;
    // Reads against its name: true ends the tap here, false lets it go on.
    if (isClickValid()) return;
    if (m_pAwardV == nullptr) return;
    GameHelper::showTemplateInfo(m_pAwardV->type, m_pAwardV->id, 2);
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    // The sender serves the log line alone; -1 stands for a sender that is not a node.
    CCLog("按下了详细信息按钮 tag==%d", button != nullptr ? button->getTag() : -1);
}
