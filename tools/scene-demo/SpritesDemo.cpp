// The demo "sprites": frames of the generated sheet (plain, rotated, trimmed, flipped),
// sprites moving in one batch node, a character-map label counting frames, a render texture
// shown through its sprite and, when the frame has bars, the letterbox border.
#include <cstdio>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelAtlas.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/GL.h"
#include "engine/sprites/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteBatchNode.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/Random.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

// Builds a scene around one node that sets up its content once and then animates it from a
// per-frame update. The build step records the design size, loads the sprite sheet and adds the
// parts, which take their layout from that size and their pictures from the loaded frames. Each
// update then moves the batched sprites, rewrites the counter text and redraws the off-screen
// picture. A part whose sprite, label or texture could not be created is left out, and the later
// steps check for that. The factory function at the end also sets a border when the viewport does
// not start at the window's corner.
constexpr int kMovingSprites = 40;
const char* const kSheetFrames[] = {"plain.png", "rotated.png", "trimmed.png", "flip.png", "ball.png"};

// A uniform draw in [low, high] from the engine's random source (seeded by --seed).
float randomIn(float low, float high) {
    // Scales a draw from 0 to 2147483647 onto the range: for (-4, 4), a draw of 0 gives -4 and the
    // largest draw gives 4.
    return low + (high - low) * static_cast<float>(nextRandom()) / 2147483647.0f;
}

class SpritesDemo : public CCNode {
public:
    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        // Set before the add calls below, which all place their nodes from it.
        m_area = context.design;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("demo-sheet.plist");
        // One known frame stands for the whole sheet; if it is absent the demo logs that and still
        // runs.
        if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("plain.png") == nullptr) {
            CCLog("scene-demo: demo-sheet.plist gave no frames (are the demo assets built?)");
        }

        // Added first, so the later children at the same z-order draw over it.
        addChild(CCLayerColor::createWithSize(ccc4(24, 28, 48, 255), m_area.width, m_area.height));
        addSheetFrames();
        addMovingSprites();
        addCounter();
        addRenderTexture();
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        CCNode::update(dt);
        ++m_frames;
        m_seconds += dt;
        for (Mover& mover : m_movers) {
            CCPoint p = mover.sprite->getPosition();
            p.x += mover.vx;
            p.y += mover.vy;
            // The step is taken before the test, so a sprite may show just outside the box for a
            // frame. With the left edge at 40, x = 41 and vx = -3 give 38; vx turns to 3 and the
            // next frame is back at 41.
            if (p.x < m_box.origin.x || p.x > m_box.origin.x + m_box.size.width) mover.vx = -mover.vx;
            if (p.y < m_box.origin.y || p.y > m_box.origin.y + m_box.size.height) mover.vy = -mover.vy;
            mover.sprite->setPosition(p);
            mover.sprite->setRotation(mover.sprite->getRotation() + mover.spin);
        }
        if (m_counter != nullptr) {
            char text[32];
            // Frame 150 at 2.5 seconds gives "0150/002.5".
            snprintf(text, sizeof text, "%04u/%05.1f", m_frames, static_cast<double>(m_seconds));
            m_counter->setString(text);
        }
        redrawRenderTexture();
    }

