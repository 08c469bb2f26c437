/*
 * Shows one label over one background, chosen by control state from four tables (text, colour,
 * label, background), and turns touch phases into highlighting and control events. The per-state
 * setters write a table and run needsLayout when the entry belongs to the current state;
 * needsLayout alone decides which nodes are visible and how large the button is. All creation
 * paths end in initWithLabelAndBackgroundSprite, which must fill the tables in a fixed order. The
 * touch handlers update the pushed and highlighted flags first and send the event last, because an
 * action may release the button.
 */
#include "extensions/controls/CCControlButton.h"

#include "engine/actions/CCIntervalActions.h"
#include "engine/labels/CCLabelBMFont.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCAssert.h"

namespace engine {
namespace extension {

namespace {

// Replaces a retained field.
template <class T>
void assignRetained(T*& field, T* value) {
    // The new value is retained before the old one is released, since the old object may hold the
    // last reference to the new one. A null value just clears the field.
    if (field == value) return;
    if (value != nullptr) value->retain();
    if (field != nullptr) field->release();
    field = value;
}

// A missing node still takes part in a union, as a point at the origin: a label box of (2, 3, 40,
// 20) without a background gives a size of 42 by 23, not 40 by 20.
engine::CCRect boxOrZero(engine::CCNode* node) { return node != nullptr ? node->boundingBox() : engine::CCRectZero; }

// Shares the ownership steps between the factories: a failed init deletes the button, a successful
// one hands it to the autorelease pool. The callable runs before this returns, so the factories
// may capture their arguments by reference.
template <class Init>
CCControlButton* makeButton(Init init) {
    auto* button = new CCControlButton();
    if (!init(button)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

}  // namespace

CCControlButton::CCControlButton() = default;

CCControlButton::~CCControlButton() {
    // Each field has its own reference next to those of the tables and the child list. Fields are
    // still null when init refused its arguments, hence the tests.
    if (m_currentTitle != nullptr) m_currentTitle->release();
    if (m_titleLabel != nullptr) m_titleLabel->release();
    if (m_backgroundSpriteDispatchTable != nullptr) m_backgroundSpriteDispatchTable->release();
    if (m_titleLabelDispatchTable != nullptr) m_titleLabelDispatchTable->release();
    if (m_titleColorDispatchTable != nullptr) m_titleColorDispatchTable->release();
    if (m_titleDispatchTable != nullptr) m_titleDispatchTable->release();
    if (m_backgroundSprite != nullptr) m_backgroundSprite->release();
}

CCControlButton* CCControlButton::create() {
    return makeButton([](CCControlButton* b) { return b->init(); });
}
CCControlButton* CCControlButton::create(engine::CCNode* label, CCScale9Sprite* backgroundSprite) {
    return makeButton([&](CCControlButton* b) { return b->initWithLabelAndBackgroundSprite(label, backgroundSprite); });
}
CCControlButton* CCControlButton::create(const std::string& title, const char* fontName, float fontSize) {
    return makeButton(
        [&](CCControlButton* b) { return b->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize); });
}
CCControlButton* CCControlButton::create(CCScale9Sprite* sprite) {
    return makeButton([&](CCControlButton* b) { return b->initWithBackgroundSprite(sprite); });
}

bool CCControlButton::init() {
    return initWithLabelAndBackgroundSprite(engine::CCLabelTTF::create("", "Helvetica", 12),
                                            CCScale9Sprite::createEmpty());
}

bool CCControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const char* fontName,
                                                         float fontSize) {
    return initWithLabelAndBackgroundSprite(engine::CCLabelTTF::create(title.c_str(), fontName, fontSize),
                                            CCScale9Sprite::createEmpty());
}

bool CCControlButton::initWithBackgroundSprite(CCScale9Sprite* sprite) {
    return initWithLabelAndBackgroundSprite(engine::CCLabelTTF::create("", "Arial", 30), sprite);
}

bool CCControlButton::initWithLabelAndBackgroundSprite(engine::CCNode* label, CCScale9Sprite* backgroundSprite) {
    // All refusals come before CCControl::init, so a rejected argument leaves the button
    // unchanged.
    CC_REFUSE_IF_RET(backgroundSprite == nullptr, "a button needs a background sprite", false);
    // The casts of the label further down are used without a null test and rely on this check.
    CC_REFUSE_IF_RET(label == nullptr || dynamic_cast<engine::CCLabelProtocol*>(label) == nullptr ||
                         dynamic_cast<engine::CCRGBAProtocol*>(label) == nullptr,
                     "a button title must be a label with colour and opacity", false);
    // The per-state setters refuse a node with a parent but return nothing, so without this test
    // init would succeed with no label or background in its tables.
    CC_REFUSE_IF_RET(label->getParent() != nullptr || backgroundSprite->getParent() != nullptr,
                     "a button's label and background must not have a parent yet", false);
    if (!CCControl::init()) return false;
    // Set only after the base init, whose setters already call needsLayout; from here on each
    // layout request is carried out.
    m_parentInited = true;

    // The tables must exist before the first entry is stored: the per-state setters return without
    // storing anything when their table is null.
    setTitleDispatchTable(engine::CCDictionary::create());
    setTitleColorDispatchTable(engine::CCDictionary::create());
    setTitleLabelDispatchTable(engine::CCDictionary::create());
    setBackgroundSpriteDispatchTable(engine::CCDictionary::create());

    engine::CCLayer::setTouchEnabled(true);
    m_isPushed = false;
    m_zoomOnTouchDown = true;
    // The template argument is spelled out because nullptr gives no pointer type to deduce it
    // from.
    assignRetained<engine::CCString>(m_currentTitle, nullptr);

    setAdjustBackgroundImage(true);
    setPreferredSize(engine::CCSize(0, 0));
    m_zoomOnTouchDown = true;

    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::CCPoint(0.5f, 0.5f));

