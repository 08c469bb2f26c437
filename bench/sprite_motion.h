#pragma once
// What sprite_bench and sprite_floor both draw, so that their figures compare like for like:
// the surface, the texture bytes, the sprite cells, the blend pair, the seeded start
// positions and velocities, the bounce rule, the warm-up and the command line.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/GL.h"

namespace spritebench {

constexpr int kSurfaceWidth = 960;
constexpr int kSurfaceHeight = 640;
constexpr int kTextureSide = 256;
constexpr int kCellSide = 32;  // the texture's 8 × 8 grid; sprites are 32 × 32 points
constexpr int kWarmupFrames = 10;
constexpr uint32_t kSeed = 20260214u;
// The pair the engine's sprites end up with over a texture without premultiplied alpha.
constexpr GLenum kBlendSrc = GL_SRC_ALPHA;
constexpr GLenum kBlendDst = GL_ONE_MINUS_SRC_ALPHA;

// RGBA bytes of the 256 × 256 texture, rows top first: colour and alpha vary within each
// cell.
inline std::vector<uint8_t> textureBytes() {
    std::vector<uint8_t> px(static_cast<size_t>(kTextureSide) * kTextureSide * 4);
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * kTextureSide + static_cast<size_t>(x)) * 4];
            const int cx = x % kCellSide;
            const int cy = y % kCellSide;
            const int cell = (y / kCellSide) * 8 + x / kCellSide;
            p[0] = static_cast<uint8_t>(cx * 8);
            p[1] = static_cast<uint8_t>(cy * 8);
            p[2] = static_cast<uint8_t>(cell * 4);
            p[3] = static_cast<uint8_t>(96 + (cx + cy) * 2);
        }
    }
    return px;
}

// The texture cell of sprite i: (column, row) of the 8 × 8 grid.
inline int cellColumn(int i) { return i % 8; }
inline int cellRow(int i) { return (i / 8) % 8; }

// xorshift32: the same sequence everywhere.
struct Random {
    uint32_t state = kSeed;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // [0, 1)
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
};

struct Mover {
    float x, y, vx, vy;
};

// Centres inside the surface, velocities in [−2, 2] points per frame on each axis.
inline std::vector<Mover> startMovers(int count) {
    Random random;
    std::vector<Mover> movers(static_cast<size_t>(count));
    for (Mover& m : movers) {
        m.x = random.unit() * kSurfaceWidth;
        m.y = random.unit() * kSurfaceHeight;
        m.vx = random.unit() * 4.0f - 2.0f;
        m.vy = random.unit() * 4.0f - 2.0f;
    }
    return movers;
}

// One frame of motion: move, then bounce off the edges (the centre stays inside).
inline void step(std::vector<Mover>& movers) {
    for (Mover& m : movers) {
        m.x += m.vx;
        m.y += m.vy;
        if (m.x < 0) {
            m.x = -m.x;
            m.vx = -m.vx;
        } else if (m.x > kSurfaceWidth) {
            m.x = 2.0f * kSurfaceWidth - m.x;
            m.vx = -m.vx;
        }
        if (m.y < 0) {
            m.y = -m.y;
            m.vy = -m.vy;
        } else if (m.y > kSurfaceHeight) {
            m.y = 2.0f * kSurfaceHeight - m.y;
            m.vy = -m.vy;
        }
    }
}

struct Options {
    int sprites = 0;
    int frames = 0;
    bool batch = false;
};

// "--sprites N --frames F [--batch]" (the floor takes no --batch).  False on bad usage.
inline bool parseOptions(int argc, char** argv, bool allowBatch, Options* out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--sprites" || arg == "--frames") && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || value <= 0 || value > 1000000) return false;
            (arg == "--sprites" ? out->sprites : out->frames) = static_cast<int>(value);
        } else if (arg == "--batch" && allowBatch) {
            out->batch = true;
        } else {
            return false;
        }
    }
    return out->sprites > 0 && out->frames > 0;
}

inline double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The timed run both programs share: the warm-up frames, glFinish, then the measured frames
// and a read-back of the whole surface.  Answers milliseconds per measured frame.
template <class Frame>
double timeFrames(int frames, Frame frame) {
    for (int i = 0; i < kWarmupFrames; ++i) frame();
    const engine::gl::Api& g = engine::gl::api();
    g.glFinish();
    const double start = nowMs();
    for (int i = 0; i < frames; ++i) frame();
    std::vector<uint8_t> pixels(static_cast<size_t>(kSurfaceWidth) * kSurfaceHeight * 4);
    g.glReadPixels(0, 0, kSurfaceWidth, kSurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return (nowMs() - start) / frames;
}

inline void printResult(const Options& o, double msPerFrame) {
    std::printf("sprites=%d frames=%d ms_per_frame=%.4f\n", o.sprites, o.frames, msPerFrame);
    std::fflush(stdout);
}

}  // namespace spritebench
