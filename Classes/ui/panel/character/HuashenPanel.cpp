/*
 * Shows one companion's present bonuses beside those of its next level, with the cost in pills and
 * merit, and sends the command that raises it. onEnter registers for notifications and fills the
 * panel through updateCurrentNpc and updateNpcInfo, which also leave behind the flags that
 * callBackRightBtn decides by. That button either sends a command and sets the waiting flag, or
 * opens a message box whose OK leads to where the lacking material is found. The UIEvolveLevel
 * notification then refills the panel, or closes it when the companion was at its last level.
 * Refilling must therefore come before the next tap is judged.
 */
#include "Classes/ui/panel/character/HuashenPanel.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/character/LineupModel.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/touch/CCTouch.h"

using namespace engine;

namespace {

// Goes in front of the label name in the text that bindMember gets for each label.
const char* const kSource = "Classes/ui/panel/character/HuashenPanel";

// The place of a name here is the index of its node in m_labels. Binding, lookup and the array all
// rely on 21 entries, so a new label means changing the count in each loop too.
const char* const kLabelNames[21] = {
    "name",          "m_pLv",          "m_pHuaDanCount",  "m_pGongDe",       "m_pHuaLv",
    "m_lHuashenExp", "m_pCurrTitle",   "m_pNextTitle",    "m_pCurrentHP",    "m_pCurrentAttack",
    "m_pCurrentDefense", "m_pCurrentMagic", "m_pNextHP",  "m_pNextAttack",   "m_pNextDefense",
    "m_pNextMagic",  "m_pExplain",     "m_pNeedLabel",    "m_pNeedCount",    "m_pNeedGongdeLabel",
    "m_pNeedGongdeCount"};

CCNotificationCenter* notifications() { return CCNotificationCenter::sharedNotificationCenter(); }

std::string percent(const std::string& value) { return value + "%"; }

// Gives null for an unknown frame, and the callers then keep the image they have.
CCSprite* frameSprite(const std::string& name) {
    CCSpriteFrame* frame = screenkit::firstFrameOf({name});
    return frame != nullptr ? CCSprite::createWithSpriteFrame(frame) : nullptr;
}

// The companion's head frame (its code's, the helper's default head, then "friend010_d.png").
void showHead(CCSprite* sprite, const std::string& code) {
    screenkit::setFrameFirstOf(sprite, {GameHelper::getCharacterImage(3, code, ""), std::string("friend010_d.png")});
}

void setQualityButton(CCMenuItemImage* button, const std::string& quality) {
    if (button == nullptr) return;
    if (CCSprite* image = frameSprite(GameHelper::getQualityBg20(quality))) button->setNormalImage(image);
}

}  // namespace

HuashenPanel* HuashenPanel::create() { return panelCreate<HuashenPanel>(); }

// Gives back the references on the bound nodes; a node newly added to onAssignCCBMemberVariable
// belongs in this list too.
HuashenPanel::~HuashenPanel() {
    toolkit::releaseMembers({m_sIcon, m_sQuality, m_sNextIcon, m_sCurrentIcon, m_pRightBtnFont, m_pIconBtn, m_pNextBtn,
                             m_pCurrentIconBtn, m_pHuashenBtn, m_pIconMenu, m_pNextMenu, m_pCurrentMenu, m_pSubMenu});
    for (CCLabelTTF* label : m_labels) toolkit::releaseMembers({label});
}

bool HuashenPanel::init() {
    if (!CCPanel::init()) return false;
    setPanelType(PanelType_Huashen);
    setPanelMode(1);
    // Stays false until updateNpcInfo finds the companion at its last level.
    setMaxLevel(false);
    return true;
}

