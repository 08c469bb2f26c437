// The quad system without GL: the quads each particle writes, the index pattern and the
// pool size rules that do not need buffers.
#include <cmath>
#include <limits>

#include "engine/particles/CCParticleSystemQuad.h"
#include "tests/particles/ParticleTestSupport.h"

namespace particletest {
namespace {

using engine::CCParticleSystemQuad;
using engine::CCPoint;

// Converting NaN straight to an integer is undefined in C++, so the 0 expected in NaNGivesZero is
// a rule of the quad system, not one the language gives.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row: a particle's size, rotation and colour with its drawing position, then the four corners
// and the colour bytes they must produce.
struct QuadCase {
    const char* name;
    CCPoint position;
    float size, rotation;
    engine::ccColor4F colour;
    bool opacityModifyRGB;
    // Corners bottom-left and top-right, then top-left and bottom-right.
    CCPoint bl, tr, tl, br;
    // Expected on all four corners alike, since a particle has a single colour.
    engine::ccColor4B bytes;
};

class QuadTest : public ParticleTest, public ::testing::WithParamInterface<QuadCase> {};

// Calls the quad writer directly on a hand-made particle, with no emission or step before it, so
// the result depends on the row alone.
TEST_P(QuadTest, CornersAndColourOfOneParticle) {
    const QuadCase& c = GetParam();
    // Two records, so that the second quad can show a write that strays past the first.
    engine::RefPtr<CCParticleSystemQuad> system(CCParticleSystemQuad::createWithTotalParticles(2));
    ASSERT_TRUE(system);
    system->setOpacityModifyRGB(c.opacityModifyRGB);
    engine::CCParticleRecord particle{};
    particle.size = c.size;
    particle.rotation = c.rotation;
    particle.color = c.colour;
    // The position goes in as its own argument while the record's own position stays zero;
    // Size10At100x50 therefore proves that the corners are centred on the argument: 100 ± 5 and 50
    // ± 5.
    system->updateQuadWithParticle(&particle, c.position);
    const engine::ccSpriteQuad& q = system->getQuads()[0];
    // The rotated corners go through float sine and cosine, which are not exact at 90 degrees,
    // hence a tolerance instead of equality.
    const auto near = [](const engine::ccVertex3F& v, const CCPoint& p) {
        return std::fabs(v.x - p.x) < 1e-4f && std::fabs(v.y - p.y) < 1e-4f;
    };
    EXPECT_TRUE(near(q.bl.vertices, c.bl)) << q.bl.vertices.x << "," << q.bl.vertices.y;
    EXPECT_TRUE(near(q.tr.vertices, c.tr)) << q.tr.vertices.x << "," << q.tr.vertices.y;
    EXPECT_TRUE(near(q.tl.vertices, c.tl)) << q.tl.vertices.x << "," << q.tl.vertices.y;
    EXPECT_TRUE(near(q.br.vertices, c.br)) << q.br.vertices.x << "," << q.br.vertices.y;
    // The unary plus promotes the colour bytes to int, so a failure prints numbers and not
    // characters.
    for (const engine::ccSpriteVertex* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        EXPECT_EQ(v->vertices.z, 0.0f);  // never written
        EXPECT_EQ(+v->colors.r, +c.bytes.r);
        EXPECT_EQ(+v->colors.g, +c.bytes.g);
        EXPECT_EQ(+v->colors.b, +c.bytes.b);
        EXPECT_EQ(+v->colors.a, +c.bytes.a);
    }
    // The second quad is untouched.
    EXPECT_EQ(system->getQuads()[1].bl.vertices.x, 0.0f);
}

// Colour bytes are truncated, not rounded: 0.5 × 255 = 127.5 gives 127. With opacityModifyRGB the
// alpha is multiplied in before the conversion, so green is 0.5 × 0.5 × 255 = 63.75, giving 63,
// while alpha itself stays 127.
INSTANTIATE_TEST_SUITE_P(
    Table, QuadTest,
    ::testing::Values(
        QuadCase{"Size10At100x50", CCPoint(100, 50), 10, 0, {1, 1, 1, 1}, false, CCPoint(95, 45), CCPoint(105, 55),
                 CCPoint(95, 55), CCPoint(105, 45), {255, 255, 255, 255}},
        // (−h, −h) turns to (−h, h): positive rotations turn clockwise on the screen.
        QuadCase{"Rotation90", CCPoint(0, 0), 4, 90, {1, 1, 1, 1}, false, CCPoint(-2, 2), CCPoint(2, -2),
                 CCPoint(2, 2), CCPoint(-2, -2), {255, 255, 255, 255}},
        QuadCase{"Colour", CCPoint(0, 0), 0, 0, {1, 0.5f, 0, 0.5f}, false, CCPoint(0, 0), CCPoint(0, 0),
                 CCPoint(0, 0), CCPoint(0, 0), {255, 127, 0, 127}},
        QuadCase{"ColourTimesOpacity", CCPoint(0, 0), 0, 0, {1, 0.5f, 0, 0.5f}, true, CCPoint(0, 0), CCPoint(0, 0),
                 CCPoint(0, 0), CCPoint(0, 0), {127, 63, 0, 127}},
        QuadCase{"NaNGivesZero", CCPoint(0, 0), 0, 0, {kNaN, 1, 1, 1}, false, CCPoint(0, 0), CCPoint(0, 0),
                 CCPoint(0, 0), CCPoint(0, 0), {0, 255, 255, 255}},
        // Past 1 or below 0 the low 8 bits are kept: 1.2 × 255 = 306 → 50, −0.1 × 255 = −25 → 231.
        QuadCase{"DriftWraps", CCPoint(0, 0), 0, 0, {1.2f, -0.1f, 0, 1}, false, CCPoint(0, 0), CCPoint(0, 0),
                 CCPoint(0, 0), CCPoint(0, 0), {50, 231, 0, 255}},
        // Far beyond the int range the conversion saturates (then the low 8 bits: 255, 0).
        QuadCase{"HugeSaturates", CCPoint(0, 0), 0, 0, {1e30f, -1e30f, 0, 1}, false, CCPoint(0, 0), CCPoint(0, 0),
                 CCPoint(0, 0), CCPoint(0, 0), {255, 0, 0, 255}}),
    [](const ::testing::TestParamInfo<QuadCase>& info) { return std::string(info.param.name); });

// Each quad takes four vertices, so 16384 particles use vertices 0 to 65535, exactly the range of
// a 16-bit index.
TEST_F(ParticleTest, IndexPatternReachesTheLastSixteenBitIndex) {
    engine::RefPtr<CCParticleSystemQuad> system(
        CCParticleSystemQuad::createWithTotalParticles(engine::CCParticleSystem::kMaxParticles));
    ASSERT_TRUE(system);
    const GLushort* indices = system->getIndices();
    // Two triangles, 0-1-2 and 3-2-1, which share the edge between vertices 1 and 2.
    const GLushort first[6] = {0, 1, 2, 3, 2, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(indices[i], first[i]);
    // Six indices per quad; the last quad starts at vertex 16383 × 4 = 65532.
    const size_t last = (engine::CCParticleSystem::kMaxParticles - 1) * 6;
    const GLushort expected[6] = {65532, 65533, 65534, 65535, 65534, 65533};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(indices[last + i], expected[i]);
    // One more particle would need index 65536, which would wrap to 0 in a GLushort.
    EXPECT_EQ(CCParticleSystemQuad::createWithTotalParticles(engine::CCParticleSystem::kMaxParticles + 1), nullptr);
}

TEST_F(ParticleTest, QuadSystemTotalAboveTheCapIsRefusedWithoutARestart) {
    enginetest::LogCapture log;
    engine::RefPtr<CCParticleSystemQuad> system(CCParticleSystemQuad::createWithTotalParticles(4));
    ASSERT_TRUE(system);
    // Stopped first, so that a restart caused by the refused call would show up in isActive.
    system->stopSystem();
    system->setTotalParticles(engine::CCParticleSystem::kMaxParticles + 1);
    EXPECT_EQ(system->getTotalParticles(), 4u);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(log.count("refused: setTotalParticles"), 1u);
    // A smaller total keeps the pool and restarts.
    system->setTotalParticles(2);
    // The total and the allocated count part ways here: a total of 2 limits the system while the
    // four records stay allocated.
    EXPECT_EQ(system->getTotalParticles(), 2u);
    EXPECT_EQ(system->getAllocatedParticles(), 4u);
    EXPECT_TRUE(system->isActive());
}

}  // namespace
}  // namespace particletest
