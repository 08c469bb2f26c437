/*
 * Runs the home screen between its scene file, the notification centre and the player's data.
 * onEnter registers the kObserved handlers and calls updatePersonData, which redraws the hero, the
 * labels and, through updatePanelPoint, the red dots; later notifications repeat all or part of
 * that. Buttons resolve through kButtons, and most end in changePanel, which posts the wanted
 * screen type. The chat dots run apart from this: onSpeak starts a timer that steps updateSpeak,
 * and onChat stops it.
 */
#include "Classes/ui/panel/homePage/MainInterface.h"

#include <cstring>

#include "Classes/HelpPage.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScheduler.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"

using engine::CCLabelTTF;
using engine::CCNode;
using engine::CCObject;
using engine::CCPoint;

namespace {

// One flag for all instances. While it is set onSpeak returns at once, so further messages do not
// restart the running dots.
bool s_speakRemind = false;

// The five notifications the screen follows while it is shown.
struct Observed {
    const char* name;
    engine::SEL_CallFuncO handler;
};
// onEnter and onExit both walk this table, so an entry added here is registered and removed
// without further code. A change of name uses the same full refresh as a change of the player's
// data.
const Observed kObserved[] = {
    {"UIUpdatePersonData", callfuncO_selector(MainInterface::updatePersonData)},
    {"UIUpdateChangeName", callfuncO_selector(MainInterface::updatePersonData)},
    {"MailUpdateUI", callfuncO_selector(MainInterface::updateMailPoint)},
    {"UPDATEPANELPOINT", callfuncO_selector(MainInterface::updatePanelPoint)},
    {"uiSpeak", callfuncO_selector(MainInterface::onSpeak)},
};

// The twelve selectors the scene file binds to the screen's buttons.
struct Button {
    const char* selector;
    engine::SEL_MenuHandler handler;
};
// Names are matched exactly, case included; a name that is not listed resolves to null.
const Button kButtons[] = {
    {"onEquip", menu_selector(MainInterface::onEquip)},
    {"onMagicTool", menu_selector(MainInterface::onMagicTool)},
    {"onHorse", menu_selector(MainInterface::onHorse)},
    {"onProp", menu_selector(MainInterface::onProp)},
    {"onFriends", menu_selector(MainInterface::onFriends)},
    {"onDisciple", menu_selector(MainInterface::onDisciple)},
    {"onMail", menu_selector(MainInterface::onMail)},
    {"onChat", menu_selector(MainInterface::onChat)},
    {"onActivity", menu_selector(MainInterface::onActivity)},
    {"onKarma", menu_selector(MainInterface::onKarma)},
    {"onFane", menu_selector(MainInterface::onFane)},
    {"callBackBaseInfo", menu_selector(MainInterface::callBackBaseInfo)},
};

// The frame list and its texture belong together: the destructor drops both from their caches.
const char* const kSheet = "image/ui/homepage/homePage.plist";
const char* const kSheetTexture = "image/ui/homepage/homePage.png";
const char* const kDotFrame = "bg_072.png";

}  // namespace

MainInterface* MainInterface::create() {
    auto* panel = new MainInterface();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

MainInterface::~MainInterface() {
    CCLog("MainInterface进入析构");
    // The same nine members that onAssignCCBMemberVariable binds; keep the two lists in step.
    toolkit::releaseMembers({m_speakNode, m_powerTTF, m_staminaTTF, m_energyTTF, m_pTopMenu, m_pTempleName, m_pBGNode,
                             m_hero, effectNode});
    // Covers a screen that goes while its dots still run; after onChat the flag is already false
    // and there is nothing to stop.
    if (m_bSpeakRunning) unschedule(schedule_selector(MainInterface::updateSpeak));
    // Only the caches let go here; a sprite still showing one of these frames keeps its own
    // reference to the texture.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
}

bool MainInterface::init() {
    if (!CCPanel::init()) return false;
    setPanelType(PanelType_Interface);
    return true;
}

bool MainInterface::isSpeakRemind() {
    return s_speakRemind;
}

void MainInterface::setSpeakRemind(bool on) {
    s_speakRemind = on;
}

bool MainInterface::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The base class gets the first try, so a name it accepts never reaches the members below.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    // The second argument is the name used in the scene file, which for speakNode and the three
    // figure labels lacks the member's m_ prefix. The chain ends at the first match.
    return bindMember(name, "speakNode", "m_speakNode", node, m_speakNode) ||
           bindMember(name, "powerTTF", "m_powerTTF", node, m_powerTTF) ||
           bindMember(name, "staminaTTF", "m_staminaTTF", node, m_staminaTTF) ||
           bindMember(name, "energyTTF", "m_energyTTF", node, m_energyTTF) ||
           bindMember(name, "m_pTopMenu", "m_pTopMenu", node, m_pTopMenu) ||
           bindMember(name, "m_pTempleName", "m_pTempleName", node, m_pTempleName) ||
           bindMember(name, "m_pBGNode", "m_pBGNode", node, m_pBGNode) ||
           bindMember(name, "m_hero", "m_hero", node, m_hero) ||
           bindMember(name, "effectNode", "effectNode", node, effectNode);
}

