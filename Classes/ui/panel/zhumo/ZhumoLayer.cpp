/*
 * Requests the ghost-lord list on entry and, when the notification arrives, refreshes the summon
 * count, the cooldown and the table of rows from the current player's data. The cooldown lives in
 * two places: m_nCoolDown is counted down by the timer for display, while GameInfo's zhumoTime
 * keeps the list's value until the countdown ends and decides whether a summon is free or must be
 * asked for. The summon button either sends its command directly or opens a question whose OK
 * sends the paid form.
 */
#include "Classes/ui/panel/zhumo/ZhumoLayer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/model/ZhumoData.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Countdown.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/panel/zhumo/ZhumoCell.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"
#include "engine/touch/CCTouch.h"

using engine::CCNode;
using engine::CCObject;

// Same name, or a different one, for node and member: "menu" is passed with the path text ending
// in "m_menu".
#define ZHUMO_PAGE_MEMBER(name, text) name, "Classes/ui/panel/zhumo/ZhumoLayer " text

namespace {

constexpr size_t kZhumoTextBytes = 100;

// Null without a current player, so callers check the result.
ZhumoData* lordData() {
    Person* person = controllers::currentPerson();
    return person != nullptr ? person->getZhumoData() : nullptr;
}

// A cooldown text that does not read as a number reads 0: the free summon is offered and the
// server decides.
int64_t coolDownOf(const ZhumoData* data) {
    return data != nullptr ? std::strtoll(data->coolDown.c_str(), nullptr, 10) : 0;
}

}  // namespace

ZhumoHeadLayer* ZhumoHeadLayer::create() {
    return panelCreate<ZhumoHeadLayer>();
}

// The timer, an open question and the notification centre may each still refer to the page, so all
// three are cut before the bound nodes are released.
ZhumoHeadLayer::~ZhumoHeadLayer() {
    if (m_bCountdown) unschedule(schedule_selector(ZhumoHeadLayer::tick));
    MessageBox::forgetCallback(this);
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    toolkit::releaseMembers({time, cooldown, m_menu});
}

bool ZhumoHeadLayer::init() {
    // The page runs without the panel's own set-up (it has no header).
    setPageType(kPageType);
    setPanelTouchPriority(-513);
    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer != nullptr) {
        // The table is 640 wide from x = -320, hence centred on the page's origin. With an offset
        // of 0 its height of 455 shows about three rows of 148; the offset changes the height
        // only.
        m_pTableLayer->setTableInfo(engine::CCSize(640, 455 + SmartRes::getInstance()->positionOffsetY()),
                                    engine::CCPoint(-320, -373), engine::CCSize(640, 148), kCellKind);
        addChild(m_pTableLayer, 10000);
        m_pTableLayer->setTouchPriority(-512);
    }
    return true;
}

void ZhumoHeadLayer::onEnter() {
    PanelCell::onEnter();
    // Registered before the request goes out, so the reply cannot arrive unheard.
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(ZhumoHeadLayer::onLordList), "UIGetGhostLordList", nullptr);
    screenkit::Command("GetLordList").send(true);
}

void ZhumoHeadLayer::onExit() {
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UIGetGhostLordList");
    PanelCell::onExit();
}

bool ZhumoHeadLayer::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    beginTouchAt(touch->getLocation());
    return true;
}

bool ZhumoHeadLayer::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The base class gets the name first, and only what it does not take is matched against the
    // page's own members.
    if (AutoLayer::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, ZHUMO_PAGE_MEMBER("time", "time"), node, time) ||
           bindMember(name, ZHUMO_PAGE_MEMBER("cooldown", "cooldown"), node, cooldown) ||
           bindMember(name, ZHUMO_PAGE_MEMBER("menu", "m_menu"), node, m_menu);
}

engine::SEL_MenuHandler ZhumoHeadLayer::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "zhaohuan") == 0) return menu_selector(ZhumoHeadLayer::zhaohuan);
    return nullptr;
}

// The notification's object is ignored; everything is read from the player's data. Without data
// the cooldown becomes 0 and the count text is filled with an empty string, while the table keeps
// its rows.
void ZhumoHeadLayer::onLordList(CCObject*) {
    ZhumoData* data = lordData();
    const int64_t coolDown = coolDownOf(data);
    GameInfo::getInstance()->zhumoTime = coolDown;
    refreshHead(coolDown);
    if (data != nullptr && data->getUnits() != nullptr && m_pTableLayer != nullptr) {
        m_pTableLayer->reloadTable(data->getUnits(), kCellKind, true);
    }
}

void ZhumoHeadLayer::refreshHead(int64_t coolDown) {
    ZhumoData* data = lordData();
    if (time != nullptr) {
        const std::string left = data != nullptr ? data->summonRemaining : std::string();
        time->setString(LangMgr::getInstance()->formatText(387, "s", kZhumoTextBytes, left.c_str()).c_str());
    }
    m_nCoolDown = coolDown;
    // The flag prevents a second scheduling when a list arrives during a countdown; the running
    // timer simply goes on from the new value. If that value is 0, the next tick ends the
    // countdown.
    if (coolDown >= 1 && !m_bCountdown) {
        m_bCountdown = true;
        scheduleWithInterval(schedule_selector(ZhumoHeadLayer::tick), 1.0f);
    }
}

// Shows first and subtracts afterwards. From 3, the first tick shows 3, the second 2, and the
// third reaches 0 and leaves "00:00:00".
void ZhumoHeadLayer::tick(float) {
    if (cooldown != nullptr) {
        cooldown->setString(screenkit::Countdown::format(m_nCoolDown, screenkit::Countdown::Form::Clock).c_str());
    }
    m_nCoolDown = engine::saturatingSub(m_nCoolDown, int64_t{1});
    if (m_nCoolDown > 0) return;
    // From here on the summon button and the rows' fight buttons no longer ask for payment.
    GameInfo::getInstance()->zhumoTime = 0;
    if (cooldown != nullptr) cooldown->setString("00:00:00");
    // Cleared so that the next list with a cooldown can start the timer again.
    m_bCountdown = false;
    unschedule(schedule_selector(ZhumoHeadLayer::tick));
}

void ZhumoHeadLayer::zhaohuan(CCObject*) {
    if (isTouchForPanel()) return;
    ZhumoData* data = lordData();
    // Checked before the cooldown, so nobody is asked to pay for a summon when none is left.
    // Without data this check is passed over.
    if (data != nullptr && data->summonRemaining == "0") {
        screenkit::refuse(365);
        return;
    }
    const int64_t coolDown = GameInfo::getInstance()->zhumoTime;
    if (coolDown != 0) {
        const std::string question =
            LangMgr::getInstance()->formatText(450, "d", kZhumoTextBytes, zhumo::cooldownPrice(coolDown));
        MessageBoxManager::getInstance()->show(question.c_str(), 1, this, true, false);
        // Nothing is sent yet; the paid command goes out only from msgBoxCallBackOK.
        return;
    }
    screenkit::Command("SummonGhostLord").flag(false).send();
}

// The page opens just one kind of question, so no mode is needed to tell answers apart. The price
// is taken from zhumoTime at the moment of the answer, and a player who cannot afford it gets text
// 302 and no command is sent.
void ZhumoHeadLayer::msgBoxCallBackOK(CCObject*) {
    const int price = zhumo::cooldownPrice(GameInfo::getInstance()->zhumoTime);
    if (!screenkit::Gate().canAfford(screenkit::Currency::Dollar, price)) {
        screenkit::refuse(302);
        return;
    }
    screenkit::Command("SummonGhostLord").flag(true).send();
}
