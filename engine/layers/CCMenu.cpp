/*
 * Follows one touch at a time from press to callback. ccTouchBegan picks an item and claims the
 * touch, ccTouchMoved moves the highlight as the finger crosses items, and ccTouchEnded unselects
 * the current item and then activates it. m_eState shuts out a second touch, and m_pSelectedItem
 * is a bare pointer that removeChild clears when its item goes. Sprite items hold up to three
 * image children and switch their visibility; the normal image gives the content size that
 * itemForTouch tests against.
 */
#include "engine/layers/CCMenu.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/sprites/CCSprite.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace engine {

// ---- CCMenuItem ----

CCMenuItem::CCMenuItem() = default;

CCMenuItem::~CCMenuItem() { clearScriptTapHandler(); }

void CCMenuItem::activate() {
    if (m_bEnabled && m_pListener != nullptr && m_pfnSelector != nullptr) (m_pListener->*m_pfnSelector)(this);
}

void CCMenuItem::selected() { m_bSelected = true; }
void CCMenuItem::unselected() { m_bSelected = false; }

void CCMenuItem::setScriptTapHandler(int handler) {
    clearScriptTapHandler();
    m_nScriptTapHandler = handler;
}

void CCMenuItem::clearScriptTapHandler() { m_nScriptTapHandler = 0; }

bool CCMenuItem::isEnabled() { return m_bEnabled; }
void CCMenuItem::setEnabled(bool enabled) { m_bEnabled = enabled; }
bool CCMenuItem::isSelected() { return m_bSelected; }

// The target is kept as a bare pointer with no retain, so it must outlive the item or be reset to
// null before it goes.
void CCMenuItem::setTarget(CCObject* target, SEL_MenuHandler selector) {
    m_pListener = target;
    m_pfnSelector = selector;
}

// Subtracts the anchor's share of the size: position (100, 50), size 40 × 20 and anchor (0.5, 0.5)
// give origin (80, 40). The item's scale and rotation do not enter.
CCRect CCMenuItem::itemRect() {
    const CCPoint& p = getPosition();
    const CCPoint& a = getAnchorPoint();
    const CCSize& s = getContentSize();
    return CCRect(p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height);
}

// ---- CCMenuItemSprite ----

CCMenuItemSprite* CCMenuItemSprite::createWithTarget(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                     CCObject* target, SEL_MenuHandler selector) {
    CCMenuItemSprite* item = new CCMenuItemSprite();
    item->initWithImages(normal, selected, disabled, target, selector);
    item->autorelease();
    return item;
}

