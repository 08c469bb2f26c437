#pragma once
// Shared pieces of the widget tests: touches through a host layer, a recorder for every
// listener kind, and image writers.
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/Widget.h"
#include "tests/support/controls/ControlsTestSupport.h"

namespace widgetstest {

// One finger's touches in GL points through the director's dispatcher (an identity
// view-to-GL converter while it lives), so they reach a TouchGroup in a running scene as the
// real view's would.
class WidgetTouch {
public:
    void began(float x, float y, int id = 0) { driver_.began(x, y, id); }
    void moved(float x, float y, int id = 0) { driver_.moved(x, y, id); }
    void ended(float x, float y, int id = 0) { driver_.ended(x, y, id); }
    void cancelled(float x, float y, int id = 0) { driver_.cancelled(x, y, id); }
    // Began and ended at the point.
    void tap(float x, float y, int id = 0) {
        began(x, y, id);
        ended(x, y, id);
    }
    // Began at `from`, `steps` moves in equal steps to `to`, no end.
    void press(const engine::CCPoint& from, const engine::CCPoint& to, int steps, int id = 0);

private:
    controlstest::TouchDriver driver_;
};

// One event of any listener kind.
struct ListenerEvent {
    enum Kind { Touch, Scroll, List, Page, CheckBox, Slider };
    Kind kind;
    engine::CCObject* sender;
    int event;
    bool operator==(const ListenerEvent& other) const {
        return kind == other.kind && sender == other.sender && event == other.event;
    }
};
std::ostream& operator<<(std::ostream& out, const ListenerEvent& e);

// A target whose member callbacks write down (sender, event) for every listener kind.
class ListenerRecorder : public engine::CCObject {
public:
    void onTouch(engine::ui::Widget* sender, engine::ui::TouchEventType event) {
        events.push_back({ListenerEvent::Touch, sender, event});
    }
    void onScroll(engine::CCObject* sender, engine::ui::ScrollViewEventType event) {
        events.push_back({ListenerEvent::Scroll, sender, event});
    }
    void onList(engine::CCObject* sender, engine::ui::ListViewEventType event) {
        events.push_back({ListenerEvent::List, sender, event});
    }
    void onPage(engine::CCObject* sender, engine::ui::PageViewEventType event) {
        events.push_back({ListenerEvent::Page, sender, event});
    }
    void onCheckBox(engine::CCObject* sender, engine::ui::CheckBoxEventType event) {
        events.push_back({ListenerEvent::CheckBox, sender, event});
    }
    void onSlider(engine::CCObject* sender, engine::ui::SliderEventType event) {
        events.push_back({ListenerEvent::Slider, sender, event});
    }

    // Sets this recorder as the listener of the widget (and its view kind, if any).
    void listenTo(engine::ui::Widget* widget);

    // The events of one kind (optionally of one sender), in order.
    std::vector<int> of(ListenerEvent::Kind kind, engine::CCObject* sender = nullptr) const;
    // How many events of one kind and number.
    size_t count(ListenerEvent::Kind kind, int event, engine::CCObject* sender = nullptr) const;
    void clear() { events.clear(); }

    std::vector<ListenerEvent> events;
};

// A w x h PNG of one colour (RGBA, straight alpha).
bool writeSolidPng(const std::string& path, int w, int h, const unsigned char rgba[4]);
// A bitmap font of the digits 1, 2 and 3 (each 10 points wide, lines 20 high, all white) in
// `folder`: `name` and its page `name` + ".png".
bool writeDigitsFont(const std::string& folder, const std::string& name);
using controlstest::blockColor;
using controlstest::NineSliceCaps;
using controlstest::writeNineSlicePng;

}  // namespace widgetstest
