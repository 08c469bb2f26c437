/*
 * Reads what the hub shows and plays touches on it. Lookups start at TipManager, which leads to
 * the hub, its panel and its pop-ups, and a missing link there gives null. Pictures and digits are
 * recognised by comparing a sprite with the frames in the shared cache. Touches take one of two
 * ways: press hands a touch straight to the item's menu and the cells around it, while tapNode and
 * dragList go through the touch driver. Both kinds of tap aim at worldCentre.
 */
#include "tests/support/screens/ScreenHelpers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/HelpPage.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouch.h"
#include "extensions/scrollview/CCTableView.h"
#include "extensions/studio/Armature/CCArmature.h"
#include "tests/support/controls/ControlsTestSupport.h"

namespace screenstest {

HelpPage* shownHub() {
    return dynamic_cast<HelpPage*>(TipManager::getInstance()->getTipLayerParent());
}

CCPanel* shownPanel() {
    HelpPage* hub = shownHub();
    return hub != nullptr ? hub->getCurrentPanel() : nullptr;
}

engine::CCNode* shownTopPopup() {
    TipManager* tips = TipManager::getInstance();
    if (!tips->hasTipLayer()) return nullptr;
    // In drawing order, as the next frame draws them: a drawn child's order of arrival is back
    // at 0, so only the host's own (stable) sort tells which of equal z-orders is drawn last.
    engine::CCNode* host = tips->getTipLayer();
    host->sortAllChildren();
    engine::CCArray* children = host->getChildren();
    if (children == nullptr || children->count() == 0) return nullptr;
    // After the sort the last child is the one on top. Of two pop-ups with z-order 5, that is the
    // one added later.
    return dynamic_cast<engine::CCNode*>(children->lastObject());
}

engine::CCNode* shownPopupByTag(int tag) {
    return TipManager::getInstance()->getTipByTag(tag);
}

engine::CCNode* shownCell(CCTableViewLayer* host, unsigned int index) {
    engine::extension::CCTableView* table = host != nullptr ? host->getTableView() : nullptr;
    engine::extension::CCTableViewCell* cell = table != nullptr ? table->cellAtIndex(index) : nullptr;
    // The table's own cell is only a wrapper; the screen's cell is its child under kListCellTag,
    // so both steps are needed.
    return cell != nullptr ? cell->getChildByTag(CCTableViewLayer::kListCellTag) : nullptr;
}

CCPanel* switchTo(int type) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                               engine::CCInteger::create(type));
    // Read right after the post, with no frame between, so this sees only a switch made while the
    // notification is delivered.
    return shownPanel();
}

bool showsFrame(engine::CCNode* spriteOrButton, const std::string& name) {
    engine::CCNode* node = spriteOrButton;
    // A button is no sprite itself, so the comparison uses its normal image, whatever state the
    // button is in.
    if (auto* button = dynamic_cast<engine::CCMenuItemSprite*>(spriteOrButton)) node = button->getNormalImageNode();
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
    // A name the cache does not hold answers false, just like a sprite showing another frame, so
    // the frame must be loaded before this is asked.
    return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
}

std::string digitsOf(engine::CCNode* digits, int font) {
    if (digits == nullptr) return "";
    std::string shown;
    engine::CCArray* sprites = digits->getChildren();
    for (unsigned int i = 0; sprites != nullptr && i < sprites->count(); ++i) {
        auto* sprite = dynamic_cast<engine::CCNode*>(sprites->objectAtIndex(i));
        char read = '?';
        // Each digit's frame is tried in turn. In font 1 a sprite showing ft_7_1.png misses on 0
        // to 6 and adds 7. The text follows the order of the children, not their positions on the
        // screen.
        for (char digit = '0'; digit <= '9'; ++digit) {
            if (showsFrame(sprite, std::string("ft_") + digit + "_" + std::to_string(font) + ".png")) {
                read = digit;
                break;
            }
        }
        shown += read;
    }
    return shown;
}

std::string shownDigits(engine::CCNode* holder, int font) {
    return holder != nullptr ? digitsOf(holder->getChildByTag(screenkit::kDigitNodeTag), font) : std::string();
}

engine::CCPoint worldCentre(engine::CCNode* node) {
    const engine::CCSize size = node->getContentSize();
    return node->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
}

