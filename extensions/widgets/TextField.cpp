/*
 * Wraps one UICCTextField in a widget: setters pass their values to it, and those that can change
 * its measured size refit it against m_size. Keyboard activity comes back by polling, since the
 * renderer only raises flags and update, scheduled on entering the scene, turns them into listener
 * calls. setMaxLength and the password setters send the current text through setText again, which
 * keeps cutting and masking in one place. The renderer pointer is null until initRenderer has run,
 * and the methods that use it do so unchecked.
 */
#include "extensions/widgets/TextField.h"

#include "extensions/widgets/WidgetRenderers.h"

namespace engine {
namespace ui {

TextField::TextField() = default;

TextField::~TextField() {
    // The listener was never retained, so it is only forgotten; a release here would drop a
    // reference this object does not own.
    m_textFieldEventListener = nullptr;
    m_textFieldEventSelector = nullptr;
}

TextField* TextField::create() {
    TextField* field = new TextField();
    if (!field->init()) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

CCObject* TextField::createInstance() { return create(); }

bool TextField::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void TextField::initRenderer() {
    m_textFieldRenderer = UICCTextField::create("input words here", "Thonburi", 20);
    // The renderer is not a Widget, while TouchGroup casts whatever getChildren returns to Widget,
    // so it must not turn up in that list. Order -1 draws it behind children added at order 0.
    CCNodeRGBA::addChild(m_textFieldRenderer, -1, -1);
}

void TextField::onEnter() {
    Widget::onEnter();
    scheduleUpdateWithPriority(0);
}

std::string TextField::getDescription() const { return "TextField"; }

void TextField::setTouchSize(const CCSize& size) {
    m_touchWidth = size.width;
    m_touchHeight = size.height;
}

CCSize TextField::getTouchSize() const { return CCSize(m_touchWidth, m_touchHeight); }

bool TextField::hitTest(const CCPoint& point) {
    if (!m_useTouchArea) return Widget::hitTest(point);
    const CCPoint local = convertToNodeSpace(point);
    const CCPoint& anchor = getAnchorPoint();
    // The anchor shifts the rectangle: a 100 by 40 touch size with anchor (0.5, 0.5) gives left
    // -50 and bottom -20, so local points from -50 to 50 and from -20 to 20 hit.
    const float left = -m_touchWidth * anchor.x;
    const float bottom = -m_touchHeight * anchor.y;
    return local.x >= left && local.x <= left + m_touchWidth && local.y >= bottom &&
           local.y <= bottom + m_touchHeight;
}

void TextField::setText(const std::string& text) {
    std::string copy = text;
    if (m_textFieldRenderer->isMaxLengthEnabled()) {
        const int max = m_textFieldRenderer->getMaxLength();
        // The sum with the old text only decides whether the cut runs. With a maximum of 5, "abcd"
        // held and "hi" given, 6 > 5 enters the branch, yet "hi" stays whole because
        // bytesOfCharacters stops at its end; "welcome" would become "welco".
        const int total = UICCTextField::calcCharCount(copy.c_str()) +
                          UICCTextField::calcCharCount(m_textFieldRenderer->getString());
        if (total > max) {
            // Whole characters only: the walk steps by each lead byte's length.
            copy.resize(static_cast<size_t>(
                UICCTextField::bytesOfCharacters(copy.data(), static_cast<int>(copy.size()), max)));
        }
    }
    if (m_textFieldRenderer->isPasswordEnabled()) {
        m_textFieldRenderer->setPasswordText(copy.c_str());
        // The old input must go first, because insertText counts it against the maximum: with 4 of
        // 4 characters held it would return without typing anything.
        m_textFieldRenderer->setString("");
        m_textFieldRenderer->insertText(copy.data(), static_cast<int>(copy.size()));
    } else {
        m_textFieldRenderer->setString(copy.c_str());
    }
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getStringValue() { return m_textFieldRenderer->getString(); }

void TextField::setPlaceHolder(const std::string& text) {
    m_textFieldRenderer->setPlaceHolder(text.c_str());
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getPlaceHolder() { return m_textFieldRenderer->getPlaceHolder(); }

void TextField::setFontSize(int size) {
    m_textFieldRenderer->setFontSize(static_cast<float>(size));
    textfieldRendererScaleChangedWithSize();
}

int TextField::getFontSize() { return static_cast<int>(m_textFieldRenderer->getFontSize()); }

void TextField::setFontName(const std::string& name) {
    m_textFieldRenderer->setFontName(name.c_str());
    textfieldRendererScaleChangedWithSize();
}

const char* TextField::getFontName() { return m_textFieldRenderer->getFontName(); }

void TextField::setTextAreaSize(const CCSize& size) { m_textFieldRenderer->setDimensions(size); }

void TextField::setTextHorizontalAlignment(int alignment) {
    m_textFieldRenderer->setHorizontalAlignment(alignment);
}

void TextField::setTextVerticalAlignment(int alignment) { m_textFieldRenderer->setVerticalAlignment(alignment); }

// Flipping the switch leaves the present text alone; a limit takes hold at the next setText,
// setMaxLength or typed character.
void TextField::setMaxLengthEnabled(bool enable) { m_textFieldRenderer->setMaxLengthEnabled(enable); }

bool TextField::isMaxLengthEnabled() { return m_textFieldRenderer->isMaxLengthEnabled(); }

void TextField::setMaxLength(int length) {
    m_textFieldRenderer->setMaxLength(length);
    // The argument becomes a std::string before setText starts, so the text survives the
    // renderer's own copy being cleared or replaced on the way.
    setText(getStringValue());
}

int TextField::getMaxLength() { return m_textFieldRenderer->getMaxLength(); }

void TextField::setPasswordEnabled(bool enable) {
    m_textFieldRenderer->setPasswordEnabled(enable);
    setText(getStringValue());
}

bool TextField::isPasswordEnabled() { return m_textFieldRenderer->isPasswordEnabled(); }

void TextField::setPasswordStyleText(const char* styleText) {
    m_textFieldRenderer->setPasswordStyleText(styleText);
    m_passwordStyleText = styleText != nullptr ? styleText : "";
    setText(getStringValue());
}

// These setters write the renderer's flags and do not touch the keyboard: setting one to true
// makes the next update report that event, and false withdraws it.
void TextField::setAttachWithIME(bool attach) { m_textFieldRenderer->setAttachWithIME(attach); }
bool TextField::getAttachWithIME() { return m_textFieldRenderer->getAttachWithIME(); }
void TextField::setDetachWithIME(bool detach) { m_textFieldRenderer->setDetachWithIME(detach); }
bool TextField::getDetachWithIME() { return m_textFieldRenderer->getDetachWithIME(); }
void TextField::setInsertText(bool insert) { m_textFieldRenderer->setInsertText(insert); }
bool TextField::getInsertText() { return m_textFieldRenderer->getInsertText(); }
void TextField::setDeleteBackward(bool deleted) { m_textFieldRenderer->setDeleteBackward(deleted); }
bool TextField::getDeleteBackward() { return m_textFieldRenderer->getDeleteBackward(); }

// The target is held as a raw pointer, so it must be cleared here before the target dies if the
// field lives on.
void TextField::setTextFieldEventListener(CCObject* target, SEL_TextFieldEvent selector) {
    m_textFieldEventListener = target;
    m_textFieldEventSelector = selector;
}

bool TextField::onTouchBegan(CCTouch* touch, CCEvent* event) {
    const bool answer = Widget::onTouchBegan(touch, event);
    if (isHit()) m_textFieldRenderer->attachWithIME();
    return answer;
}

void TextField::didNotSelectSelf() { m_textFieldRenderer->detachWithIME(); }

void TextField::deliver(TextFieldEventType event) {
    if (m_textFieldEventListener != nullptr && m_textFieldEventSelector != nullptr) {
        (m_textFieldEventListener->*m_textFieldEventSelector)(this, event);
    }
}

// Each flag is cleared after its delivery, with or without a listener. This matters when an insert
// handler calls setText in password mode: the retyping raises the insert flag again, and clearing
// it afterwards stops the event from repeating every frame. Several keystrokes between two frames
// give one event.
void TextField::update(float) {
    if (getAttachWithIME()) {
        deliver(kTextFieldEventAttachWithIME);
        setAttachWithIME(false);
    }
    if (getDetachWithIME()) {
        deliver(kTextFieldEventDetachWithIME);
        setDetachWithIME(false);
    }
    if (getInsertText()) {
        deliver(kTextFieldEventInsertText);
        setInsertText(false);
        textfieldRendererScaleChangedWithSize();
    }
    if (getDeleteBackward()) {
        deliver(kTextFieldEventDeleteBackward);
        setDeleteBackward(false);
        textfieldRendererScaleChangedWithSize();
    }
}

void TextField::setAnchorPoint(const CCPoint& point) {
    Widget::setAnchorPoint(point);
    // hitTest works from the widget's anchor while the text is drawn from the renderer's, so both
    // must carry the same point.
    m_textFieldRenderer->setAnchorPoint(point);
}

const CCSize& TextField::getContentSize() const { return m_textFieldRenderer->getContentSize(); }

CCNode* TextField::getVirtualRenderer() { return m_textFieldRenderer; }

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    textfieldRendererScaleChangedWithSize();
}

void TextField::textfieldRendererScaleChangedWithSize() {
    // Here the widget follows the text: zero dimensions let the label size itself, the scale
    // returns to 1, and m_size takes the result.
    if (m_ignoreSize) {
        m_textFieldRenderer->setDimensions(CCSize(0, 0));
        m_textFieldRenderer->setScale(1.0f);
        m_size = getContentSize();
        return;
    }
    // Here the text follows the widget. The dimensions go in first because they can change the
    // content size that the scale is then worked out from.
    m_textFieldRenderer->setDimensions(m_size);
    renderers::scaleToFit(m_textFieldRenderer, getContentSize(), m_size);
}

void TextField::updateTextureColor() { updateColorToRenderer(m_textFieldRenderer); }

void TextField::updateTextureOpacity() { updateOpacityToRenderer(m_textFieldRenderer); }

void TextField::updateTextureRGBA() { updateRGBAToRenderer(m_textFieldRenderer); }

Widget* TextField::createCloneInstance() { return create(); }

void TextField::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<TextField*>(widget);
    if (model == nullptr) return;
    UICCTextField* from = model->m_textFieldRenderer;
    setText(from->getString());
    setPlaceHolder(from->getPlaceHolder());
    setFontSize(static_cast<int>(from->getFontSize()));
    setFontName(from->getFontName());
    // The switch and the maximum go in together, with no setText between them: a new clone's
    // maximum is 0, which would cut the text to nothing.
    setMaxLengthEnabled(from->isMaxLengthEnabled());
    setMaxLength(from->getMaxLength());
    setPasswordEnabled(from->isPasswordEnabled());
    // An unset style is stored as "", which the renderer ignores, so the clone keeps the default
    // "*".
    setPasswordStyleText(model->m_passwordStyleText.c_str());
    setAttachWithIME(from->getAttachWithIME());
    setDetachWithIME(from->getDetachWithIME());
    // Copied after the last setText, whose retyping in password mode could otherwise leave the
    // insert flag raised.
    setInsertText(from->getInsertText());
    setDeleteBackward(from->getDeleteBackward());
}

}  // namespace ui
}  // namespace engine
