/*
 * Keeps one framebuffer that grab creates or reuses and that beforeRender and afterRender switch
 * to and from. The saved binding and clear colour have a single slot each, so the two render calls
 * must come in pairs and cannot be nested on one grabber. The texture is not retained here; its
 * owner must keep it alive.
 */
#include "engine/effects/CCGrabber.h"

#include "engine/support/CCLog.h"
#include "engine/textures/CCTexture2D.h"

namespace engine {

CCGrabber::CCGrabber() = default;

CCGrabber::~CCGrabber() {
    if (m_FBO != 0) gl::api().glDeleteFramebuffers(1, &m_FBO);
}

bool CCGrabber::grab(CCTexture2D* texture) {
    if (texture == nullptr) return false;
    const gl::Api& g = gl::api();
    g.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    if (m_FBO == 0) g.glGenFramebuffers(1, &m_FBO);
    g.glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
    g.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    const GLenum status = g.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Restored before the status is looked at, so success and failure both leave the caller's
    // binding in place.
    g.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("CCGrabber: the grid texture cannot be rendered to (status 0x%x)", status);
        g.glDeleteFramebuffers(1, &m_FBO);
        m_FBO = 0;
        return false;
    }
    return true;
}

void CCGrabber::beforeRender(CCTexture2D* texture) {
    (void)texture;
    const gl::Api& g = gl::api();
    // Read afresh, since another framebuffer may have been bound since grab.
    g.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    g.glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
    g.glGetFloatv(GL_COLOR_CLEAR_VALUE, m_oldClearColor);
    g.glClearColor(0, 0, 0, 0);
    g.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCGrabber::afterRender(CCTexture2D* texture) {
    (void)texture;
    const gl::Api& g = gl::api();
    g.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    g.glClearColor(m_oldClearColor[0], m_oldClearColor[1], m_oldClearColor[2], m_oldClearColor[3]);
}

}  // namespace engine
