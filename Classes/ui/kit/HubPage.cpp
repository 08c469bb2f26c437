/*
 * Ties a page's observers and its status query to the time it spends in the scene.
 */
#include "Classes/ui/kit/HubPage.h"

#include "engine/support/CCNotificationCenter.h"

namespace screenkit {

void HubPage::onEnter() {
    PanelCell::onEnter();
    observe("UITopUp", callfuncO_selector(HubPage::onTopUp));
    addObservers();
    // Asked last, so that a reply posted during the call already finds its observers.
    queryStatus();
}

void HubPage::onExit() {
    engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    PanelCell::onExit();
}

void HubPage::observe(const char* name, engine::SEL_CallFuncO handler) {
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(this, handler, name, nullptr);
}

void HubPage::onTopUp(engine::CCObject*) {
    queryStatus();
}

}  // namespace screenkit
