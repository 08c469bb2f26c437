// The colour and opacity cascade of CCNodeRGBA.
#include "engine/base/RGBACascade.h"
#include "tests/scene/SceneFixture.h"

using engine::CCNode;
using engine::CCNodeRGBA;
using engine::ccColor3B;
using engine::RefPtr;

namespace scenetest {
namespace {

using ColorTest = SceneTest;

// The plain RefPtr constructor adds a reference of its own to what create() returns; adopt is kept
// for objects fresh from new, whose first reference the caller already owns.
RefPtr<CCNodeRGBA> rgba() { return RefPtr<CCNodeRGBA>(CCNodeRGBA::create()); }

// Takes the expected channels as int so tests can pass plain numbers, and compares each one
// separately so that a failure says which channel is off.
void expectColor(const ccColor3B& c, int r, int g, int b) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
}

// These defaults are neutral in the cascade: 255 as either factor of real × parent / 255 leaves
// the other factor unchanged, so an untouched node shows its own values.
TEST_F(ColorTest, NewNodeIsOpaqueWhiteWithoutCascading) {
    auto node = rgba();
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getDisplayedOpacity(), 255);
    expectColor(node->getColor(), 255, 255, 255);
    expectColor(node->getDisplayedColor(), 255, 255, 255);
    EXPECT_FALSE(node->isCascadeOpacityEnabled());
    EXPECT_FALSE(node->isCascadeColorEnabled());
    EXPECT_FALSE(node->isOpacityModifyRGB());
}

TEST_F(ColorTest, WithoutCascadingChildrenAreUntouched) {
    auto parent = rgba();
    auto child = rgba();
    parent->addChild(child.get());
    // The child is attached before this call, so a push from the setter would reach it. The
    // parent's own displayed value follows its real one even with the flag off.
    parent->setOpacity(128);
    EXPECT_EQ(parent->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}

// A cascading child takes nothing from a parent that does not cascade, neither when the
// child's values are set nor when the parent's are.
TEST_F(ColorTest, ANonCascadingParentNeitherDimsNorTints) {
    auto parent = rgba();
    auto child = rgba();
    parent->setOpacity(128);
    parent->setColor(engine::ccc3(128, 64, 0));
    parent->addChild(child.get());
    child->setCascadeOpacityEnabled(true);
    child->setCascadeColorEnabled(true);
    // Had the child taken the parent's 128, 200 would show as 200 × 128 / 255 = 100.
    child->setOpacity(200);
    child->setColor(engine::ccc3(255, 255, 255));
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    expectColor(child->getDisplayedColor(), 255, 255, 255);
    // The same check from the parent's side: a push of 10 would leave the child at 200 × 10 / 255
    // = 7.
    parent->setOpacity(10);
    parent->setColor(engine::ccc3(1, 2, 3));
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    expectColor(child->getDisplayedColor(), 255, 255, 255);
}

TEST_F(ColorTest, ChildPullsTheCascadingParentsOpacity) {
    auto parent = rgba();
    auto child = rgba();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    // Attached only after the parent's opacity is set, so the parent's setter had no child to push
    // to. The 128 has to come from the child's own calls, which read the parent: 255 × 128 / 255 =
    // 128.
    parent->addChild(child.get());
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 255);
}

TEST_F(ColorTest, DisplayedOpacityTruncates) {
    struct Row {
        uint8_t real;
        uint8_t parent;
        uint8_t displayed;
    };
    // The second row is the one with a fraction: 3 × 127 = 381, and 381 / 255 = 1.49, shown as 1.
    // The last two rows put a zero on either side.
    const Row rows[] = {{255, 127, 127}, {3, 127, 1}, {255, 255, 255}, {0, 255, 0}, {200, 0, 0}};
    for (const Row& row : rows) {
        auto node = rgba();
        node->setOpacity(row.real);
        // Hands the node a parent value directly, so no parent or flag is needed. The real opacity
        // has to be set first because it is the other factor.
        node->updateDisplayedOpacity(row.parent);
        // The casts to int make the message print numbers; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(node->getDisplayedOpacity(), row.displayed) << int(row.real) << " x " << int(row.parent);
    }
}