    // These references are provisional: the layout after setTitleForState looks in the still empty
    // label and background tables and clears both fields. The entries stored below bring the nodes
    // back.
    setTitleLabel(label);
    setBackgroundSprite(backgroundSprite);

    // The background table is empty at this point, so colour and opacity reach the layer but not
    // the given sprite.
    setColor(engine::ccc3(255, 255, 255));
    setOpacity(255);
    CCControl::setOpacityModifyRGB(true);

    auto* text = dynamic_cast<engine::CCLabelProtocol*>(label);
    auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(label);
    setTitleForState(engine::CCString::create(text->getString()), CCControlStateNormal);
    // The label's colour has to be read and stored before the label enters its table. The layout
    // that follows setTitleLabelForState paints the label with the table's colour, and with no
    // entry that would be white, so the label's own colour would be lost.
    setTitleColorForState(rgba->getColor(), CCControlStateNormal);
    setTitleLabelForState(label, CCControlStateNormal);
    setBackgroundSpriteForState(backgroundSprite, CCControlStateNormal);

    setLabelAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    // Changing the anchor moves the label's bounding box without a layout, so the button is
    // measured once more.
    needsLayout();
    return true;
}

// Flags and state.

void CCControlButton::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    needsLayout();
}

void CCControlButton::setSelected(bool selected) {
    CCControl::setSelected(selected);
    needsLayout();
}