engine::SEL_MenuHandler MainInterface::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    for (const Button& button : kButtons) {
        if (std::strcmp(name, button.selector) == 0) return button.handler;
    }
    return nullptr;
}

engine::extension::SEL_CCControlHandler MainInterface::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void MainInterface::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    CCLog("开始进入主界面");
    // A screen without one of its members is a fault of our own scene file.
    CC_ASSERT(m_speakNode != nullptr, "m_speakNode");
    CC_ASSERT(m_powerTTF != nullptr, "m_powerTTF");
    CC_ASSERT(m_staminaTTF != nullptr, "m_staminaTTF");
    CC_ASSERT(m_energyTTF != nullptr, "m_energyTTF");
    CC_ASSERT(m_pTopMenu != nullptr, "m_pTopMenu");
    CC_ASSERT(m_pTempleName != nullptr, "m_pTempleName");
    CC_ASSERT(m_pBGNode != nullptr, "m_pBGNode");
    CC_ASSERT(m_hero != nullptr, "m_hero");
    CC_ASSERT(effectNode != nullptr, "effectNode");
    // The label's own text stays blank, because the power is drawn as a digit node that
    // updatePersonData hangs under it.
    m_powerTTF->setString(" ");
    CCLog("主界面进入完毕");
}

void MainInterface::onEnter() {
    CCPanel::onEnter();
    auto* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    for (const Observed& o : kObserved) centre->addObserver(this, o.handler, o.name, nullptr);
    TopMenu::getInstance()->setMode(2);
    // When the tip layer's parent is not a HelpPage the cast gives null and the background is left
    // alone.
    if (auto* hub = dynamic_cast<HelpPage*>(TipManager::getInstance()->getTipLayerParent())) {
        hub->setBackgroundVisible(1);
    }
    GameInfo* info = GameInfo::getInstance();
    // The temple effect is played only when neither guide is running.
    if (!info->isGuideMode() && !info->isNewFunGuide() && effectNode != nullptr) {
        UIEffectsManager::getInstance()->playEffect(kTempleEffect, effectNode, nullptr, nullptr, true);
    }
    // Changes posted while the screen was off stage never reached it, so everything is read afresh
    // on each entry.
    updatePersonData();
}

void MainInterface::onExit() {
    auto* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    // Removal goes by target and name alone, without the handler, so a name should stand only once
    // in the table.
    for (const Observed& o : kObserved) centre->removeObserver(this, o.name);
    CCPanel::onExit();
    TopMenu::getInstance()->bringToFront();
}

// An answer to a message box has no effect on this screen; the three callbacks only log it.
void MainInterface::msgBoxCallBackOK(CCObject*) {
    CCLog("MainInterface::msgBoxCallBackOK");
}

void MainInterface::msgBoxCallBackCancel(CCObject*) {
    CCLog("MainInterface::msgBoxCallBackCancel");
}

void MainInterface::msgBoxCallBackClose(CCObject*) {
    CCLog("MainInterface::msgBoxCallBackClose");
}

// Required by TableCellSelected; only a completed selection acts.
void MainInterface::onCellTouched(int) {}

void MainInterface::onCellSelected(int index) {
    if (getChildByTag(kBlockingChildTag) != nullptr) return;
    // Stored before the post, because observers run inside it and the next screen may read the
    // sub-page at once. Index 3 is stored as "3".
    GameInfo::getInstance()->setRenwuSubPage(std::to_string(index));
    changePanel(PanelType_RenWu);
}

