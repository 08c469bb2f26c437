/*
 * Gives control tests labels of a chosen size, finger touches without a window, and PNG images of
 * nine solid blocks. Every touch phase funnels into one send routine, which keeps a touch object
 * per finger id so that moves and ends carry the object that began. The image writer takes its
 * colours from blockColor, which tests can also call for the pixel they expect.
 */
#include "tests/support/controls/ControlsTestSupport.h"

#include <cstdint>

#include "engine/base/CCDirector.h"
#include "engine/base/CCSet.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "tests/support/writers/ImageWriters.h"

namespace controlstest {

FakeLabel* FakeLabel::create(float width, float height, const char* text) {
    auto* label = new FakeLabel();
    label->init();
    label->setContentSize(engine::CCSize(width, height));
    label->text_ = text;
    label->autorelease();
    return label;
}

TouchDriver::TouchDriver()
    : previous_(engine::setViewToGLConverter([](const engine::CCPoint& p) { return p; })) {}

TouchDriver::~TouchDriver() {
    for (engine::CCTouch*& touch : touches_) {
        if (touch != nullptr) touch->release();
        touch = nullptr;
    }
    engine::setViewToGLConverter(std::move(previous_));
}

void TouchDriver::began(float x, float y, int id) { send(0, x, y, id); }
void TouchDriver::moved(float x, float y, int id) { send(1, x, y, id); }
void TouchDriver::ended(float x, float y, int id) { send(2, x, y, id); }
void TouchDriver::cancelled(float x, float y, int id) { send(3, x, y, id); }

// The kind doubles as the dispatcher's event index: 0 began, 1 moved, 2 ended, 3 cancelled. The id
// indexes a five-entry array directly, so it must be 0 to 4.
void TouchDriver::send(int kind, float x, float y, int id) {
    if (kind == 0) {
        if (touches_[id] != nullptr) touches_[id]->release();
        touches_[id] = new engine::CCTouch();
    }
    engine::CCTouch* touch = touches_[id];
    // A move, end or cancel for a finger that has never begun is dropped without reaching the
    // dispatcher.
    if (touch == nullptr) return;
    touch->setTouchInfo(id, x, y);
    engine::CCSet* set = new engine::CCSet();
    set->addObject(touch);
    engine::CCTouchDispatcher* dispatcher = engine::CCDirector::sharedDirector()->getTouchDispatcher();
    dispatcher->dispatchTouches(set, nullptr, static_cast<unsigned int>(kind));
    set->release();
}

void blockColor(int column, int row, unsigned char rgba[4]) {
    static const unsigned char colors[3][3][3] = {
        {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
        {{255, 255, 0}, {0, 255, 255}, {255, 0, 255}},
        {{128, 64, 0}, {0, 128, 64}, {64, 0, 128}},
    };
    rgba[0] = colors[row][column][0];
    rgba[1] = colors[row][column][1];
    rgba[2] = colors[row][column][2];
    rgba[3] = 255;
}

bool writeNineSlicePng(const std::string& path, int w, int h, NineSliceCaps caps, bool rotated) {
    const int storedW = rotated ? h : w;
    const int storedH = rotated ? w : h;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int sy = 0; sy < storedH; ++sy) {
        for (int sx = 0; sx < storedW; ++sx) {
            // Turned clockwise: stored (sx, sy) shows picture (sy, h - 1 - sx).
            const int x = rotated ? sy : sx;
            // With w = 4 and h = 3, rotated storage is 3 wide and 4 high: stored (2, 0), its top
            // right, shows picture (0, 0), the top left.
            const int y = rotated ? h - 1 - sx : sy;
            // With h = 10, top 3 and bottom 2, rows 0 to 2 are the top block, 3 to 7 the middle
            // and 8 to 9 the bottom. Where caps overlap, the top and left ones win.
            const int row = y < caps.top ? 0 : (y >= h - caps.bottom ? 2 : 1);
            const int column = x < caps.left ? 0 : (x >= w - caps.right ? 2 : 1);
            unsigned char rgba[4];
            blockColor(column, row, rgba);
            for (int c = 0; c < 4; ++c) pixels[(static_cast<size_t>(sy) * storedW + sx) * 4 + c] = rgba[c];
        }
    }
    return enginetest::writePngPixels(path, storedW, storedH, 4, pixels);
}

}  // namespace controlstest
