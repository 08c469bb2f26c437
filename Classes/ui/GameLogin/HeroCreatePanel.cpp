/*
 * Runs the screen where a player picks one of two heroes, gets or types a name and has the
 * character created on the game server. The scene loader binds the nodes and menu handlers by
 * name, then onNodeLoaded measures the widest allowed name and fills in a random one. The label
 * itself holds the current name, so random draws, typed text and the final send all go through it.
 * Start checks that name and, directly or after a message box, ends in sendCreation. The menu may
 * be locked while a creation is under way, and either the result notification or a failed send
 * unlocks it.
 */
#include "Classes/ui/GameLogin/HeroCreatePanel.h"

#include <cstring>
#include <memory>

#include "Classes/PlatformBridge.h"
#include "Classes/UILoading.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/GameLogin/BindRetained.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Utf8.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouchDispatcher.h"

using namespace engine;

namespace {

// The game server reads a command line of at most 99 bytes.
constexpr size_t kCommandMaxBytes = 99;
// "CreateCharacter " + name + " 1090x": the sex code is five digits either way.
constexpr size_t kCommandFrameBytes = sizeof("CreateCharacter ") - 1 + sizeof(" 10901") - 1;
constexpr const char* kBattlePowerPreset = "1783";

// Any code other than 1 gets the second picture, so an unexpected tag still yields a valid frame
// name.
const char* frameOfSex(int sex) {
    return sex == 1 ? "bg_juese_05.png" : "bg_juese_06.png";
}

void toastText(int id) {
    MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(id).c_str());
}

}  // namespace

HeroCreatePanel* HeroCreatePanel::create() {
    return loginui::createAutoreleased<HeroCreatePanel>();
}

// Gives back the retain that bindRetained took for each member; one that was never bound is null
// and is skipped.
HeroCreatePanel::~HeroCreatePanel() {
    loginui::releaseMember(m_sHeroPic);
    loginui::releaseMember(m_pMenu);
    loginui::releaseMember(m_pHeroMan);
    loginui::releaseMember(m_pHeroLady);
    loginui::releaseMember(m_lHeroNameLabel);
    loginui::releaseMember(m_pNameBtn);
    loginui::releaseMember(typeName);
    loginui::releaseMember(m_FtName);
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kBackground);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
}

bool HeroCreatePanel::init() {
    if (!CCLayer::init()) return false;
    // Hero 1 is the starting choice, and the first random name is drawn for it.
    m_nSex = 1;
    CCTextureCache::sharedTextureCache()->addImage(kBackground);
    UILoadingOfLocal::getInstance()->showLoading(false, false);
    return true;
}

void HeroCreatePanel::onEnter() {
    if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
        touches->setDispatchEvents(true);
    }
    // Observers live from onEnter to onExit, so a typed name or a creation result is handled only
    // while the panel is on stage.
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(this, callfuncO_selector(HeroCreatePanel::onNameEntered), "Data_FromUIAlertView", nullptr);
    center->addObserver(this, callfuncO_selector(HeroCreatePanel::onCreateHeroResult), "UICreateHeroResult", nullptr);
    CCLayer::onEnter();
}

void HeroCreatePanel::onExit() {
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    CCLayer::onExit();
}

bool HeroCreatePanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    // The chain stops at the first member that binds. A matching name with an unsuitable node also
    // gives false, since none of the later names match it.
    return loginui::bindRetained(name, "m_sHeroPic", node, m_sHeroPic) ||
           loginui::bindRetained(name, "m_pMenu", node, m_pMenu) ||
           loginui::bindRetained(name, "m_pHeroMan", node, m_pHeroMan) ||
           loginui::bindRetained(name, "m_pHeroLady", node, m_pHeroLady) ||
           loginui::bindRetained(name, "m_lHeroNameLabel", node, m_lHeroNameLabel) ||
           loginui::bindRetained(name, "m_pNameBtn", node, m_pNameBtn) ||
           loginui::bindRetained(name, "typeName", node, typeName) ||
           loginui::bindRetained(name, "m_FtName", node, m_FtName);
}

SEL_MenuHandler HeroCreatePanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    // The strings must equal the handler names in the scene file; an unknown one resolves to no
    // handler.
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onSelectHero") == 0) return menu_selector(HeroCreatePanel::onSelectHero);
    if (std::strcmp(name, "callBackStart") == 0) return menu_selector(HeroCreatePanel::callBackStart);
    if (std::strcmp(name, "callBackRandomName") == 0) return menu_selector(HeroCreatePanel::callBackRandomName);
    if (std::strcmp(name, "callBackName") == 0) return menu_selector(HeroCreatePanel::callBackName);
    return nullptr;
}

extension::SEL_CCControlHandler HeroCreatePanel::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void HeroCreatePanel::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_lHeroNameLabel != nullptr) {
        // The sample text is set only to be measured: its width becomes the limit in
        // onNameEntered. This has to come before showRandomName, which overwrites the label.
        m_lHeroNameLabel->setString(kNameSample);
        m_fMaxNameWidth = m_lHeroNameLabel->getContentSize().width;
    }
    showRandomName();
}

// A missing label gives an empty name, which typedNameRefusal then rejects with 399.
std::string HeroCreatePanel::getHeroName() const {
    if (m_lHeroNameLabel == nullptr) return std::string();
    const char* text = m_lHeroNameLabel->getString();
    return text != nullptr ? text : "";
}

void HeroCreatePanel::showRandomName() {
    // The remainder maps sex 1 to 1 and sex 2 to 0 for the name lookup.
    CCString* name = PersonManager::getInstance()->getRandomName(m_nSex % 2);
    if (m_lHeroNameLabel != nullptr && name != nullptr) m_lHeroNameLabel->setString(name->getCString());
}

