#pragma once
// The one engine view: the view protocol over the shared platform view (EAGLView).
#include "engine/platform/CCEGLViewProtocol.h"

namespace engine {

class CCEGLView : public CCEGLViewProtocol {
public:
    // The engine view, made on first use with the shared EAGLView's size as both the frame
    // size and the design resolution (the EAGLView must exist first).
    static CCEGLView* sharedOpenGLView();
    // Deletes the engine view when it exists (program exit, tests); the next
    // sharedOpenGLView makes a new one.  A director holding it must have let go of it.
    static void purgeSharedOpenGLView();

    ~CCEGLView() override;

    // Destroys the frame driver and takes the platform view off the screen.
    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    // Shows (true) or hides the keyboard through the platform view.
    void setIMEKeyboardState(bool open) override;
    bool setContentScaleFactor(float contentScaleFactor) override;

private:
    CCEGLView();
};

}  // namespace engine