// The base panel gets the first chance at a name. After that the first match ends the search:
// sprites, buttons and menus by their own members, then labels by their index in the name table.
bool HuashenPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (CCPanel::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || name == nullptr) return false;
    using toolkit::bindMember;
    if (bindMember(name, "m_sIcon", "m_sIcon", node, m_sIcon) || bindMember(name, "m_sQuality", "m_sQuality", node, m_sQuality) ||
        bindMember(name, "m_sNextIcon", "m_sNextIcon", node, m_sNextIcon) ||
        bindMember(name, "m_sCurrentIcon", "m_sCurrentIcon", node, m_sCurrentIcon) ||
        bindMember(name, "m_pRightBtnFont", "m_pRightBtnFont", node, m_pRightBtnFont) ||
        bindMember(name, "m_pIconBtn", "m_pIconBtn", node, m_pIconBtn) ||
        bindMember(name, "m_pNextBtn", "m_pNextBtn", node, m_pNextBtn) ||
        bindMember(name, "m_pCurrentIconBtn", "m_pCurrentIconBtn", node, m_pCurrentIconBtn) ||
        bindMember(name, "m_pHuashenBtn", "m_pHuashenBtn", node, m_pHuashenBtn) ||
        bindMember(name, "m_pIconMenu", "m_pIconMenu", node, m_pIconMenu) ||
        bindMember(name, "m_pNextMenu", "m_pNextMenu", node, m_pNextMenu) ||
        bindMember(name, "m_pCurrentMenu", "m_pCurrentMenu", node, m_pCurrentMenu) ||
        bindMember(name, "m_pSubMenu", "m_pSubMenu", node, m_pSubMenu)) {
        return true;
    }
    for (size_t i = 0; i < 21; ++i) {
        const std::string text = std::string(kSource) + " " + kLabelNames[i];
        if (bindMember(name, kLabelNames[i], text.c_str(), node, m_labels[i])) return true;
    }
    return false;
}

// Finds a label by its layout name, so \"m_pGongDe\" gives m_labels[3]. A name that is not in the
// table gives null, as does a label the layout has not bound.
CCLabelTTF* HuashenPanel::label(const char* member) const {
    for (size_t i = 0; i < 21; ++i) {
        if (std::strcmp(member, kLabelNames[i]) == 0) return m_labels[i];
    }
    return nullptr;
}

SEL_MenuHandler HuashenPanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    struct Row {
        const char* selector;
        SEL_MenuHandler handler;
    };
    // These selector names must match the layout's text exactly; an unlisted one resolves to null.
    static const Row kRows[] = {
        {"callBackIconBtn", menu_selector(HuashenPanel::callBackIconBtn)},
        {"callBackCurrentIcon", menu_selector(HuashenPanel::callBackCurrentIcon)},
        {"callBackNextIcon", menu_selector(HuashenPanel::callBackNextIcon)},
        {"callBackLeftBtn", menu_selector(HuashenPanel::callBackLeftBtn)},
        {"callBackRightBtn", menu_selector(HuashenPanel::callBackRightBtn)},
    };
    for (const Row& row : kRows) {
        if (std::strcmp(name, row.selector) == 0) return row.handler;
    }
    return nullptr;
}

// Each entry registers anew, and onExit drops every observer of this panel, so the two must stay
// paired or one notification would be handled twice.
void HuashenPanel::onEnter() {
    notifications()->addObserver(this, callfuncO_selector(HuashenPanel::onEvolveLevel), "UIEvolveLevel", nullptr);
    notifications()->addObserver(this, callfuncO_selector(HuashenPanel::onShowHuashenBudda), "UIShowHuashenBudda",
                                 nullptr);
    // The guide's observer is added only if guide mode is on at the moment of entry.
    if (GameInfo::getInstance()->isGuideMode()) {
        notifications()->addObserver(this, callfuncO_selector(HuashenPanel::onNewPlayerHuashen), "UINewPlayerHuashen",
                                     nullptr);
    }
    CCPanel::onEnter();
    // Filling waits for the entry and not init, so the panel shows the companion selected at that
    // time.
    updateCurrentNpc();
}

void HuashenPanel::onExit() {
    notifications()->removeAllObservers(this);
    // A reply that comes after the panel left has nothing to wait for.
    m_bWaiting = false;
    CCPanel::onExit();
}

bool HuashenPanel::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    const CCPoint point = touch->getLocation();
    CCLog("HuashenPanel touch.x==%f,touch.y==%f,触控优先级＝＝%d,priority==%d，panelName==%s", point.x, point.y,
          getTouchPriority(), getPanelTouchPriority(), panelTypeName(getPanelType()));
    return CCPanel::ccTouchBegan(touch, event);
}

// Looks the companion up again by the selected id on every call, so a refill shows the player's
// present record.
void HuashenPanel::updateCurrentNpc() {
    Person* person = lineup::player();
    NPC* npc = person != nullptr ? person->findNpcById(GameInfo::getInstance()->getSelectedNpcId()) : nullptr;
    if (npc == nullptr) {
        CCLog("HuashenPanel: no companion %s", GameInfo::getInstance()->getSelectedNpcId().c_str());
        // An empty id makes callBackRightBtn stop with a toast, so no command goes out for a
        // companion that was not found.
        m_strNpcId.clear();
        showNoNextLevel();
        return;
    }
    updateNpcInfo(npc);
}

