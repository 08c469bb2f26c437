#include "extensions/editbox/linux/EditBoxTextField.h"

#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/CCSelectors.h"
#include "engine/platform/CCEGLView.h"
#include "engine/support/CCLog.h"
#include "engine/text_input/CCIMEDispatcher.h"
#include "extensions/editbox/linux/CCEditBoxImplLinux.h"

namespace engine {
namespace extension {

namespace {

// The engine view exists only over a platform view; without one (GL-free tests) there is no
// keyboard to show or hide.
void setKeyboardState(bool open) {
    if (engine::EAGLView::sharedEGLView() == nullptr) return;
    engine::CCEGLView::sharedOpenGLView()->setIMEKeyboardState(open);
}

}  // namespace

EditBoxTextField::EditBoxTextField(CCEditBoxImplLinux* editor) : editor_(editor) {}

EditBoxTextField::~EditBoxTextField() = default;

bool EditBoxTextField::attach() {
    if (attached_) return false;  // attaching again would end and restart the edit
    if (!engine::CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this)) {
        CCLog("edit box: the input method did not give the keyboard to the field");
        return false;
    }
    return true;
}

void EditBoxTextField::beginEditing() {
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) view->addTextField(this);
    // Beginning to edit.
    editState_ = true;
    engine::EAGLView* view = engine::EAGLView::sharedEGLView();
    if (view != nullptr && view->isKeyboardShown() && !timerScheduled_) {
        // Another box was being edited: replay the keyboard's show on the next frame so this
        // box can raise the view.
        timerScheduled_ = true;
        engine::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(EditBoxTextField::animationSelector), this, 0, 0, 0, false);
    }
    if (editor_ != nullptr) editor_->fieldBeganEditing();
    setKeyboardState(true);
}

void EditBoxTextField::animationSelector(float) {
    timerScheduled_ = false;
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) view->doAnimationWhenAnotherEditBeClicked();
}

void EditBoxTextField::resignFirstResponder() {
    if (!attached_) return;
    // A listener told of the end may release the box, and with it this field.
    retain();
    engine::CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
    setKeyboardState(false);
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) view->removeTextField(this);
    release();
}

void EditBoxTextField::didAttachWithIME() { attached_ = true; }

void EditBoxTextField::didDetachWithIME() {
    attached_ = false;
    if (shuttingDown_) return;
    // Another delegate may have taken the keyboard: the field leaves the view in every case,
    // and the keyboard stays with the new holder.
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) view->removeTextField(this);
    if (!editState_) return;
    editState_ = false;
    if (editor_ != nullptr) editor_->fieldEndedEditing();
}

void EditBoxTextField::insertText(const char* text, int length) {
    if (!attached_ || text == nullptr || length <= 0) return;
    const EditBoxTextModel::InsertOutcome outcome = model_.insert(text, static_cast<size_t>(length));
    retain();  // a listener told of the change may release the box
    if (outcome.accepted) textChanged();
    if (outcome.returnKey) resignFirstResponder();  // Return: the field gives up the keyboard
    release();
}

void EditBoxTextField::deleteBackward() {
    if (!attached_) return;
    if (model_.deleteBackward()) textChanged();
}

void EditBoxTextField::textChanged() {
    if (editor_ != nullptr) editor_->fieldTextChanged();
}

void EditBoxTextField::shutdown() {
    if (timerScheduled_) {
        timerScheduled_ = false;
        engine::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(EditBoxTextField::animationSelector), this);
    }
    editor_ = nullptr;
    if (attached_) {
        shuttingDown_ = true;
        engine::CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
        attached_ = false;
        setKeyboardState(false);
    }
    editState_ = false;
    if (engine::EAGLView* view = engine::EAGLView::sharedEGLView()) view->removeTextField(this);
}

}  // namespace extension
}  // namespace engine
