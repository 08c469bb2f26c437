/*
 * Connects the engine's view interface to the single platform view, which is fetched again for
 * each call rather than stored. Forwarding is skipped while no platform view exists, but
 * construction requires one because it takes its sizes from there. The engine view is created on
 * first request and held in one file-level pointer.
 */
#include "engine/platform/CCEGLView.h"

#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/EAGLView.h"
#include "engine/support/CCAssert.h"

namespace engine {
namespace {

CCEGLView* g_engineView = nullptr;

}  // namespace

CCEGLView::CCEGLView() {
    EAGLView* view = EAGLView::sharedEGLView();
    CC_ASSERT(view != nullptr, "the platform view (EAGLView) must exist before the engine view");
    m_obScreenSize = CCSize(static_cast<float>(view->getWidth()), static_cast<float>(view->getHeight()));
    m_obDesignResolutionSize = m_obScreenSize;
}

CCEGLView::~CCEGLView() {
    // Clearing the pointer here lets purgeSharedOpenGLView delete without resetting it, and lets
    // the next sharedOpenGLView build a new view instead of returning a dangling one.
    if (g_engineView == this) g_engineView = nullptr;
}

CCEGLView* CCEGLView::sharedOpenGLView() {
    if (g_engineView == nullptr) g_engineView = new CCEGLView();
    return g_engineView;
}

void CCEGLView::purgeSharedOpenGLView() {
    delete g_engineView;
}

void CCEGLView::end() {
    CCDirectorCaller::destroy();
    if (EAGLView* view = EAGLView::sharedEGLView()) view->removeFromSuperview();
}

bool CCEGLView::isOpenGLReady() {
    return EAGLView::sharedEGLView() != nullptr;
}

void CCEGLView::swapBuffers() {
    if (EAGLView* view = EAGLView::sharedEGLView()) view->swapBuffers();
}

void CCEGLView::setIMEKeyboardState(bool open) {
    EAGLView* view = EAGLView::sharedEGLView();
    if (view == nullptr) return;
    if (open) {
        view->becomeFirstResponder();
    } else {
        view->resignFirstResponder();
    }
}

bool CCEGLView::setContentScaleFactor(float contentScaleFactor) {
    CCEGLViewProtocol::setContentScaleFactor(contentScaleFactor);
    if (EAGLView* view = EAGLView::sharedEGLView()) view->setNeedsLayout();
    return true;
}

}  // namespace engine