// Dashes out the next bonuses and hides the cost, and clears the flag without which
// callBackRightBtn sends nothing below the last level.
void HuashenPanel::showNoNextLevel() {
    m_bHasNextLevel = false;
    for (const char* next : {"m_pNextAttack", "m_pNextDefense", "m_pNextHP", "m_pNextMagic"}) gear::setText(label(next), "--");
    for (const char* cost : {"m_pNeedLabel", "m_pNeedCount", "m_pNeedGongdeLabel", "m_pNeedGongdeCount"}) {
        gear::setVisible(label(cost), false);
    }
}

// Changes only the look. The button still takes taps, which is how the player reaches the message
// box that names the lacking material.
void HuashenPanel::greyButton() {
    if (m_pHuashenBtn != nullptr) {
        // Two sprites are made from the same frame because a node can have only one parent and
        // each state of the menu item needs its own.
        if (CCSprite* normal = frameSprite("bt_disable_020.png")) m_pHuashenBtn->setNormalImage(normal);
        if (CCSprite* selected = frameSprite("bt_disable_020.png")) m_pHuashenBtn->setSelectedImage(selected);
    }
    if (m_pRightBtnFont != nullptr) greySprite(m_pRightBtnFont);
}

// Fills every part of the panel from one companion, top to bottom: identity, stock of pills and
// merit, present bonuses, next level with its cost, then the target form. The button logic depends
// on the flags, the id and the needed merit set on the way.
void HuashenPanel::updateNpcInfo(NPC* npc) {
    // The three flags start true on each fill and are only lowered below, so a shortage from the
    // previous fill does not linger.
    m_bHuaDanEnough = true;
    m_bMeritEnough = true;
    m_bHasNextLevel = true;
    // The id names the player's own companion and goes into the commands; the type id names its
    // kind and goes to the info pop-up.
    m_strNpcId = npc->id;
    m_strNpcTypeId = npc->typeID;
    gear::setText(label("name"), npc->name);
    showHead(m_sIcon, npc->code);
    setQualityButton(m_pIconBtn, npc->quality);
    gear::setFrame(m_sQuality, GameHelper::getQualityBg27(npc->quality));
    screenkit::setDigits(label("m_pLv"), npc->level, 1, false, -4);
    setQualityButton(m_pCurrentIconBtn, npc->quality);
    showHead(m_sCurrentIcon, npc->code);

    Person* person = lineup::player();
    sClient::Item* pills = person != nullptr ? person->findItemByTemplateId(kPillItem) : nullptr;
    // No item record for the pills counts as a stock of 0.
    setHuaDanCount(pills != nullptr ? engine::c_atoi(pills->count.c_str()) : 0);
    gear::setText(label("m_pHuaDanCount"), std::to_string(getHuaDanCount()));
    const std::string merit = person != nullptr ? person->merit : std::string("0");
    CCLog("me->merit==%s", merit.c_str());
    gear::setText(label("m_pGongDe"), merit);

    gear::setText(label("m_pCurrentAttack"), percent(npc->buffAttack));
    gear::setText(label("m_pCurrentDefense"), percent(npc->buffDefense));
    gear::setText(label("m_pCurrentHP"), percent(npc->buffHp));
    gear::setText(label("m_pCurrentMagic"), percent(npc->buffMagic));

    // Stays \"0\" at the last level and when there is no row for the next one.
    std::string pillsNeeded = "0";
    CCLog("npc->evolveLevel==%s,npc->EvoluationLevel==%s", npc->evolvelevel.c_str(), npc->evoluationLevel.c_str());
    // The two levels are compared as text. With \"5\" and \"5\" the companion is at its last
    // level, so there is no next bonus and no cost, and the button gets another caption; with
    // \"3\" and \"5\" the row of level 4 is read.
    if (npc->evolvelevel == npc->evoluationLevel) {
        for (const char* next : {"m_pNextAttack", "m_pNextDefense", "m_pNextHP", "m_pNextMagic"}) {
            gear::setText(label(next), "--");
        }
        gear::setFrame(m_pRightBtnFont, "ft_normal_121.png");
        for (const char* cost : {"m_pNeedLabel", "m_pNeedCount", "m_pNeedGongdeLabel", "m_pNeedGongdeCount"}) {
            gear::setVisible(label(cost), false);
        }
        // From here on the button sends Evolve instead of EvolveLevel.
        setMaxLevel(true);
    } else {
        // The level is widened to 64 bits before the 1 is added, so even the largest int can't
        // overflow. The row belongs to this block and is freed at its end, so what is needed later
        // is copied out.
        std::unique_ptr<HuashenAble> next =
            PersonManager::getInstance()->createHuashenAble(std::to_string(int64_t{engine::c_atoi(npc->evolvelevel.c_str())} + 1));
        if (next == nullptr) {
            CCLog("HuashenPanel: no transformation row after level %s", npc->evolvelevel.c_str());
            showNoNextLevel();
        } else {
            pillsNeeded = next->drugNum;
            gear::setText(label("m_pNextAttack"), percent(next->buffAttack));
            gear::setText(label("m_pNextDefense"), percent(next->buffDefense));
            gear::setText(label("m_pNextHP"), percent(next->buffHp));
            gear::setText(label("m_pNextMagic"), percent(next->buffMagic));
            m_nNeedMerit = engine::c_atoi(next->consumeMerit.c_str());
            // With 12 pills in stock and 10 needed the flag stays true; with 300 merit and 500
            // needed the merit flag falls, and either shortage alone greys the button.
            if (getHuaDanCount() < engine::c_atoi(next->drugNum.c_str())) m_bHuaDanEnough = false;
            if (engine::c_atoi(merit.c_str()) < m_nNeedMerit) m_bMeritEnough = false;
            if (!m_bHuaDanEnough || !m_bMeritEnough) greyButton();
        }
    }
    gear::setText(label("m_pHuaLv"), npc->evolvelevel);
    gear::setText(label("m_lHuashenExp"), npc->evolvelevel + "/" + npc->evoluationLevel);

    // Kept as a member because callBackNextIcon needs the target's type id after this method has
    // ended.
    m_pNextNpcData = PersonManager::getInstance()->getNpcData(npc->evoluationTargetId);
    if (m_pNextNpcData == nullptr) {
        MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(154).c_str());
        // The companion's own data and the flags are set by now; only the target's frame and head
        // and the two cost numbers are passed over.
        return;
    }
    gear::setText(label("m_pNeedCount"), pillsNeeded);
    setQualityButton(m_pNextBtn, m_pNextNpcData->quality);
    showHead(m_sNextIcon, m_pNextNpcData->code);
    gear::setText(label("m_pNeedGongdeCount"), std::to_string(m_nNeedMerit));
}

