/*
 * Shows a box's text through three labels while an input-method field holds the text in its model.
 * Opening the keyboard attaches the field, hides the text and placeholder labels and shows the
 * editing label. Typed input then reaches the field, changes the model and comes back through
 * fieldTextChanged, which redraws the editing label before telling the listener. When the field
 * loses the keyboard, fieldEndedEditing tells the listener and puts the idle labels back.
 * initWithSize has to run before the rest, since it creates both the field and the labels.
 */
#include "extensions/editbox/linux/CCEditBoxImplLinux.h"

#include <algorithm>
#include <string>

#include "engine/math/CCAffineTransform.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/support/CCLog.h"
#include "extensions/editbox/CCEditBox.h"

namespace engine {
namespace extension {

const engine::ccColor3B CCEditBoxImplLinux::kPlaceholderColor{166, 166, 166};

namespace {

const char kCaret[] = "|";

// Without a platform view there is no engine view to ask, so the scale helpers answer 1 and sizes
// pass through unscaled.
float scaleX() {
    return engine::EAGLView::sharedEGLView() != nullptr ? engine::CCEGLView::sharedOpenGLView()->getScaleX() : 1.0f;
}
float scaleY() {
    return engine::EAGLView::sharedEGLView() != nullptr ? engine::CCEGLView::sharedOpenGLView()->getScaleY() : 1.0f;
}
float contentScaleFactor() {
    engine::EAGLView* view = engine::EAGLView::sharedEGLView();
    return view != nullptr ? view->contentScaleFactor() : 1.0f;
}

// The anchor at the left edge and half height lets placeLabels give all three labels one position,
// whatever their text size. The box holds the label as a child; the editor keeps just a plain
// pointer.
engine::CCLabelTTF* makeLabel(CCEditBox* box, const engine::ccColor3B& color, bool visible) {
    engine::CCLabelTTF* label = engine::CCLabelTTF::create("", "", 0);
    label->setAnchorPoint(engine::CCPoint(0, 0.5f));
    label->setColor(color);
    label->setVisible(visible);
    box->addChild(label, CCEditBoxImplLinux::kLabelZOrder);
    return label;
}

}  // namespace

CCEditBoxImpl* newLinuxEditBoxImpl(CCEditBox* editBox) { return new CCEditBoxImplLinux(editBox); }

CCEditBoxImplLinux::CCEditBoxImplLinux(CCEditBox* editBox) : CCEditBoxImpl(editBox) {}

CCEditBoxImplLinux::~CCEditBoxImplLinux() {
    if (m_pField != nullptr) {
        // Comes before the release because another holder may keep the field alive: shutdown
        // cancels its timer, gives the keyboard back and clears its pointer to this editor, so no
        // later callback lands on a deleted object.
        m_pField->shutdown();
        m_pField->release();
        m_pField = nullptr;
    }
}

bool CCEditBoxImplLinux::initWithSize(const engine::CCSize& size) {
    if (m_pEditBox == nullptr) return false;
    m_pField = new EditBoxTextField(this);
    // Converts the size from design units to view points. A width of 200 at scale 1.5 with a
    // content scale factor of 2 becomes 150.
    m_pField->setFrameSize(engine::CCSize(size.width * scaleX() / contentScaleFactor(),
                                          size.height * scaleY() / contentScaleFactor()));
    // The labels must exist before setContentSize, whose placeLabels call skips null ones and
    // would leave them unplaced.
    createLabels(size);
    setContentSize(size);
    return true;
}

void CCEditBoxImplLinux::createLabels(const engine::CCSize& size) {
    m_pLabel = makeLabel(m_pEditBox, engine::ccColor3B{255, 255, 255}, false);
    m_pLabelPlaceHolder = makeLabel(m_pEditBox, kPlaceholderColor, true);
    m_pEditingLabel = makeLabel(m_pEditBox, engine::ccColor3B{255, 255, 255}, false);
    // The field's own font is the system font (an empty name) at two thirds of the height.
    const int fontSize = static_cast<int>(size.height * 2 / 3);
    // The size is cut to a whole number: a height of 40 gives 26.67, so 26.
    setFont("", fontSize);
    setPlaceholderFont("", fontSize);
}

void CCEditBoxImplLinux::placeLabels() {
    // The 5 on the left matches the 10 that textWidthLimit takes off the width, leaving 5 free on
    // each side.
    const engine::CCPoint at(5, m_tContentSize.height / 2);
    for (engine::CCLabelTTF* label : {m_pLabel, m_pLabelPlaceHolder, m_pEditingLabel}) {
        if (label != nullptr) label->setPosition(at);
    }
}

// Covers the placeholder as well, so all three labels share one font. A null name becomes the
// empty one.
void CCEditBoxImplLinux::setFont(const char* fontName, int fontSize) {
    const char* name = fontName != nullptr ? fontName : "";
    for (engine::CCLabelTTF* label : {m_pLabel, m_pLabelPlaceHolder, m_pEditingLabel}) {
        if (label == nullptr) continue;
        label->setFontName(name);
        label->setFontSize(static_cast<float>(fontSize));
    }
}

void CCEditBoxImplLinux::setFontColor(const engine::ccColor3B& color) {
    if (m_pLabel != nullptr) m_pLabel->setColor(color);
    if (m_pEditingLabel != nullptr) m_pEditingLabel->setColor(color);
}

void CCEditBoxImplLinux::setPlaceholderFont(const char*, int) {}

void CCEditBoxImplLinux::setPlaceholderFontColor(const engine::ccColor3B& color) {
    if (m_pLabelPlaceHolder != nullptr) m_pLabelPlaceHolder->setColor(color);
}

void CCEditBoxImplLinux::setInputMode(int inputMode) {
    if (m_pField != nullptr) m_pField->model().setInputMode(inputMode);
}

void CCEditBoxImplLinux::setInputFlag(int inputFlag) {
    if (m_pField != nullptr) m_pField->model().setInputFlag(inputFlag);
}

void CCEditBoxImplLinux::setMaxLength(int maxLength) {
    if (m_pField != nullptr) m_pField->model().setMaxLength(maxLength);
}

int CCEditBoxImplLinux::getMaxLength() { return m_pField != nullptr ? m_pField->model().maxLength() : -1; }

void CCEditBoxImplLinux::setReturnType(int returnType) {
    if (m_pField != nullptr) m_pField->model().setReturnType(returnType);
}

bool CCEditBoxImplLinux::isEditing() { return m_pField != nullptr && m_pField->isEditState(); }

void CCEditBoxImplLinux::setText(const char* text) {
    if (m_pField == nullptr || text == nullptr) return;
    // A refusal returns before any label is touched, so the display stays as it was.
    if (!m_pField->model().setText(text)) {
        CCLog("edit box: a text that is not valid UTF-8 or longer than %zu bytes was refused",
                      EditBoxTextModel::kMaxInsertBytes);
        return;
    }
    if (m_pField->isEditState()) {
        // Only the field changes; the labels follow when editing ends.
        refreshEditingLabel();
        return;
    }
    const bool empty = m_pField->model().text().empty();
    // For an empty text the hidden label keeps its old string, which does no harm because the
    // placeholder is shown in its place.
    if (!empty) showInactiveText();
    m_pLabel->setVisible(!empty);
    m_pLabelPlaceHolder->setVisible(empty);
}

// Gives the text itself, not the masked form that the labels draw for a password.
const char* CCEditBoxImplLinux::getText() {
    return m_pField != nullptr ? m_pField->model().text().c_str() : nullptr;
}

void CCEditBoxImplLinux::setPlaceHolder(const char* text) {
    if (m_pLabelPlaceHolder != nullptr && text != nullptr) m_pLabelPlaceHolder->setString(text);
}

void CCEditBoxImplLinux::doAnimationWhenKeyboardMove(float duration, float distance) {
    if (m_pField == nullptr) return;
    // Raising the view is left to the box being edited. A negative distance passes even when idle,
    // because the field leaves its edit state before it asks for the keyboard to close.
    if (!m_pField->isEditState() && !(distance < 0)) return;
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) {
        view->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
    }
}

void CCEditBoxImplLinux::openKeyboard() {
    // The attach fails when the field already has the keyboard or the input method refuses it.
    // Testing it first leaves the labels unchanged in both cases.
    if (m_pField == nullptr || !m_pField->attach()) return;
    m_pLabel->setVisible(false);
    m_pLabelPlaceHolder->setVisible(false);
    refreshEditingLabel();
    m_pEditingLabel->setVisible(true);
    // The began listener may release the box: hold it until the field is set up.
    CCEditBox* box = m_pEditBox;
    box->retain();
    m_pField->beginEditing();
    box->release();
}

void CCEditBoxImplLinux::closeKeyboard() {
    if (m_pField != nullptr) m_pField->resignFirstResponder();
}

void CCEditBoxImplLinux::setPosition(const engine::CCPoint& position) {
    m_obPosition = position;
    placeTextField();
}

void CCEditBoxImplLinux::setAnchorPoint(const engine::CCPoint& anchorPoint) {
    // The anchor shifts the node's world rectangle, so the stored position is applied again to
    // recompute the field's corner.
    m_obAnchorPoint = anchorPoint;
    setPosition(m_obPosition);
}

void CCEditBoxImplLinux::setContentSize(const engine::CCSize& size) {
    m_tContentSize = size;
    placeLabels();
    if (m_pField != nullptr) {
        m_pField->setFrameSize(engine::CCSize(size.width * scaleX() / contentScaleFactor(),
                                              size.height * scaleY() / contentScaleFactor()));
    }
}

// The world transform depends on the node's parents, so the field is placed again on entering a
// scene. A box in mid-edit keeps its editing label and the idle text is not redrawn.
void CCEditBoxImplLinux::onEnter() {
    placeTextField();
    if (m_pField != nullptr && !m_pField->model().text().empty() && !m_pField->isEditState()) showInactiveText();
}

// Where a phone would put its text field: the box's top-left corner in view points.  Only
// stored on the field; nothing on a desktop is positioned by it.
void CCEditBoxImplLinux::placeTextField() {
    if (m_pField == nullptr || m_pEditBox == nullptr) return;
    engine::EAGLView* view = engine::EAGLView::sharedEGLView();
    if (view == nullptr) return;
    const engine::CCSize size = m_pEditBox->getContentSize();
    const engine::CCRect world = engine::CCRectApplyAffineTransform(engine::CCRect(0, 0, size.width, size.height),
                                                                    m_pEditBox->nodeToWorldTransform());
    engine::CCEGLView* glView = engine::CCEGLView::sharedOpenGLView();
    // World y grows upwards, so the top-left corner is the smallest x with the largest y.
    engine::CCPoint point(world.getMinX(), world.getMaxY());
    point.x = point.x * glView->getScaleX() + glView->getViewPortRect().origin.x;
    point.y = point.y * glView->getScaleY() + glView->getViewPortRect().origin.y;
    // Turns y round to count down from the top. A world y of 300 at scale 2 with a viewport origin
    // of 40 gives 640; in a view 960 high that leaves 320, or 160 points at a factor of 2.
    point.y = static_cast<float>(view->getHeight()) - point.y;
    point.x /= view->contentScaleFactor();
    point.y /= view->contentScaleFactor();
    m_pField->setFrameOrigin(point);
}

float CCEditBoxImplLinux::textWidthLimit() const { return std::max(0.0f, m_tContentSize.width - 10); }

void CCEditBoxImplLinux::clipLabel(engine::CCLabelTTF* label, bool keepEnd) {
    const engine::CCRect rect = label->getTextureRect();
    const float limit = textWidthLimit();
    if (rect.size.width <= limit) return;
    // Narrows the visible part of the texture instead of cutting the string. With a limit of 190
    // and a texture 250 wide, keeping the end starts 60 further right, while keeping the start
    // leaves x alone.
    const float x = keepEnd ? rect.origin.x + rect.size.width - limit : rect.origin.x;
    label->setTextureRect(engine::CCRect(x, rect.origin.y, limit, rect.size.height));
}

void CCEditBoxImplLinux::showInactiveText() {
    if (m_pField == nullptr || m_pLabel == nullptr) return;
    m_pLabel->setString(m_pField->model().displayText().c_str());
    clipLabel(m_pLabel, false);
}

// The caret is part of the drawn string, so clipping at the front keeps it in view when the text
// is too long.
void CCEditBoxImplLinux::refreshEditingLabel() {
    if (m_pField == nullptr || m_pEditingLabel == nullptr) return;
    m_pEditingLabel->setString((m_pField->model().displayText() + kCaret).c_str());
    clipLabel(m_pEditingLabel, true);
}

void CCEditBoxImplLinux::onEndEditing() {
    m_pEditingLabel->setVisible(false);
    if (m_pField->model().text().empty()) {
        m_pLabel->setVisible(false);
        m_pLabelPlaceHolder->setVisible(true);
    } else {
        m_pLabel->setVisible(true);
        m_pLabelPlaceHolder->setVisible(false);
        // The text label was not updated during the edit, so it has to be drawn again from the
        // model here.
        showInactiveText();
    }
}

void CCEditBoxImplLinux::fieldBeganEditing() {
    if (m_pDelegate != nullptr) m_pDelegate->onEditingBegan(m_pEditBox);
}

void CCEditBoxImplLinux::fieldTextChanged() {
    refreshEditingLabel();
    // Stays last: the listener may release the box and this editor with it, so no member may be
    // used after the call.
    if (m_pDelegate != nullptr) m_pDelegate->onTextChanged(m_pEditBox, m_pField->model().text());
}

void CCEditBoxImplLinux::fieldEndedEditing() {
    // The listener may release the box, and this editor with it: the box is held until the
    // labels have taken over, and nothing of this editor is touched after that.
    CCEditBox* box = m_pEditBox;
    box->retain();
    // The listener is read once, so onReturn goes to the same one even if onEditingEnded installs
    // another. Both calls are made however the edit ended, not just for the Return key.
    if (CCEditBoxListener* listener = m_pDelegate) {
        listener->onEditingEnded(box);
        listener->onReturn(box);
    }
    // Runs after the listener, so a text it sets while being told of the end is what the labels
    // show.
    onEndEditing();
    box->release();
}

}  // namespace extension
}  // namespace engine