CCMenuItemSprite* CCMenuItemSprite::createWithImages(CCNode* normal, CCNode* selected, CCNode* disabled) {
    return createWithTarget(normal, selected, disabled, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCObject* target,
                                           SEL_MenuHandler selector) {
    return createWithTarget(normal, selected, nullptr, target, selector);
}

bool CCMenuItemSprite::initWithImages(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                      SEL_MenuHandler selector) {
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setTarget(target, selector);
    // Set before the images, because the image setters end in showImageForState, which reads
    // m_bEnabled.
    m_bEnabled = true;
    m_bSelected = false;
    setNormalImageNode(normal);
    setSelectedImageNode(selected);
    setDisabledImageNode(disabled);
    if (m_pNormalImage != nullptr) setContentSize(m_pNormalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// slot refers to one of the three image members. The new child joins before the old one leaves, so
// both can briefly carry the same tag; the old one is therefore removed by pointer. Anchor (0, 0)
// puts the image's lower left corner on the item's.
void CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image, int tag) {
    if (image != nullptr) {
        addChild(image, 0, tag);
        image->setAnchorPoint(CCPoint(0, 0));
    }
    if (slot != nullptr) removeChild(slot, true);
    slot = image;
}

void CCMenuItemSprite::setNormalImageNode(CCNode* image) {
    if (image == m_pNormalImage) return;
    // An image that already has a parent cannot become a child here.
    if (image != nullptr && image->getParent() != nullptr) return;
    replaceImage(m_pNormalImage, image, kNormalTag);
    // Also resizes the touch area, since the menu tests touches against the item's content size.
    setContentSize(image != nullptr ? image->getContentSize() : CCSize(0, 0));
    showImageForState();
}

// Leaves the content size alone, so the touch area stays that of the normal image even when this
// one is larger.
void CCMenuItemSprite::setSelectedImageNode(CCNode* image) {
    if (image == m_pNormalImage || image == m_pSelectedImage) return;
    if (image != nullptr && image->getParent() != nullptr) return;
    replaceImage(m_pSelectedImage, image, kSelectedTag);
    showImageForState();
}

void CCMenuItemSprite::setDisabledImageNode(CCNode* image) {
    if (image == m_pNormalImage || image == m_pDisabledImage) return;
    if (image != nullptr && image->getParent() != nullptr) return;
    replaceImage(m_pDisabledImage, image, kDisabledTag);
    showImageForState();
}

void CCMenuItemSprite::selected() {
    CCMenuItem::selected();
    if (m_pNormalImage == nullptr) return;
    if (m_pDisabledImage != nullptr) m_pDisabledImage->setVisible(false);
    if (m_pSelectedImage != nullptr) {
        m_pNormalImage->setVisible(false);
        m_pSelectedImage->setVisible(true);
    } else {
        m_pNormalImage->setVisible(true);
    }
}

void CCMenuItemSprite::unselected() {
    CCMenuItem::unselected();
    if (m_pNormalImage == nullptr) return;
    m_pNormalImage->setVisible(true);
    if (m_pSelectedImage != nullptr) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage != nullptr) m_pDisabledImage->setVisible(false);
}

void CCMenuItemSprite::setEnabled(bool enabled) {
    if (m_bEnabled == enabled) return;
    CCMenuItem::setEnabled(enabled);
    showImageForState();
}

// Chooses between the normal and disabled look and hides the selected image in both cases. A
// changed image or enabled flag during a press therefore drops the highlight while m_bSelected
// stays true.
void CCMenuItemSprite::showImageForState() {
    const bool showDisabled = !m_bEnabled && m_pDisabledImage != nullptr;
    if (m_pNormalImage != nullptr) m_pNormalImage->setVisible(!showDisabled);
    if (m_pSelectedImage != nullptr) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage != nullptr) m_pDisabledImage->setVisible(showDisabled);
}

// ---- CCMenuItemImage ----

CCMenuItemImage* CCMenuItemImage::create() {
    CCMenuItemImage* item = new CCMenuItemImage();
    item->init();
    item->autorelease();
    return item;
}

bool CCMenuItemImage::init() {
    initWithImages(nullptr, nullptr, nullptr, nullptr, nullptr);
    return true;
}

