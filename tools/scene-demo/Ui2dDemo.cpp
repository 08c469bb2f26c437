// The demo "ui2d": colour and gradient layers, a menu of image items (activations logged),
// Latin and Chinese system-font labels with stroke and shadow, a bitmap-font label wrapped
// and centred, bar and radial progress timers, a clipping node over a draw-node stencil and a
// text field.  A click on the field attaches it (the keyboard opens; Return ends input);
// --type types into it once it is attached.
#include <cmath>
#include <string>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/draw_nodes/CCDrawNode.h"
#include "engine/labels/CCLabelBMFont.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCClippingNode.h"
#include "engine/misc_nodes/CCProgressTimer.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/text_input/CCTextFieldTTF.h"
#include "engine/touch/CCTouch.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

// Builds one touch-enabled layer whose widgets are all made in a single build pass and then driven
// by a frame counter. The build first keeps the design size and the text to type, then loads the
// sprite frames, because the add helpers place everything by that size and look pictures up by
// frame name. Each update moves both timers and turns the stripes by a fixed step per frame, so
// the picture depends on the frame count and not on elapsed time. Touches reach the text field
// through a shared hit test, while menu items report back through their tags.
const char* const kFont = "demo-font.fnt";
const char* const kMenuNames[] = {"Play", "Options", "Quit"};

class Ui2dDemo : public CCLayer {
public:
    bool build(const DemoContext& context) {
        if (!CCLayer::init()) return false;
        m_area = context.design;
        m_typeText = context.typeText;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("demo-ui.plist");

        // Added first at the default z-order, so the full-size gradient is drawn behind everything
        // the helpers add after it.
        addChild(CCLayerGradient::create(ccc4(40, 50, 110, 255), ccc4(10, 12, 30, 255)));
        addLabels();
        addMenu();
        addProgressTimers();
        addClipping();
        addTextField();

        setTouchEnabled(true);
        setTouchMode(kCCTouchesOneByOne);
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        CCLayer::update(dt);
        ++m_frames;
        // The order of these tests matters: the field is attached only when there is text to type,
        // and the text is sent only if attaching succeeded. The equality with 1 makes this a
        // single attempt.
        if (m_frames == 1 && !m_typeText.empty() && m_field != nullptr && m_field->attachWithIME()) {
            platform::TextInputBridge::typeText(m_typeText.data(), m_typeText.size());
        }
        // Frame 1 gives 42 + 1 = 43, frame 29 gives 98 + 1 = 99, and frame 30 wraps to 0 + 1 = 1.
        // The timers therefore step through odd values from 1 to 99, repeat every 50 frames, and
        // are never quite empty or full.
        const float percentage = std::fmod(40.0f + m_frames * 2.0f, 100.0f) + 1.0f;
        if (m_bar != nullptr) m_bar->setPercentage(percentage);
        if (m_dial != nullptr) m_dial->setPercentage(percentage);
        // At 1.5 degrees a frame, a full turn takes 240 frames.
        if (m_stripes != nullptr) m_stripes->setRotation(m_stripes->getRotation() + 1.5f);
    }

    // A click on the text field attaches it when the button comes up, as a tap does on a
    // phone: the touch ends before the keyboard shows, since touches are dropped from then
    // until Return ends input.
    bool ccTouchBegan(CCTouch* touch, CCEvent*) override { return touchesTheField(touch); }
    // Runs only for a touch that began on the field, since the began handler claims no other.
    // Testing again here means that sliding off before release cancels the click.
    void ccTouchEnded(CCTouch* touch, CCEvent*) override {
        if (touchesTheField(touch)) m_field->attachWithIME();
    }

