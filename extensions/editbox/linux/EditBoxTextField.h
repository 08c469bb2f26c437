#pragma once
// The text field of one Linux edit box, field and controller in one: it holds the text model,
// takes the keyboard from the input-method dispatcher while the player types, and is the
// platform view's text field (PlatformTextField) while it edits, so a touch on the screen
// makes it resign as on a phone.
//
// Text arrives only through the dispatcher (the Linux text bridge, or its scripted entry
// points): an insertion under the model's length rule, a backspace, or a "\n" that is the
// Return key.  Typed text never reaches a log line.
#include "engine/base/CCObject.h"
#include "engine/math/CCGeometry.h"
#include "engine/platform/EAGLView.h"
#include "engine/text_input/CCIMEDelegate.h"
#include "extensions/editbox/linux/EditBoxTextModel.h"

namespace engine {
namespace extension {

class CCEditBoxImplLinux;

class EditBoxTextField : public engine::CCObject, public engine::CCIMEDelegate, public engine::PlatformTextField {
public:
    explicit EditBoxTextField(CCEditBoxImplLinux* editor);
    ~EditBoxTextField() override;

    EditBoxTextModel& model() { return model_; }
    const EditBoxTextModel& model() const { return model_; }
    bool isEditState() const { return editState_; }
    bool holdsKeyboard() const { return attached_; }

    // Asks the dispatcher for the keyboard.  False (one log line) when it is refused or the
    // field already holds it; nothing changes then.
    bool attach();
    // After a successful attach: joins the view's text fields, begins editing (replaying the
    // keyboard's show notification on the next frame when it is already shown) and asks for
    // the keyboard.
    void beginEditing();
    // The editor is going away: gives the keyboard and the view back without listener calls.
    void shutdown();

    // The frame in view points that a phone would give its text field; only stored.
    void setFrameOrigin(const engine::CCPoint& origin) { frame_.origin = origin; }
    void setFrameSize(const engine::CCSize& size) { frame_.size = size; }
    const engine::CCRect& frame() const { return frame_; }

    // PlatformTextField
    bool isFirstResponder() override { return attached_; }
    // Ends editing: the end-of-editing steps, then the keyboard hides and the field leaves
    // the view.
    void resignFirstResponder() override;

    // CCIMEDelegate
    bool canAttachWithIME() override { return true; }
    void didAttachWithIME() override;
    bool canDetachWithIME() override { return true; }
    void didDetachWithIME() override;
    void insertText(const char* text, int length) override;
    void deleteBackward() override;
    const char* getContentText() override { return model_.text().c_str(); }

    // The one-shot timer of beginEditing (a selector for the scheduler).
    void animationSelector(float dt);

private:
    void textChanged();

    CCEditBoxImplLinux* editor_ = nullptr;
    EditBoxTextModel model_;
    bool editState_ = false;
    bool attached_ = false;
    bool shuttingDown_ = false;
    bool timerScheduled_ = false;
    engine::CCRect frame_;
};

}  // namespace extension
}  // namespace engine