// The type is boxed because a notification carries a CCObject. Observers run before the post
// returns and may take this screen down, so the callers here make this their last step.
void MainInterface::changePanel(int type) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                             engine::CCInteger::create(type));
}

void MainInterface::onEquip(CCObject*) {
    changePanel(13);
}

void MainInterface::onMagicTool(CCObject*) {
    changePanel(14);
}

void MainInterface::onHorse(CCObject*) {
    changePanel(15);
}

void MainInterface::onProp(CCObject*) {
    changePanel(7);
}

void MainInterface::onFriends(CCObject*) {
    changePanel(9);
}

void MainInterface::onDisciple(CCObject*) {
    changePanel(12);
}

void MainInterface::onMail(CCObject*) {
    changePanel(8);
}

void MainInterface::onChat(CCObject*) {
    // Clearing the flag lets the next uiSpeak start the dots again; both this and stopping the
    // timer come before changePanel, which may end the screen.
    s_speakRemind = false;
    stopSpeak();
    changePanel(10);
}

void MainInterface::onActivity(CCObject*) {
    changePanel(18);
}

void MainInterface::onKarma(CCObject*) {
    // The karma pop-up is the temple screens' class, read over the common frame's file.
    HomeLoaders::openTip("CommonInfo", "TianyuanLayer", false);
}

void MainInterface::onFane(CCObject*) {
    // Sends a command and posts no uiChangePanel, so pressing the button does not itself switch
    // the screen.
    GameManager::getInstance()->sendCommand("GetCurrentTempleTask", false);
}

void MainInterface::callBackBaseInfo(CCObject*) {
    CCLog("MainInterface::callBackBaseInfo");
    HomeLoaders::openTip("BaseInfo", "BaseInfo", true);
}

void MainInterface::setHeroImage() {
    if (m_hero == nullptr) return;
    // During the new-function guide the hero is hidden and no picture is chosen.
    if (GameInfo::getInstance()->isNewFunGuide()) {
        m_hero->setVisible(false);
        return;
    }
    const Person* person = PersonManager::getInstance()->getPerson();
    const NPC* own = person == nullptr ? nullptr : person->getPlayerNpc();
    // Only this exact text counts as male; any other gender, or no player at all, takes the 011
    // picture.
    const bool male = own != nullptr && own->gender == "男";
    const char* frameName = male ? "bg_zhujiemian_010.png" : "bg_zhujiemian_011.png";
    if (engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName)) {
        m_hero->setDisplayFrame(frame);
    } else {
        // A missing frame is logged and the hero keeps the picture it had.
        CCLog("MainInterface: no frame %s", frameName);
    }
}

void MainInterface::updatePersonData(CCObject*) {
    setHeroImage();
    const Person* person = PersonManager::getInstance()->getPerson();
    // Without a player the texts fall back to empty and the power to "0", so the stamina label
    // would end in " /30" with no figure before the slash.
    const std::string stamina = person == nullptr ? std::string() : person->stamina;
    const std::string qi = person == nullptr ? std::string() : person->qi;
    const std::string power = person == nullptr ? std::string("0") : person->battlepower;
    const std::string name = person == nullptr ? std::string() : person->name;
    // Each figure says what it counts: "体力 30/30", "灵气 30/30".
    LangMgr* lang = LangMgr::getInstance();
    if (m_staminaTTF != nullptr) m_staminaTTF->setString((lang->getText(124) + " " + stamina + "/30").c_str());
    if (m_energyTTF != nullptr) m_energyTTF->setString((lang->getText(151) + " " + qi + "/30").c_str());
    if (m_powerTTF != nullptr) {
        m_powerTTF->setString(" ");
        // The old digits must go before new ones are added, or each refresh would draw another
        // number over the last. If no digit node can be made the label stays blank.
        m_powerTTF->removeAllChildren();
        if (CCNode* digits = GameHelper::createNumberNode(power, 3, 0, false, 0)) {
            GameHelper::placeLeftMiddle(m_powerTTF, digits);
            m_powerTTF->addChild(digits);
        }
    }
    // The player's name goes in only as the argument of the checked text.
    if (m_pTempleName != nullptr) m_pTempleName->setString(LangMgr::getInstance()->formatText(522, "s", 100, name.c_str()).c_str());
    // Ends with the red dots, so the single call in onEnter brings them up to date as well.
    updatePanelPoint();
}

