// Bytes build a tree of layouts of the four types (absolute, linear vertical and horizontal,
// relative) with children of chosen sizes, anchors, margins, gravities, aligns 0 to 25 and
// relative names from a four-letter alphabet (so reference cycles come easily), percent sizes
// and positions, clipping, children of every plain kind (buttons, check boxes, sliders,
// loading bars and the three labels, in either image mode), and then run a script of
// relayouts, resizes, removals, draws, touches through a host layer and the kinds' own
// operations (percents, modes, directions, texts, clones).  Every layout pass must end; with the finite inputs used here
// every position must stay finite; nothing may crash or leak.  No GL: a recorder stands in.
#include "fuzz/FuzzTarget.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLRecorder.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "engine/touch/CCTouch.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/TouchGroup.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace widget_layout_fuzz {

namespace {

using engine::CCPoint;
using engine::CCSize;
using namespace engine::ui;

// One more than a byte modulo this is the number of layouts, so a run has 1 to 8 of them.
constexpr int kMaxLayouts = 8;
// A layout starts with 0 to 10 children. Cloning stops at twice this number, while plain additions
// are held back only by the number of steps.
constexpr int kMaxChildren = 10;
// Script steps are numbered 0 to 199, so a failure reported for step 200 comes from the final
// check after the script.
constexpr int kMaxSteps = 200;

// Reads the input from front to back and answers 0 once it is used up, so the building code needs
// no length checks and a short input still gives a complete tree. Only the script loop asks
// more(). The bytes are borrowed and must outlive the cursor.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return pos_ < size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // -128 .. 127
    float signedSmall() { return static_cast<float>(static_cast<int8_t>(byte())); }
    // Covers 0 to 1 with both ends included: byte 0 gives 0, byte 51 gives 0.2 and byte 255 gives
    // 1.
    float fraction() { return static_cast<float>(byte()) / 255.0f; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The modulo in name() must match the length of this array. The empty string is one of the
// choices.
const char* const kNames[] = {"", "a", "b", "c", "d"};

const char* name(Cursor& in) { return kNames[in.byte() % 5]; }

// Sets the size, anchor and position from bytes, then lets the bits of one flag byte add the rest.
// Flags 21 (16 + 4 + 1), for instance, give a percent size, touch and a relative parameter, but no
// percent position and no linear parameter. Bits 8 and 16 may both be set; the relative parameter
// is then handed over after the linear one.
void configureChild(Widget* child, Cursor& in) {
    child->ignoreContentAdaptWithSize(false);
    child->setSize(CCSize(in.byte(), in.byte()));
    child->setAnchorPoint(CCPoint(in.fraction(), in.fraction()));
    // Each coordinate runs from -512 to 508 in steps of 4.
    child->setPosition(CCPoint(in.signedSmall() * 4, in.signedSmall() * 4));
    const uint8_t flags = in.byte();
    if (flags & 1) {
        child->setSizeType(kSizePercent);
        // A byte of 100 gives 1.0 and 255 gives 2.55, so values well above 1 are tried too.
        child->setSizePercent(CCPoint(in.byte() / 100.0f, in.byte() / 100.0f));
    }
    if (flags & 2) {
        child->setPositionType(kPositionPercent);
        child->setPositionPercent(CCPoint(in.byte() / 100.0f, in.byte() / 100.0f));
    }
    child->setTouchEnabled((flags & 4) != 0);
    // Read whatever the flags say, so these four bytes are used up even when no layout parameter
    // is made. Both kinds of parameter share the one margin.
    const engine::ui::Margin margin(in.signedSmall(), in.signedSmall(), in.signedSmall(), in.signedSmall());
    if (flags & 8) {
        LinearLayoutParameter* linear = LinearLayoutParameter::create();
        linear->setGravity(static_cast<LinearGravity>(in.byte() % 8));
        linear->setMargin(margin);
        child->setLayoutParameter(linear);
    }
    if (flags & 16) {
        RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
        relative->setAlign(static_cast<RelativeAlign>(in.byte() % 26));
        // The child's own name and the name it refers to are drawn separately, so a child can
        // refer to itself, to a sibling that refers back, or to a name no sibling has.
        relative->setRelativeName(name(in));
        relative->setRelativeToWidgetName(name(in));
        relative->setMargin(margin);
        child->setLayoutParameter(relative);
    }
}

// The kinds' own operations, chosen by a byte; values are bytes, some far out of range.
void operate(Widget* widget, Cursor& in) {
    const uint8_t op = in.byte();
    // Runs from -256 to 254: byte 0x9C is -100 as a signed value and gives -200. It is read for
    // every kind, also for those that do not use it.
    const int value = static_cast<int>(in.signedSmall()) * 2;
    // The first cast that fits decides the kind. A plain Widget fits none, so only the two common
    // operations at the end can touch it.
    if (auto* button = dynamic_cast<Button*>(widget)) {
        if (op & 1) button->setScale9Enabled(!button->isScale9Enabled());
        if (op & 2) button->setPressedActionEnabled(!button->isPressedActionEnabled());
        if (op & 4) button->setCapInsets(engine::CCRect(in.byte(), in.byte(), in.byte(), in.byte()));
        // Bit 16 counts only together with bit 8: op 8 sets "Ok", op 24 sets an empty title, and
        // op 16 alone leaves the title as it is.
        if (op & 8) button->setTitleText(op & 16 ? "" : "Ok");
        if (op & 32) button->setBright(!button->isBright());
    } else if (auto* box = dynamic_cast<CheckBox*>(widget)) {
        box->setSelectedState((op & 1) != 0);
        if (op & 2) box->setBright(!box->isBright());
    } else if (auto* slider = dynamic_cast<Slider*>(widget)) {
        if (op & 1) slider->setScale9Enabled(!slider->isScale9Enabled());
        slider->setPercent(value);
    } else if (auto* bar = dynamic_cast<LoadingBar*>(widget)) {
        if (op & 1) bar->setScale9Enabled(!bar->isScale9Enabled());
        if (op & 2) bar->setDirection(in.byte() % 3);
        bar->setPercent(value);
    } else if (auto* bitmap = dynamic_cast<LabelBMFont*>(widget)) {
        if (op & 1) bitmap->setFntFile("none.fnt");
        bitmap->setText(op & 2 ? "" : "12");
    } else if (auto* label = dynamic_cast<Label*>(widget)) {
        label->setTouchScaleChangeEnabled((op & 1) != 0);
        if (op & 2) label->setText(op & 4 ? "" : "Ab");
        if (op & 8) label->setTextAreaSize(CCSize(in.byte(), in.byte()));
    } else if (auto* atlas = dynamic_cast<LabelAtlas*>(widget)) {
        atlas->setProperty(op & 1 ? "0123" : "", op & 2 ? "none.png" : "", value, in.byte(), op & 4 ? "0" : "");
    }
    // Bits 64 and 128 lie above the bits that the kinds use, so these two toggles combine with any
    // operation above. The first one can undo the setting that configureChild made.
    if (op & 64) widget->ignoreContentAdaptWithSize(!widget->isIgnoreContentAdaptWithSize());
    if (op & 128) widget->setFlipX(!widget->isFlipX());
}

// A child of one of the palette's kinds.
Widget* makeChild(Cursor& in) {
    // Remainder 0 falls to the default, so once the input is used up the new children are plain
    // widgets of size zero. The child is configured before its first operation, which therefore
    // meets a widget that already has its size and parameters.
    Widget* child = nullptr;
    switch (in.byte() % 8) {
        case 1: child = Button::create(); break;
        case 2: child = CheckBox::create(); break;
        case 3: child = Slider::create(); break;
        case 4: child = LoadingBar::create(); break;
        case 5: child = LabelBMFont::create(); break;
        case 6: child = Label::create(); break;
        case 7: child = LabelAtlas::create(); break;
        default: child = Widget::create(); break;
    }
    configureChild(child, in);
    operate(child, in);
    return child;
}

// Walks the whole subtree and aborts at the first infinite or NaN coordinate or side, which the
// fuzzer records as a crash. The values are printed first, because the abort leaves no other trace
// of them. The cast of the children holds because run() adds nothing but widgets below the group's
// root widget.
void checkFinite(Widget* widget, int step) {
    const CCPoint& p = widget->getPosition();
    const CCSize& s = widget->getSize();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(s.width) || !std::isfinite(s.height)) {
        std::fprintf(stderr, "widget_layout_fuzz: step %d: a widget at (%g, %g) sized %g x %g\n", step, p.x,
                     p.y, s.width, s.height);
        abort();
    }
    engine::CCArray* children = widget->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        checkFinite(static_cast<Widget*>(children->objectAtIndex(i)), step);
    }
}

