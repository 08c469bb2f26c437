#pragma once
// The base of the pages of the event and trial hubs: a page panel (CCScrollPanel::addPanel
// takes it) of one page kind that asks the server for its status whenever it enters the scene
// and again after every top-up ("UITopUp"), and that observes only while it is in the scene.
//
// A page overrides queryStatus to send its status command (unsequenced unless its own rules say
// otherwise) and addObservers to observe its replies through observe(); onExit removes every
// observer of the page, the base's included.  Main thread only.
#include "Classes/framework/uiControl/CCPanel.h"
#include "engine/base/CCSelectors.h"

namespace screenkit {

class HubPage : public PanelCell {
public:
    explicit HubPage(int pageKind) { setPageType(pageKind); }
    ~HubPage() override = default;

    // The page's own observers, then the status query.
    void onEnter() override;
    void onExit() override;

    // Sends the page's status command; nothing in the base.
    virtual void queryStatus() {}

protected:
    // Registers the page's own observers (with observe); called on every enter.
    virtual void addObservers() {}
    // Observes `name` on the shared notification centre until the page leaves the scene.
    void observe(const char* name, engine::SEL_CallFuncO handler);

private:
    void onTopUp(engine::CCObject* object);
};

}  // namespace screenkit
