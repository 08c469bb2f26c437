#include "Classes/ui/panel/shenmiao/action/DrawLines.h"

#include <cmath>
#include <cstdlib>

#include "Classes/ui/panel/shenmiao/action/TempleRun_fruitNinja.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/GL.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/shaders/ccShaders.h"
#include "engine/touch/CCTouch.h"

using engine::CCPoint;

namespace {

const char* const kTrailProgramKey = "TempleTrailPoints";

// Each dot with its own colour and size: the position-colour stage with a size attribute,
// which rides in the texture-coordinate slot; the engine's position-colour fragment stage.
const char* const kTrailVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute float a_size;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = a_size;
    v_fragmentColor = a_color;
}
)";

// One program per context, kept in the shader cache (which the director's purge empties).
engine::CCGLProgram* trailProgram() {
    engine::CCShaderCache* cache = engine::CCShaderCache::sharedShaderCache();
    engine::CCGLProgram* cached = cache->programForKey(kTrailProgramKey);
    if (cached != nullptr) return cached->getProgram() != 0 ? cached : nullptr;
    if (!engine::gl::hasContext()) return nullptr;
    auto* program = new engine::CCGLProgram();
    if (program->initWithVertexShaderByteArray(kTrailVertex, engine::ccPositionColor_frag)) {
        program->addAttribute(engine::kCCAttributeNamePosition, engine::kCCVertexAttrib_Position);
        program->addAttribute(engine::kCCAttributeNameColor, engine::kCCVertexAttrib_Color);
        program->addAttribute("a_size", engine::kCCVertexAttrib_TexCoords);
        if (program->link()) program->updateUniforms();
    }
    cache->addProgram(program, kTrailProgramKey);
    program->release();
    return program->getProgram() != 0 ? program : nullptr;
}

struct TrailVertex {
    GLfloat x, y;
    GLubyte r, g, b, a;
    GLfloat size;
};

}  // namespace

void DrawLines::onEnter() {
    setTouchMode(engine::kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    engine::CCLayer::onEnter();
    // The rectangle is laid out from the screen point (20, 200), whatever the game's position.
    if (getParent() != nullptr) m_hitRect.origin = getParent()->convertToNodeSpace(engine::CCPoint(20, 200));
}

void DrawLines::onExit() {
    unscheduleAllSelectors();
    engine::CCLayer::onExit();
}

CCPoint DrawLines::toParent(engine::CCTouch* touch) {
    const CCPoint world = touch->getLocation();
    return getParent() != nullptr ? getParent()->convertToNodeSpace(world) : world;
}

bool DrawLines::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    m_trail.push_back(toParent(touch));
    return true;
}

void DrawLines::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*) {
    const CCPoint cur = toParent(touch);
    const CCPoint prev = getParent() != nullptr ? getParent()->convertToNodeSpace(touch->getPreviousLocation())
                                                : touch->getPreviousLocation();
    const float dx = cur.x - prev.x;
    const float dy = cur.y - prev.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // One point per point of distance from prev towards cur, cur itself excluded.
    for (int i = 0; i < d; ++i) {
        const float t = static_cast<float>(i) / d;
        m_trail.push_back(engine::CCPoint(prev.x + dx * t, prev.y + dy * t));
    }
    // The trail is bounded at once too, so a long drag between frames holds no more.
    while (m_trail.size() > kMaxTrail + kDropPerFrame) m_trail.pop_front();
    const bool inside = cur.x >= m_hitRect.origin.x && cur.x <= m_hitRect.origin.x + m_hitRect.size.width &&
                        cur.y >= m_hitRect.origin.y && cur.y <= m_hitRect.origin.y + m_hitRect.size.height;
    if (!inside) return;
    auto* game = getParent() != nullptr ? dynamic_cast<TempleRun_fruitNinja*>(getParent()->getParent()) : nullptr;
    if (!m_bEntered) {
        m_bEntered = true;
        if (game != nullptr) game->removeSlashPrompt();
        return;
    }
    ++m_nMoveCount;
    if (m_nMoveCount % 3 == 0 && game != nullptr) {
        // The hit may take the blade off the stage: kept alive until this handler returns.
        retain();
        game->hitTarget();
        release();
    }
}

void DrawLines::advanceTrail(std::vector<Dot>* dots) {
    for (size_t i = 0; i < kDropPerFrame && !m_trail.empty(); ++i) m_trail.pop_front();
    while (m_trail.size() > kMaxTrail) m_trail.pop_front();
    ++m_nBlink;
    uint8_t blue = 255;
    uint8_t rg = 255;
    if (m_nBlink >= 2) {
        rg = 0;
        m_nBlink = 0;
    }
    dots->clear();
    const int n = static_cast<int>(m_trail.size());
    const int half = n / 2;
    for (int i = 0; i < n; ++i) {
        const int k = std::abs(i - half);
        // One point left: half is 0, and the dot is drawn whole.
        const float s = half > 0 ? 1.0f - static_cast<float>(k) / static_cast<float>(half) : 1.0f;
        Dot dot;
        dot.point = m_trail[static_cast<size_t>(i)];
        dot.size = 1.0f + 10.0f * s;
        dot.r = rg;
        dot.g = rg;
        dot.b = blue;
        dot.a = static_cast<uint8_t>(static_cast<int>(10.0f + 200.0f * s));
        dots->push_back(dot);
    }
}

void DrawLines::draw() {
    engine::CCLayer::draw();
    advanceTrail(&m_dots);
    if (m_dots.empty()) return;
    engine::CCGLProgram* program = trailProgram();
    if (program == nullptr) return;
    // The trail's points are in the parent's coordinates, which the layer shares (it stands at
    // the parent's origin).  One draw for the whole trail, every dot its own colour and size.
    std::vector<TrailVertex> vertices;
    vertices.reserve(m_dots.size());
    const float scale = engine::CCDirector::sharedDirector()->getContentScaleFactor();
    for (const Dot& dot : m_dots) vertices.push_back({dot.point.x, dot.point.y, dot.r, dot.g, dot.b, dot.a, dot.size * scale});
    program->use();
    program->setUniformsForBuiltins();
    engine::ccGLEnableVertexAttribs(engine::kCCVertexAttribFlag_Position | engine::kCCVertexAttribFlag_Color |
                                    engine::kCCVertexAttribFlag_TexCoords);
    const engine::gl::Api& g = engine::gl::api();
    const GLsizei stride = sizeof(TrailVertex);
    g.glVertexAttribPointer(engine::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride, &vertices[0].x);
    g.glVertexAttribPointer(engine::kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &vertices[0].r);
    g.glVertexAttribPointer(engine::kCCVertexAttrib_TexCoords, 1, GL_FLOAT, GL_FALSE, stride, &vertices[0].size);
    g.glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(vertices.size()));
    ++engine::drawCallCount();
}
