// The demo "controls": a table of 100 rows, each a nine-slice frame with a label, in a
// clipped scroll view (a drag scrolls, a fling slows down and bounces back; a click on a row
// logs "cell touched N"); nine-slice frames at several sizes; and push buttons in their
// normal, highlighted and disabled looks (a click highlights a button and logs its events);
// an account box and a password box (a click starts editing; with --type the account box
// opens and the text is typed through the text bridge's scripted source).  Typed text is
// never logged: the boxes log only their events.
#include <string>

#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCControlButton.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/editbox/CCEditBox.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "extensions/scrollview/CCTableView.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;
using namespace engine::extension;

namespace scenedemo {
namespace {

const char* const kFrameNormal = "frame-normal.png";
const char* const kFramePressed = "frame-pressed.png";
const char* const kFrameDisabled = "frame-disabled.png";
constexpr unsigned int kRows = 100;
constexpr float kRowHeight = 44;
// Tags tell the children of one row cell apart; tableCellAtIndex finds the label of a reused cell
// by this one.
constexpr int kLabelTag = 1;
constexpr int kFrameTag = 2;

// Returns string literals, so the result can go straight into a log call. A value outside the list
// gives "?" rather than null.
const char* eventName(int event) {
    switch (event) {
        case CCControlEventTouchDown: return "touch down";
        case CCControlEventTouchDragInside: return "drag inside";
        case CCControlEventTouchDragOutside: return "drag outside";
        case CCControlEventTouchDragEnter: return "drag enter";
        case CCControlEventTouchDragExit: return "drag exit";
        case CCControlEventTouchUpInside: return "touch up inside";
        case CCControlEventTouchUpOutside: return "touch up outside";
        case CCControlEventTouchCancel: return "touch cancel";
        default: return "?";
    }
}

// The table, the buttons and the edit boxes all call back into this one object through plain
// pointers, so it must stay alive while they can still report to it.
class ControlsDemo : public CCLayer, public CCTableViewDataSource, public CCTableViewDelegate,
                     public CCEditBoxListener {
public:
    // The boxes may outlive this body, since the base class lets go of the children only
    // afterwards; clearing the listener keeps them from calling a half-destroyed object. Either
    // pointer is still null when build gave up early.
    ~ControlsDemo() override {
        for (CCEditBox* box : {m_account, m_password}) {
            if (box != nullptr) box->setDelegate(nullptr);
        }
    }

    // A false answer makes sceneWith delete the layer, so each early return may leave the layer
    // partly filled.
    bool build(const DemoContext& context) {
        if (!CCLayer::init()) return false;
        const CCSize area = context.design;
        m_typeText = context.typeText;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("demo-controls.plist");
        // The load call's result is not looked at; finding one known frame in the cache is the
        // test that the sheet arrived.
        if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(kFrameNormal) == nullptr) {
            CCLog("scene-demo: cannot load demo-controls.plist");
            return false;
        }
        addChild(CCLayerColor::create(ccc4(24, 28, 44, 255)));

        // The list: a top-down table in the upper left.
        m_rowWidth = area.width * 0.47f;
        // The row width has to be set before this point, because the table asks cellSizeForTable
        // for it while laying out rows.
        CCTableView* table = CCTableView::create(this, CCSize(m_rowWidth, area.height * 0.58f));
        table->setDelegate(this);
        // Chosen before the reload, so that the rows are laid out with row 0 at the top.
        table->setVerticalFillOrder(kCCTableViewFillTopDown);
        table->reloadData();
        table->setPosition(CCPoint(area.width * 0.03f, area.height * 0.37f));
        addChild(table);

        // Frames at several sizes from one 30 x 30 picture, in the upper right.
        const float column = area.width * 0.53f;
        // The column runs from 0.53 to 0.97 of the width, which leaves the same 3% margin on the
        // right as the table has on the left.
        const float columnWidth = area.width * 0.44f;
        const CCSize sizes[] = {CCSize(columnWidth, 60), CCSize(columnWidth * 0.35f, 160),
                                CCSize(columnWidth * 0.55f, 100)};
        // Places are centres. The second frame is 0.35 of the column wide and centred at 0.175, so
        // it starts at the column's left edge; the third is 0.55 wide and centred at 0.725, so it
        // spans 0.45 to 1.0 and ends at the right edge. The two arrays are paired by index.
        const CCPoint places[] = {CCPoint(column + columnWidth / 2, area.height * 0.9f),
                                  CCPoint(column + columnWidth * 0.175f, area.height * 0.7f),
                                  CCPoint(column + columnWidth * 0.725f, area.height * 0.7f)};
        for (int i = 0; i < 3; ++i) {
            CCScale9Sprite* frame = CCScale9Sprite::createWithSpriteFrameName(kFrameNormal);
            if (frame == nullptr) return false;
            // Setting the size, not the scale, stretches only the middle slices and keeps the
            // corners undistorted.
            frame->setContentSize(sizes[i]);
            frame->setPosition(places[i]);
            addChild(frame);
        }

        // Buttons along the bottom: normal, shown highlighted, disabled.
        const char* titles[] = {"Normal", "Highlighted", "Disabled"};
        for (int i = 0; i < 3; ++i) {
            CCControlButton* button = makeButton(titles[i]);
            if (button == nullptr) return false;
            // The centres fall at 0.18, 0.50 and 0.82 of the width.
            button->setPosition(CCPoint(area.width * (0.18f + 0.32f * static_cast<float>(i)), area.height * 0.2f));
            addChild(button);
            if (i == 1) {
                // With the touch zoom on, highlighting would also enlarge the button. It is off
                // just while the look is set by code, and on again for real touches.
                button->setZoomOnTouchDown(false);
                button->setHighlighted(true);
                button->setZoomOnTouchDown(true);
            }
            if (i == 2) button->setEnabled(false);
        }

        // Text entry on the right, under the frames: an account box and a password box.
        m_account = makeEditBox("account", CCSize(columnWidth, 44));
        m_password = makeEditBox("password", CCSize(columnWidth, 44));
        // Checked before either box is used or added; the calls below rely on both pointers.
        if (m_account == nullptr || m_password == nullptr) return false;
        m_account->setPosition(CCPoint(column + columnWidth / 2, area.height * 0.48f));
        m_password->setPosition(CCPoint(column + columnWidth / 2, area.height * 0.38f));
        // The flag goes on before the text, so the box never holds the text unmasked.
        m_password->setInputFlag(kEditBoxInputFlagPassword);
        m_password->setText("s3cret");
        addChild(m_account);
        addChild(m_password);
        scheduleUpdate();
        return true;
    }