// The cascade works the displayed value out in integers; every pair of bytes gives what
// real × parent / 255 in double precision, truncated, gives.
TEST_F(ColorTest, ModulationMatchesTheDoubleDivisionForEveryPair) {
    int mismatches = 0;
    for (int real = 0; real < 256; ++real) {
        for (int parent = 0; parent < 256; ++parent) {
            // Casting real first makes both the product and the division run in double; the outer
            // cast then drops the fraction. The result stays within 0 to 255, so it always fits
            // the byte.
            const auto expected = static_cast<uint8_t>(static_cast<double>(real) * parent / 255.0);
            const uint8_t got = engine::modulateRGBA(static_cast<uint8_t>(real), static_cast<uint8_t>(parent));
            // The counter moves only on a difference, since && skips it otherwise. The first five
            // differences are reported one by one, and the check after the loops gives the total.
            if (got != expected && ++mismatches <= 5) {
                ADD_FAILURE() << real << " x " << parent << ": " << int(got) << " instead of " << int(expected);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The colour overload works channel by channel: 255 × 127 / 255 = 127, 128 × 254 / 255 =
    // 127.49 cut to 127, and 3 × 255 / 255 = 3.
    const ccColor3B c = engine::modulateRGBA(engine::ccc3(255, 128, 3), engine::ccc3(127, 254, 255));
    expectColor(c, 127, 127, 3);
}

TEST_F(ColorTest, ColourModulatedByTheCascadingParent) {
    auto parent = rgba();
    auto child = rgba();
    parent->setCascadeColorEnabled(true);
    parent->setColor(engine::ccc3(128, 128, 128));
    parent->addChild(child.get());
    child->setCascadeColorEnabled(true);
    child->setColor(engine::ccc3(255, 0, 0));
    // Only red has anything to dim: 255 × 128 / 255 = 128. The real colour must stay at 255,
    // because the next step modulates it afresh; starting from the displayed 128, a white parent
    // could not bring 255 back.
    expectColor(child->getDisplayedColor(), 128, 0, 0);
    expectColor(child->getColor(), 255, 0, 0);
    // A change of the parent flows down.
    parent->setColor(engine::ccc3(255, 255, 255));
    expectColor(child->getDisplayedColor(), 255, 0, 0);
}

// A child whose own flag is off still receives the cascading parent's value.
TEST_F(ColorTest, CascadingParentPushesToAChildWithoutTheFlag) {
    auto parent = rgba();
    auto child = rgba();
    parent->addChild(child.get());
    parent->setCascadeOpacityEnabled(true);
    // The child is already attached, so this setter does the pushing: 255 × 51 / 255 = 51.
    parent->setOpacity(51);
    EXPECT_EQ(child->getDisplayedOpacity(), 51);
}

// A plain CCNode stops the cascade: its CCNodeRGBA children are not reached.
TEST_F(ColorTest, PlainNodeStopsTheCascade) {
    auto parent = rgba();
    RefPtr<CCNode> plain = CCNode::create();
    auto grandchild = rgba();
    parent->addChild(plain.get());
    plain->addChild(grandchild.get());
    // Every flag on both ends is on, which leaves the plain node between them as the only thing
    // that can stop the values. If they passed, the grandchild would show opacity 10.
    grandchild->setCascadeOpacityEnabled(true);
    grandchild->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(10);
    parent->setColor(engine::ccc3(1, 2, 3));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    expectColor(grandchild->getDisplayedColor(), 255, 255, 255);
}

// Reached through the interface, the operations are the node's own.
TEST_F(ColorTest, ProtocolReachesTheNode) {
    auto node = rgba();
    // The setters go through the interface pointer and the results are read from the node, so both
    // must work on the same state.
    engine::CCRGBAProtocol* protocol = node.get();
    protocol->setOpacity(77);
    protocol->setColor(engine::ccc3(9, 8, 7));
    EXPECT_EQ(node->getDisplayedOpacity(), 77);
    expectColor(node->getDisplayedColor(), 9, 8, 7);
}

}  // namespace
}  // namespace scenetest
