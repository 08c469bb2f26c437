#pragma once
// The base of the event hub's pages (and of the other hubs' event pages that join them): a
// hub page of one page kind read from its scene file, with the parts every event page shares.
//
//  - The page asks for its status when it enters the scene and again after a top-up
//    ("UITopUp"): queryOnEnter and queryOnTopUp (by default the same query); a page whose
//    status comes some other way leaves queryOnEnter empty.
//  - A touch that begins anywhere is recorded (never taken: the page registers without
//    swallowing), so a button of the page or of its list asks isTapRejected whether the press
//    ended a drag of the hub's pages or fell outside the page.
//  - openTopUp remembers the page the hub is to come back to and asks the pop-up host for the
//    top-up window.
//  - showCountdown keeps a "time left" label ticking from a remaining time the model stores,
//    storing the lowered time back at every tick.
//
// The selector and loader interfaces answer nothing until the page overrides them.  Main
// thread only.
#include <cstdint>
#include <functional>

#include "Classes/ui/kit/HubPage.h"
#include "engine/base/ccTypes.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
}  // namespace engine
class CCTableViewLayer;
class Person;

// The colours the event rows share: a button caption that can act and one that cannot, a count
// short of its need and one that is enough.
namespace eventlook {
constexpr engine::ccColor3B kCaptionOn = {255, 238, 215};
constexpr engine::ccColor3B kCaptionOff = {207, 207, 207};
constexpr engine::ccColor3B kShort = {252, 90, 54};
constexpr engine::ccColor3B kEnough = {97, 237, 0};
}  // namespace eventlook

class EventPage : public screenkit::HubPage,
                  public engine::CCBSelectorResolver,
                  public engine::CCNodeLoaderListener {
public:
    // The notification that opens the top-up window over the hub.
    static constexpr const char* kShowTopUp = "UIShowRechargeInActivity";

    EventPage(int pageKind, int touchPriority);
    ~EventPage() override = default;

    // The panel base's init, then the page's touch priority.
    bool init() override;
    void onEnter() override;
    // Records where the touch began; answers true without taking it from the others.
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // The status query of an entry or a top-up; final: the pages choose through the hooks.
    void queryStatus() final;

    // True when a press on the page must be ignored: the hub's pages were dragged, or the touch
    // began outside the page.
    bool isTapRejected();

    // The hub comes back to `pendingPage` when it is next built; the pop-up host opens the
    // top-up window.
    static void openTopUp(int pendingPage);
    // The current player, or null.
    static Person* player();

    // Where a page's list lies: the host's configured corner (it lifts its table 20 points),
    // its size on a 960-point screen (taller screens add their extra height), the row height
    // and the rows' cell kind.
    struct ListSpec {
        float x;
        float y;
        float width;
        float height;
        float rowHeight;
        int cellKind;
    };

protected:
    virtual void queryOnEnter() {}
    virtual void queryOnTopUp() { queryOnEnter(); }

    // Shows `seconds` (0 or less shows zeros and starts nothing) in `label` as the event
    // countdown (days, hours, minutes, seconds), ticking once a second while the page is in
    // the running scene; each tick hands the time left to `store`.
    static void showCountdown(engine::CCLabelTTF* label, int64_t seconds, std::function<void(int64_t)> store);
    // Makes the page's list host as `spec` says, above the page's own nodes, taking touches just
    // after the page; null when it cannot be made.
    CCTableViewLayer* addList(const ListSpec& spec);

private:
    int m_nTouchPriority;
    bool m_bEntering = false;
};