    // --type: the first frame opens the account box and types the text.
    void update(float dt) override {
        CCLayer::update(dt);
        // The increment stands first so that it runs on every frame, whatever the other tests say.
        // Only the call that brings the count to 1 gets past this line, so the text is typed at
        // most once.
        if (++m_frames != 1 || m_typeText.empty() || m_account->getEditBoxImpl() == nullptr) return;
        // The box must be open before the text is sent, because typeText names no target.
        m_account->getEditBoxImpl()->openKeyboard();
        platform::TextInputBridge::typeText(m_typeText.data(), m_typeText.size());
    }

    // Edit box listener: events only, never the text.
    void onEditingBegan(CCEditBox* box) override { CCLog("scene-demo: edit box \"%s\": began", boxName(box)); }
    void onEditingEnded(CCEditBox* box) override { CCLog("scene-demo: edit box \"%s\": ended", boxName(box)); }
    void onTextChanged(CCEditBox*, const std::string&) override {}
    void onReturn(CCEditBox* box) override { CCLog("scene-demo: edit box \"%s\": return", boxName(box)); }

    // Data source.
    CCSize cellSizeForTable(CCTableView*) override { return CCSize(m_rowWidth, kRowHeight); }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return kRows; }
    // Children are built only for a new cell, while the text is set on every call. A cell that
    // last showed row 3 would otherwise still read "row 3" when it comes back as row 12.
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int index) override {
        CCTableViewCell* cell = table->dequeueCell();
        // Null means that no cell is waiting for reuse.
        if (cell == nullptr) {
            cell = CCTableViewCell::create();
            CCScale9Sprite* frame = CCScale9Sprite::createWithSpriteFrameName(kFrameNormal);
            if (frame != nullptr) {
                frame->setAnchorPoint(CCPoint(0, 0));
                // An inset of 2 points on each side: the frame is 44 - 4 = 40 high, and
                // neighbouring rows show a gap of 4 between their frames.
                frame->setPosition(CCPoint(2, 2));
                frame->setContentSize(CCSize(m_rowWidth - 4, kRowHeight - 4));
                cell->addChild(frame, 0, kFrameTag);
            }
            CCLabelTTF* label = CCLabelTTF::create("", "Helvetica", 20);
            label->setAnchorPoint(CCPoint(0, 0.5f));
            label->setPosition(CCPoint(16, kRowHeight / 2));
            cell->addChild(label, 1, kLabelTag);
        }
        if (auto* label = dynamic_cast<CCLabelTTF*>(cell->getChildByTag(kLabelTag))) {
            label->setString(("row " + std::to_string(index)).c_str());
        }
        return cell;
    }

    // Delegate.
    void scrollViewDidScroll(CCScrollView*) override {}
    void scrollViewDidZoom(CCScrollView*) override {}
    // The index is read from the cell at the time of the touch, since one cell serves different
    // rows as the list scrolls.
    void tableCellTouched(CCTableView*, CCTableViewCell* cell) override { CCLog("cell touched %u", cell->getIdx()); }

    // The cast needs no check because makeButton is the only place that registers this handler,
    // and it does so on buttons.
    void buttonEvent(CCObject* sender, int event) {
        auto* button = static_cast<CCControlButton*>(sender);
        // The normal state's title identifies the button even while it is highlighted or disabled.
        const CCString* title = button->getTitleForState(CCControlStateNormal);
        CCLog("scene-demo: button \"%s\": %s", title != nullptr ? title->getCString() : "", eventName(event));
    }

