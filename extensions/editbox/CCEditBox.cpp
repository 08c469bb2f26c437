/*
 * Ties a button-like scene node to a separately created text editor. Initialisation builds the
 * button first and the editor second, so the forwarding methods check for a missing editor and do
 * without it. Geometry and lifecycle calls go to the button base before the editor, because an
 * editor may read the node's updated transform. The box itself remembers the font names and sizes,
 * which it sends on in pairs, and the last keyboard distance, which the show notification computes
 * and the hide notification sends back negated.
 */
#include "extensions/editbox/CCEditBox.h"

#include "engine/math/CCAffineTransform.h"

namespace engine {
namespace extension {

CCEditBox::CCEditBox() = default;

CCEditBox::~CCEditBox() {
    // The editor goes first: while editing it gives the keyboard back and leaves the view.
    // The script handler id is never set in this system, so there is no handler to remove.
    delete m_pEditBoxImpl;
    m_pEditBoxImpl = nullptr;
}

CCEditBox* CCEditBox::create(const engine::CCSize& size, CCScale9Sprite* normalBackground,
                             CCScale9Sprite* pressedBackground, CCScale9Sprite* disabledBackground) {
    auto* box = new CCEditBox();
    if (!box->initWithBackground(size, normalBackground)) {
        // The new box holds one reference, so this release destroys it; the destructor copes with
        // an editor that was never made.
        box->release();
        return nullptr;
    }
    if (pressedBackground != nullptr) box->setBackgroundSpriteForState(pressedBackground, CCControlStateHighlighted);
    if (disabledBackground != nullptr) box->setBackgroundSpriteForState(disabledBackground, CCControlStateDisabled);
    box->autorelease();
    return box;
}

bool CCEditBox::initWithBackground(const engine::CCSize& size, CCScale9Sprite* normalBackground) {
    if (!CCControlButton::initWithBackgroundSprite(normalBackground)) return false;
    // Made only once the button is ready, since the Linux editor adds its labels to this node as
    // children during initWithSize.
    m_pEditBoxImpl = newEditBoxImpl(this);
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->initWithSize(size);
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    // With the editor in place, this call goes through the override and gives the editor its
    // starting position too.
    setPosition(engine::CCPoint(0, 0));
    addTargetWithActionForControlEvent(this, cccontrol_selector(CCEditBox::openKeyboardOnTouch),
                                       CCControlEventTouchUpInside);
    return true;
}

// Tapping a box that is already being edited changes nothing: the Linux field refuses a second
// attach and openKeyboard stops there.
void CCEditBox::openKeyboardOnTouch(engine::CCObject*, int) {
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->openKeyboard();
}

void CCEditBox::setText(const char* text) {
    if (text == nullptr || m_pEditBoxImpl == nullptr) return;
    m_pEditBoxImpl->setText(text);
}

const char* CCEditBox::getText() {
    if (m_pEditBoxImpl == nullptr) return "";
    const char* text = m_pEditBoxImpl->getText();
    return text != nullptr ? text : "";
}

// The editor takes name and size together, so a name set while the size is still -1 is only
// stored. For example, setFontName("Sans") sends nothing, and a following setFontSize(24) sends
// "Sans" with 24.
void CCEditBox::setFontName(const char* fontName) {
    m_strFontName = fontName != nullptr ? fontName : "";
    if (m_pEditBoxImpl != nullptr && m_nFontSize != -1) m_pEditBoxImpl->setFont(fontName, m_nFontSize);
}

// A size set before any name, or after a null or empty one, is stored and waits for setFontName to
// send it.
void CCEditBox::setFontSize(int fontSize) {
    m_nFontSize = fontSize;
    if (m_pEditBoxImpl != nullptr && !m_strFontName.empty()) m_pEditBoxImpl->setFont(m_strFontName.c_str(), fontSize);
}

void CCEditBox::setFontColor(const engine::ccColor3B& color) {
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->setFontColor(color);
}

// Pairs name and size as setFontName does, but with the placeholder's own two fields, so neither
// font fills gaps in the other.
void CCEditBox::setPlaceholderFontName(const char* fontName) {
    m_strPlaceholderFontName = fontName != nullptr ? fontName : "";
    if (m_pEditBoxImpl != nullptr && m_nPlaceholderFontSize != -1) {
        m_pEditBoxImpl->setPlaceholderFont(fontName, m_nPlaceholderFontSize);
    }
}

void CCEditBox::setPlaceholderFontSize(int fontSize) {
    m_nPlaceholderFontSize = fontSize;
    if (m_pEditBoxImpl != nullptr && !m_strPlaceholderFontName.empty()) {
        m_pEditBoxImpl->setPlaceholderFont(m_strPlaceholderFontName.c_str(), fontSize);
    }
}

void CCEditBox::setPlaceholderFontColor(const engine::ccColor3B& color) {
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->setPlaceholderFontColor(color);
}

void CCEditBox::setPlaceHolder(const char* text) {
    if (text == nullptr || m_pEditBoxImpl == nullptr) return;
    m_pEditBoxImpl->setPlaceHolder(text);
}

void CCEditBox::setMaxLength(int maxLength) {
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->setMaxLength(maxLength);
}

int CCEditBox::getMaxLength() { return m_pEditBoxImpl != nullptr ? m_pEditBoxImpl->getMaxLength() : -1; }

void CCEditBox::setInputFlag(int inputFlag) {
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->setInputFlag(inputFlag);
}

void CCEditBox::setReturnType(int returnType) {
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->setReturnType(returnType);
}

void CCEditBox::setDelegate(CCEditBoxListener* delegate) {
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->setDelegate(delegate);
}

CCEditBoxListener* CCEditBox::getDelegate() {
    return m_pEditBoxImpl != nullptr ? m_pEditBoxImpl->getDelegate() : nullptr;
}

// The button's own initialisation moves and sizes the node before the editor exists.
void CCEditBox::setPosition(const engine::CCPoint& position) {
    // The base must move first: the Linux editor works out its field's corner from this node's
    // transform and would otherwise use the old position.
    CCControlButton::setPosition(position);
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->setPosition(position);
}

void CCEditBox::setAnchorPoint(const engine::CCPoint& anchorPoint) {
    CCControlButton::setAnchorPoint(anchorPoint);
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->setAnchorPoint(anchorPoint);
}

void CCEditBox::setContentSize(const engine::CCSize& size) {
    CCControlButton::setContentSize(size);
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->setContentSize(size);
}

void CCEditBox::setVisible(bool visible) {
    CCControlButton::setVisible(visible);
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->setVisible(visible);
}

void CCEditBox::visit() {
    CCControlButton::visit();
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->visit();
}

void CCEditBox::onEnter() {
    CCControlButton::onEnter();
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->onEnter();
}

// Harmless for a box that is not being edited, since the Linux field ignores the close unless it
// holds the keyboard.
void CCEditBox::onExit() {
    CCControlButton::onExit();
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->closeKeyboard();
}

void CCEditBox::keyboardWillShow(engine::CCIMEKeyboardNotificationInfo& info) {
    const engine::CCSize size = getContentSize();
    engine::CCRect rect = engine::CCRectApplyAffineTransform(engine::CCRect(0, 0, size.width, size.height),
                                                             nodeToWorldTransform());
    // Lowering the bottom edge by 4 leaves a gap of 4 between the keyboard and the raised box.
    rect.origin.y -= 4;
    if (!rect.intersectsRect(info.end)) return;  // the keyboard misses the box: keep the last value
    // With the box's bottom at 100, lowered to 96, and the keyboard's top at 300, the view has to
    // rise by 204.
    m_fAdjustHeight = info.end.getMaxY() - rect.getMinY();
    // An idle box that overlaps the keyboard gets here too; the Linux editor drops a distance that
    // is not negative unless its own field is being edited.
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, m_fAdjustHeight);
}

void CCEditBox::keyboardDidShow(engine::CCIMEKeyboardNotificationInfo&) {}

// Undoes the last raise: after a move of 204 the editor is asked for -204.
void CCEditBox::keyboardWillHide(engine::CCIMEKeyboardNotificationInfo& info) {
    if (m_pEditBoxImpl != nullptr) m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, -m_fAdjustHeight);
}

void CCEditBox::keyboardDidHide(engine::CCIMEKeyboardNotificationInfo&) {}

}  // namespace extension
}  // namespace engine
