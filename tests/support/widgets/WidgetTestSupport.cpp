/*
 * Drives and observes widgets for tests, and makes the small images and font they draw with. A
 * recorder is attached to a widget by listenTo, its callbacks append to one shared event list, and
 * the query methods filter that list without changing it. Events therefore stay in arrival order
 * across kinds until the list is cleared.
 */
#include "tests/support/widgets/WidgetTestSupport.h"

#include <fstream>
#include <ostream>

#include "tests/support/writers/ImageWriters.h"

namespace widgetstest {

// With steps 4 and x going from 0 to 100, the moves land at 25, 50, 75 and 100. The last fraction
// is exactly 1; steps 0 sends only the began.
void WidgetTouch::press(const engine::CCPoint& from, const engine::CCPoint& to, int steps, int id) {
    began(from.x, from.y, id);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        moved(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, id);
    }
}

std::ostream& operator<<(std::ostream& out, const ListenerEvent& e) {
    // Indexed by the Kind value, so the order must match the enum.
    static const char* const kinds[] = {"touch", "scroll", "list", "page", "check box", "slider"};
    return out << kinds[e.kind] << "(" << e.sender << ", " << e.event << ")";
}

void ListenerRecorder::listenTo(engine::ui::Widget* widget) {
    using namespace engine::ui;
    widget->setTouchEventListener(this, toucheventselector(ListenerRecorder::onTouch));
    // The casts are separate tests, not an else chain, so a widget that is several of these types
    // gets a listener for each.
    if (auto* list = dynamic_cast<ListView*>(widget)) {
        list->setListViewEventListener(this, listvieweventselector(ListenerRecorder::onList));
    }
    if (auto* scroll = dynamic_cast<ScrollView*>(widget)) {
        scroll->setScrollViewEventListener(this, scrollvieweventselector(ListenerRecorder::onScroll));
    }
    if (auto* page = dynamic_cast<PageView*>(widget)) {
        page->setPageViewEventListener(this, pagevieweventselector(ListenerRecorder::onPage));
    }
    if (auto* box = dynamic_cast<CheckBox*>(widget)) {
        box->setSelectedEventListener(this, checkboxselectedeventselector(ListenerRecorder::onCheckBox));
    }
    if (auto* slider = dynamic_cast<Slider*>(widget)) {
        slider->setPercentEventListener(this, sliderpercentchangedselector(ListenerRecorder::onSlider));
    }
}

std::vector<int> ListenerRecorder::of(ListenerEvent::Kind kind, engine::CCObject* sender) const {
    std::vector<int> out;
    for (const ListenerEvent& e : events) {
        // A null sender matches every sender.
        if (e.kind == kind && (sender == nullptr || e.sender == sender)) out.push_back(e.event);
    }
    return out;
}

size_t ListenerRecorder::count(ListenerEvent::Kind kind, int event, engine::CCObject* sender) const {
    size_t n = 0;
    for (const ListenerEvent& e : events) {
        if (e.kind == kind && e.event == event && (sender == nullptr || e.sender == sender)) ++n;
    }
    return n;
}

bool writeSolidPng(const std::string& path, int w, int h, const unsigned char rgba[4]) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        for (int c = 0; c < 4; ++c) pixels[i + static_cast<size_t>(c)] = rgba[c];
    }
    return enginetest::writePngPixels(path, w, h, 4, pixels);
}

bool writeDigitsFont(const std::string& folder, const std::string& name) {
    const unsigned char white[4] = {255, 255, 255, 255};
    // The page image comes first, so a failure there leaves no font file written.
    if (!writeSolidPng(folder + "/" + name + ".png", 32, 32, white)) return false;
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    // Ids 49 to 51 are the character codes of 1, 2 and 3. Their cells start at x 0, 10 and 20, so
    // they end at 30, inside the 32 pixel page.
    out << "info face=\"d\" size=20 bold=0 padding=0,0,0,0 spacing=0,0\n"
           "common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=1 packed=0\n"
           "page id=0 file=\""
        << name << ".png\"\n"
        << "chars count=3\n"
           "char id=49 x=0 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
           "char id=50 x=10 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
           "char id=51 x=20 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    return static_cast<bool>(out);
}

}  // namespace widgetstest