private:
    // Compares pointers, so any box other than the password box is reported as "account".
    const char* boxName(CCEditBox* box) const { return box == m_password ? "password" : "account"; }

    // Sets what both boxes share; position, password flag and starting text are left to build. The
    // listener set here is the one the destructor clears.
    CCEditBox* makeEditBox(const char* placeholder, const CCSize& size) {
        CCEditBox* box = CCEditBox::create(size, CCScale9Sprite::createWithSpriteFrameName(kFrameDisabled));
        if (box == nullptr) return nullptr;
        box->setFontName("Helvetica");
        box->setFontSize(22);
        box->setFontColor(ccc3(255, 255, 255));
        box->setPlaceHolder(placeholder);
        box->setMaxLength(20);
        box->setReturnType(kKeyboardReturnTypeDone);
        box->setDelegate(this);
        return box;
    }

    CCControlButton* makeButton(const char* title) {
        CCScale9Sprite* normal = CCScale9Sprite::createWithSpriteFrameName(kFrameNormal);
        CCScale9Sprite* pressed = CCScale9Sprite::createWithSpriteFrameName(kFramePressed);
        CCScale9Sprite* disabled = CCScale9Sprite::createWithSpriteFrameName(kFrameDisabled);
        // All three looks are required, so one missing frame fails the button and with it the
        // whole demo.
        if (normal == nullptr || pressed == nullptr || disabled == nullptr) return nullptr;
        CCControlButton* button = CCControlButton::create(CCLabelTTF::create(title, "Helvetica", 22), normal);
        if (button == nullptr) return nullptr;
        button->setBackgroundSpriteForState(pressed, CCControlStateHighlighted);
        button->setBackgroundSpriteForState(disabled, CCControlStateDisabled);
        button->setTitleColorForState(ccc3(40, 30, 10), CCControlStateHighlighted);
        button->setPreferredSize(CCSize(180, 64));
        // The mask takes in the eight lowest event bits, so one handler receives presses, drags,
        // releases and cancels, and eventName tells them apart.
        button->addTargetWithActionForControlEvents(this, cccontrol_selector(ControlsDemo::buttonEvent), 0xFF);
        return button;
    }

    float m_rowWidth = 300;
    // Kept for later calls only; the layer's child list is what holds the boxes once they are
    // added.
    CCEditBox* m_account = nullptr;
    CCEditBox* m_password = nullptr;
    std::string m_typeText;
    int m_frames = 0;
};

}  // namespace

CCScene* makeControlsDemo(const DemoContext& context) { return sceneWith<ControlsDemo>(context); }

}  // namespace scenedemo
