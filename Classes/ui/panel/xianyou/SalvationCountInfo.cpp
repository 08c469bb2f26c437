/*
 * Lets the player choose how many stones of one soul to give up for merit. The CCB reader binds
 * the nodes and calls onNodeLoaded, which dresses the frame; setSoul comes after that, because it
 * writes into the bound labels. From then on m_nCount is the state the step buttons change and
 * refreshCount draws, and confirmRelease passes it to salvation::sendRelease together with the
 * instance id kept from the fill.
 */
#include "Classes/ui/panel/xianyou/SalvationCountInfo.h"

#include <algorithm>
#include <climits>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Character.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/SalvationRelease.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"

using namespace engine;

SalvationCountInfo* SalvationCountInfo::create() {
    auto* popup = new SalvationCountInfo();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    // A parent or a retain has to take the pop-up soon after this, or the autorelease pool frees
    // it.
    popup->autorelease();
    return popup;
}

SalvationCountInfo::~SalvationCountInfo() {
    // These are the six members bound in onAssignCCBMemberVariable; a node bound there in future
    // belongs in this list too.
    toolkit::releaseMembers({m_pInfo, m_lCotent, m_lTotalCount, m_pMenu, m_lCurrentCount, m_lGongdeValue});
}

bool SalvationCountInfo::init() {
    // No dim layer of its own: the frame brings one.
    if (!TipLayer::init(0)) return false;
    setTouchEnabled(true);
    return true;
}

bool SalvationCountInfo::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    using toolkit::bindMember;
    // The chain ends at the first binding that answers true, and a name that none of them takes
    // gives false.
    return bindMember(name, "m_pInfo", "m_pInfo", node, m_pInfo) ||
           bindMember(name, "m_lCotent", "m_lCotent", node, m_lCotent) ||
           bindMember(name, "m_lTotalCount", "m_lTotalCount", node, m_lTotalCount) ||
           bindMember(name, "m_pMenu", "m_pMenu", node, m_pMenu) ||
           bindMember(name, "m_lCurrentCount", "m_lCurrentCount", node, m_lCurrentCount) ||
           bindMember(name, "m_lGongdeValue", "m_lGongdeValue", node, m_lGongdeValue);
}

SEL_MenuHandler SalvationCountInfo::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    // The step buttons share this one handler; callBackBtn tells them apart by tag.
    return std::string(name) == "callBackBtn" ? menu_selector(SalvationCountInfo::callBackBtn) : nullptr;
}

void SalvationCountInfo::onNodeLoaded(CCNode*, CCNodeLoader*) {
    CC_ASSERT(m_pInfo != nullptr && m_pMenu != nullptr, "m_pInfo, m_pMenu");
    CC_ASSERT(m_lCotent != nullptr && m_lTotalCount != nullptr && m_lCurrentCount != nullptr &&
                  m_lGongdeValue != nullptr,
              "m_lCotent, m_lTotalCount, m_lCurrentCount, m_lGongdeValue");
    // A lower number is served first, so at -10001 the buttons see a touch before this layer,
    // which claims and swallows touches at -1024. With a number above -1024 the menu would get
    // none.
    m_pMenu->setTouchPriority(kMenuPriority);
    screenkit::FrameSpec frame;
    frame.size = CCSize(536, 586);
    frame.titleFrame = nullptr;
    frame.subTitle = nullptr;
    frame.buttonMode = 2;
    frame.captions[0] = "ft_normal_003.png";
    frame.captions[2] = "ft_normal_002.png";
    frame.left = {this, menu_selector(SalvationCountInfo::closeInfo)};
    frame.right = {this, menu_selector(SalvationCountInfo::confirmRelease)};
    frame.close = {this, menu_selector(SalvationCountInfo::closeInfo)};
    screenkit::applyFrame(m_pInfo, frame);
}

void SalvationCountInfo::onEnter() {
    setPosition(convertToNodeSpace(SmartRes::getInstance()->getCenter()));
    // The plain layer's enter: registerWithTouchDispatcher chooses the priority.
    CCLayer::onEnter();
}

void SalvationCountInfo::onExit() { CCLayer::onExit(); }

void SalvationCountInfo::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

void SalvationCountInfo::setSoul(const std::string& typeId) {
    SoulNPC* soul = salvation::soulByTemplate(typeId);
    if (soul == nullptr) {
        CCLog("SalvationCountInfo: no soul of template %s", typeId.c_str());
        // Removal from the parent may free this object, so the method returns at once and touches
        // no member afterwards.
        close();
        return;
    }
    m_strSoulId = soul->id;
    m_nMerit = gear::number(soul->spiritMeritNum);
    // A negative count is treated as 0, which keeps the range 0 to m_nMaxCount valid for the step
    // buttons. The total label below still shows the record's own text.
    m_nMaxCount = std::max(0, gear::number(soul->count));
    m_nCount = m_nMaxCount;
    gear::setText(m_lTotalCount, soul->count);
    gear::setText(m_lCotent, LangMgr::getInstance()->formatText(26, "s", kContentBytes, soul->name.c_str()));
    refreshCount(m_nCount);
}

void SalvationCountInfo::refreshCount(int count) {
    gear::setText(m_lCurrentCount, std::to_string(count));
    // The product is taken in 64 bits: 50000 merit times 50000 stones is 2500000000, more than an
    // int can hold.
    gear::setText(m_lGongdeValue, std::to_string(static_cast<int64_t>(m_nMerit) * count));
}

void SalvationCountInfo::callBackBtn(CCObject* sender) {
    auto* button = dynamic_cast<CCNode*>(sender);
    if (button == nullptr) return;
    static const int kSteps[4] = {1, 10, -1, -10};
    const int tag = button->getTag();
    if (tag >= 0 && tag < 4) {
        const int64_t next = static_cast<int64_t>(m_nCount) + kSteps[tag];
        // The sum is formed in 64 bits, so a step cannot overflow, and is then held to the range.
        // With 25 stones, +10 from 20 gives 30 and is cut to 25, while -10 from 5 gives -5 and
        // becomes 0. With no stones, +1 gives 1 and is cut back to 0.
        m_nCount = static_cast<int>(next < 1 ? 0 : std::min<int64_t>(next, m_nMaxCount));
    }
    // A button whose tag is not 0 to 3 ends here with the count unchanged.
    refreshCount(m_nCount);
}

void SalvationCountInfo::confirmRelease(CCObject*) {
    // The soul again by its instance id: the list may have been replaced since the fill.
    if (m_nCount > 0 && salvation::soulById(m_strSoulId) != nullptr) {
        // The entry takes the id as text and the count widened to 64 bits, under the kind for
        // souls.
        salvation::sendRelease({{m_strSoulId, salvation::kSoul, m_nCount}});
    } else if (m_nCount > 0) {
        CCLog("SalvationCountInfo: soul %s is gone; nothing released", m_strSoulId.c_str());
    }
    // Closing comes last because it may free the pop-up whose members the lines above read.
    close();
}

void SalvationCountInfo::closeInfo(CCObject*) { close(); }

void SalvationCountInfo::close() {
    // The parent test makes a call harmless when the pop-up is not in the scene tree, for instance
    // after an earlier close.
    if (getParent() != nullptr) removeFromParentAndCleanup(true);
}
