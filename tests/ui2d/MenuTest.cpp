// Menus and menu items: touch scripts through the view, image states and the defaults.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/layers/CCMenu.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "engine/touch/CCTouchHandler.h"
#include "tests/director/DirectorFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// A sprite item with plain nodes as images that writes its state changes into a journal.
class RecItem : public CCMenuItemSprite {
public:
    // Builds an item with a normal image only, so selecting or disabling it has no other image to
    // show. The item is autoreleased: a menu or another owner must take it before the pool is
    // emptied.
    static RecItem* make(Journal* journal, const char* name, float x, float y, CCObject* target = nullptr,
                         SEL_MenuHandler selector = nullptr) {
        auto* item = new RecItem();
        // Journal and name are set before the item is initialised, because the overrides below use
        // the journal without checking it.
        item->journal_ = journal;
        item->name_ = name;
        CCNode* image = CCNode::create();
        // The item takes its size from this image, and with it the 100 × 50 area in which touches
        // hit it.
        image->setContentSize(CCSize(100, 50));
        item->initWithImages(image, nullptr, nullptr, target, selector);
        item->setPosition(CCPoint(x, y));
        item->autorelease();
        return item;
    }
    void selected() override {
        journal_->push_back(name_ + ".selected");
        CCMenuItemSprite::selected();
    }
    void unselected() override {
        journal_->push_back(name_ + ".unselected");
        CCMenuItemSprite::unselected();
    }
    void activate() override {
        // Journalled before the base call, since that call may run a callback that removes the
        // menu this item belongs to.
        journal_->push_back(name_ + ".activate");
        CCMenuItemSprite::activate();
    }

private:
    // Borrowed from the test, which must keep the journal alive for as long as the item can be
    // touched.
    Journal* journal_ = nullptr;
    std::string name_;
};

// Runs an empty scene in a 320 × 480 view and sends touches through that view, so a test covers
// the whole path from frame pixels through the touch dispatcher to the menu and its item.
class MenuTest : public directortest::DirectorTest {
protected:
    void SetUp() override {
        attachView(320, 480);
        scene_ = CCScene::create();
        director()->runWithScene(scene_);
        // One pass of the main loop makes the scene the running one. A menu added to it later
        // enters at once and registers for touches.
        frame();
    }

public:
    void frame() {
        clock_.advanceMicros(33334);
        director()->mainLoop();
    }
    // Touch id 1 at scene point (x, y) (frame pixels have the origin at the top left).
    void touch(int phase, float x, float y) {
        int id = 1;
        // Turns the scene's y, counted from the bottom, into the view's, counted from the top: 20
        // becomes 460, while 240 stays 240.
        float fx = x, fy = 480 - y;
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        // Phases other than 0, 1 and 2 send nothing. The script table uses 3 for its hook and
        // handles that itself.
        if (phase == 0) view->handleTouchesBegin(1, &id, &fx, &fy);
        if (phase == 1) view->handleTouchesMove(1, &id, &fx, &fy);
        if (phase == 2) view->handleTouchesEnd(1, &id, &fx, &fy);
    }
    // A menu centred in the window: its items' positions are offsets from (160, 240).
    CCMenu* menuWith(std::vector<CCMenuItem*> items) {
        CCArray* array = CCArray::create();
        // The order in the array becomes the order of the children, which decides who wins where
        // items overlap.
        for (CCMenuItem* item : items) array->addObject(item);
        CCMenu* menu = CCMenu::createWithItemArray(array);
        scene_->addChild(menu);
        return menu;
    }

    // Public because the table's build functions reach it through a MenuTest pointer; a derived
    // test class may not use a protected member that way.
    CCScene* scene_ = nullptr;
    Journal journal_;
};

TEST_F(MenuTest, Defaults) {
    Journal j;
    RecItem* a = RecItem::make(&j, "A", 0, 0);
    RecItem* b = RecItem::make(&j, "B", 0, 0);
    RecItem* c = RecItem::make(&j, "C", 0, 0);
    // The argument list has no count, so the null at the end is what stops it.
    CCMenu* menu = CCMenu::createWithItems(a, b, c, nullptr);
    EXPECT_EQ(menu->getTouchPriority(), -128);
    EXPECT_EQ(menu->getTouchMode(), kCCTouchesOneByOne);
    EXPECT_TRUE(menu->isTouchEnabled());
    EXPECT_TRUE(menu->isEnabled());
    // The menu sits at half the 320 × 480 window, although its content size is the whole window.
    // Items placed at (0, 0) therefore appear in the middle.
    EXPECT_EQ(menu->getPosition().x, 160);
    EXPECT_EQ(menu->getPosition().y, 240);
    EXPECT_EQ(menu->getContentSize().height, 480);
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    // Items get rising z orders in the order they were passed.
    EXPECT_EQ(a->getZOrder(), 0);
    EXPECT_EQ(b->getZOrder(), 1);
    EXPECT_EQ(c->getZOrder(), 2);
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
    scene_->addChild(menu);
    // Adding the menu to the running scene is enough to register it, with the same priority the
    // menu reports.
    CCTouchHandler* handler = director()->getTouchDispatcher()->findHandler(menu);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), -128);
    EXPECT_EQ(CCMenu::create()->getChildrenCount(), 0u);
}