::testing::AssertionResult press(engine::CCMenuItem* item, const std::function<void()>& whileHeld) {
    // These three refusals come before anything is retained or replaced, so they may return at
    // once. From the converter's change on, the function must run to its single return, which
    // releases and restores everything.
    if (item == nullptr) return ::testing::AssertionFailure() << "no item to press";
    auto* menu = dynamic_cast<engine::CCMenu*>(item->getParent());
    if (menu == nullptr) return ::testing::AssertionFailure() << "the item is in no menu";
    if (!menu->isRunning()) return ::testing::AssertionFailure() << "the item's menu is not on the running scene";
    // The touch carries GL points as they are, as the touch driver gives them.
    engine::ViewToGLConverter previous =
        engine::setViewToGLConverter([](const engine::CCPoint& point) { return point; });
    // The point is worked out once, and the touch also ends there. When whileHeld moves the item,
    // the finger stays where it was.
    const engine::CCPoint at = worldCentre(item);
    auto* touch = new engine::CCTouch();
    touch->setTouchInfo(0, at.x, at.y);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // The list cells and hub pages around the item watch every touch ahead of the menus
    // without taking it (their buttons' tap rule reads where it began); each is held until the
    // touch ends.
    std::vector<engine::CCLayer*> cells;
    // The walk goes outwards from the menu's parent, so the nearest cell hears the touch first.
    // The return value is ignored, because a watcher that does not claim the touch must still get
    // its end.
    for (engine::CCNode* node = menu->getParent(); node != nullptr; node = node->getParent()) {
        engine::CCLayer* watcher = dynamic_cast<TableCell*>(node);
        if (watcher == nullptr) watcher = dynamic_cast<PanelCell*>(node);
        if (watcher != nullptr) {
            watcher->retain();
            watcher->ccTouchBegan(touch, nullptr);
            cells.push_back(watcher);
        }
    }
    // The menu is held while it handles the touch: the item's callback may remove it.
    menu->retain();
    if (!menu->ccTouchBegan(touch, nullptr)) {
        result = ::testing::AssertionFailure()
                 << "the menu took no touch there (the item, the menu or an ancestor hidden or disabled)";
    } else if (!item->isSelected()) {
        // Cancelling lets the menu close the touch it has taken without activating the wrong item.
        menu->ccTouchCancelled(touch, nullptr);
        result = ::testing::AssertionFailure() << "another item of the menu took the touch";
    } else {
        if (whileHeld) whileHeld();
        menu->ccTouchEnded(touch, nullptr);
    }
    for (engine::CCLayer* cell : cells) {
        // The watchers get their end whatever the menu did, and after it, so an activated item's
        // callback runs while their touch is still open. The reference taken above keeps a cell
        // valid even if that callback removed it.
        cell->ccTouchEnded(touch, nullptr);
        cell->release();
    }
    menu->release();
    touch->release();
    // Put back only after the last touch call, since the points must be read unconverted until
    // then. The converter is global, so leaving it changed would affect later tests.
    engine::setViewToGLConverter(std::move(previous));
    return result;
}

engine::CCRect worldBox(engine::CCNode* node) {
    const engine::CCPoint a = node->convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::CCPoint b =
        node->convertToWorldSpace(engine::CCPoint(node->getContentSize().width, node->getContentSize().height));
    // Taking the minimum and the absolute difference keeps the box upright when a negative scale
    // swaps the corners. A mirrored node 40 wide at x 100 gives corners 100 and 60, hence a box
    // from 60 with width 40.
    return engine::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

engine::CCRect worldBoundingBox(engine::CCNode* node) {
    engine::CCNode* parent = node->getParent();
    if (parent == nullptr) return engine::CCRect();
    const engine::CCRect local = node->boundingBox();
    // boundingBox already includes the node's own position and scale, so the parent converts it;
    // going through the node would apply them twice.
    const engine::CCPoint a = parent->convertToWorldSpace(engine::CCPoint(local.getMinX(), local.getMinY()));
    const engine::CCPoint b = parent->convertToWorldSpace(engine::CCPoint(local.getMaxX(), local.getMaxY()));
    return engine::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

engine::CCNode* childArmature(engine::CCNode* parent, const std::string& name) {
    // Looks at direct children only, and the first match in child order wins.
    for (unsigned i = 0; i < parent->getChildrenCount(); ++i) {
        auto* child = dynamic_cast<engine::extension::CCArmature*>(parent->getChildren()->objectAtIndex(i));
        if (child != nullptr && child->getName() == name) return child;
    }
    return nullptr;
}

void tapNode(engine::CCNode* node) {
    if (node == nullptr) {
        ADD_FAILURE() << "no node to tap";
        return;
    }
    // The point comes from the node's place now, so a node still to be laid out needs its frame
    // before the tap.
    const engine::CCPoint at = worldCentre(node);
    controlstest::TouchDriver touches;
    touches.began(at.x, at.y);
    touches.ended(at.x, at.y);
}

void dragList(CCTableViewLayer* host, float dy, int steps, const std::function<void()>& betweenMoves) {
    engine::extension::CCTableView* table = host != nullptr ? host->getTableView() : nullptr;
    if (table == nullptr || steps < 1) {
        ADD_FAILURE() << "no list to drag, or no move";
        return;
    }
    const engine::CCSize view = table->getViewSize();
    // Starts at the centre of the visible window, not of the content, so the touch lands on the
    // list however long it is.
    const engine::CCPoint from = table->convertToWorldSpace(engine::CCPoint(view.width / 2, view.height / 2));
    controlstest::TouchDriver touches;
    touches.began(from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        // Each move is reckoned from the start instead of added to the last, so rounding does not
        // pile up. With dy 90 and 3 steps the offsets are 30, 60 and 90, and the touch then ends
        // where the last move left it.
        touches.moved(from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps));
        if (betweenMoves) betweenMoves();
    }
    touches.ended(from.x, from.y + dy);
}

}  // namespace screenstest
