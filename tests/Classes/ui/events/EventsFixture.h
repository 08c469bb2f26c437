#pragma once
// The event screens' tests: the screens' fixtures with the event hub at hand, the server's
// replies delivered through the real controllers, and the commands a step sends as they go
// out before a login (unsequenced ones only).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/activitys/ActivityPanel.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tools/screen-replies/EventBodies.h"

namespace google::protobuf {
class MessageLite;
}  // namespace google::protobuf

namespace eventstest {

using namespace eventbodies;

// The server's reply `name` carrying `message`, through the real dispatcher: the controller
// applies it and posts before this returns.
void deliver(const char* name, const google::protobuf::MessageLite& message);

// Forgets what the recorder saw, runs `action` as before a login (when only unsequenced
// commands leave) and answers the texts that went out.
std::vector<std::string> unsequencedSentBy(screenstest::Commands& commands,
                                           const std::function<void()>& action);

// Opens the pages of `flags` (the snapshot's event flags) and asks the hub for the event hub;
// null (a failure) when it is not shown.
ActivityPanel* showEventHub(const std::vector<int>& flags);

// Whether the sprite (or a button's image node) shows the frame of that name from the cache.
bool showsFrame(engine::CCNode* node, const char* name);
// Whether a button's normal and selected images show these frames.
bool buttonShows(engine::CCMenuItemImage* button, const char* normal, const char* selected);

// Either screens' fixture with the event hub's helpers.
template <class Base>
class EventsWorld : public Base {
protected:
    // The hub built with the pages of `flags`; the statuses its entry asked for are taken from
    // the recorder (showEventHub keeps them).
    ActivityPanel* openHub(const std::vector<int>& flags = eventbodies::sampleOpenFlags()) {
        ActivityPanel* shown = showEventHub(flags);
        this->commands().take();
        return shown;
    }
    // The hub shown now, or null.
    ActivityPanel* hub() const { return screenstest::currentPanel<ActivityPanel>(); }
    // The page of `kind` of the hub shown, as a T (null when absent or of another class).
    template <class T>
    T* page(int kind) const {
        ActivityPanel* shown = hub();
        return shown != nullptr ? dynamic_cast<T*>(shown->getPanelByKind(kind)) : nullptr;
    }
    // The hub is left for the home panel: its pages leave the scene with it.
    void leaveHub() {
        screenstest::switchTo(PanelType_Interface);
        screenstest::hideWaitIndicator();
    }
    // `seconds` seconds of the game clock, with a second of frames for each.
    void passSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            this->clock().advance(1);
            this->step(31);
        }
    }
    static void post(const char* name, engine::CCObject* object = nullptr) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    static Person* person() { return PersonManager::getInstance()->getPerson(); }
};

using EventsFixture = EventsWorld<screenstest::ScreenFixture>;

}  // namespace eventstest
