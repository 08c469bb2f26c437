/*
 * Runs the hub layer: frame parts from HubRegistry stay on it while panels are swapped under
 * kPanelTag. init reads the registered frame and builds the home panel, so the registry must be
 * filled before a hub is made. Afterwards notifications drive it: onEnter subscribes, onExit
 * unsubscribes, and a type posted as "uiChangePanel" passes the level gates of onChangePanel
 * before buildPanel replaces the panel. Handlers that call buildPanel directly skip those gates.
 * m_nCurPanelType remembers the last non-transient type, which refreshCurrentPanel asks for again.
 */
#include "Classes/HelpPage.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/HubPorts.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/TipManager.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouchDispatcher.h"

using namespace engine;

namespace {

// Gate toasts and award toasts keep at most 99 bytes, cut on a character boundary.
constexpr size_t kToastBytes = 100;

bool g_dropsUnusedTextures = true;

CCNotificationCenter* notifications() {
    return CCNotificationCenter::sharedNotificationCenter();
}

// The level is kept as text and converted on each call. Without a person it is 0, which falls
// below every level gate in onChangePanel.
int playerLevel() {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr ? engine::c_atoi(person->level.c_str()) : 0;
}

// Puts `node` on `parent`, taking it off a parent it still has (the shared frame parts outlive
// a hub that is still being torn down).
void adopt(CCNode* parent, CCNode* node, int z) {
    if (node == nullptr) return;
    if (node->getParent() != nullptr) node->removeFromParentAndCleanup(false);
    parent->addChild(node, z);
}

}  // namespace

namespace hubtoast {

namespace {

// Whether the language file has `id`; when not, the one log line of a missing id.
bool known(int id) {
    LangMgr* lang = LangMgr::getInstance();
    if (lang->getString(id) != nullptr) return true;
    lang->getText(id);
    return false;
}

}  // namespace

void withInt(int id, int value) {
    if (!known(id)) return;
    MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->formatText(id, "d", kToastBytes, value).c_str());
}

void withText(int id, const char* text) {
    if (!known(id)) return;
    MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->formatText(id, "s", kToastBytes, text).c_str());
}

void plain(int id) {
    if (known(id)) MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getString(id));
}

}  // namespace hubtoast

HelpPage::HelpPage() {
    CCLog("HelpPage 构造");
}

HelpPage::~HelpPage() {
    CCLog("HelpPage 析构");
    if (m_pShowObject != nullptr) m_pShowObject->release();
    if (HubRegistry::frame().releaseTopBar != nullptr) HubRegistry::frame().releaseTopBar();
}

HelpPage* HelpPage::create() {
    return panelCreate<HelpPage>();
}

// A function pointer does not convert on its return type, so create itself would not fit a maker
// slot that returns CCNode*.
CCNode* HelpPage::createNode() {
    return create();
}

// An unregistered frame part is logged and left out, and a missing picture is skipped; only a
// failing CCLayer::init makes this return false.
bool HelpPage::init() {
    if (!CCLayer::init()) return false;
    const HubFrame& frame = HubRegistry::frame();

    if (frame.effectLayer != nullptr) {
        if (CCNode* effects = frame.effectLayer()) {
            effects->setPosition(CCPoint(0, 0));
            addChild(effects, kEffectLayerZ);
        }
    } else {
        CCLog("hub: no effect layer registered");
    }
    m_nCurPanelType = -1;

    m_sBackground = CCSprite::create("image/ui/common/disable/bg_017.jpg");
    if (m_sBackground != nullptr) {
        m_sBackground->setAnchorPoint(CCPoint(0, 0));
        m_sBackground->setPosition(CCPoint(0, 0));
        addChild(m_sBackground, kBackgroundZ);
    }
    if (CCSprite* second = CCSprite::create("image/ui/common/disable/bg_052.jpg")) {
        second->setPosition(SmartRes::getInstance()->getCenter());
        addChild(second, kSecondBackgroundZ);
    }

    if (frame.topBar != nullptr) {
        adopt(this, frame.topBar(), kBarZ);
    } else {
        CCLog("hub: no top bar registered");
    }
    if (frame.bottomBar != nullptr) {
        adopt(this, frame.bottomBar(), kBarZ);
    } else {
        CCLog("hub: no bottom bar registered");
    }
    adopt(this, TipManager::getInstance()->getTipLayer(), kHostZ);

    // Filled before the buildPanel call below, which looks types up in it. Both ends of the range
    // are transient, and the clear keeps a repeated init from doubling the entries.
    m_transientTypes.clear();
    for (int type = PanelType_MagicLevelUp; type <= PanelType_HorseChoice; ++type) m_transientTypes.push_back(type);

    CCLog("开始加载首页!");
    buildPanel(PanelType_Interface);
    m_bNewFun = false;
    return true;
}