void CCControlButton::setHighlighted(bool highlighted) {
    // Written before the base call, because that call runs needsLayout, which picks the entries by
    // m_eState.
    m_eState = highlighted ? CCControlStateHighlighted : CCControlStateNormal;
    CCControl::setHighlighted(highlighted);
    // A quick tap can release while the press zoom still runs; stopping it first keeps two actions
    // from driving the scale at once. The new one starts from the scale reached so far.
    if (engine::CCAction* zoom = getActionByTag(kZoomActionTag)) stopAction(zoom);
    needsLayout();
    if (m_zoomOnTouchDown) {
        // The targets are absolute scales, not factors: a button given scale 2 goes to 1.1 when
        // pressed and to 1.0 when released. A selected or disabled button is taken to 1.0 even
        // while highlighted.
        const float scale = (isHighlighted() && isEnabled() && !isSelected()) ? 1.1f : 1.0f;
        engine::CCAction* zoom = engine::CCScaleTo::create(0.05f, scale);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

// Per-state entries.

engine::CCString* CCControlButton::getTitleForState(int state) {
    if (m_titleDispatchTable == nullptr) return engine::CCString::create("");
    auto* title = static_cast<engine::CCString*>(m_titleDispatchTable->objectForKey(static_cast<intptr_t>(state)));
    if (title != nullptr) return title;
    // Null when the normal state has no title either, so callers have to test the result.
    return static_cast<engine::CCString*>(m_titleDispatchTable->objectForKey(static_cast<intptr_t>(CCControlStateNormal)));
}

void CCControlButton::setTitleForState(engine::CCString* title, int state) {
    if (m_titleDispatchTable == nullptr) return;
    // Removing first lets a null title clear the entry, after which the state falls back to the
    // normal title.
    m_titleDispatchTable->removeObjectForKey(static_cast<intptr_t>(state));
    if (title != nullptr) m_titleDispatchTable->setObject(title, static_cast<intptr_t>(state));
    if (getState() == state) needsLayout();
}

engine::ccColor3B CCControlButton::getTitleColorForState(int state) {
    if (m_titleColorDispatchTable == nullptr) return engine::ccc3(255, 255, 255);
    auto* color =
        static_cast<CCColor3bObject*>(m_titleColorDispatchTable->objectForKey(static_cast<intptr_t>(state)));
    if (color == nullptr) {
        color = static_cast<CCColor3bObject*>(
            m_titleColorDispatchTable->objectForKey(static_cast<intptr_t>(CCControlStateNormal)));
    }
    // White stands in when neither the state nor normal has a colour, so callers need no test.
    return color != nullptr ? color->value : engine::ccc3(255, 255, 255);
}

void CCControlButton::setTitleColorForState(engine::ccColor3B color, int state) {
    if (m_titleColorDispatchTable == nullptr) return;
    m_titleColorDispatchTable->removeObjectForKey(static_cast<intptr_t>(state));
    auto* object = new CCColor3bObject(color);
    // Gives up the creation reference; the table's own reference keeps the colour object alive.
    object->autorelease();
    m_titleColorDispatchTable->setObject(object, static_cast<intptr_t>(state));
    if (getState() == state) needsLayout();
}

engine::CCNode* CCControlButton::getTitleLabelForState(int state) {
    if (m_titleLabelDispatchTable == nullptr) return nullptr;
    auto* label = static_cast<engine::CCNode*>(m_titleLabelDispatchTable->objectForKey(static_cast<intptr_t>(state)));
    if (label != nullptr) return label;
    // The fallback returns the very node of the normal state, not a copy, so changing it changes
    // each state that falls back to it.
    return static_cast<engine::CCNode*>(
        m_titleLabelDispatchTable->objectForKey(static_cast<intptr_t>(CCControlStateNormal)));
}

void CCControlButton::setTitleLabelForState(engine::CCNode* label, int state) {
    CC_REFUSE_IF(label == nullptr, "a button state needs a title label");
    // One node cannot be the child of the button twice (or of two parents).
    CC_REFUSE_IF(label->getParent() != nullptr, "a title label that already has a parent");
    if (m_titleLabelDispatchTable == nullptr) return;
    // Looks in the table directly, not through getTitleLabelForState: for a state without an entry
    // the getter would return the normal label, which would then be removed from the button.
    if (auto* previous =
            static_cast<engine::CCNode*>(m_titleLabelDispatchTable->objectForKey(static_cast<intptr_t>(state)))) {
        // The table still holds the old label while it leaves the child list. If it was also the
        // current one, m_titleLabel keeps it alive until needsLayout replaces it.
        removeChild(previous, true);
        m_titleLabelDispatchTable->removeObjectForKey(static_cast<intptr_t>(state));
    }
    m_titleLabelDispatchTable->setObject(label, static_cast<intptr_t>(state));
    // Stays hidden until needsLayout picks it, since the labels of all states are children at the
    // same time.
    label->setVisible(false);
    label->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    addChild(label, 1);
    if (getState() == state) needsLayout();
}

void CCControlButton::setTitleTTFForState(const char* fontName, int state) {
    engine::CCString* title = getTitleForState(state);
    // Always builds a new label of size 12, so a size set earlier for this state is not carried
    // over; set the size after the font. A state that used the normal label has its own from now
    // on.
    setTitleLabelForState(engine::CCLabelTTF::create(title != nullptr ? title->getCString() : "", fontName, 12), state);
}

const char* CCControlButton::getTitleTTFForState(int state) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(getTitleLabelForState(state));
    return label != nullptr ? label->getFontName() : "";
}

void CCControlButton::setTitleTTFSizeForState(float size, int state) {
    // For a state without its own label this resizes the normal one. A bitmap-font label fails the
    // cast and is left alone.
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(getTitleLabelForState(state))) label->setFontSize(size);
}

