/*
 * These helpers drive the event page tests from outside the pages. They feed encoded replies to
 * the client, gather the commands an action sends before login, compare displayed frames by name,
 * and open the event hub with a chosen set of opening flags. The login helper leaves the shared
 * GameInfo marked as logged in, whatever it was before.
 */
#include "Classes/main/model/GameInfo.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace eventstest {

void deliver(const char* name, const google::protobuf::MessageLite& message) {
    const std::string body = message.SerializeAsString();
    controllerprobe::dispatch(name, body.data(), body.size());
}

std::vector<std::string> unsequencedSentBy(screenstest::Commands& commands,
                                           const std::function<void()>& action) {
    // Drops what earlier steps sent, so the returned list holds the action's commands alone.
    commands.take();
    GameInfo* info = GameInfo::getInstance();
    info->setLoginSent(false);
    action();
    info->setLoginSent(true);
    screenstest::hideWaitIndicator();
    return commands.take();
}

bool showsFrame(engine::CCNode* node, const char* name) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* frame =
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    // A frame whose sheet is not loaded counts as not shown, so the caller gets a plain false.
    return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
}

bool buttonShows(engine::CCMenuItemImage* button, const char* normal, const char* selected) {
    return button != nullptr && showsFrame(button->getNormalImageNode(), normal) &&
           showsFrame(button->getSelectedImageNode(), selected);
}

ActivityPanel* showEventHub(const std::vector<int>& flags) {
    if (Person* person = PersonManager::getInstance()->getPerson()) {
        // Clearing first makes the list complete: {2, 10} leaves just those two open, whatever an
        // earlier call set.
        person->activityopening.fill(false);
        for (int flag : flags) person->activityopening[static_cast<size_t>(flag)] = true;
    }
    auto* shown = screenstest::switchTo<ActivityPanel>(PanelType_OpenServiceActivities);
    EXPECT_NE(shown, nullptr) << "the hub shows no event hub";
    screenstest::hideWaitIndicator();
    return shown;
}

}  // namespace eventstest