void HelpPage::onEnter() {
    CCLayer::onEnter();
    CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
    CCNotificationCenter* centre = notifications();
    struct Observed {
        const char* name;
        SEL_CallFuncO handler;
    };
    // kObservedCount must change together with this table: with more rows than the count it does
    // not compile, with fewer the last rows hold a null name and handler that the loop would still
    // register.
    const Observed observed[kObservedCount] = {
        {"MailResponse", callfuncO_selector(HelpPage::onMailResponse)},
        {"UICharacterShowNPC", callfuncO_selector(HelpPage::onShowCharacterCard)},
        {"UI_HuashenOk", callfuncO_selector(HelpPage::onShowCharacterCard)},
        {"UIShowShilianchouNPC", callfuncO_selector(HelpPage::onShowShilianchouNPC)},
        {"uiLevelUpAward", callfuncO_selector(HelpPage::onLevelUpAward)},
        {"uiNewFun", callfuncO_selector(HelpPage::onNewFun)},
        {"UIGetAwardRemind", callfuncO_selector(HelpPage::onGetAwardRemind)},
        {"UISweepLevel", callfuncO_selector(HelpPage::onSweepLevel)},
        {"uiBackPanel", callfuncO_selector(HelpPage::refreshCurrentPanel)},
        {"UIChangeToRecharge", callfuncO_selector(HelpPage::onChangeToRecharge)},
        {"UI_ShowCombineBudda", callfuncO_selector(HelpPage::onShowCombineCard)},
        {"UIVIPAwardList", callfuncO_selector(HelpPage::onVIPAwardList)},
        {"UIShowPreViewVIPAward", callfuncO_selector(HelpPage::showAwardPreview)},
        {"UIShowGetHorse", callfuncO_selector(HelpPage::onShowGetHorse)},
        {"UIUpdateFightResult", callfuncO_selector(HelpPage::showPendingLevelUpAward)},
        {"UINewPlaerGuide", callfuncO_selector(HelpPage::onNewPlayerGuide)},
        {"CurrentTempleTask", callfuncO_selector(HelpPage::onCurrentTempleTask)},
        {"UIShowNPCInfo", callfuncO_selector(HelpPage::onShowNPCInfo)},
        {"UIViewTeam", callfuncO_selector(HelpPage::onViewTeam)},
        {"UIShowNewFunAfterLvUp", callfuncO_selector(HelpPage::onShowNewFunAfterLvUp)},
        {"UIReturnGiftTaken", callfuncO_selector(HelpPage::onReturnGiftTaken)},
        {"uiChangePanel", callfuncO_selector(HelpPage::onChangePanel)},
    };
    for (const Observed& o : observed) centre->addObserver(this, o.handler, o.name, nullptr);
    centre->postNotification("UIUpdatePersonData");
}

void HelpPage::onExit() {
    notifications()->removeAllObservers(this);
    CCLayer::onExit();
}

void HelpPage::msgBoxCallBackOK(CCObject*) {
    CCLog("HelpPage::msgBoxCallBackOK");
}

void HelpPage::msgBoxCallBackCancel(CCObject*) {
    CCLog("HelpPage::msgBoxCallBackCancel");
}

void HelpPage::msgBoxCallBackClose(CCObject*) {
    CCLog("HelpPage::msgBoxCallBackClose");
}

void HelpPage::onChangePanel(CCObject* object) {
    // Only a CCInteger carries a screen type; anything else posted under the name is ignored.
    auto* value = dynamic_cast<CCInteger*>(object);
    if (value == nullptr) return;
    const int type = value->getValue();
    GameInfo* info = GameInfo::getInstance();

    // The first gate that fails shows its toast and leaves the current panel alone. At level 30,
    // PanelType_Lilian passes the 20 gate, but with page 6 or 7 selected it is refused because 30
    // < 45; with page 5 it opens.
    const int level = playerLevel();
    if (type == PanelType_Lilian && level < 20) {
        hubtoast::withInt(63, 20);
        return;
    }
    if (type == PanelType_Lilian && level < 45 && (info->getLilianPage() == 6 || info->getLilianPage() == 7)) {
        hubtoast::withInt(15, 45);
        return;
    }
    if (type == PanelType_PK && level < 15) {
        hubtoast::withInt(8, 15);
        return;
    }

    // A request for the type already on screen ends here, unless the force flag is set, in which
    // case the panel is built anew. The check asks the panel itself, not m_nCurPanelType, since
    // the two differ while a transient panel is up.
    if (!info->isForcePanelSwitch()) {
        CCPanel* shown = getCurrentPanel();
        if (shown != nullptr && shown->getPanelType() == type) {
            CCLog("已经是当前界面，不用切换 tag==%d", type);
            return;
        }
    }
    if (type == PanelType_RenWu) info->setPendingTeamPage(0);
    // The flag stays set: the top-up pop-up clears it when the player closes it.
    if (info->isRechargeOpen()) TipManager::getInstance()->removeTipByTag(kRechargeTag);
    buildPanel(type);
}