CCNode* MainInterface::getItemDot(int tag) const {
    CCNode* item = m_pTopMenu == nullptr ? nullptr : m_pTopMenu->getChildByTag(tag);
    return item == nullptr ? nullptr : item->getChildByTag(kDotTag);
}

void MainInterface::setItemPoint(int tag, bool on) {
    CCNode* item = m_pTopMenu == nullptr ? nullptr : m_pTopMenu->getChildByTag(tag);
    if (item == nullptr) return;
    CCNode* dot = item->getChildByTag(kDotTag);
    // The dot is made on the first call for an item, even when it is to be off, and found by its
    // tag from then on, so an item never gets a second one.
    if (dot == nullptr) {
        dot = engine::CCSprite::createWithSpriteFrameName(kDotFrame);
        if (dot == nullptr) {
            CCLog("MainInterface: no frame %s", kDotFrame);
            // An empty sprite stands in for the missing frame, so later calls find a child with
            // the tag and do not search and log again.
            dot = engine::CCSprite::createEmpty();
        }
        const engine::CCSize size = item->getContentSize();
        // A sprite is placed by its centre: on an 80 by 60 item a dot 20 high goes to (20, 50), a
        // quarter of the way across with its top edge on the item's top.
        dot->setPosition(CCPoint(size.width / 4, size.height - dot->getContentSize().height / 2));
        dot->setVisible(false);
        item->addChild(dot, 0, kDotTag);
    }
    dot->setVisible(on);
}

void MainInterface::updateMailPoint(CCObject*) {
    // Any number of mails gives the same dot; the count itself is not shown.
    setItemPoint(3, RemindManager::getInstance()->getMailRemindCount() > 0);
}

void MainInterface::updatePanelPoint(CCObject*) {
    updateMailPoint();
    const int32_t flags = RemindManager::getInstance()->getFlags();
    // Bits and items run crosswise: bit 0 lights item 2 and bit 1 lights item 1. Flags of 2 thus
    // light item 1 only, and flags of 3 light both.
    setItemPoint(2, (flags & 0x1) != 0);
    setItemPoint(1, (flags & 0x2) != 0);
}

void MainInterface::onSpeak(CCObject*) {
    if (s_speakRemind) return;
    s_speakRemind = true;
    if (m_speakNode != nullptr) {
        engine::CCArray* children = m_speakNode->getChildren();
        // The list may be null for a node without children. Hiding all dots first matters:
        // updateSpeak reads its step from what is visible, and from dots 2 and 3 alone it would
        // never get back to the first.
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            static_cast<CCNode*>(children->objectAtIndex(i))->setVisible(false);
        }
    }
    // The first step comes after the 0.1 s delay and the rest 0.4 s apart: one dot at 0.1 s, two
    // at 0.5 s, three at 0.9 s, none at 1.3 s, then over again.
    scheduleWithRepeat(schedule_selector(MainInterface::updateSpeak), kSpeakInterval, engine::kCCRepeatForever,
                       kSpeakDelay);
    // Tells stopSpeak and the destructor that there is a timer to remove.
    m_bSpeakRunning = true;
}

void MainInterface::updateSpeak(float) {
    if (m_speakNode == nullptr) return;
    CCNode* dots[3] = {m_speakNode->getChildByTag(1), m_speakNode->getChildByTag(2), m_speakNode->getChildByTag(3)};
    // With a dot missing no step is taken, though the timer keeps running.
    if (dots[0] == nullptr || dots[1] == nullptr || dots[2] == nullptr) return;
    // The dots' visibility is the only state; there is no counter. From none the first is shown,
    // from the first alone the second, from the first two the third, and from all three they are
    // hidden again.
    const bool one = dots[0]->isVisible();
    const bool two = dots[1]->isVisible();
    const bool three = dots[2]->isVisible();
    if (one && two && three) {
        for (CCNode* dot : dots) dot->setVisible(false);
    } else if (!one && !two && !three) {
        dots[0]->setVisible(true);
    } else if (one && !two) {
        dots[1]->setVisible(true);
    } else {
        dots[2]->setVisible(true);
    }
}

void MainInterface::stopSpeak() {
    // onChat calls this on every press, so a screen whose dots never started must pass through
    // without effect.
    if (!m_bSpeakRunning) return;
    m_bSpeakRunning = false;
    unschedule(schedule_selector(MainInterface::updateSpeak));
}
