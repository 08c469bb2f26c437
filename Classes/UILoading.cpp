/*
 * Runs two touch-blocking overlays on the scene tree, the scheduler and the touch dispatcher.
 * showLoading attaches the single indicator under a fixed tag, starts its spinner and may schedule
 * onTimeout; hideLoading undoes all three, and onTimeout calls it and either toasts or reconnects
 * through the hooks. The local blocker works differently: it stays attached to the scene while its
 * touch and visibility are switched, by setLoading or, once its time is up, by onTick.
 */
#include "Classes/UILoading.h"

#include "Classes/SmartRes.h"
#include "Classes/main/model/GameInfo.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"

using engine::CCDirector;
using engine::CCNode;
using engine::CCScene;

namespace {

// Allocated once and never freed, so the hooks stay usable even during static destruction.
UILoadingHooks& loadingHooks() {
    static UILoadingHooks* hooks = new UILoadingHooks();
    return *hooks;
}

const char* const kConnectingToast = "暂时无法回到仙界，重试中";
const char* const kPlainToast = "您当前的网络不稳定，请稍后重试操作";

// The last argument makes a claimed touch swallowed. Lower priority numbers are served first, so
// the overlays are asked before ordinary layers.
void addOverlayDelegate(engine::CCTouchDelegate* delegate) {
    if (engine::CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->addTargetedDelegate(delegate, UILoading::kTouchPriority, true);
    }
}

void removeOverlayDelegate(engine::CCTouchDelegate* delegate) {
    if (engine::CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->removeDelegate(delegate);
    }
}

}  // namespace

void UILoading::setHooks(UILoadingHooks hooks) {
    loadingHooks() = std::move(hooks);
}

const UILoadingHooks& UILoading::hooks() {
    return loadingHooks();
}

void UILoading::showLoading(bool withTimeout, bool connecting) {
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* scene = director->getRunningScene();
    CC_REFUSE_IF(scene == nullptr, "UILoading::showLoading: no running scene");
    if (scene->getChildByTag(kTag) != nullptr) return;

    if (getScheduler() != director->getScheduler() || getActionManager() != director->getActionManager()) {
        // The indicator lives for the whole process, but a node runs its timers and actions
        // on the director it was made under: after that director has ended, neither would
        // ever run again, so the time-out would never lift it.  It moves to the running
        // director and starts over as at its first show (the spinner holds the old actions).
        removeAllChildrenWithCleanup(true);
        setScheduler(director->getScheduler());
        setActionManager(director->getActionManager());
    }
    // No children means not set up yet: the constructor runs no init, and the move above empties
    // the layer to reach this branch again. The time-out count starts over with it.
    if (getChildrenCount() == 0) {
        CCLayer::init();
        CCNode* spinner = engine::CCSprite::create("image/loading.png");
        if (spinner == nullptr) {
            // Without a spinner the indicator could never be hidden again and would swallow
            // every touch: an empty node stands in for it.
            CCLog("UILoading: image/loading.png did not load; the indicator shows no spinner");
            spinner = CCNode::create();
        }
        spinner->setTag(kSpinnerTag);
        addChild(spinner, kZOrder);
        m_nTimeoutCount = 0;
    }
    // Set before the scheduling below, which picks its delay by it; onTimeout reads it again to
    // choose its path.
    m_bConnecting = connecting;
    scene->addChild(this, kZOrder, kTag);
    if (CCNode* spinner = getChildByTag(kSpinnerTag)) {
        // Half a turn in 0.3 s, so a full turn takes 0.6 s.
        spinner->runAction(engine::CCRepeatForever::create(engine::CCRotateBy::create(0.3f, 180.0f)));
    }
    // The spinner sits at the layer's origin, so moving the layer centres it. The shifted layer
    // still blocks the whole screen, because ccTouchBegan tests no position.
    setPosition(SmartRes::getInstance()->getCenter());
    if (withTimeout) {
        // First fires after the delay of 4 or 8 s. Both paths of onTimeout call hideLoading, which
        // cancels the remaining repeat.
        scheduleWithRepeat(schedule_selector(UILoading::onTimeout), 1.0f, 1,
                           m_bConnecting ? kConnectingTimeout : kPlainTimeout);
    }
}

void UILoading::hideLoading() {
    CCNode* spinner = getChildByTag(kSpinnerTag);
    if (getParent() == nullptr || spinner == nullptr) return;
    // Removal without cleanup keeps the spinner for the next show but would leave its action and
    // the timer in place, so each is ended by hand. A rotation left here would be joined by a
    // second one at the next show.
    spinner->stopAllActions();
    removeFromParentAndCleanup(false);
    unschedule(schedule_selector(UILoading::onTimeout));
}

