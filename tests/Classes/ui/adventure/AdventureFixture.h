#pragma once
// The adventure screens' tests: the screens' fixtures with the adventure holder and the fate
// collection at hand, the server's replies delivered through the real controllers, and the
// sample player's bodies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/Tianyuan/TianyuanLayer.h"
#include "Classes/ui/panel/adventure/AdventrueScrollPanel.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tools/screen-replies/AdventureBodies.h"

namespace google::protobuf {
class MessageLite;
}  // namespace google::protobuf
class VipAwardV;

namespace adventuretest {

using namespace adventurebodies;

// The server's reply `name` carrying `message`, through the real dispatcher: the controller
// applies it and posts before this returns.
void deliver(const char* name, const google::protobuf::MessageLite& message);

// Forgets what the recorder saw, runs `action` as before a login (when only unsequenced
// commands leave) and answers the texts that went out.
std::vector<std::string> unsequencedSentBy(screenstest::Commands& commands, const std::function<void()>& action);

// Whether the sprite (or a button's image node) shows the frame of that name from the cache.
bool showsFrame(engine::CCNode* node, const char* name);
bool buttonShows(engine::CCMenuItemImage* button, const char* normal, const char* selected);

// The level award rows of the model, replaced by rows of these levels (index = position).
void seedLevelAwards(const std::vector<std::string>& levels);

// The table rows the tests change (the level awards and their taken flags, the fate sets,
// their order and state), kept at a test's start and put back at its end.
class TableState {
public:
    TableState();
    ~TableState();
    TableState(const TableState&) = delete;
    TableState& operator=(const TableState&) = delete;

private:
    struct Saved;
    Saved* saved_;
};

// Opens the fate collection as the main interface's karma button does; null when not shown.
TianyuanLayer* openFate();

template <class Base>
class AdventureWorld : public Base {
public:
    void SetUp() override {
        Base::SetUp();
        tables_ = std::make_unique<TableState>();
    }
    void TearDown() override {
        Base::TearDown();
        tables_.reset();
    }

    // The holder shown through the hub, the entry's two status queries taken from the recorder.
    AdventrueScrollPanel* openHolder() {
        auto* shown = screenstest::switchTo<AdventrueScrollPanel>(PanelType_Adventrue);
        EXPECT_NE(shown, nullptr) << "the hub shows no adventure holder";
        screenstest::hideWaitIndicator();
        this->commands().take();
        return shown;
    }
    AdventrueScrollPanel* holder() const { return screenstest::currentPanel<AdventrueScrollPanel>(); }
    template <class T>
    T* page(int kind) const {
        AdventrueScrollPanel* shown = holder();
        return shown != nullptr ? dynamic_cast<T*>(shown->getPanelByKind(kind)) : nullptr;
    }
    void leaveHolder() {
        screenstest::switchTo(PanelType_Interface);
        screenstest::hideWaitIndicator();
    }
    void leaveHolderForTest() { leaveHolder(); }
    void stepForTest() { this->step(); }
    static void post(const char* name, engine::CCObject* object = nullptr) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
    }
    static Person* person() { return PersonManager::getInstance()->getPerson(); }

private:
    std::unique_ptr<TableState> tables_;
};

using AdventureFixture = AdventureWorld<screenstest::ScreenFixture>;

}  // namespace adventuretest
