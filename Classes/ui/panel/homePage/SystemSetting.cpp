/*
 * Drives the settings pop-up read from a CCB layout. The reader first binds named nodes to the
 * members and button names to the handlers, then onNodeLoaded dresses the common frame and draws
 * both switches from SoundManager's state. That state lives in SoundManager alone: a press toggles
 * it there and the image is redrawn from the value returned. GameInfo's activityopening6 decides
 * which rows show and, on entering, which row menus get a raised touch priority. Bound members may
 * be null, so they are checked before use.
 */
#include "Classes/ui/panel/homePage/SystemSetting.h"

#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;

namespace {

constexpr int kRowMenuTag = 2;
constexpr int kEnterFramePriority = -2148;
// The dispatcher serves lower numbers first, so at -2149 the row menus get a touch before the
// frame's own touch at -2148.
constexpr int kEnterRowPriority = -2149;

bool noticeBoardOpen() {
    return GameInfo::getInstance()->activityopening6;
}

}  // namespace

// Relies on the caller's parameters being called name and node, and on text being a string
// literal, since it is joined to the path at compile time.
#define SETTING_BIND(member, text) \
    toolkit::bindMember(name, text, "Classes/ui/panel/homePage/SystemSetting " text, node, member)

SystemSetting* SystemSetting::create() {
    auto* layer = new SystemSetting();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The caller gets an autoreleased layer and must add it to a parent or retain it before the
    // pool is drained.
    layer->autorelease();
    return layer;
}

SystemSetting::~SystemSetting() {
    // These are the same six members that onAssignCCBMemberVariable binds; a member added there
    // belongs in this list too.
    toolkit::releaseMembers({m_pInfo, music_lable, effect_lable, m_infoNode, musicStatus, effectStatus});
}

bool SystemSetting::init() {
    return TipLayer::init(0);
}

bool SystemSetting::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this || name == nullptr) return false;
    // The chain ends at the first name that matches, and false tells the reader that no member
    // took the node. Note that m_infoNode is bound under "infoNode", without the prefix.
    return SETTING_BIND(m_pInfo, "m_pInfo") || SETTING_BIND(music_lable, "music_lable") ||
           SETTING_BIND(effect_lable, "effect_lable") || SETTING_BIND(m_infoNode, "infoNode") ||
           SETTING_BIND(musicStatus, "musicStatus") || SETTING_BIND(effectStatus, "effectStatus");
}

SEL_MenuHandler SystemSetting::onResolveCCBCCMenuItemSelector(CCObject*, const char* name) {
    if (name == nullptr) return nullptr;
    // The copy makes == compare the text; on a plain const char* it would compare addresses.
    const std::string n(name);
    if (n == "onMusic") return menu_selector(SystemSetting::onMusic);
    if (n == "onEffect") return menu_selector(SystemSetting::onEffect);
    if (n == "onAnnounce") return menu_selector(SystemSetting::onAnnounce);
    if (n == "onCDKey") return menu_selector(SystemSetting::onCDKey);
    return nullptr;
}

engine::extension::SEL_CCControlHandler SystemSetting::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void SystemSetting::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_pInfo != nullptr) {
        m_pInfo->setTitle("ft_xitong_104.png", true);
        m_pInfo->setPopupSize(CCSize(590, 660));
        m_pInfo->setBtnMode(1);
        // The language may name another title; without such a frame the first one stays.
        const std::string title = LangMgr::getInstance()->getText(169);
        if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(title.c_str()) != nullptr) {
            m_pInfo->setTitle(title.c_str(), true);
        }
        m_pInfo->setSubTitle("", false);
        m_pInfo->setBtnFontFrame(1, "ft_normal_001.png");
        m_pInfo->showDownBg(true);
        m_pInfo->setBtnCallBack(1, this, menu_selector(SystemSetting::onClose));
        if (CCMenuItemImage* close = m_pInfo->getButton(3)) close->setVisible(false);
        m_pInfo->setPanelName("SystemSetting");
    }
    SoundManager* sound = SoundManager::getInstance();
    showSwitch(musicStatus, sound->isMusicOn());
    showSwitch(effectStatus, sound->isEffectOn());
    if (m_infoNode != nullptr) {
        const bool open = noticeBoardOpen();
        for (int row : {2, 3}) {
            if (CCNode* child = m_infoNode->getChildByTag(row)) child->setVisible(open);
        }
    }
}

// The base runs first, so the priorities below are the last ones set on entering. With the board
// open the loop visits rows 3, 2, 1, 0, otherwise only 1 and 0.
void SystemSetting::onEnter() {
    TipLayer::onEnter();
    if (m_pInfo != nullptr) m_pInfo->setPriority(kEnterFramePriority, false);
    // The hidden rows' buttons keep their default priority, behind the pop-up's own touch.
    for (int row = noticeBoardOpen() ? 3 : 1; row >= 0; --row) {
        if (CCLayer* menu = getRowMenu(row)) menu->setTouchPriority(kEnterRowPriority);
    }
}

void SystemSetting::onExit() {
    TipLayer::onExit();
}

void SystemSetting::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority, false);
}

// Goes down two levels by tag: getRowMenu(3) takes the child tagged 3 of m_infoNode, then that
// row's child tagged 2. A missing node at either level, or a child that is not a layer, gives
// null.
CCLayer* SystemSetting::getRowMenu(int row) const {
    CCNode* rowNode = m_infoNode != nullptr ? m_infoNode->getChildByTag(row) : nullptr;
    return rowNode != nullptr ? dynamic_cast<CCLayer*>(rowNode->getChildByTag(kRowMenuTag)) : nullptr;
}

void SystemSetting::showSwitch(CCSprite* status, bool on) {
    if (status == nullptr) return;
    // Initialises the bound sprite again in place, so the node keeps its parent and the member
    // stays valid. A frame that is not loaded is only logged; the sound setting itself is not
    // affected.
    if (!status->initWithSpriteFrameName(on ? kOnFrame : kOffFrame)) {
        CCLog("SystemSetting: switch frame %s is not loaded", on ? kOnFrame : kOffFrame);
    }
}

void SystemSetting::onMusic(CCObject*) {
    // The toggle's return value is drawn as the new state, so the image follows SoundManager and
    // needs no flag here.
    showSwitch(musicStatus, SoundManager::getInstance()->toggleMusic());
}

void SystemSetting::onEffect(CCObject*) {
    showSwitch(effectStatus, SoundManager::getInstance()->toggleEffect());
}

void SystemSetting::onAnnounce(CCObject*) {
    // The notice board is the common frame's file read with the board's own loader.
    HomeLoaders::openTip("CommonInfo", "GongGao", false);
}

void SystemSetting::onCDKey(CCObject*) {
    HomeLoaders::openTip("CDKeyPanel", "CDKeyPanel", true);
}

void SystemSetting::onClose(CCObject*) {
    // May release the last reference to this layer, so nothing may use the object after it.
    removeFromParentAndCleanup(true);
}

// An OK counts only while the tip state is 0; in other states it is ignored.
void SystemSetting::msgBoxCallBackOK(CCObject*) {
    if (getTipState() == 0) CCNotificationCenter::sharedNotificationCenter()->postNotification("UIChangeToRecharge");
}

void SystemSetting::msgBoxCallBackCancel(CCObject*) {}

void SystemSetting::msgBoxCallBackClose(CCObject*) {}
