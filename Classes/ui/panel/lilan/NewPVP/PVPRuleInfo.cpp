/*
 * Dresses a fixed rules pop-up and lets the player dismiss it. The reader binds m_pInfo before
 * onNodeLoaded runs, so that step can fill in the common frame. Priorities set on the pop-up are
 * passed on to the frame, and both frame buttons lead to close.
 */
#include "Classes/ui/panel/lilan/NewPVP/PVPRuleInfo.h"

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"

using engine::CCNode;
using engine::CCObject;

PVPRuleInfo* PVPRuleInfo::create() {
    return panelCreate<PVPRuleInfo>();
}

PVPRuleInfo* PVPRuleInfo::open() {
    return screenkit::openPopup<PVPRuleInfo>("PVPRuleInfo", PVPRuleInfoLoader::loader(), [](PVPRuleInfo&) {});
}

PVPRuleInfo::~PVPRuleInfo() {
    toolkit::releaseMembers({m_pInfo});
}

bool PVPRuleInfo::init() {
    if (!TipLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool PVPRuleInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // A target other than this pop-up is refused, so a nested owner's names are not bound here.
    if (target != this) return false;
    return toolkit::bindMember(name, "m_pInfo", "Classes/ui/panel/lilan/NewPVP/PVPRuleInfo m_pInfo", node, m_pInfo);
}

void PVPRuleInfo::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    screenkit::FrameSpec frame;
    frame.size = engine::CCSize(610, 900);
    frame.buttonMode = 1;
    frame.titleFrame = "ft_shenbei_008.png";
    frame.subTitle = nullptr;
    frame.captions[1] = "ft_normal_002.png";
    frame.middle = {this, menu_selector(PVPRuleInfo::close)};
    frame.close = {this, menu_selector(PVPRuleInfo::close)};
    screenkit::applyFrame(m_pInfo, frame);
    if (m_pInfo != nullptr) m_pInfo->showDownBg(true);
}

void PVPRuleInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority, false);
}

void PVPRuleInfo::close(CCObject*) {
    // Removal drops the parent's reference and may delete the pop-up, so no member may be touched
    // after it.
    removeFromParentAndCleanup(true);
}
