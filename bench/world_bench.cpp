// world_bench: one step of a full gravity-mode particle pool (simulation, quad writes, one
// upload) against a hand-written floor doing the same per-particle arithmetic over plain
// records, writing the same 96-byte quads into one array and making the same single
// glBufferSubData.
//
//   BM_ParticleStep/N   the system's update, with baseline_us and ratio (step / floor)
//   BM_ParticleFloor/N  the floor alone
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchContext.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ccTypes.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/platform/CCPlist.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/support/Random.h"
#include "engine/support/Saturate.h"
#include "tools/world/ParticleWriters.h"

namespace {

// Times an engine particle system against a plain loop that begins from the same particles. A spec
// becomes plist text, then a dictionary, then a system whose first update fills the pool; Floor
// copies the resulting records, and from there both sides advance by kStep per call. The context
// check has to come first, because it installs the random source used in filling the pool and the
// GL calls need a context. The ratio means something only while both sides do equal work, so the
// spec, the copied fields and the floor's arithmetic must change together.
constexpr float kStep = 1.0f / 60;

// The process's one context (shared with the tile-map cases), then this file's own set-up:
// a pool for the systems' autoreleases and a seeded random source, so runs repeat.
bool haveContext(benchmark::State& state) {
    if (!benchgl::haveContext(state)) return false;
    static bool ready = false;
    // The benchmark library can call a case several times, so this set-up runs once per process.
    // Later cases carry on the random sequence rather than restarting it.
    if (!ready) {
        ready = true;
        engine::CCPoolManager::sharedPoolManager()->push();
        unsigned seed = 1;
        engine::setRandomSource([seed]() mutable {
            // Unsigned arithmetic wraps by definition, and the mask drops the top bit so the int
            // is never negative. From seed 1 the first result is 1103527590.
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>(seed & 0x7FFFFFFFu);
        });
    }
    return true;
}

// A gravity-mode list whose particles live through the whole run, every term of the step in
// use: spread, gravity, radial and tangential accelerations, colour, size and spin changes.
worldwriters::ParticleSpec benchSpec(int total) {
    worldwriters::ParticleSpec spec;
    spec.maxParticles = total;
    // A negative duration keeps the emitter running without an end.
    spec.duration = -1;
    spec.particleLifespan = 1e6;
    spec.angle = 90;
    // 90 plus or minus 180 degrees covers the full circle, so particles leave in all directions.
    spec.angleVariance = 180;
    spec.speed = 50;
    spec.speedVariance = 20;
    spec.gravityy = -10;
    spec.radialAcceleration = 3;
    spec.tangentialAcceleration = 2;
    spec.sourcePositionVariancex = 20;
    spec.sourcePositionVariancey = 20;
    spec.startParticleSize = 8;
    spec.finishParticleSize = 2;
    spec.startColor[1] = 0.5;
    spec.finishColor[0] = 0.2;
    spec.finishColor[3] = 0.5;
    spec.rotationStart = 10;
    spec.rotationEnd = 90;
    return spec;
}

// A full pool: the first step emits every particle (the lifespan makes the rate high enough).
engine::RefPtr<engine::CCParticleSystemQuad> fullSystem(int total) {
    const std::string text = worldwriters::particlePlist(benchSpec(total));
    auto dictionary = engine::RefPtr<engine::CCDictionary>::adopt(
        static_cast<engine::CCDictionary*>(engine::plist::read(text.data(), text.size())));
    auto system = engine::RefPtr<engine::CCParticleSystemQuad>::adopt(new engine::CCParticleSystemQuad());
    system->initWithDictionary(dictionary.get(), "");
    // Overrides the rate after the dictionary is loaded. At 1e9 a second, one step of 1/60 s is
    // due about 16.7 million particles, far above the largest pool of 10000.
    system->setEmissionRate(1e9f);
    system->update(kStep);
    return system;
}

// The floor: plain records, the same arithmetic, the same quads and the same upload.
struct FloorParticle {
    float x, y, startX, startY;
    float r, g, b, a, dr, dg, db, da;
    float size, dsize, rotation, drotation, ttl;
    float dirX, dirY, radial, tangential;
};

class Floor {
public:
    // Takes a snapshot of the live records and keeps no pointer to the source, so the two sides
    // then advance independently. Needs a current GL context, as does the destructor.
    explicit Floor(engine::CCParticleSystemQuad* source) {
        const engine::CCParticleRecord* records = source->getParticles();
        const unsigned int n = source->getParticleCount();
        particles_.resize(n);
        for (unsigned int i = 0; i < n; ++i) {
            const engine::CCParticleRecord& p = records[i];
            particles_[i] = FloorParticle{p.pos.x,       p.pos.y,        p.startPos.x,     p.startPos.y,
                                          p.color.r,     p.color.g,      p.color.b,        p.color.a,
                                          p.deltaColor.r, p.deltaColor.g, p.deltaColor.b,   p.deltaColor.a,
                                          p.size,        p.deltaSize,    p.rotation,       p.deltaRotation,
                                          p.timeToLive,  p.dir.x,        p.dir.y,          p.radialAccel,
                                          p.tangentialAccel};
        }
        quads_.resize(n);
        const engine::gl::Api& g = engine::gl::api();
        g.glGenBuffers(1, &buffer_);
        g.glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        // Allocates the full size once; step only overwrites it, so quads_ must keep this length.
        g.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(engine::ccSpriteQuad)),
                       quads_.data(), GL_DYNAMIC_DRAW);
        g.glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ~Floor() { engine::gl::api().glDeleteBuffers(1, &buffer_); }