    // The tag is the item's index in kMenuNames, set in addMenu; the range check keeps an
    // unexpected tag from reading past the three names.
    void menuActivated(CCObject* sender) {
        const int tag = static_cast<CCNode*>(sender)->getTag();
        CCLog("scene-demo: menu item \"%s\" activated", tag >= 0 && tag < 3 ? kMenuNames[tag] : "?");
    }

private:
    void addLabels() {
        CCLabelTTF* latin = CCLabelTTF::create("Labels, layers and menus", "", 40);
        latin->enableStroke(ccc3(20, 20, 60), 2);
        latin->enableShadow(CCSize(3, -3), 0.6f, 1);
        latin->setPosition(CCPoint(m_area.width / 2, m_area.height - 50));
        addChild(latin);
        CCLabelTTF* chinese = CCLabelTTF::create("你好，世界！二维界面", "", 40);
        chinese->setColor(ccc3(255, 220, 120));
        chinese->enableStroke(ccc3(120, 20, 20), 2);
        chinese->enableShadow(CCSize(3, -3), 0.6f, 1);
        chinese->setPosition(CCPoint(m_area.width / 2, m_area.height - 110));
        addChild(chinese);

        // The width passed here is the wrapping limit, leaving 30 units free on either side of the
        // centred label.
        CCLabelBMFont* dots = CCLabelBMFont::createWithLayout(
            "The quick brown fox jumps over the lazy dog 0123456789 AVA", kFont, m_area.width - 60,
            kCCTextAlignmentCenter, CCPoint(0, 0));
        if (dots != nullptr) {
            dots->setPosition(CCPoint(m_area.width / 2, m_area.height - 230));
            addChild(dots);
        } else {
            CCLog("scene-demo: %s did not load (are the demo assets built?)", kFont);
        }
    }

    void addMenu() {
        CCMenu* menu = CCMenu::create();
        for (int i = 0; i < 3; ++i) {
            CCMenuItemSprite* item = CCMenuItemSprite::createWithTarget(
                CCSprite::createWithSpriteFrameName("button-normal.png"),
                CCSprite::createWithSpriteFrameName("button-selected.png"),
                CCSprite::createWithSpriteFrameName("button-disabled.png"), this,
                menu_selector(Ui2dDemo::menuActivated));
            // Skipping a failed item leaves the others' tags and places unchanged, as both come
            // from i and not from the number of items added.
            if (item == nullptr) continue;
            item->setTag(i);
            // Relative to the menu's own position: 70, 0 and -70, so the first name stands at the
            // top.
            item->setPosition(CCPoint(0, 70.0f - 70.0f * i));
            if (CCLabelBMFont* caption = CCLabelBMFont::create(kMenuNames[i], kFont)) {
                // A child's position counts from the item's lower left corner, so half the content
                // size centres the caption.
                caption->setPosition(CCPoint(item->getContentSize().width / 2, item->getContentSize().height / 2));
                item->addChild(caption);
            }
            // The last item, "Quit", shows its disabled picture and does not activate, so its name
            // is not logged.
            if (i == 2) item->setEnabled(false);
            menu->addChild(item, i);
        }
        menu->setPosition(CCPoint(150, m_area.height - 430));
        addChild(menu);
    }

    // Each timer over a faint copy of its whole image, so the part it shows reads as a part.
    void addProgressTimers() {
        // These positions and scales must match those given to the timers below, or the copies
        // will show beside the moving parts instead of under them. The copies are added before the
        // timers and so lie behind them.
        const struct {
            const char* frame;
            float y, scale;
        } ghosts[] = {{"bar.png", m_area.height - 360, 1.0f}, {"dial.png", m_area.height - 480, 1.5f}};
        for (const auto& ghost : ghosts) {
            if (CCSprite* sprite = CCSprite::createWithSpriteFrameName(ghost.frame)) {
                sprite->setOpacity(60);
                sprite->setScale(ghost.scale);
                sprite->setPosition(CCPoint(m_area.width - 170, ghost.y));
                addChild(sprite);
            }
        }
        m_bar = CCProgressTimer::create(CCSprite::createWithSpriteFrameName("bar.png"));
        if (m_bar != nullptr) {
            m_bar->setType(kCCProgressTimerTypeBar);
            // The midpoint on the left edge with change along x only makes the bar grow from left
            // to right at full height; at 43 percent its left 43 percent shows.
            m_bar->setMidpoint(CCPoint(0, 0.5f));
            m_bar->setBarChangeRate(CCPoint(1, 0));
            m_bar->setPosition(CCPoint(m_area.width - 170, m_area.height - 360));
            addChild(m_bar);
        }
        m_dial = CCProgressTimer::create(CCSprite::createWithSpriteFrameName("dial.png"));
        if (m_dial != nullptr) {
            m_dial->setType(kCCProgressTimerTypeRadial);
            m_dial->setScale(1.5f);
            m_dial->setPosition(CCPoint(m_area.width - 170, m_area.height - 480));
            addChild(m_dial);
        }
    }