// The pop-up gets its input through PersonManager, so mode and id must be set before the
// notification, whose observers run inside the post.
void HuashenPanel::callBackIconBtn(CCObject*) {
    PersonManager::getInstance()->setInfoMode(2);
    PersonManager::getInstance()->setInfoNpcId(m_strNpcTypeId);
    notifications()->postNotification("UIShowNPCInfo");
}

void HuashenPanel::callBackCurrentIcon(CCObject* sender) { callBackIconBtn(sender); }

void HuashenPanel::callBackNextIcon(CCObject*) {
    // Without a target form the tap does nothing.
    if (m_pNextNpcData == nullptr) return;
    PersonManager::getInstance()->setInfoMode(2);
    PersonManager::getInstance()->setInfoNpcId(m_pNextNpcData->typeID);
    PersonManager::getInstance()->setInfoFlag(true);
    notifications()->postNotification("UIShowNPCInfo");
}

void HuashenPanel::leave() {
    // The hub replaces this panel while the notification is posted.
    retain();
    // Balances the retain but holds the reference until the autorelease pool is next drained, so
    // callers that go on after leave still run on a live panel.
    autorelease();
    notifications()->postNotification("uiBackPanel");
}

void HuashenPanel::callBackLeftBtn(CCObject*) {
    CCLog("callBackLeftBtn");
    leave();
}

