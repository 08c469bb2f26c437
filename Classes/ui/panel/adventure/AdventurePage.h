#pragma once
// The base of the adventure holder's pages: an event page (its tap test, its observers while
// it is in the scene, its list host) whose status is asked on entry only; a top-up changes
// nothing these pages show.
#include "Classes/ui/panel/activitys/EventPage.h"

class AdventurePage : public EventPage {
public:
    using EventPage::EventPage;

protected:
    void queryOnTopUp() override {}
};
