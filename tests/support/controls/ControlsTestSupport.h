#pragma once
// Shared pieces of the control tests: a label stand-in with a settable size, a touch driver
// that feeds the director's touch dispatcher in GL points, recording targets and delegates,
// and a nine-block image writer.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCNode.h"
#include "engine/base/CCProtocols.h"
#include "engine/touch/CCTouch.h"
#include "extensions/controls/CCControlTypes.h"
#include "extensions/scrollview/CCScrollView.h"

namespace controlstest {

using Journal = std::vector<std::string>;

// A coloured node that answers the label interface; its content size is set by the test and
// not derived from the text.
class FakeLabel : public engine::CCNodeRGBA, public engine::CCLabelProtocol {
public:
    // Autoreleased, initialised, with the given size.
    static FakeLabel* create(float width, float height, const char* text = "");
    void setString(const char* label) override { text_ = label != nullptr ? label : ""; ++setStringCalls; }
    const char* getString() override { return text_.c_str(); }
    int setStringCalls = 0;

private:
    std::string text_;
};

// Touches in GL points through the director's touch dispatcher.  Installs the identity
// view-to-GL converter for its lifetime (and puts the previous one back).
class TouchDriver {
public:
    TouchDriver();
    ~TouchDriver();
    TouchDriver(const TouchDriver&) = delete;
    TouchDriver& operator=(const TouchDriver&) = delete;

    // Finger `id` (0..4) at (x, y).
    void began(float x, float y, int id = 0);
    void moved(float x, float y, int id = 0);
    void ended(float x, float y, int id = 0);
    void cancelled(float x, float y, int id = 0);

private:
    void send(int kind, float x, float y, int id);
    engine::CCTouch* touches_[5] = {};
    engine::ViewToGLConverter previous_;
};

// A target whose handler writes the events it receives.
class ControlRecorder : public engine::CCObject {
public:
    void onEvent(engine::CCObject* sender, int event) {
        events.push_back(event);
        senders.push_back(sender);
        if (hook) hook(event);
    }
    void onOther(engine::CCObject*, int event) { others.push_back(event); }
    std::vector<int> events;
    std::vector<int> others;
    std::vector<engine::CCObject*> senders;
    std::function<void(int)> hook;
};

// Counts the scroll and zoom notifications of a scroll view and keeps the offsets seen.
class RecordingScrollDelegate : public engine::extension::CCScrollViewDelegate {
public:
    void scrollViewDidScroll(engine::extension::CCScrollView* view) override {
        ++scrolls;
        offsets.push_back(view->getContentOffset());
    }
    void scrollViewDidZoom(engine::extension::CCScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
    std::vector<engine::CCPoint> offsets;
};

// A PNG of w x h pixels cut into nine solid blocks by caps (left, top, right, bottom, in
// pixels from the image's edges, top row first).  Block colours: blockColor(col, row).
struct NineSliceCaps {
    int left, top, right, bottom;
};
// With `rotated` the picture is stored turned 90 degrees clockwise (h wide, w high), as a
// sprite sheet keeps a rotated frame.
bool writeNineSlicePng(const std::string& path, int w, int h, NineSliceCaps caps, bool rotated = false);
// The opaque colour of block (column 0..2 from the left, row 0..2 from the top), as RGBA.
void blockColor(int column, int row, unsigned char rgba[4]);

}  // namespace controlstest