float CCControlButton::getTitleTTFSizeForState(int state) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(getTitleLabelForState(state));
    return label != nullptr ? label->getFontSize() : 0.0f;
}

void CCControlButton::setTitleBMFontForState(const char* fntFile, int state) {
    engine::CCString* title = getTitleForState(state);
    engine::CCLabelBMFont* label =
        engine::CCLabelBMFont::create(title != nullptr ? title->getCString() : "", fntFile);
    // When no label could be created, the state keeps the one it had.
    if (label != nullptr) setTitleLabelForState(label, state);
}

const char* CCControlButton::getTitleBMFontForState(int state) {
    auto* label = dynamic_cast<engine::CCLabelBMFont*>(getTitleLabelForState(state));
    return label != nullptr ? label->getFntFile() : "";
}

CCScale9Sprite* CCControlButton::getBackgroundSpriteForState(int state) {
    if (m_backgroundSpriteDispatchTable == nullptr) return nullptr;
    auto* sprite =
        static_cast<CCScale9Sprite*>(m_backgroundSpriteDispatchTable->objectForKey(static_cast<intptr_t>(state)));
    if (sprite != nullptr) return sprite;
    return static_cast<CCScale9Sprite*>(
        m_backgroundSpriteDispatchTable->objectForKey(static_cast<intptr_t>(CCControlStateNormal)));
}

void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, int state) {
    CC_REFUSE_IF(sprite == nullptr, "a button state needs a background sprite");
    CC_REFUSE_IF(sprite->getParent() != nullptr, "a background sprite that already has a parent");
    if (m_backgroundSpriteDispatchTable == nullptr) return;
    // As with labels, only the state's own entry is replaced; the getter's fallback would take the
    // normal background off the button.
    if (auto* previous = static_cast<CCScale9Sprite*>(
            m_backgroundSpriteDispatchTable->objectForKey(static_cast<intptr_t>(state)))) {
        removeChild(previous, true);
        m_backgroundSpriteDispatchTable->removeObjectForKey(static_cast<intptr_t>(state));
    }
    m_backgroundSpriteDispatchTable->setObject(sprite, static_cast<intptr_t>(state));
    sprite->setVisible(false);
    sprite->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    // No z order is passed, so the sprite keeps its own, which is 0 unless changed and lies
    // beneath the labels at 1.
    addChild(sprite);
    if (m_preferredSize.width != 0 || m_preferredSize.height != 0) {
        // One size above the target first, so the sprite sees a change even when it already
        // had the preferred size, then the size itself.
        sprite->setPreferredSize(engine::CCSize(m_preferredSize.width + 1, m_preferredSize.height + 1));
        sprite->setPreferredSize(m_preferredSize);
    }
    if (getState() == state) needsLayout();
}

void CCControlButton::setBackgroundSpriteFrameForState(engine::CCSpriteFrame* frame, int state) {
    CC_REFUSE_IF(frame == nullptr, "a button state needs a sprite frame");
    if (CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(frame)) setBackgroundSpriteForState(sprite, state);
}

// Size, margins and look.

void CCControlButton::setPreferredSize(const engine::CCSize& size) {
    // Only both sides at zero mean automatic sizing. With (100, 0) adjusting goes off, and
    // needsLayout can take the missing height from the title.
    if (size.width == 0 && size.height == 0) {
        m_doesAdjustBackgroundImage = true;
    } else {
        m_doesAdjustBackgroundImage = false;
        engine::CCDictElement* element = nullptr;
        CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element) {
            static_cast<CCScale9Sprite*>(element->getObject())->setPreferredSize(size);
        }
    }
    // Kept for backgrounds added later, which receive it in setBackgroundSpriteForState.
    m_preferredSize = size;
    needsLayout();
}