    // Stripes turning behind a five-pointed star: only the star shows them.
    void addClipping() {
        CCDrawNode* star = CCDrawNode::create();
        CCPoint points[10];
        // Ten corners, 36 degrees apart and counterclockwise from straight up: even indices are
        // tips at radius 120, odd ones are notches at radius 50. Point 0 is (0, 120) and point 1
        // about (-29.4, 40.5).
        for (int i = 0; i < 10; ++i) {
            const float angle = static_cast<float>(M_PI / 2 + i * M_PI / 5);
            const float radius = i % 2 == 0 ? 120.0f : 50.0f;
            points[i] = CCPoint(radius * std::cos(angle), radius * std::sin(angle));
        }
        // The fill of a concave polygon is a fan from its first point: draw the star as five
        // triangles around a pentagon instead.
        CCPoint pentagon[5];
        for (int i = 0; i < 5; ++i) pentagon[i] = points[2 * i + 1];
        const ccColor4F white{1, 1, 1, 1};
        const ccColor4F none{0, 0, 0, 0};
        star->drawPolygon(pentagon, 5, white, 0, none);
        for (int i = 0; i < 5; ++i) {
            // Each tip is joined to the notch on either side. Adding 9 modulo 10 steps back one
            // corner without a negative index: i = 0 uses corners 9, 0, 1 and i = 4 uses 7, 8, 9.
            const CCPoint tip[3] = {points[(2 * i + 9) % 10], points[2 * i], points[2 * i + 1]};
            star->drawPolygon(tip, 3, white, 0, none);
        }
        CCClippingNode* clip = CCClippingNode::create(star);
        clip->setPosition(CCPoint(150, m_area.height - 670));

        m_stripes = CCNode::create();
        const ccColor4B colours[] = {ccc4(230, 60, 60, 255), ccc4(250, 210, 60, 255), ccc4(60, 190, 90, 255),
                                     ccc4(60, 120, 230, 255)};
        // Ten stripes of 30 fill a 300 by 300 square centred on the node's origin, the point it
        // turns about. The square reaches at least 150 from there in every direction, more than
        // the star's 120, so no gap shows in the star at any angle.
        for (int i = 0; i < 10; ++i) {
            CCLayerColor* stripe = CCLayerColor::createWithSize(colours[i % 4], 300, 30);
            stripe->setPosition(CCPoint(-150, -150 + 30.0f * i));
            m_stripes->addChild(stripe);
        }
        clip->addChild(m_stripes);
        addChild(clip);
    }

    void addTextField() {
        CCLayerColor* panel = CCLayerColor::createWithSize(ccc4(0, 0, 0, 140), m_area.width - 80, 70);
        // The panel spans y 95 to 165, so its middle is the 130 at which the field is centred; the
        // field is 20 narrower and 14 lower, which leaves an even margin.
        panel->setPosition(CCPoint(40, 95));
        addChild(panel);
        m_field = CCTextFieldTTF::createWithPlaceHolder("<click here, then type>", CCSize(m_area.width - 100, 56),
                                                        kCCTextAlignmentLeft, "", 36);
        if (m_field == nullptr) return;
        m_field->setPosition(CCPoint(m_area.width / 2, 130));
        addChild(m_field);
    }

    // The bounding box is expressed in the parent's coordinates, so the touch is converted to the
    // parent's space and not to the field's own.
    bool touchesTheField(CCTouch* touch) {
        return m_field != nullptr &&
               m_field->boundingBox().containsPoint(m_field->getParent()->convertTouchToNodeSpace(touch));
    }

    CCSize m_area;
    std::string m_typeText;
    unsigned int m_frames = 0;
    // These pointers are not retained here: the node tree keeps the objects alive, the stripes
    // through the clipping node. A timer or field that could not be created stays null, hence the
    // checks before use.
    CCProgressTimer* m_bar = nullptr;
    CCProgressTimer* m_dial = nullptr;
    CCNode* m_stripes = nullptr;
    CCTextFieldTTF* m_field = nullptr;
};

}  // namespace

CCScene* makeUi2dDemo(const DemoContext& context) {
    return sceneWith<Ui2dDemo>(context);
}

}  // namespace scenedemo