// Replaces the panel without any level or same-type check. The old panel is removed before the new
// one is made, so when the registry has none for the type the hub stays without a panel and shows
// toast 577.
void HelpPage::buildPanel(int type) {
    // Remembered before the table is consulted, so a type without a panel is current too.
    if (!isTransientPanelType(type)) m_nCurPanelType = type;
    removeChildByTag(kPanelTag, true);
    // Hidden before makePanel, which is handed this hub, so a panel that turns the background on
    // while it is being made is not overruled.
    setBackgroundVisible(0);

    CCPanel* panel = HubRegistry::makePanel(type, this);
    // Posted even when makePanel gave null, and before addChild, so an observer calling
    // getCurrentPanel at this moment does not get the new panel.
    if (type >= PanelType_Interface && type <= PanelType_Macket) {
        notifications()->postNotification("CHANGE_PANEL_RESULT", CCInteger::create(type));
    }
    if (panel != nullptr) {
        addChild(panel, 0, kPanelTag);
    } else {
        hubtoast::plain(577);
    }
    // The old panel is gone and the new one holds its textures: what only the cache holds now
    // belonged to the old panel alone.
    if (g_dropsUnusedTextures) CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

void HelpPage::setDropsUnusedTextures(bool on) {
    g_dropsUnusedTextures = on;
}

// Leads back from a transient panel: with type 0 remembered and a transient one on screen, the
// types differ and 0 is rebuilt. If the remembered type is already showing, onChangePanel drops
// the request unless the force flag is set.
void HelpPage::refreshCurrentPanel(CCObject*) {
    onChangePanel(CCInteger::create(m_nCurPanelType));
}

void HelpPage::setBackgroundVisible(int mode) {
    if (mode != 0 && mode != 1) return;
    if (m_sBackground == nullptr) {
        // buildPanel comes through here on each switch, so the flag limits the log to one line per
        // hub.
        if (!m_backgroundMissingLogged) {
            m_backgroundMissingLogged = true;
            CCLog("hub: background picture \"image/ui/common/disable/bg_017.jpg\" is missing");
        }
        return;
    }
    m_sBackground->setVisible(mode == 1);
}

CCPanel* HelpPage::getCurrentPanel() {
    return dynamic_cast<CCPanel*>(getChildByTag(kPanelTag));
}

bool HelpPage::isTransientPanelType(int type) const {
    return std::find(m_transientTypes.begin(), m_transientTypes.end(), type) != m_transientTypes.end();
}

// Calls buildPanel directly: onChangePanel would find the flag just set and remove the tip tagged
// kRechargeTag, and would do nothing if this panel were already showing.
void HelpPage::onChangeToRecharge(CCObject*) {
    GameInfo::getInstance()->setRechargeOpen(true);
    buildPanel(PanelType_Macket);
}

void HelpPage::onCurrentTempleTask(CCObject* object) {
    auto* msg = dynamic_cast<Msg*>(object);
    // A negative length must stop here, because the cast to size_t below would turn it into a huge
    // one.
    if (msg == nullptr || msg->length < 0) return;
    Q7::Protocol::CurrentTempleTask task;
    if (!q7proto::parseOrReport("CurrentTempleTask", msg->data, static_cast<size_t>(msg->length), &task)) return;

    char id[16];
    snprintf(id, sizeof id, "%d", task.index());
    TempleManager::getInstance()->setCurrentTaskId(id);
    // m_nCurPanelType is left as it was, so a later "uiBackPanel" returns to the panel shown
    // before the temple screen.
    removeChildByTag(kPanelTag, true);

    CCPanel* screen = HubRegistry::makePanel(PanelType_TempleRun, nullptr);
    // The cast of a null screen is null too, so this one test covers both a type without a maker
    // and a panel that does not implement the port.
    auto* port = dynamic_cast<TempleScreenPort*>(screen);
    if (port == nullptr) {
        CCLog("hub: no temple screen to show task %s", id);
    } else {
        port->updateTempleInfo();
        addChild(screen, 0, kTempleScreenTag);
        screen->setPosition(CCPoint(320, 480));
        if (task.has_horsetypeid()) port->showCatchHorse(task.horsetypeid(), 0);
    }
    CCLog("有没有horseid ＝＝ %lld", static_cast<long long>(task.horsetypeid()));
}