void CCControlButton::setAdjustBackgroundImage(bool adjust) {
    // Leaves m_preferredSize as it is, so turning adjusting on makes the layout follow the title
    // although a preferred size is still stored.
    m_doesAdjustBackgroundImage = adjust;
    needsLayout();
}

void CCControlButton::setMargins(int marginH, int marginV) {
    // The margins count only while the background adjusts to the title; with a preferred size they
    // have no effect.
    m_marginV = marginV;
    m_marginH = marginH;
    needsLayout();
}

void CCControlButton::setLabelAnchorPoint(const engine::CCPoint& point) {
    m_labelAnchorPoint = point;
    if (m_titleLabel != nullptr) m_titleLabel->setAnchorPoint(point);
}

// Changes the reference only: the node is neither added as a child nor stored in a table, and the
// next layout replaces it with the entry of the current state.
void CCControlButton::setTitleLabel(engine::CCNode* label) { assignRetained(m_titleLabel, label); }
void CCControlButton::setBackgroundSprite(CCScale9Sprite* sprite) { assignRetained(m_backgroundSprite, sprite); }
void CCControlButton::setTitleDispatchTable(engine::CCDictionary* table) { assignRetained(m_titleDispatchTable, table); }
void CCControlButton::setTitleColorDispatchTable(engine::CCDictionary* table) {
    assignRetained(m_titleColorDispatchTable, table);
}
// Swapping the table does not touch the child list: labels in the new table are not added and
// those of the old one are not removed.
void CCControlButton::setTitleLabelDispatchTable(engine::CCDictionary* table) {
    assignRetained(m_titleLabelDispatchTable, table);
}
void CCControlButton::setBackgroundSpriteDispatchTable(engine::CCDictionary* table) {
    assignRetained(m_backgroundSpriteDispatchTable, table);
}

uint8_t CCControlButton::getOpacity() { return CCLayerRGBA::getOpacity(); }

void CCControlButton::setOpacity(uint8_t opacity) {
    CCLayerRGBA::setOpacity(opacity);
    engine::CCDictElement* element = nullptr;
    // Hidden backgrounds are included, so a later state change shows the same opacity.
    CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element) {
        static_cast<CCScale9Sprite*>(element->getObject())->setOpacity(opacity);
    }
}

const engine::ccColor3B& CCControlButton::getColor() { return CCLayerRGBA::getColor(); }

void CCControlButton::setColor(const engine::ccColor3B& color) {
    CCLayerRGBA::setColor(color);
    engine::CCDictElement* element = nullptr;
    // Labels are left out because needsLayout colours them from the title-colour table.
    CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element) {
        static_cast<CCScale9Sprite*>(element->getObject())->setColor(color);
    }
}