private:
    // Speeds and spin are per update, not per second, so the motion follows the frame rate. The
    // sprite is not retained here; the batch node keeps it alive.
    struct Mover {
        CCSprite* sprite;
        float vx, vy, spin;
    };

    void addSheetFrames() {
        const float y = m_area.height - 140;
        const struct {
            const char* frame;
            bool flipX, flipY;
        } shown[] = {{"plain.png", false, false},
                     {"rotated.png", false, false},
                     {"trimmed.png", false, false},
                     {"flip.png", true, true}};
        // Four columns, each centred in a quarter of the width: 80, 240, 400 and 560 for a width
        // of 640. A missing frame does not advance x, so the next one takes its place.
        float x = m_area.width / 8;
        for (const auto& s : shown) {
            CCSprite* sprite = CCSprite::createWithSpriteFrameName(s.frame);
            if (sprite == nullptr) continue;
            sprite->setFlipX(s.flipX);
            sprite->setFlipY(s.flipY);
            sprite->setScale(1.75f);
            sprite->setPosition(CCPoint(x, y));
            addChild(sprite);
            x += m_area.width / 4;
        }
    }

    void addMovingSprites() {
        // For a 640 by 960 area the box spans x 40 to 600 and y 360 to 720.
        m_box = CCRect(40, 360, m_area.width - 80, m_area.height - 600);
        CCSpriteBatchNode* batch = CCSpriteBatchNode::create("demo-sheet.png");
        addChild(batch);
        for (int i = 0; i < kMovingSprites; ++i) {
            CCSprite* sprite = CCSprite::createWithSpriteFrameName(kSheetFrames[i % 5]);
            if (sprite == nullptr) return;
            sprite->setPosition(CCPoint(randomIn(m_box.origin.x, m_box.origin.x + m_box.size.width),
                                        randomIn(m_box.origin.y, m_box.origin.y + m_box.size.height)));
            sprite->setScale(randomIn(0.5f, 1.0f));
            // A batch node draws with a single texture, so each frame used here must come from the
            // batch's own sheet picture.
            batch->addChild(sprite);
            m_movers.push_back({sprite, randomIn(-4, 4), randomIn(-4, 4), randomIn(-6, 6)});
        }
    }

    void addCounter() {
        // The map starts at '.', which '/' and the digits follow directly in ASCII, so it covers
        // every character the counter format prints.
        m_counter = CCLabelAtlas::create("0000/000.0", "digits.png", 12, 32, '.');
        if (m_counter == nullptr) return;
        m_counter->setScale(2);
        m_counter->setPosition(CCPoint(40, 240));
        addChild(m_counter);
    }

    void addRenderTexture() {
        m_target = CCRenderTexture::create(160, 160);
        if (m_target == nullptr) return;
        m_target->setPosition(CCPoint(m_area.width - 140, 180));
        addChild(m_target);
        m_inside = CCSprite::createWithSpriteFrameName("plain.png");
        if (m_inside != nullptr) {
            // This sprite gets no parent, so the retain is what keeps it alive between frames; the
            // destructor releases it.
            m_inside->retain();
            m_inside->setPosition(CCPoint(80, 80));
        }
    }

    // What the render texture shows: a turning frame on a plain ground, drawn afresh.
    void redrawRenderTexture() {
        if (m_target == nullptr || m_inside == nullptr) return;
        const gl::Api& g = gl::api();
        GLfloat clear[4] = {0, 0, 0, 0};
        // The clear colour is global GL state, so it is saved here and put back after the texture
        // is drawn; otherwise later clears would use this ground colour.
        g.glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        m_target->begin();
        g.glClearColor(0.85f, 0.85f, 0.8f, 1.0f);
        g.glClear(GL_COLOR_BUFFER_BIT);
        m_inside->setRotation(m_inside->getRotation() + 3);
        m_inside->visit();
        m_target->end();
        g.glClearColor(clear[0], clear[1], clear[2], clear[3]);
    }

public:
    ~SpritesDemo() override {
        if (m_inside != nullptr) m_inside->release();
    }

private:
    CCSize m_area;
    CCRect m_box;
    std::vector<Mover> m_movers;
    // This and m_target are owned as children and stay null if creation failed.
    CCLabelAtlas* m_counter = nullptr;
    CCRenderTexture* m_target = nullptr;
    CCSprite* m_inside = nullptr;
    unsigned int m_frames = 0;
    float m_seconds = 0;
};

}  // namespace

CCScene* makeSpritesDemo(const DemoContext& context) {
    CCScene* scene = sceneWith<SpritesDemo>(context);
    if (scene == nullptr) return nullptr;

    // Bars beside (or above and below) the design area get a border of tiles.
    CCDirector* director = CCDirector::sharedDirector();
    const CCRect viewport = director->getOpenGLView()->getViewPortRect();
    // A positive origin means the viewport leaves bars at the sides or above and below; at 0,0 no
    // border is set.
    if (viewport.origin.x > 0 || viewport.origin.y > 0) {
        director->setLetterboxBorder(CCSpriteBatchNode::create("edge.png"), 2, true);
    }
    return scene;
}

}  // namespace scenedemo