// Goes through the tree from the top down: a parent has its turn before its children, so whatever
// its pass changes in a child is in place when the child's own turn comes.
void layOut(Widget* widget) {
    widget->sortAllChildren();
    engine::CCArray* children = widget->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
        layOut(static_cast<Widget*>(children->objectAtIndex(i)));
}

// Builds the tree, plays the script and takes everything down again. Input left over after the
// last step is ignored.
void run(const uint8_t* data, size_t size) {
    Cursor in(data, size);
    engine::RefPtr<engine::CCNode> root = engine::RefPtr<engine::CCNode>::adopt(new engine::CCNode());
    root->setContentSize(CCSize(480, 320));
    // No running scene does this here, so the root is entered by hand, before anything is added to
    // it. The onExit() at the end is its counterpart.
    root->onEnter();
    TouchGroup* group = TouchGroup::create();
    root->addChild(group);

    std::vector<Layout*> layouts;
    const int layoutCount = 1 + in.byte() % kMaxLayouts;
    for (int i = 0; i < layoutCount; ++i) {
        Layout* layout = Layout::create();
        layout->setSize(CCSize(in.byte() * 2.0f, in.byte() * 2.0f));
        layout->setPosition(CCPoint(in.byte(), in.byte()));
        layout->setLayoutType(static_cast<LayoutType>(in.byte() % 4));
        const uint8_t clipping = in.byte();
        layout->setClippingType(static_cast<LayoutClippingType>(clipping & 1));
        layout->setClippingEnabled((clipping & 2) != 0);
        layout->setTouchEnabled((clipping & 4) != 0);
        const int children = in.byte() % (kMaxChildren + 1);
        for (int c = 0; c < children; ++c) layout->addChild(makeChild(in));
        // Picks an earlier layout or, when the result equals their number, the group. With two
        // layouts so far, byte 4 gives 1 and nests the new one in layouts[1], while byte 5 gives 2
        // and puts it in the group. The first layout has only the group to go to. As a parent is
        // always older than its child, the tree cannot contain a loop.
        const size_t parent = in.byte() % (layouts.size() + 1);
        if (parent == layouts.size()) {
            group->addWidget(layout);
        } else {
            layouts[parent]->addChild(layout);
        }
        layouts.push_back(layout);
    }

    // One touch object serves all the steps. It belongs to this function, which releases it after
    // the script.
    engine::CCTouch* touch = new engine::CCTouch();
    // The input is tested only at the start of a step, so a step that runs out midway finishes
    // with zeros.
    for (int step = 0; step < kMaxSteps && in.more(); ++step) {
        Layout* target = layouts[in.byte() % layouts.size()];
        const int action = in.byte() % 11;
        switch (action) {
            case 0:
                // Finite values are demanded only right after a full layout pass, here and once
                // more after the script.
                layOut(group->getRootWidget());
                checkFinite(group->getRootWidget(), step);
                break;
            case 1:
                target->setSize(CCSize(in.byte() * 2.0f, in.byte() * 2.0f));
                break;
            case 2:
                target->setLayoutType(static_cast<LayoutType>(in.byte() % 4));
                break;
            case 3:
                target->addChild(makeChild(in));
                break;
            case 4: {
                engine::CCArray* children = target->getChildren();
                // Guards the modulo below, which must not divide by zero.
                if (children->count() > 0) {
                    Widget* child =
                        static_cast<Widget*>(children->objectAtIndex(in.byte() % children->count()));
                    // Layouts stay: the script keeps pointers to them.
                    if (child->getWidgetType() != kWidgetTypeContainer) target->removeChild(child);
                }
                break;
            }
            case 5:
                root->visit();
                break;
            case 6:
                // Points reach 510 on both axes, so some fall outside the 480 by 320 root.
                touch->setTouchInfo(0, in.byte() * 2.0f, in.byte() * 2.0f);
                // A touch that nobody claims gets no further events. A claimed one is always moved
                // and then either cancelled or ended, so no touch stays open between steps.
                if (!group->ccTouchBegan(touch, nullptr)) break;
                touch->setTouchInfo(0, in.byte() * 2.0f, in.byte() * 2.0f);
                group->ccTouchMoved(touch, nullptr);
                if (in.byte() & 1) {
                    group->ccTouchCancelled(touch, nullptr);
                } else {
                    group->ccTouchEnded(touch, nullptr);
                }
                break;
            case 7:
                target->setClippingEnabled(!target->isClippingEnabled());
                break;
            case 8:
                // A fixed time step keeps the run independent of the clock, so the same bytes
                // replay the same way.
                engine::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
                break;
            case 9:
            // Both actions pick a child in the same way and pass over layouts, so a clone never
            // copies a nested layout.
            case 10: {
                engine::CCArray* children = target->getChildren();
                if (children->count() == 0) break;
                Widget* child = static_cast<Widget*>(children->objectAtIndex(in.byte() % children->count()));
                if (child->getWidgetType() == kWidgetTypeContainer) break;
                if (action == 9) {
                    operate(child, in);
                } else if (target->getChildrenCount() < kMaxChildren * 2) {
                    target->addChild(child->clone());
                }
                break;
            }
        }
    }
    layOut(group->getRootWidget());
    checkFinite(group->getRootWidget(), kMaxSteps);
    touch->release();
    // The root leaves the stage while its children are still attached, so that they can be told as
    // well; only then are they removed.
    root->onExit();
    root->removeAllChildrenWithCleanup(true);
}

}  // namespace

// Runs once, before the first input. The log sink is allocated and never freed, so it stays valid
// for anything logged while the process exits.
ENGINE_FUZZ_INITIALIZE(widget_layout_fuzz)(int*, char***) {
    static engine::DiscardLogSink* discard = new engine::DiscardLogSink();
    engine::setLogSink(discard);
    engine::markMainThread();
    // Touch points are GL points as given.
    engine::setViewToGLConverter([](const CCPoint& p) { return p; });
    engine::CCDirector::sharedDirector();
    return 0;
}

// The recorder is declared first and so goes last: objects that die when the pool is popped can
// still make GL calls into it. The pool encloses run(), so autoreleased objects do not pile up
// from one input to the next.
ENGINE_FUZZ_TARGET(widget_layout_fuzz)(const uint8_t* data, size_t size) {
    engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
    engine::CCPoolManager::sharedPoolManager()->push();
    run(data, size);
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}

}  // namespace widget_layout_fuzz