// Swaps in the entries of the current state, measures the title, sizes the background from it,
// takes the union of both as the content size and centres both in that. The order matters, as each
// step uses the result of the one before.
void CCControlButton::needsLayout() {
    if (!m_parentInited) return;
    // The outgoing nodes are hidden while the fields still point to them; after the swap the
    // previous state's label and background could no longer be reached here and would stay
    // visible.
    if (m_titleLabel != nullptr) m_titleLabel->setVisible(false);
    if (m_backgroundSprite != nullptr) m_backgroundSprite->setVisible(false);

    setLabelAnchorPoint(m_labelAnchorPoint);

    assignRetained(m_currentTitle, getTitleForState(m_eState));
    m_currentTitleColor = getTitleColorForState(m_eState);

    setTitleLabel(getTitleLabelForState(m_eState));
    // Text goes in before measuring, because it determines the title's size. A null title leaves
    // the label's own text in place.
    if (auto* text = dynamic_cast<engine::CCLabelProtocol*>(m_titleLabel)) {
        if (m_currentTitle != nullptr) text->setString(m_currentTitle->getCString());
    }
    if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(m_titleLabel)) rgba->setColor(m_currentTitleColor);

    // Both nodes need a common position before the union below, which works on placed boxes: a
    // node left elsewhere would stretch the result. The old size serves for this, as the new one
    // is not known yet.
    const engine::CCSize& size = getContentSize();
    const engine::CCPoint centre(size.width / 2, size.height / 2);
    if (m_titleLabel != nullptr) m_titleLabel->setPosition(centre);

    setBackgroundSprite(getBackgroundSpriteForState(m_eState));
    if (m_backgroundSprite != nullptr) m_backgroundSprite->setPosition(centre);

    // The bounding box includes the label's scale, which its content size would not.
    const engine::CCSize titleSize = m_titleLabel != nullptr ? m_titleLabel->boundingBox().size : engine::CCSizeZero;
    if (m_backgroundSprite != nullptr) {
        if (m_doesAdjustBackgroundImage) {
            // With the default margins of 8 and 2, a title of 60 by 20 gives a background of 76 by
            // 24.
            m_backgroundSprite->setContentSize(
                engine::CCSize(titleSize.width + 2.0f * m_marginH, titleSize.height + 2.0f * m_marginV));
        } else {
            engine::CCSize preferred = m_backgroundSprite->getPreferredSize();
            // Each side is filled in separately: a sprite that reports (100, 0) with a title of 60
            // by 20 becomes 100 by 20, without margins.
            if (preferred.width <= 0) preferred.width = titleSize.width;
            if (preferred.height <= 0) preferred.height = titleSize.height;
            m_backgroundSprite->setContentSize(preferred);
        }
    }

    // A title may be larger than its background: 60 by 20 over 50 by 30, both centred, makes a
    // button of 60 by 30, so the whole title lies in the touch area.
    const engine::CCRect box = CCRectUnion(boxOrZero(m_titleLabel), boxOrZero(m_backgroundSprite));
    setContentSize(box.size);

    // The centre moves with the new content size, for example to (38, 12) for 76 by 24, so both
    // nodes are placed a second time.
    const engine::CCSize& newSize = getContentSize();
    const engine::CCPoint newCentre(newSize.width / 2, newSize.height / 2);
    if (m_titleLabel != nullptr) {
        m_titleLabel->setPosition(newCentre);
        m_titleLabel->setVisible(true);
    }
    if (m_backgroundSprite != nullptr) {
        m_backgroundSprite->setPosition(newCentre);
        m_backgroundSprite->setVisible(true);
    }
}

// Touches.

bool CCControlButton::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    // Returning false leaves the touch unclaimed, so other delegates can have it. Visibility is
    // checked up the whole parent chain because a hidden ancestor does not change the button's own
    // flag.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    m_isPushed = true;
    setHighlighted(true);
    // Sent after the flags are set, so an action sees the button pushed and highlighted. The send
    // holds the button only until it returns, so no member may be used after it.
    sendActionsForControlEvents(CCControlEventTouchDown);
    return true;
}

void CCControlButton::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*) {
    // Covers a button that is disabled or selected while held, for instance by its own touch-down
    // action: the highlight goes and no drag event is sent.
    if (!isEnabled() || !m_isPushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    // The highlight remembers whether the previous move was inside. After a press, moves going
    // inside, outside, outside, inside send drag inside, drag exit, drag outside and drag enter.
    // The box tested includes the zoom, so the area is slightly larger while pressed.
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(CCControlEventTouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(CCControlEventTouchDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(CCControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(CCControlEventTouchDragOutside);
    }
}

void CCControlButton::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*) {
    m_isPushed = false;
    setHighlighted(false);
    // The position at release decides, not the highlight, which is already off here; exactly one
    // of the two events is sent.
    sendActionsForControlEvents(isTouchInside(touch) ? CCControlEventTouchUpInside : CCControlEventTouchUpOutside);
}

// The position is not looked at and no touch-up event is sent, so actions bound to a release do
// not run for a cancelled touch.
void CCControlButton::ccTouchCancelled(engine::CCTouch*, engine::CCEvent*) {
    m_isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(CCControlEventTouchCancel);
}

}  // namespace extension
}  // namespace engine