void CCMenuItemImage::setNormalSpriteFrame(CCSpriteFrame* frame) {
    setNormalImageNode(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setSelectedSpriteFrame(CCSpriteFrame* frame) {
    setSelectedImageNode(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setDisabledSpriteFrame(CCSpriteFrame* frame) {
    setDisabledImageNode(CCSprite::createWithSpriteFrame(frame));
}

// ---- CCMenu ----

CCMenu* CCMenu::create() { return createWithItemArray(nullptr); }

CCMenu* CCMenu::createWithItem(CCMenuItem* item) { return createWithItems(item, nullptr); }

// The list must end with a null pointer, the loop's only stop. A null first item skips the list
// and gives an empty menu.
CCMenu* CCMenu::createWithItems(CCMenuItem* item, ...) {
    CCArray* items = nullptr;
    if (item != nullptr) {
        items = CCArray::create();
        items->addObject(item);
        va_list args;
        va_start(args, item);
        while (CCMenuItem* next = va_arg(args, CCMenuItem*)) items->addObject(next);
        va_end(args);
    }
    return createWithItemArray(items);
}

CCMenu* CCMenu::createWithItemArray(CCArray* items) {
    CCMenu* menu = new CCMenu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool CCMenu::init() { return initWithArray(nullptr); }

bool CCMenu::initWithArray(CCArray* items) {
    if (!CCLayer::init()) return false;
    setTouchPriority(kCCMenuHandlerPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    setContentSize(win);
    // With the anchor ignored, the position places the menu's origin, so items are laid out from
    // the window's centre: on 480 × 320 an item at (100, 0) appears at (340, 160).
    setPosition(CCPoint(win.width / 2, win.height / 2));
    if (items != nullptr) {
        for (unsigned int i = 0; i < items->count(); ++i) {
            // An entry that is not a node is skipped but still uses up its z value. Nodes that are
            // not menu items are added yet cannot be pressed, as itemForTouch passes over them.
            if (CCNode* item = dynamic_cast<CCNode*>(items->objectAtIndex(i))) addChild(item, static_cast<int>(i));
        }
    }
    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenu::removeChild(CCNode* child, bool cleanup) {
    // Cleared before the base call, which may destroy the item. If the touch goes on, lifting the
    // finger activates nothing unless it has entered another item.
    if (child != nullptr && child == m_pSelectedItem) m_pSelectedItem = nullptr;
    CCLayerRGBA::removeChild(child, cleanup);
}

void CCMenu::onExit() {
    if (m_eState == kCCMenuStateTrackingTouch) {
        if (m_pSelectedItem != nullptr) {
            m_pSelectedItem->unselected();
            m_pSelectedItem = nullptr;
        }
        // Without this, ccTouchBegan would refuse every touch after the menu enters a scene again.
        m_eState = kCCMenuStateWaiting;
    }
    CCLayerRGBA::onExit();
}

void CCMenu::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->addTargetedDelegate(this, getTouchPriority(), true);
    }
}

void CCMenu::setOpacityModifyRGB(bool) {}
bool CCMenu::isOpacityModifyRGB() { return false; }

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
    if (m_pChildren == nullptr || m_pChildren->count() == 0) return nullptr;
    const CCPoint location = touch->getLocation();
    // Scans from the front of the child list, so where items overlap the earlier child wins.
    // Hidden or disabled items do not block one that overlaps them.
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(m_pChildren->objectAtIndex(i));
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) continue;
        // Converting into the item's own space undoes its scale and rotation. The content
        // rectangle starts at (0, 0) there, so (80, 40, 40, 20) from itemRect becomes (0, 0, 40,
        // 20).
        const CCPoint local = item->convertToNodeSpace(location);
        CCRect rect = item->itemRect();
        rect.origin = CCPoint(0, 0);
        if (rect.containsPoint(local)) return item;
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (m_eState != kCCMenuStateWaiting || !m_bVisible || !m_bEnabled) return false;
    // m_bVisible covers the menu alone; a hidden ancestor hides it too while that flag stays true.
    for (CCNode* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) return false;
    }
    m_pSelectedItem = itemForTouch(touch);
    if (m_pSelectedItem == nullptr) return false;
    m_eState = kCCMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

// Moving within one item changes nothing. Off the items current is null, so lifting there
// activates nothing, but sliding back onto an item selects it again.
void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent*) {
    CCMenuItem* current = itemForTouch(touch);
    if (current == m_pSelectedItem) return;
    if (m_pSelectedItem != nullptr) m_pSelectedItem->unselected();
    m_pSelectedItem = current;
    if (m_pSelectedItem != nullptr) m_pSelectedItem->selected();
}

void CCMenu::ccTouchEnded(CCTouch*, CCEvent*) {
    // The callback may remove the item or this menu: the touch dispatcher holds the menu
    // until its dispatch ends, and the item is not touched after activate.
    CCMenuItem* item = m_pSelectedItem;
    // Reset before the callback: if that takes the menu off the scene, onExit finds the waiting
    // state and leaves the item alone.
    m_eState = kCCMenuStateWaiting;
    if (item != nullptr) {
        item->unselected();
        item->activate();
    }
}

void CCMenu::ccTouchCancelled(CCTouch*, CCEvent*) {
    if (m_pSelectedItem != nullptr) m_pSelectedItem->unselected();
    m_eState = kCCMenuStateWaiting;
}

}  // namespace engine