// Tests in a fixed order: a pending reply, then missing data, then the last level, then pills,
// then merit. When both materials are short the player hears only of the pills.
void HuashenPanel::callBackRightBtn(CCObject*) {
    CCLog("callBackRightBtn");
    // Ignores further taps while a reply is due, so one step can't be sent twice.
    if (m_bWaiting) return;
    // The last level is let through although it has no next row, because Evolve does not need one.
    if (m_strNpcId.empty() || (!isMaxLevel() && !m_bHasNextLevel)) {
        MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(154).c_str());
        return;
    }
    if (isMaxLevel()) {
        screenkit::Command evolve("Evolve");
        evolve.id(m_strNpcId);
        CCLog("msg ===Evolve %s", m_strNpcId.c_str());
        sendWaiting(evolve);
    } else if (!m_bHuaDanEnough) {
        const std::string text = LangMgr::getInstance()->getText(110);
        MessageBoxManager::getInstance()->show(text.c_str(), 2, this, true, false);
        // The type tells msgBoxCallBackOK which box was answered: 0 for pills, 1 for merit.
        setMsgType(0);
    } else if (!m_bMeritEnough) {
        const std::string text = LangMgr::getInstance()->getText(516);
        MessageBoxManager::getInstance()->show(text.c_str(), 2, this, true, false);
        setMsgType(1);
    } else {
        screenkit::Command evolveLevel("EvolveLevel");
        evolveLevel.id(m_strNpcId);
        sendWaiting(evolveLevel);
    }
}

void HuashenPanel::sendWaiting(screenkit::Command& command) {
    // Waiting before the send: the tutorial answers inside the send, and its reply must find
    // the flag set to clear it, or the panel would wait for ever.
    m_bWaiting = true;
    // A failed send brings no reply, so the flag is cleared at once and the button can be used
    // again.
    if (!command.send()) m_bWaiting = false;
}

void HuashenPanel::msgBoxCallBackOK(CCObject*) {
    CCLog("HuashenPanel::msgBoxCallBackOK");
    if (getMsgType() == 0) {
        // Set before the switch, so the page is already chosen when the shop screen is built.
        GameInfo::getInstance()->setShopPage(1);
        screenkit::changePanel(PanelType_Macket, this);
    } else if (getMsgType() == 1) {
        // Sent directly and not through sendWaiting, so the button is not blocked by it.
        screenkit::Command("GetCurrentTempleTask").send();
    }
}

void HuashenPanel::msgBoxCallBackCancel(CCObject*) { CCLog("HuashenPanel::msgBoxCallBackCancel"); }

void HuashenPanel::msgBoxCallBackClose(CCObject*) { CCLog("HuashenPanel::msgBoxCallBackClose"); }

// Takes one of two ways, by the level shown before the reply. At the last level the panel reports
// success and leaves; below it the effect plays and the panel is refilled in place.
void HuashenPanel::onEvolveLevel(CCObject*) {
    if (isMaxLevel()) {
        CCLog("化神成功，切换到伙伴界面");
        // The box gets no delegate, since this panel is about to leave and has nothing to do on
        // its buttons.
        MessageBoxManager::getInstance()->show(LangMgr::getInstance()->getText(204).c_str(), 1, nullptr, true, false);
        leave();
        return;
    }
    UIEffectsManager::getInstance()->playEffect(1, this, false);
    // This path keeps the panel open, so it must clear the flag itself; on the way out onExit does
    // that.
    m_bWaiting = false;
    // When this refill finds the last level reached, the next tap sends Evolve.
    updateCurrentNpc();
}

// Expects the type id of the new form as a CCString. Any other object, null or an unknown id ends
// here with a log line, and the panel stays open.
void HuashenPanel::onShowHuashenBudda(CCObject* object) {
    auto* id = dynamic_cast<CCString*>(object);
    Character* form = id != nullptr ? PersonManager::getInstance()->getNpcData(id->getCString()) : nullptr;
    if (form == nullptr) {
        CCLog("没有该typeid的nc");
        return;
    }
    Person* person = lineup::player();
    NPC* owned = person != nullptr ? person->findNpcByTemplateId(form->typeID) : nullptr;
    // Posted before the panel leaves and only with a companion the player really holds; without
    // one the panel still goes back.
    if (owned != nullptr) {
        notifications()->postNotification("UI_HuashenOk", owned);
    } else {
        CCLog("HuashenPanel: the player owns no companion of form %s", form->typeID.c_str());
    }
    callBackLeftBtn(nullptr);
    if (GameInfo::getInstance()->isGuideMode()) NewPlayerGuideManager::getInstance()->setTouchEnable(false);
}

// The guide uses the same path as a real tap, so the waiting flag and the checks of cost apply to
// it as well.
void HuashenPanel::onNewPlayerHuashen(CCObject*) { callBackRightBtn(nullptr); }
