#pragma once
// Menus and menu items.  A menu is an RGBA layer that takes single touches ahead of ordinary
// layers (priority −128, swallowing), highlights the item under the finger while it stays
// there and activates the last item entered when the finger lifts.  Items hold the enabled
// and selected states and a callback; sprite items show one of three image nodes.
#include <cstdarg>

#include "engine/base/CCSelectors.h"
#include "engine/layers/CCLayer.h"

namespace engine {

class CCArray;
class CCSpriteFrame;

class CCMenuItem : public CCNodeRGBA {
public:
    CCMenuItem();
    ~CCMenuItem() override;

    // Calls the selector on the target with the item as the sender, when enabled and both
    // are set.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    // No script engine exists here: the handle is only stored.
    virtual void setScriptTapHandler(int handler);
    virtual void clearScriptTapHandler();
    virtual bool isEnabled();
    virtual void setEnabled(bool enabled);
    virtual bool isSelected();

    void setTarget(CCObject* target, SEL_MenuHandler selector);
    // The content rectangle in the parent's space.
    CCRect itemRect();
    int getScriptTapHandler() const { return m_nScriptTapHandler; }

protected:
    bool m_bSelected = false;
    bool m_bEnabled = false;
    CCObject* m_pListener = nullptr;
    SEL_MenuHandler m_pfnSelector = nullptr;
    int m_nScriptTapHandler = 0;
};

class CCMenuItemSprite : public CCMenuItem {
public:
    enum { kNormalTag = 1, kSelectedTag = 2, kDisabledTag = 3 };

    static CCMenuItemSprite* createWithTarget(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                              SEL_MenuHandler selector);
    static CCMenuItemSprite* createWithImages(CCNode* normal, CCNode* selected, CCNode* disabled);
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCObject* target, SEL_MenuHandler selector);

    bool initWithImages(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                        SEL_MenuHandler selector);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    virtual CCNode* getNormalImageNode() { return m_pNormalImage; }
    // The item takes the image's content size; null removes the image (size 0 × 0).
    virtual void setNormalImageNode(CCNode* image);
    virtual CCNode* getSelectedImageNode() { return m_pSelectedImage; }
    // Giving the current image of a kind again has no effect.
    virtual void setSelectedImageNode(CCNode* image);
    virtual CCNode* getDisabledImageNode() { return m_pDisabledImage; }
    virtual void setDisabledImageNode(CCNode* image);
    virtual void showImageForState();

    // Thin forwarders under the names the game's screens use.
    void setNormalImage(CCNode* image) { setNormalImageNode(image); }
    void setSelectedImage(CCNode* image) { setSelectedImageNode(image); }
    void setDisabledImage(CCNode* image) { setDisabledImageNode(image); }

protected:
    void replaceImage(CCNode*& slot, CCNode* image, int tag);

    CCNode* m_pNormalImage = nullptr;
    CCNode* m_pSelectedImage = nullptr;
    CCNode* m_pDisabledImage = nullptr;
};

class CCMenuItemImage : public CCMenuItemSprite {
public:
    // No images, target or selector: they are set afterwards.
    static CCMenuItemImage* create();
    bool init() override;

    // A new sprite from the frame for the matching image.
    void setNormalSpriteFrame(CCSpriteFrame* frame);
    void setSelectedSpriteFrame(CCSpriteFrame* frame);
    void setDisabledSpriteFrame(CCSpriteFrame* frame);
};

enum tCCMenuState { kCCMenuStateWaiting = 0, kCCMenuStateTrackingTouch = 1 };
// The priority of menus: ahead of ordinary targeted delegates.
inline constexpr int kCCMenuHandlerPriority = -128;

class CCMenu : public CCLayerRGBA {
public:
    CCMenu() = default;
    static CCMenu* create();
    // Items up to a null item.
    static CCMenu* createWithItems(CCMenuItem* item, ...);
    static CCMenu* createWithItem(CCMenuItem* item);
    static CCMenu* createWithItemArray(CCArray* items);

    bool init() override;
    // Window-sized and centred, touch on at −128 one by one, items at z 0, 1, 2 … in order.
    bool initWithArray(CCArray* items);

    using CCLayerRGBA::addChild;
    void removeChild(CCNode* child, bool cleanup) override;
    using CCLayerRGBA::removeChild;
    void onExit() override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    // Targeted, swallowing, at the touch priority (the mode is not consulted).
    void registerWithTouchDispatcher() override;

    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }

    int getState() const { return m_eState; }
    CCMenuItem* getSelectedItem() const { return m_pSelectedItem; }

protected:
    CCMenuItem* itemForTouch(CCTouch* touch);

    bool m_bEnabled = false;
    int m_eState = kCCMenuStateWaiting;
    CCMenuItem* m_pSelectedItem = nullptr;
};

}  // namespace engine