struct TouchScript {
    const char* name;
    // Builds the menu (items named A, B) and may change it; returns it.
    std::function<CCMenu*(MenuTest*, Journal*)> build;
    // Phase (0 began, 1 moved, 2 ended) and scene point, or a hook (phase 3).
    std::vector<std::tuple<int, float, float>> steps;
    // Called for steps of phase 3 and given the menu; null in rows that have no such step.
    std::function<void(CCMenu*)> hook;
    Journal expected;
};

TEST_F(MenuTest, TouchScriptTable) {
    const float ax = 160, ay = 240;        // item A at the menu's origin
    const float bx = 160 + 150, by = 240;  // item B to its right (x 260..360, cut at 320)
    auto two = [](MenuTest* t, Journal* j) {
        // A covers x 110 to 210. B, placed 140 to the right of the menu's origin, has its centre
        // at 300 and covers 250 to 350, so the two do not overlap. The scripts aim at that centre
        // with bx - 10.
        return t->menuWith({RecItem::make(j, "A", 0, 0), RecItem::make(j, "B", 140, 0)});
    };
    // Lifting off unselects an item before activating it, and moving away unselects without
    // activating. A covers y 215 to 265, so 265 hits and 265.5 misses. In the overlapping row B
    // covers x 120 to 220, so the touch at 180 lies in both and goes to A. A lift-off far from A
    // without a move still activates A, because only began and moved search for an item.
    const std::vector<TouchScript> cases = {
        {"tap activates", two, {{0, ax, ay}, {2, ax, ay}}, nullptr, {"A.selected", "A.unselected", "A.activate"}},
        {"overlapping: the earlier child wins",
         [](MenuTest* t, Journal* j) { return t->menuWith({RecItem::make(j, "A", 0, 0), RecItem::make(j, "B", 10, 0)}); },
         {{0, ax + 20, ay}, {2, ax + 20, ay}}, nullptr, {"A.selected", "A.unselected", "A.activate"}},
        // A is 100 × 50 around (ax, ay); each edge of it counts (the view's 3D projection
        // must map a touch back exactly).
        {"the right edge counts", two, {{0, ax + 50, ay}, {2, ax + 50, ay}}, nullptr,
         {"A.selected", "A.unselected", "A.activate"}},
        {"the left edge counts", two, {{0, ax - 50, ay}, {2, ax - 50, ay}}, nullptr,
         {"A.selected", "A.unselected", "A.activate"}},
        {"the top edge counts", two, {{0, ax, ay + 25}, {2, ax, ay + 25}}, nullptr,
         {"A.selected", "A.unselected", "A.activate"}},
        {"the bottom edge counts", two, {{0, ax, ay - 25}, {2, ax, ay - 25}}, nullptr,
         {"A.selected", "A.unselected", "A.activate"}},
        {"just above the top edge misses", two, {{0, ax, ay + 25.5f}, {2, ax, ay + 25.5f}}, nullptr, {}},
        {"A to B to end activates B only", two, {{0, ax, ay}, {1, bx - 10, by}, {2, bx - 10, by}}, nullptr,
         {"A.selected", "A.unselected", "B.selected", "B.unselected", "B.activate"}},
        {"A to nothing to end activates nothing", two, {{0, ax, ay}, {1, 20, 20}, {2, 20, 20}}, nullptr,
         {"A.selected", "A.unselected"}},
        {"the item at lift-off is not searched again", two, {{0, ax, ay}, {2, bx - 10, by}}, nullptr,
         {"A.selected", "A.unselected", "A.activate"}},
        {"no item under the touch", two, {{0, 20, 20}, {2, ax, ay}}, nullptr, {}},
        {"disabled item is never hit",
         [](MenuTest* t, Journal* j) {
             CCMenu* m = t->menuWith({RecItem::make(j, "A", 0, 0)});
             // Done after the menu is built, on its first child, so the touch is tried against an
             // item that has been turned off in place.
             static_cast<CCMenuItem*>(m->getChildren()->objectAtIndex(0))->setEnabled(false);
             return m;
         },
         {{0, ax, ay}, {2, ax, ay}}, nullptr, {}},
        {"hidden item is never hit",
         [](MenuTest* t, Journal* j) {
             CCMenu* m = t->menuWith({RecItem::make(j, "A", 0, 0)});
             static_cast<CCNode*>(m->getChildren()->objectAtIndex(0))->setVisible(false);
             return m;
         },
         {{0, ax, ay}, {2, ax, ay}}, nullptr, {}},
        {"hidden ancestor refuses",
         [](MenuTest* t, Journal* j) {
             // The menu and its item keep their own visible flags; the hidden parent alone must
             // make the menu refuse the touch.
             CCNode* hidden = CCNode::create();
             hidden->setVisible(false);
             t->scene_->addChild(hidden);
             // Built without menuWith, which would put the menu straight into the scene instead of
             // under the hidden node.
             CCMenu* m = CCMenu::createWithItem(RecItem::make(j, "A", 0, 0));
             hidden->addChild(m);
             return m;
         },
         {{0, ax, ay}, {2, ax, ay}}, nullptr, {}},
        {"disabled menu refuses",
         [](MenuTest* t, Journal* j) {
             CCMenu* m = t->menuWith({RecItem::make(j, "A", 0, 0)});
             // The item stays enabled, so the menu's own switch is what refuses the touch.
             m->setEnabled(false);
             return m;
         },
         {{0, ax, ay}, {2, ax, ay}}, nullptr, {}},
        {"exit while tracking", two, {{0, ax, ay}, {3, 0, 0}, {2, ax, ay}},
         [](CCMenu* m) {
             // Leaving the scene in the middle of a touch must unselect the item and forget it.
             // The lift-off that follows then activates nothing.
             m->removeFromParentAndCleanup(false);
             EXPECT_EQ(m->getState(), kCCMenuStateWaiting);
             EXPECT_EQ(m->getSelectedItem(), nullptr);
         },
         {"A.selected", "A.unselected"}},
        {"selected item removed while tracking", two, {{0, ax, ay}, {3, 0, 0}, {2, ax, ay}},
         [](CCMenu* m) { m->removeChild(m->getSelectedItem(), true); }, {"A.selected"}},
    };
    for (const TouchScript& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        CCMenu* menu = c.build(this, &journal);
        // One hook takes the menu out of its parent, and without this reference the menu might be
        // gone before its state is read below.
        menu->retain();
        for (const auto& [phase, x, y] : c.steps) {
            // The two coordinates of such a step are not used.
            if (phase == 3) {
                c.hook(menu);
            } else {
                touch(phase, x, y);
            }
        }
        EXPECT_EQ(journal, c.expected);
        // Holds for the row that removes its selected item too: A is neither unselected nor
        // activated there, yet the menu has to be ready for a new touch.
        EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
        menu->release();
        // Takes the menu, and with it its touch registration, out of the scene so that the next
        // row's touches cannot reach it.
        scene_->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(MenuTest, SecondTouchIsRefusedWhileTracking) {
    CCMenu* menu = menuWith({RecItem::make(&journal_, "A", 0, 0)});
    touch(0, 160, 240);
    // The touch helper always uses id 1, so the second finger goes to the view directly. Its y
    // needs no flip, because 240 is the middle of a 480-high view.
    int id = 2;
    float x = 160, y = 240;
    CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
    // The second finger lands on A as well, yet "A.selected" appears once: a menu that is tracking
    // a touch turns down another.
    EXPECT_EQ(journal_, (Journal{"A.selected"}));
    touch(2, 160, 240);
    // The menu never claimed touch 2, so its end must leave the finished menu in the waiting
    // state.
    CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
}

// Activation calls the target; a callback that removes its own menu is safe.
class Receiver : public CCObject {
public:
    int calls = 0;
    CCObject* sender = nullptr;
    // When set, this node is taken out of its parent from inside the callback, while the item that
    // made the call is still on the stack.
    CCNode* removeOnCall = nullptr;
    void onTap(CCObject* s) {
        ++calls;
        sender = s;
        if (removeOnCall != nullptr) removeOnCall->removeFromParentAndCleanup(true);
    }
};

TEST_F(MenuTest, CallbackThatRemovesItsOwnMenuIsSafe) {
    Receiver receiver;
    RecItem* item = RecItem::make(&journal_, "A", 0, 0, &receiver, menu_selector(Receiver::onTap));
    CCMenu* menu = menuWith({item});
    // The menu is removed while its own item is still activating, so both must stay alive until
    // the touch has been dealt with completely.
    receiver.removeOnCall = menu;
    touch(0, 160, 240);
    touch(2, 160, 240);
    EXPECT_EQ(receiver.calls, 1);
    // Compares addresses only, and shows that the callback receives the item and not the menu.
    EXPECT_EQ(receiver.sender, item);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    frame();  // the pool lets go of the menu
    // Without target or selector nothing happens.
    RecItem* bare = RecItem::make(&journal_, "B", 0, 0);
    // There is no expectation here: the check is that activating an item with a null target and
    // selector returns normally.
    bare->activate();
}

// At most one image should show at a time. A state whose image was not supplied falls back to the
// normal one.
TEST_F(MenuTest, ImageStateTable) {
    struct Case {
        const char* name;
        bool withSelected, withDisabled;
        std::function<void(CCMenuItemSprite*)> act;
        const char* visible;  // "N", "S", "D" flags of the visible images
    };
    const std::vector<Case> cases = {
        {"new", true, true, [](CCMenuItemSprite*) {}, "N"},
        {"selected", true, true, [](CCMenuItemSprite* i) { i->selected(); }, "S"},
        {"selected without a selected image", false, true, [](CCMenuItemSprite* i) { i->selected(); }, "N"},
        {"unselected", true, true,
         [](CCMenuItemSprite* i) {
             i->selected();
             i->unselected();
         },
         "N"},
        {"disabled with a disabled image", true, true, [](CCMenuItemSprite* i) { i->setEnabled(false); }, "D"},
        {"disabled without one", true, false, [](CCMenuItemSprite* i) { i->setEnabled(false); }, "N"},
        {"enabled again", true, true,
         [](CCMenuItemSprite* i) {
             i->setEnabled(false);
             i->setEnabled(true);
         },
         "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* n = CCNode::create();
        CCNode* s = c.withSelected ? CCNode::create() : nullptr;
        CCNode* d = c.withDisabled ? CCNode::create() : nullptr;
        CCMenuItemSprite* item = CCMenuItemSprite::createWithImages(n, s, d);
        c.act(item);
        // Letters are added in the fixed order N, S, D, so two images visible at once would give a
        // string such as "NS" and fail the comparison.
        std::string visible;
        if (n->isVisible()) visible += "N";
        if (s != nullptr && s->isVisible()) visible += "S";
        if (d != nullptr && d->isVisible()) visible += "D";
        EXPECT_EQ(visible, c.visible);
    }
}

TEST_F(MenuTest, ImageSettersKeepTheChildrenConsistent) {
    CCNode* normal = CCNode::create();
    normal->setContentSize(CCSize(40, 30));
    CCNode* selected = CCNode::create();
    CCMenuItemSprite* item = CCMenuItemSprite::createWithImages(normal, selected, nullptr);
    EXPECT_EQ(item->getContentSize().width, 40);
    // Becoming an image moves the node's anchor to its lower left corner, which lines it up with
    // the item's origin.
    EXPECT_EQ(normal->getAnchorPoint().x, 0);
    // The item keeps its images as tagged children, one tag for each role.
    EXPECT_EQ(item->getChildByTag(CCMenuItemSprite::kNormalTag), normal);
    EXPECT_EQ(item->getChildByTag(CCMenuItemSprite::kSelectedTag), selected);
    // The same selected image again changes nothing (it must stay a child).
    item->setSelectedImage(selected);
    // A setter that removed the old image after adding the new one would detach this node, since
    // old and new are the same.
    EXPECT_EQ(selected->getParent(), item);
    EXPECT_EQ(item->getChildrenCount(), 2u);
    // A new disabled image, then the same again.
    CCNode* disabled = CCNode::create();
    item->setDisabledImage(disabled);
    item->setDisabledImage(disabled);
    EXPECT_EQ(disabled->getParent(), item);
    // Normal, selected and disabled: the repeated call must neither add a fourth child nor drop
    // the third.
    EXPECT_EQ(item->getChildrenCount(), 3u);
    // Replacing the normal image removes the old one and takes the new size.
    CCNode* other = CCNode::create();
    other->setContentSize(CCSize(10, 20));
    item->setNormalImage(other);
    // The old image can still be asked for its parent after the removal, because the autorelease
    // pool holds it and no frame has run since it was created.
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize().height, 20);
    // Removing the normal image leaves a zero size.
    item->setNormalImageNode(nullptr);
    EXPECT_EQ(item->getNormalImageNode(), nullptr);
    EXPECT_EQ(item->getContentSize().width, 0);
    // The selected and disabled images remain; only the normal one was taken out.
    EXPECT_EQ(item->getChildrenCount(), 2u);
}

}  // namespace
