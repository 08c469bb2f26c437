#include "Classes/ui/panel/shenmiao/action/DrawLines.h"

#include <cmath>
#include <cstdlib>

#include "Classes/ui/panel/shenmiao/action/TempleRun_fruitNinja.h"
#include "engine/base/CCDirector.h"
#include "engine/draw_nodes/CCDrawingPrimitives.h"
#include "engine/touch/CCTouch.h"

using engine::CCPoint;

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
    // The trail's points are in the parent's coordinates, which the layer shares (it stands at
    // the parent's origin).
    for (const Dot& dot : m_dots) {
        engine::ccDrawColor4B(dot.r, dot.g, dot.b, dot.a);
        engine::ccPointSize(dot.size);
        engine::ccDrawPoint(dot.point);
    }
}
