#pragma once
// A push button: a title label over a nine-slice background.  Title text, title colour,
// title label and background can be set per control state; on every change that concerns
// the current state the button takes that state's entries (falling back to the normal
// state's) and sizes itself around the title with margins, or to a preferred size.  A press
// highlights it and, by default, zooms it to 1.1 in 0.05 s; the touch phases become the
// control events.
//
// Every label and background in the tables is a child of the button (labels at z order 1);
// only the current ones are visible.  A label or background that already has a parent is
// refused, as is a null one.
#include <string>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "extensions/controls/CCControl.h"
#include "extensions/controls/CCScale9Sprite.h"

namespace engine {
class CCSpriteFrame;

namespace extension {

// The tag of the button's zoom action.
constexpr int kZoomActionTag = static_cast<int>(0xCCCB0001u);

// A colour as an object, for the title-colour table.
class CCColor3bObject : public engine::CCObject {
public:
    explicit CCColor3bObject(const engine::ccColor3B& color) : value(color) {}
    engine::ccColor3B value;
};

class CCControlButton : public CCControl {
public:
    CCControlButton();
    ~CCControlButton() override;

    // An empty "Helvetica" 12 title over an empty nine-slice background.
    static CCControlButton* create();
    static CCControlButton* create(engine::CCNode* label, CCScale9Sprite* backgroundSprite);
    static CCControlButton* create(const std::string& title, const char* fontName, float fontSize);
    static CCControlButton* create(CCScale9Sprite* sprite);

    bool init() override;
    // False (refused) for a null background or a label that is not a coloured label.
    virtual bool initWithLabelAndBackgroundSprite(engine::CCNode* label, CCScale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const char* fontName, float fontSize);
    // An empty "Arial" 30 title over the given background.
    virtual bool initWithBackgroundSprite(CCScale9Sprite* sprite);

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;

    // The layer's own values; setting them also reaches every background (not the labels).
    uint8_t getOpacity() override;
    void setOpacity(uint8_t opacity) override;
    const engine::ccColor3B& getColor() override;
    void setColor(const engine::ccColor3B& color) override;

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    // State 2 or 1, the zoom action restarted.
    void setHighlighted(bool highlighted) override;
    void needsLayout() override;

    virtual engine::CCString* getCurrentTitle() { return m_currentTitle; }
    virtual const engine::ccColor3B& getCurrentTitleColor() { return m_currentTitleColor; }
    virtual engine::CCNode* getTitleLabel() { return m_titleLabel; }
    virtual void setTitleLabel(engine::CCNode* label);
    virtual CCScale9Sprite* getBackgroundSprite() { return m_backgroundSprite; }
    virtual void setBackgroundSprite(CCScale9Sprite* sprite);
    virtual engine::CCSize getPreferredSize() { return m_preferredSize; }
    // (0, 0) switches adjusting to the title back on; any other size goes to every background.
    virtual void setPreferredSize(const engine::CCSize& size);
    virtual bool getZoomOnTouchDown() { return m_zoomOnTouchDown; }
    virtual void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    virtual engine::CCPoint getLabelAnchorPoint() { return m_labelAnchorPoint; }
    // Stored and given to the current title label; no layout follows.
    virtual void setLabelAnchorPoint(const engine::CCPoint& point);
    virtual engine::CCDictionary* getTitleDispatchTable() { return m_titleDispatchTable; }
    virtual void setTitleDispatchTable(engine::CCDictionary* table);
    virtual engine::CCDictionary* getTitleColorDispatchTable() { return m_titleColorDispatchTable; }
    virtual void setTitleColorDispatchTable(engine::CCDictionary* table);
    virtual engine::CCDictionary* getTitleLabelDispatchTable() { return m_titleLabelDispatchTable; }
    virtual void setTitleLabelDispatchTable(engine::CCDictionary* table);
    virtual engine::CCDictionary* getBackgroundSpriteDispatchTable() { return m_backgroundSpriteDispatchTable; }
    virtual void setBackgroundSpriteDispatchTable(engine::CCDictionary* table);
    virtual int getVerticalMargin() { return m_marginV; }
    virtual int getHorizontalMargin() { return m_marginH; }
    virtual void setMargins(int marginH, int marginV);

    virtual engine::CCString* getTitleForState(int state);
    virtual void setTitleForState(engine::CCString* title, int state);
    virtual engine::ccColor3B getTitleColorForState(int state);
    virtual void setTitleColorForState(engine::ccColor3B color, int state);
    virtual engine::CCNode* getTitleLabelForState(int state);
    virtual void setTitleLabelForState(engine::CCNode* label, int state);
    virtual void setTitleTTFForState(const char* fontName, int state);
    virtual const char* getTitleTTFForState(int state);
    // Sets the font size of the state's system-font label; no layout follows.
    virtual void setTitleTTFSizeForState(float size, int state);
    virtual float getTitleTTFSizeForState(int state);
    virtual void setTitleBMFontForState(const char* fntFile, int state);
    virtual const char* getTitleBMFontForState(int state);
    virtual CCScale9Sprite* getBackgroundSpriteForState(int state);
    virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, int state);
    virtual void setBackgroundSpriteFrameForState(engine::CCSpriteFrame* frame, int state);

    bool isPushed() const { return m_isPushed; }
    bool doesAdjustBackgroundImage() const { return m_doesAdjustBackgroundImage; }
    void setAdjustBackgroundImage(bool adjust);

protected:
    engine::CCString* m_currentTitle = nullptr;
    engine::ccColor3B m_currentTitleColor{255, 255, 255};
    bool m_doesAdjustBackgroundImage = false;
    engine::CCNode* m_titleLabel = nullptr;
    CCScale9Sprite* m_backgroundSprite = nullptr;
    engine::CCSize m_preferredSize;
    bool m_zoomOnTouchDown = false;
    engine::CCPoint m_labelAnchorPoint;
    bool m_isPushed = false;
    bool m_parentInited = false;
    engine::CCDictionary* m_titleDispatchTable = nullptr;
    engine::CCDictionary* m_titleColorDispatchTable = nullptr;
    engine::CCDictionary* m_titleLabelDispatchTable = nullptr;
    engine::CCDictionary* m_backgroundSpriteDispatchTable = nullptr;
    int m_marginV = 2;
    int m_marginH = 8;
};

}  // namespace extension
}  // namespace engine