    void step(float dt) {
        // Gravity repeats the spec's gravityy by hand and must change with it, while the radial
        // and tangential terms come from the copied records.
        const float gravityX = 0, gravityY = -10;
        const float emitterX = 0, emitterY = 0;
        for (size_t i = 0; i < particles_.size(); ++i) {
            FloorParticle& p = particles_[i];
            // Counted down but never tested, since a lifespan of 1e6 seconds outlasts the run.
            p.ttl -= dt;
            float rx = 0, ry = 0;
            // A particle exactly at the origin has no radial direction; skipping it avoids
            // dividing by zero and leaves only gravity.
            if (p.x != 0 || p.y != 0) {
                const float length = std::sqrt(p.x * p.x + p.y * p.y);
                rx = p.x / length;
                ry = p.y / length;
            }
            // The tangent is the radial direction turned a quarter counterclockwise. At (3, 4) the
            // radial is (0.6, 0.8); with radial 3 and tangential 2 the acceleration is (1.8 - 1.6,
            // 2.4 + 1.2 - 10) = (0.2, -6.4).
            const float tx = -ry * p.tangential, ty = rx * p.tangential;
            p.dirX += (rx * p.radial + tx + gravityX) * dt;
            p.dirY += (ry * p.radial + ty + gravityY) * dt;
            // Uses the velocity just updated above, so swapping the two steps would change the
            // path.
            p.x += p.dirX * dt;
            p.y += p.dirY * dt;
            p.r += p.dr * dt;
            p.g += p.dg * dt;
            p.b += p.db * dt;
            p.a += p.da * dt;
            p.size = std::fmax(p.size + p.dsize * dt, 0.0f);
            p.rotation += p.drotation * dt;

            // With the emitter at the origin this reduces to position plus start position.
            const float px = p.x - (emitterX - p.startX), py = p.y - (emitterY - p.startY);
            engine::ccSpriteQuad& q = quads_[i];
            // Truncates rather than rounds, so 0.5 gives 127.5 and then 127. The mask keeps the
            // low byte.
            const engine::ccColor4B c{static_cast<GLubyte>(engine::truncToInt(p.r * 255.0f) & 0xFF),
                                      static_cast<GLubyte>(engine::truncToInt(p.g * 255.0f) & 0xFF),
                                      static_cast<GLubyte>(engine::truncToInt(p.b * 255.0f) & 0xFF),
                                      static_cast<GLubyte>(engine::truncToInt(p.a * 255.0f) & 0xFF)};
            q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = c;
            const float h = p.size / 2;
            // Degrees to radians, negated so that positive rotation turns clockwise. With size 8
            // and rotation 90, h is 4, cr 0 and sr -1, which moves the bottom-left corner from
            // (-4, -4) to (-4, 4) around the centre.
            const float rad = -p.rotation * 0.017453292f;
            const float cr = std::cos(rad), sr = std::sin(rad);
            q.bl.vertices.x = -h * cr + h * sr + px;
            q.bl.vertices.y = -h * sr - h * cr + py;
            q.br.vertices.x = h * cr + h * sr + px;
            q.br.vertices.y = h * sr - h * cr + py;
            q.tr.vertices.x = h * cr - h * sr + px;
            q.tr.vertices.y = h * sr + h * cr + py;
            q.tl.vertices.x = -h * cr - h * sr + px;
            q.tl.vertices.y = -h * sr + h * cr + py;
        }
        const engine::gl::Api& g = engine::gl::api();
        g.glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        g.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads_.size() * sizeof(engine::ccSpriteQuad)),
                          quads_.data());
        g.glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

private:
    std::vector<FloorParticle> particles_;
    std::vector<engine::ccSpriteQuad> quads_;
    GLuint buffer_ = 0;
};

void BM_ParticleStep(benchmark::State& state) {
    if (!haveContext(state)) return;
    const int total = static_cast<int>(state.range(0));
    auto system = fullSystem(total);
    // A partly filled pool would make the item count below wrong, as it assumes total particles
    // per iteration.
    if (static_cast<int>(system->getParticleCount()) != total) {
        state.SkipWithError("the pool did not fill");
        return;
    }
    Floor floor(system.get());
    runAgainstBaseline(state, [&] { system->update(kStep); }, [&] { floor.step(kStep); });
    state.SetItemsProcessed(state.iterations() * total);
}
// Manual time means the reported figure is what the loop hands to the state, so runAgainstBaseline
// has to supply it for each iteration.
BENCHMARK(BM_ParticleStep)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ParticleFloor(benchmark::State& state) {
    if (!haveContext(state)) return;
    const int total = static_cast<int>(state.range(0));
    // The system only provides starting records here and is not stepped again.
    auto system = fullSystem(total);
    Floor floor(system.get());
    for (auto _ : state) floor.step(kStep);
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_ParticleFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
