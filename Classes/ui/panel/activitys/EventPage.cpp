/*
 * Splits a page's status query into one for its entry and one for any later moment, and gives the
 * pages shared helpers for the countdown, the list and the top-up window. onEnter raises a flag
 * around the base's entry, so a queryStatus call made inside it reaches queryOnEnter, while one
 * made at another time reaches queryOnTopUp. ccTouchBegan records where a press starts, and
 * isTapRejected judges by that record, so a button asks it when it fires.
 */
#include "Classes/ui/panel/activitys/EventPage.h"

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/kit/Countdown.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouch.h"

EventPage::EventPage(int pageKind, int touchPriority) : HubPage(pageKind), m_nTouchPriority(touchPriority) {}

bool EventPage::init() {
    if (!CCPanel::init()) return false;
    setPanelTouchPriority(m_nTouchPriority);
    return true;
}

void EventPage::onEnter() {
    // The base asks for the status after it registered the observers; this marks that query
    // as the entry's.
    m_bEntering = true;
    HubPage::onEnter();
    // The flag covers only queries made synchronously inside the base's onEnter; left raised, it
    // would turn a later top-up query into an entry query.
    m_bEntering = false;
}

bool EventPage::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    beginTouchAt(touch->getLocation());
    return true;
}

engine::SEL_MenuHandler EventPage::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) {
    return nullptr;
}

engine::extension::SEL_CCControlHandler EventPage::onResolveCCBCCControlSelector(engine::CCObject*,
                                                                                 const char*) {
    return nullptr;
}

void EventPage::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {}

void EventPage::queryStatus() {
    if (m_bEntering) {
        queryOnEnter();
    } else {
        queryOnTopUp();
    }
}

bool EventPage::isTapRejected() { return isTouchForPanel(); }

void EventPage::openTopUp(int pendingPage) {
    GameInfo::getInstance()->setPendingActivityPage(pendingPage);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(kShowTopUp);
}

void EventPage::showCountdown(engine::CCLabelTTF* label, int64_t seconds,
                              std::function<void(int64_t)> store) {
    screenkit::Countdown* countdown = screenkit::Countdown::attach(label, screenkit::Countdown::Form::Days);
    if (countdown == nullptr) return;
    // The callback is set before the start, so no tick can run without storing its time.
    countdown->setOnTick(std::move(store));
    countdown->start(seconds);
}

Person* EventPage::player() { return PersonManager::getInstance()->getPerson(); }

CCTableViewLayer* EventPage::addList(const ListSpec& spec) {
    // Above every node of the page's scene file.
    constexpr int kListZ = 10000;
    CCTableViewLayer* host = CCTableViewLayer::create();
    if (host == nullptr) return nullptr;
    // Extra screen height goes to the view and not to the rows: a height of 460 with an offset of
    // 100 gives a view 560 high with unchanged rows.
    host->setTableInfo(engine::CCSize(spec.width, spec.height + SmartRes::getInstance()->positionOffsetY()),
                       engine::CCPoint(spec.x, spec.y), engine::CCSize(spec.width, spec.rowHeight),
                       spec.cellKind);
    addChild(host, kListZ);
    host->setTouchPriority(touchprio::kPanel);
    return host;
}