void HeroCreatePanel::callBackRandomName(CCObject*) {
    CCLog("随即取名");
    showRandomName();
}

void HeroCreatePanel::onSelectHero(CCObject* sender) {
    CCLog("选择主角");
    auto* choice = dynamic_cast<CCNode*>(sender);
    if (choice == nullptr) return;
    const int sex = choice->getTag();
    // Tapping the hero already chosen keeps the current name and does not restart the fade.
    if (sex == m_nSex) return;
    // Must be set before the calls below: showRandomName reads it at once, and showHeroFrame when
    // the fade-out ends. The new draw also replaces a name the player typed.
    m_nSex = sex;
    showRandomName();
    if (m_FtName != nullptr && (sex == 1 || sex == 2)) {
        m_FtName->setString(LangMgr::getInstance()->getText(sex == 1 ? 653 : 654).c_str());
    }
    if (m_sHeroPic != nullptr) {
        m_sHeroPic->stopAllActions();
        // The picture is swapped between the two half-second fades, while it is invisible.
        m_sHeroPic->runAction(CCSequence::create(CCFadeOut::create(0.5f),
                                                 CCCallFunc::create(this, callfunc_selector(HeroCreatePanel::showHeroFrame)),
                                                 CCFadeIn::create(0.5f), nullptr));
    }
}

void HeroCreatePanel::showHeroFrame() {
    if (m_sHeroPic == nullptr) return;
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameOfSex(m_nSex))) {
        m_sHeroPic->setDisplayFrame(frame);
    }
}

void HeroCreatePanel::callBackName(CCObject*) {
    CCLog("创建名字");
    PlatformBridge::showNameInputAlert(getHeroName().c_str());
}

void HeroCreatePanel::onNameEntered(CCObject* object) {
    auto* text = dynamic_cast<CCString*>(object);
    if (text == nullptr || m_lHeroNameLabel == nullptr) return;
    // A copy, not the label's own pointer, because the next setString may change that buffer. The
    // new text has to be in the label before its width can be measured; if it is too wide, this
    // copy is put back.
    const std::string kept = getHeroName();
    m_lHeroNameLabel->setString(text->getCString());
    if (m_lHeroNameLabel->getContentSize().width > m_fMaxNameWidth) {
        toastText(384);
        m_lHeroNameLabel->setString(kept.c_str());
    }
}

// Returns the id of the text to show, or 0 when the name may be sent, so callers can test the
// result as a condition.
int HeroCreatePanel::typedNameRefusal(const std::string& name) {
    // The conversion below reads a C string and would stop at an embedded NUL, leaving the rest
    // unchecked.
    if (name.empty() || name.find('\0') != std::string::npos) return 399;
    int length = 0;
    std::unique_ptr<Utf16Unit[]> units(utf8ToUtf16(name.c_str(), &length));
    if (!units) return 399;
    for (int i = 0; i < length; ++i) {
        const Utf16Unit unit = units[i];
        // Refuses control characters and every kind of space, since the name stands between spaces
        // in the command line.
        if (unit <= 0x20 || (unit >= 0x7F && unit <= 0x9F) || isUnicodeSpace(unit)) return 399;
    }
    // Counts UTF-8 bytes, not characters: the frame takes 22, leaving 77 for the name. 25
    // three-byte characters (75 bytes) pass, 26 (78 bytes) give 384.
    if (kCommandFrameBytes + name.size() > kCommandMaxBytes) return 384;
    return 0;
}

void HeroCreatePanel::callBackStart(CCObject*) {
    CCLog("开始游戏");
    if (const int refusal = typedNameRefusal(getHeroName())) {
        toastText(refusal);
        return;
    }
    // When the guide is due there is no question to ask, so the cancel path is taken directly,
    // with the story not skipped.
    if (GameInfo::getInstance()->isNeedShowGuide()) {
        msgBoxCallBackCancel(nullptr);
        return;
    }
    MessageBoxManager* boxes = MessageBoxManager::getInstance();
    boxes->show(LangMgr::getInstance()->getString(512), 1, this, true, false);
    boxes->setMsgLabel("ft_xitong_205.png", "ft_normal_128.png", "ft_normal_078.png");
}

void HeroCreatePanel::msgBoxCallBackOK(CCObject*) {
    GameInfo::getInstance()->setStorySkipped(true);
    // Without a person record the presets are left out, but the creation is still sent.
    if (Person* person = PersonManager::getInstance()->getPerson()) {
        person->battlepower = kBattlePowerPreset;
        person->battlePowerBefore = kBattlePowerPreset;
    }
    sendCreation();
}

void HeroCreatePanel::msgBoxCallBackCancel(CCObject*) {
    GameInfo* info = GameInfo::getInstance();
    info->setStorySkipped(false);
    info->setGuideMode(false);
    // Locked before sending, so that a second tap cannot send another creation. The order matters:
    // sendCreation unlocks the menu at once when nothing was sent, and locking afterwards would
    // undo that.
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(false);
    sendCreation();
}

void HeroCreatePanel::msgBoxCallBackClose(CCObject*) {}

void HeroCreatePanel::sendCreation() {
    // A refused name or no connection sent nothing: no reply will turn the menu back on.
    if (!GameManager::getInstance()->createCharacter(getHeroName().c_str(), m_nSex)) {
        if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(true);
    }
}

// Unlocks the menu whatever the result, so that the player can try again after a refusal.
void HeroCreatePanel::onCreateHeroResult(CCObject*) {
    if (m_pMenu != nullptr) m_pMenu->setTouchEnabled(true);
}