void UILoading::onTimeout(float) {
    const UILoadingHooks& hooks = loadingHooks();
    // For plain waits, count 0 toasts and becomes 1; count 1 goes on to the reconnect and stays 1,
    // so later plain time-outs reconnect too until something resets it. A connecting wait takes
    // this branch at any count and writes 0.
    if (m_nTimeoutCount != 1 || m_bConnecting) {
        const char* text = m_bConnecting ? kConnectingToast : kPlainToast;
        if (hooks.toast) {
            hooks.toast(text);
        } else {
            CCLog("UILoading: no toast hook; not shown: %s", text);
        }
        hideLoading();
        if (m_bConnecting) {
            m_nTimeoutCount = 0;
        } else {
            ++m_nTimeoutCount;
        }
        return;
    }
    // A second plain time-out with no awaited reply since the first: the connection is taken
    // for lost.
    hideLoading();
    GameInfo* info = GameInfo::getInstance();
    info->setAnotherOnlineFatal(false);
    info->setLoginSent(false);
    // The indicator is already down and both marks are cleared, so a hook that calls showLoading
    // is not turned away by the tag check.
    if (hooks.reconnect) {
        hooks.reconnect();
    } else {
        CCLog("UILoading: no reconnect hook; not reconnecting");
    }
}

// Registration follows the scene rather than the layer's touch flag, so the indicator blocks
// touches just while it is on a running scene.
void UILoading::onEnter() {
    CCLayer::onEnter();
    addOverlayDelegate(this);
}

void UILoading::onExit() {
    CCLayer::onExit();
    removeOverlayDelegate(this);
}

// Claiming the touch is what blocks it; returning false would let it pass on to the layers below.
bool UILoading::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    return true;
}

void UILoading::msgBoxCallBackOK(engine::CCObject*) {}
void UILoading::msgBoxCallBackCancel(engine::CCObject*) {}
void UILoading::msgBoxCallBackClose(engine::CCObject*) {}

UILoadingTouchLayer* UILoadingTouchLayer::create() {
    UILoadingTouchLayer* layer = new UILoadingTouchLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool UILoadingTouchLayer::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    m_fElapsed = 0.0f;
    m_fTimeout = 5.0f;
    return true;
}

void UILoadingTouchLayer::onEnter() {
    CCLayer::onEnter();
}

void UILoadingTouchLayer::onExit() {
    CCLayer::onExit();
}

bool UILoadingTouchLayer::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    CCLog("本地loading");
    return true;
}

void UILoadingTouchLayer::ccTouchMoved(engine::CCTouch*, engine::CCEvent*) {}
void UILoadingTouchLayer::ccTouchEnded(engine::CCTouch*, engine::CCEvent*) {}

// The base layer calls this when touch is on, so setTouchEnabled decides whether the blocker is in
// the dispatcher.
void UILoadingTouchLayer::registerWithTouchDispatcher() {
    addOverlayDelegate(this);
}

void UILoadingTouchLayer::setLoading(bool show, bool noTimeout) {
    setTouchEnabled(show);
    setVisible(show);
    // The elapsed time is left alone as well, so a show without time-out does not lengthen a timer
    // already running.
    if (noTimeout) return;
    m_fElapsed = 0.0f;
    if (show) {
        scheduleWithInterval(schedule_selector(UILoadingTouchLayer::onTick), 1.0f);
    } else {
        unschedule(schedule_selector(UILoadingTouchLayer::onTick));
    }
}

void UILoadingTouchLayer::onTick(float dt) {
    m_fElapsed += dt;
    // Strictly greater: five ticks of exactly 1 s give 5.0 and wait for a sixth, while ticks of
    // 1.01 s give 5.05 and lift the blocker at the fifth.
    if (m_fElapsed > m_fTimeout) {
        unschedule(schedule_selector(UILoadingTouchLayer::onTick));
        m_fElapsed = 0.0f;
        setTouchEnabled(false);
        setVisible(false);
    }
}

void UILoadingOfLocal::showLoading(bool show, bool noTimeout) {
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* scene = director->getRunningScene();
    CC_REFUSE_IF(scene == nullptr, "UILoadingOfLocal::showLoading: no running scene");
    if (m_pLayer != nullptr && m_pLayer->getScheduler() != director->getScheduler()) {
        // Made under a director that has ended: its timer would never lift it again.
        dropLayer();
    }
    if (m_pLayer == nullptr) {
        m_pLayer = UILoadingTouchLayer::create();
        if (m_pLayer == nullptr) return;
        m_pLayer->retain();
        m_pLayer->setPosition(engine::CCPointZero);
    }
    // The running scene may have changed since the last call. Moving the blocker without cleanup
    // lets a running timer survive the move.
    if (m_pLayer->getParent() != scene) {
        m_pLayer->removeFromParentAndCleanup(false);
        scene->addChild(m_pLayer, UILoading::kZOrder);
    }
    m_pLayer->setLoading(show, noTimeout);
}

void UILoadingOfLocal::dropLayer() {
    if (m_pLayer == nullptr) return;
    // Detached first, while the reference held here still keeps the layer alive; the cleanup also
    // ends its timer.
    m_pLayer->removeFromParentAndCleanup(true);
    m_pLayer->release();
    m_pLayer = nullptr;
}

void UILoadingOfLocal::resetForTesting() {
    dropLayer();
}
