// Ease actions: the eased times, their exact single-precision values, copies and reverses.
#include <cmath>
#include <functional>
#include <limits>
#include <typeinfo>

#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/support/CCAssert.h"
#include "tests/scene/ActionTestSupport.h"

using namespace engine;
using actiontest::ActionFixture;

namespace {

// Wraps a recording action in an easing and reads back, from the fixture's journal, the time that
// the easing passed on. This lets a curve be tested as a plain function from t to a number,
// without a node or a running clock.
class EaseActionTest : public ActionFixture {
protected:
    // The value an easing passes to its inner action for t.
    float eased(CCActionInterval* ease, float t) {
        // Old events are cleared so that the value read below can only come from this update.
        journal.events.clear();
        ease->update(t);
        return journal.lastUpdate("inner");
    }
    // The name must match the one that eased() looks up. The duration of 2 is what the copy test
    // later expects the easing to report.
    actiontest::RecordingAction* inner() { return recorder("inner", 2.0f); }
};

using EaseMaker = std::function<CCActionEase*(CCActionInterval*)>;

struct ExactRow {
    const char* name;
    // A factory and not a finished action, so that each row gets a new easing over a new inner
    // action.
    EaseMaker make;
    float t;
    float expected;
};

// Values pinned to the bit: the ease maths is single precision (powf, exp2f, sinf, cosf, no
// contraction into fused multiply-adds).
TEST_F(EaseActionTest, ExactValues) {
    // A few of these by hand: rate 2 at 0.5 gives 0.5^2 = 0.25 going in and 0.5^(1/2) = 0.7071
    // going out. In-out at 0.75 gives 1 - 0.5 * 0.5^2 = 0.875. Exponential in at 1 gives 1 - 0.001
    // = 0.999, so it does not quite arrive. Exponential in-out has no special case at the ends:
    // 0.5 * 2^-10 = 0.00048828125 at 0, and 1 minus the same amount at 1.
    const ExactRow rows[] = {
        {"in rate 2", [](CCActionInterval* a) { return CCEaseIn::create(a, 2.0f); }, 0.5f, 0.25f},
        {"in rate 3", [](CCActionInterval* a) { return CCEaseIn::create(a, 3.0f); }, 0.5f, 0.125f},
        {"out rate 2", [](CCActionInterval* a) { return CCEaseOut::create(a, 2.0f); }, 0.5f, 0.70710677f},
        {"in-out rate 2 first half", [](CCActionInterval* a) { return CCEaseInOut::create(a, 2.0f); }, 0.25f, 0.125f},
        {"in-out rate 2 second half", [](CCActionInterval* a) { return CCEaseInOut::create(a, 2.0f); }, 0.75f, 0.875f},
        {"exponential in at 1 ends short", [](CCActionInterval* a) { return CCEaseExponentialIn::create(a); }, 1.0f, 0.999f},
        {"exponential in at 0", [](CCActionInterval* a) { return CCEaseExponentialIn::create(a); }, 0.0f, 0.0f},
        {"exponential out at 0", [](CCActionInterval* a) { return CCEaseExponentialOut::create(a); }, 0.0f, 0.0f},
        {"exponential out at 1", [](CCActionInterval* a) { return CCEaseExponentialOut::create(a); }, 1.0f, 1.0f},
        {"exponential in-out at 0 starts above 0", [](CCActionInterval* a) { return CCEaseExponentialInOut::create(a); },
         0.0f, 0.00048828125f},
        {"exponential in-out at 0.5", [](CCActionInterval* a) { return CCEaseExponentialInOut::create(a); }, 0.5f, 0.5f},
        {"exponential in-out at 1 ends short", [](CCActionInterval* a) { return CCEaseExponentialInOut::create(a); },
         1.0f, 0.99951171875f},
        {"sine in at 0", [](CCActionInterval* a) { return CCEaseSineIn::create(a); }, 0.0f, 0.0f},
        {"sine in at 1", [](CCActionInterval* a) { return CCEaseSineIn::create(a); }, 1.0f, 1.0f},
        {"sine out at 1", [](CCActionInterval* a) { return CCEaseSineOut::create(a); }, 1.0f, 1.0f},
        {"sine in-out at 0.5", [](CCActionInterval* a) { return CCEaseSineInOut::create(a); }, 0.5f, 0.5f},
        {"elastic in at 0", [](CCActionInterval* a) { return CCEaseElasticIn::create(a); }, 0.0f, 0.0f},
        {"elastic in at 1", [](CCActionInterval* a) { return CCEaseElasticIn::create(a); }, 1.0f, 1.0f},
        {"elastic out at 0", [](CCActionInterval* a) { return CCEaseElasticOut::create(a); }, 0.0f, 0.0f},
        {"elastic out at 1", [](CCActionInterval* a) { return CCEaseElasticOut::create(a); }, 1.0f, 1.0f},
        {"elastic in-out at 0", [](CCActionInterval* a) { return CCEaseElasticInOut::create(a); }, 0.0f, 0.0f},
        {"elastic in-out at 1", [](CCActionInterval* a) { return CCEaseElasticInOut::create(a); }, 1.0f, 1.0f},
        {"bounce out at 1 rounds to 1", [](CCActionInterval* a) { return CCEaseBounceOut::create(a); }, 1.0f, 1.0f},
        {"bounce out at 0.5", [](CCActionInterval* a) { return CCEaseBounceOut::create(a); }, 0.5f, 0.765625f},
        {"bounce out at 0", [](CCActionInterval* a) { return CCEaseBounceOut::create(a); }, 0.0f, 0.0f},
        {"bounce in at 0", [](CCActionInterval* a) { return CCEaseBounceIn::create(a); }, 0.0f, 0.0f},
        {"bounce in at 1", [](CCActionInterval* a) { return CCEaseBounceIn::create(a); }, 1.0f, 1.0f},
        {"bounce in at 0.5", [](CCActionInterval* a) { return CCEaseBounceIn::create(a); }, 0.5f, 0.234375f},
        {"bounce in-out at 0.5", [](CCActionInterval* a) { return CCEaseBounceInOut::create(a); }, 0.5f, 0.5f},
        {"bounce in-out at 1", [](CCActionInterval* a) { return CCEaseBounceInOut::create(a); }, 1.0f, 1.0f},
        {"back in at 0.5 overshoots backwards", [](CCActionInterval* a) { return CCEaseBackIn::create(a); }, 0.5f,
         -0.087697506f},
        {"back in at 1", [](CCActionInterval* a) { return CCEaseBackIn::create(a); }, 1.0f, 1.0f},
        {"back in at 0", [](CCActionInterval* a) { return CCEaseBackIn::create(a); }, 0.0f, 0.0f},
        {"back out at 1", [](CCActionInterval* a) { return CCEaseBackOut::create(a); }, 1.0f, 1.0f},
        {"back out at 0.5 overshoots", [](CCActionInterval* a) { return CCEaseBackOut::create(a); }, 0.5f,
         1.0876975f},
        {"back in-out at 0", [](CCActionInterval* a) { return CCEaseBackInOut::create(a); }, 0.0f, 0.0f},
        {"back in-out at 1", [](CCActionInterval* a) { return CCEaseBackInOut::create(a); }, 1.0f, 1.0f},
        {"plain ease passes t on", [](CCActionInterval* a) { return CCActionEase::create(a); }, 0.3f, 0.3f},
    };
    for (const ExactRow& row : rows) {
        RefPtr<CCActionEase> ease(row.make(inner()));
        const float value = eased(ease.get(), row.t);
        // EXPECT_EQ compares exactly, where EXPECT_FLOAT_EQ would let a few units in the last
        // place go by. On a failure the values are printed in hexadecimal, since two neighbouring
        // floats can look the same in decimal.
        EXPECT_EQ(value, row.expected) << row.name << ": got " << std::hexfloat << value << " expected "
                                       << row.expected << std::defaultfloat;
    }
}

// Each easing against its curve worked out in double precision, over the whole range.
TEST_F(EaseActionTest, CurvesFollowTheirFormulas) {
    const double pi = 3.14159265358979323846;
    // Four parabolas with the same steepness, joined where they touch 1. As 2.75^2 is 7.5625, the
    // first one reaches exactly 1 at t = 1/2.75. The later ones dip to 0.75, 0.9375 and 0.984375.
    // For t = 0.5 the second applies: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.015625 + 0.75 =
    // 0.765625, the value pinned in the exact test.
    auto bounce = [](double t) {
        if (t < 1 / 2.75) return 7.5625 * t * t;
        if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
        if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
        return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
    };
    // This is the elastic period. A quarter of it, p / 4, is the phase shift in the sine terms,
    // which makes the wave arrive at its target at full swing.
    const double p = 0.3;
    // Sets how far the back curves go past their ends. Back in at 0.5 gives 0.25 * (2.70158 * 0.5
    // - 1.70158), about -0.0877, and back out mirrors this to 1.0877.
    const double s = 1.70158;
    // The in-out form uses a larger constant, 1.70158 * 1.525 = 2.5949, because each half of it is
    // scaled down by 0.5.
    const double s2 = 1.70158 * 1.525;
    struct Curve {
        const char* name;
        EaseMaker make;
        std::function<double(double)> f;
    };
    const Curve curves[] = {
        {"in", [](CCActionInterval* a) { return CCEaseIn::create(a, 2.5f); }, [](double t) { return std::pow(t, 2.5); }},
        {"out", [](CCActionInterval* a) { return CCEaseOut::create(a, 2.5f); },
         [](double t) { return std::pow(t, 1 / 2.5); }},
        {"in-out", [](CCActionInterval* a) { return CCEaseInOut::create(a, 3.0f); },
         [](double t) { return t < 0.5 ? 0.5 * std::pow(2 * t, 3.0) : 1 - 0.5 * std::pow(2 - 2 * t, 3.0); }},
        {"exponential in", [](CCActionInterval* a) { return CCEaseExponentialIn::create(a); },
         [](double t) { return t == 0 ? 0 : std::exp2(10 * (t - 1)) - 0.001; }},
        {"exponential out", [](CCActionInterval* a) { return CCEaseExponentialOut::create(a); },
         [](double t) { return t == 1 ? 1 : 1 - std::exp2(-10 * t); }},
        {"exponential in-out", [](CCActionInterval* a) { return CCEaseExponentialInOut::create(a); },
         [](double t) {
             // The halves meet at t = 0.5, where both give 0.5: 0.5 * 2^0 from the left and 0.5 *
             // (2 - 1) from the right.
             return t < 0.5 ? 0.5 * std::exp2(10 * (2 * t - 1)) : 0.5 * (2 - std::exp2(-10 * (2 * t - 1)));
         }},
        {"sine in", [](CCActionInterval* a) { return CCEaseSineIn::create(a); },
         [pi](double t) { return 1 - std::cos(t * pi / 2); }},
        {"sine out", [](CCActionInterval* a) { return CCEaseSineOut::create(a); },
         [pi](double t) { return std::sin(t * pi / 2); }},
        {"sine in-out", [](CCActionInterval* a) { return CCEaseSineInOut::create(a); },
         [pi](double t) { return -0.5 * (std::cos(pi * t) - 1); }},
        {"elastic in", [](CCActionInterval* a) { return CCEaseElasticIn::create(a); },
         [pi, p](double t) {
             const double u = t - 1;
             // The shortcut matters at t = 0: there the formula would give -2^-10 * 0.5, about
             // -0.00049, which is far outside the tolerance below. At t = 1 the formula gives 1 by
             // itself.
             return t == 0 || t == 1 ? t : -std::exp2(10 * u) * std::sin((u - p / 4) * 2 * pi / p);
         }},
        {"elastic out", [](CCActionInterval* a) { return CCEaseElasticOut::create(a); },
         [pi, p](double t) {
             // Here the other end needs the shortcut. At t = 1 the wave still adds 2^-10 * 0.5, so
             // the formula would end at about 1.00049, while at t = 0 it gives sin(-pi / 2) + 1 =
             // 0 by itself.
             return t == 0 || t == 1 ? t : std::exp2(-10 * t) * std::sin((t - p / 4) * 2 * pi / p) + 1;
         }},
        {"elastic in-out", [](CCActionInterval* a) { return CCEaseElasticInOut::create(a); },
         [pi, p](double t) {
             if (t == 0 || t == 1) return t;
             // Maps t from 0..1 to -1..1 so that the sign picks the half. At t = 0.5, u is 0, the
             // second branch applies and gives -1 * 0.5 + 1 = 0.5. The period is 0.3 here as well,
             // because create() without a period does not use the 0.45 that replaces a stored 0.
             const double u = 2 * t - 1;
             const double w = std::sin((u - p / 4) * 2 * pi / p);
             return u < 0 ? -0.5 * std::exp2(10 * u) * w : std::exp2(-10 * u) * w * 0.5 + 1;
         }},
        {"bounce in", [](CCActionInterval* a) { return CCEaseBounceIn::create(a); },
         [bounce](double t) { return 1 - bounce(1 - t); }},
        {"bounce out", [](CCActionInterval* a) { return CCEaseBounceOut::create(a); }, bounce},
        {"bounce in-out", [](CCActionInterval* a) { return CCEaseBounceInOut::create(a); },
         [bounce](double t) { return t < 0.5 ? (1 - bounce(1 - 2 * t)) * 0.5 : bounce(2 * t - 1) * 0.5 + 0.5; }},
        {"back in", [](CCActionInterval* a) { return CCEaseBackIn::create(a); },
         [s](double t) { return t * t * ((s + 1) * t - s); }},
        {"back out", [](CCActionInterval* a) { return CCEaseBackOut::create(a); },
         [s](double t) { return (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1; }},
        {"back in-out", [](CCActionInterval* a) { return CCEaseBackInOut::create(a); },
         [s2](double t) {
             // u runs from 0 to 2 and v from -1 to 0. At the seam the first half gives 0.5 * (s2 +
             // 1 - s2) = 0.5, and the second gives 0.5 * (-(s2 + 1) + s2) + 1 = 0.5, so the curve
             // has no jump there.
             const double u = 2 * t;
             if (u < 1) return 0.5 * u * u * ((s2 + 1) * u - s2);
             const double v = u - 2;
             return 0.5 * v * v * ((s2 + 1) * v + s2) + 1;
         }},
    };
    for (const Curve& curve : curves) {
        RefPtr<CCActionEase> ease(curve.make(inner()));
        for (int i = 0; i <= 64; ++i) {
            // Sixty-fourths are exact in a float, so the easing and the double formula get the
            // same t and no rounding of the input adds to the difference. The loop includes 64, so
            // both ends are covered.
            const float t = static_cast<float>(i) / 64.0f;
            // The tolerance covers only the gap between single and double precision. It is small
            // enough to notice a missing end case, which would be off by about 0.0005.
            EXPECT_NEAR(eased(ease.get(), t), curve.f(t), 5e-6) << curve.name << " at " << t;
        }
    }
}

// A period of exactly 0 (scene timelines pass their easing option as the period) is used as
// 0.3 by the in and out variants, which would otherwise divide by it; the stored period stays.
TEST_F(EaseActionTest, ElasticInAndOutUseTheDefaultForAZeroPeriod) {
    struct Row {
        const char* name;
        // Returns the elastic base type, because the test needs getPeriod() and the general easing
        // type is not enough for that.
        std::function<CCEaseElastic*(CCActionInterval*, float)> make;
    };
    const Row rows[] = {
        {"in", [](CCActionInterval* a, float p) { return CCEaseElasticIn::createWithPeriod(a, p); }},
        {"out", [](CCActionInterval* a, float p) { return CCEaseElasticOut::createWithPeriod(a, p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<CCEaseElastic> zero(row.make(inner(), 0.0f));
        RefPtr<CCEaseElastic> standard(row.make(inner(), 0.3f));
        // Only times between the ends are used, as 0 and 1 are passed on without the period being
        // needed and would prove nothing.
        for (float t : {0.1f, 0.35f, 0.5f, 0.9f}) {
            const float value = eased(zero.get(), t);
            // A division by the zero period would lead to an infinite angle, and the sine of that
            // is NaN.
            EXPECT_TRUE(std::isfinite(value)) << t;
            // Exact equality, not closeness: a zero period must take the same path through the
            // maths as an explicit 0.3.
            EXPECT_EQ(value, eased(standard.get(), t)) << t;
        }
        // Checked after the updates, to show that the replacement is made for each calculation and
        // not written back. The in-out variant behaves differently, as the next test shows.
        EXPECT_EQ(zero->getPeriod(), 0.0f);
    }
    RefPtr<CCEaseElasticIn> byDefault(CCEaseElasticIn::create(inner()));
    // 0.30000001f and 0.3f are the same float, so this is the plain default of 0.3.
    EXPECT_EQ(byDefault->getPeriod(), 0.30000001f);
}

TEST_F(EaseActionTest, ElasticInOutStoresItsOwnDefaultAtTheFirstUpdateBetweenTheEnds) {
    RefPtr<CCEaseElasticInOut> ease(CCEaseElasticInOut::createWithPeriod(inner(), 0.0f));
    // The ends have to come first. Once a time between them has been used, the stored period is no
    // longer 0 and this part could not be checked.
    EXPECT_EQ(eased(ease.get(), 0.0f), 0.0f);
    EXPECT_EQ(eased(ease.get(), 1.0f), 1.0f);
    EXPECT_EQ(ease->getPeriod(), 0.0f) << "the ends do not touch the period";
    const float value = eased(ease.get(), 0.3f);
    // This is the float just above 0.45f, and it is what 0.3f * 1.5f yields in single precision.
    // Writing the default as the literal 0.45f would shift the curve by a bit, which the next line
    // guards against.
    EXPECT_EQ(ease->getPeriod(), 0.45000002f);
    EXPECT_NE(ease->getPeriod(), 0.45f);
    RefPtr<CCEaseElasticInOut> explicitPeriod(CCEaseElasticInOut::createWithPeriod(inner(), 0.45000002f));
    // An easing given this period from the start must yield the identical value, so the very
    // update that stores the default already uses it.
    EXPECT_EQ(value, eased(explicitPeriod.get(), 0.3f));
}

TEST_F(EaseActionTest, EaseAroundAMoveHasItsDurationAndEndsWithIt) {
    CCNode* n = node();
    CCMoveTo* move = CCMoveTo::create(2.0f, CCPoint(100.0f, 50.0f));
    CCEaseSineInOut* ease = CCEaseSineInOut::create(move);
    // The easing has no duration of its own to set; it takes the 2 seconds from the move it wraps.
    EXPECT_EQ(ease->getDuration(), 2.0f);
    EXPECT_EQ(ease->getInnerAction(), move);
    run(ease, n);
    step(0.5f);
    // With the step above this makes four steps of 0.5, which add up to the full 2 seconds, and
    // yet the action is still running. The first step after the start counts as time 0, so elapsed
    // time is 1.5 here and the fifth step reaches the end.
    for (int i = 0; i < 3; ++i) step(0.5f);
    EXPECT_EQ(running(n), 1u);
    step(0.5f);
    EXPECT_EQ(running(n), 0u);
    // The comparison is exact, so the eased time at the end must place the node right on the
    // target and not merely near it.
    EXPECT_EQ(n->getPosition().x, 100.0f);
    EXPECT_EQ(n->getPosition().y, 50.0f);
}

TEST_F(EaseActionTest, StartAndStopReachTheInnerAction) {
    CCNode* n = node();
    RefPtr<CCActionEase> ease(CCEaseBounceOut::create(inner()));
    ease->startWithTarget(n);
    ease->stop();
    EXPECT_EQ(journal.count("inner", "start"), 1);
    EXPECT_EQ(journal.count("inner", "stop"), 1);
    // After a stop the current target is cleared, but the start target is kept, so code that asks
    // for the target of a finished action has to choose the right one.
    EXPECT_EQ(ease->getTarget(), nullptr);
    EXPECT_EQ(ease->getStartTarget(), n);
}

TEST_F(EaseActionTest, AnEaseWithoutAnInnerActionIsRefused) {
    // A refusal is logged only once until its flag is reset, so without this the message might
    // have been used up by an earlier test in the same process.
    engine::resetRefusalOnceFlags();
    enginetest::LogCapture log;
    EXPECT_EQ(CCActionEase::create(nullptr), nullptr);
    EXPECT_EQ(CCEaseIn::create(nullptr, 2.0f), nullptr);
    EXPECT_EQ(CCEaseElasticInOut::createWithPeriod(nullptr, 0.0f), nullptr);
    EXPECT_EQ(CCEaseBackOut::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("refused: an ease needs an inner action"));
    // An inner action without a reverse gives an ease without one.
    RefPtr<CCActionEase> ease(CCEaseSineIn::create(CCRotateTo::create(1.0f, 3.0f)));
    // The missing reverse is handed on as null and is not wrapped, so callers of reverse() must
    // check the result before using it.
    EXPECT_EQ(ease->reverse(), nullptr);
}

// One row describes an easing class together with the class and parameter its reverse should have.
// The copy and reverse tests both walk the same rows, so a new easing added here is covered by
// both.
struct EaseClass {
    const char* name;
    EaseMaker make;
    // Held by pointer because type_info cannot be copied. The objects that typeid refers to last
    // until the program ends, so the pointers stay valid.
    const std::type_info* type;
    const std::type_info* reverseType;
    float parameter;         // rate or period; NaN when the class has none
    float reverseParameter;  // rate or period of the reverse
};

// Finds the parameter through the two base classes that have one. NaN stands for "no parameter"
// because 0 is a real value: a period of 0 can be stored.
float parameterOf(CCActionInterval* action) {
    if (auto* rate = dynamic_cast<CCEaseRateAction*>(action)) return rate->getRate();
    if (auto* elastic = dynamic_cast<CCEaseElastic*>(action)) return elastic->getPeriod();
    return std::numeric_limits<float>::quiet_NaN();
}

std::vector<EaseClass> everyEasing() {
    const float none = std::numeric_limits<float>::quiet_NaN();
    // The reverse of in and out keeps the class and inverts the rate, so 4 becomes 0.25, while
    // in-out is symmetric and keeps 4. The exponential, sine, elastic, bounce and back pairs swap
    // in and out, and their in-out forms stay as they are. The period 0.6 differs from both
    // defaults, 0.3 and 0.45, so a copy or reverse that forgot to pass it on would be noticed. The
    // plain ease is not in the list and is tested on its own.
    return {
        {"in", [](CCActionInterval* a) { return CCEaseIn::create(a, 4.0f); }, &typeid(CCEaseIn), &typeid(CCEaseIn), 4.0f,
         0.25f},
        {"out", [](CCActionInterval* a) { return CCEaseOut::create(a, 4.0f); }, &typeid(CCEaseOut), &typeid(CCEaseOut),
         4.0f, 0.25f},
        {"in-out", [](CCActionInterval* a) { return CCEaseInOut::create(a, 4.0f); }, &typeid(CCEaseInOut),
         &typeid(CCEaseInOut), 4.0f, 4.0f},
        {"exponential in", [](CCActionInterval* a) { return CCEaseExponentialIn::create(a); }, &typeid(CCEaseExponentialIn),
         &typeid(CCEaseExponentialOut), none, none},
        {"exponential out", [](CCActionInterval* a) { return CCEaseExponentialOut::create(a); },
         &typeid(CCEaseExponentialOut), &typeid(CCEaseExponentialIn), none, none},
        {"exponential in-out", [](CCActionInterval* a) { return CCEaseExponentialInOut::create(a); },
         &typeid(CCEaseExponentialInOut), &typeid(CCEaseExponentialInOut), none, none},
        {"sine in", [](CCActionInterval* a) { return CCEaseSineIn::create(a); }, &typeid(CCEaseSineIn),
         &typeid(CCEaseSineOut), none, none},
        {"sine out", [](CCActionInterval* a) { return CCEaseSineOut::create(a); }, &typeid(CCEaseSineOut),
         &typeid(CCEaseSineIn), none, none},
        {"sine in-out", [](CCActionInterval* a) { return CCEaseSineInOut::create(a); }, &typeid(CCEaseSineInOut),
         &typeid(CCEaseSineInOut), none, none},
        {"elastic in", [](CCActionInterval* a) { return CCEaseElasticIn::createWithPeriod(a, 0.6f); },
         &typeid(CCEaseElasticIn), &typeid(CCEaseElasticOut), 0.6f, 0.6f},
        {"elastic out", [](CCActionInterval* a) { return CCEaseElasticOut::createWithPeriod(a, 0.6f); },
         &typeid(CCEaseElasticOut), &typeid(CCEaseElasticIn), 0.6f, 0.6f},
        {"elastic in-out", [](CCActionInterval* a) { return CCEaseElasticInOut::createWithPeriod(a, 0.6f); },
         &typeid(CCEaseElasticInOut), &typeid(CCEaseElasticInOut), 0.6f, 0.6f},
        {"bounce in", [](CCActionInterval* a) { return CCEaseBounceIn::create(a); }, &typeid(CCEaseBounceIn),
         &typeid(CCEaseBounceOut), none, none},
        {"bounce out", [](CCActionInterval* a) { return CCEaseBounceOut::create(a); }, &typeid(CCEaseBounceOut),
         &typeid(CCEaseBounceIn), none, none},
        {"bounce in-out", [](CCActionInterval* a) { return CCEaseBounceInOut::create(a); }, &typeid(CCEaseBounceInOut),
         &typeid(CCEaseBounceInOut), none, none},
        {"back in", [](CCActionInterval* a) { return CCEaseBackIn::create(a); }, &typeid(CCEaseBackIn),
         &typeid(CCEaseBackOut), none, none},
        {"back out", [](CCActionInterval* a) { return CCEaseBackOut::create(a); }, &typeid(CCEaseBackOut),
         &typeid(CCEaseBackIn), none, none},
        {"back in-out", [](CCActionInterval* a) { return CCEaseBackInOut::create(a); }, &typeid(CCEaseBackInOut),
         &typeid(CCEaseBackInOut), none, none},
    };
}

void expectSameParameter(float a, float b) {
    // NaN does not compare equal even to itself, so EXPECT_EQ would fail for every class without a
    // parameter. The expected value, b, decides which check applies.
    if (std::isnan(b)) {
        EXPECT_TRUE(std::isnan(a));
    } else {
        EXPECT_EQ(a, b);
    }
}

// A copy of an easing is the same class over a copy of the inner action with the same rate or
// period; the tag stays behind.  The plain ease's copy keeps it.
TEST_F(EaseActionTest, CopiesDropTheTag) {
    for (const EaseClass& easing : everyEasing()) {
        SCOPED_TRACE(easing.name);
        actiontest::RecordingAction* in = inner();
        CCActionEase* ease = easing.make(in);
        ease->setTag(9);
        // copy() returns a reference that the caller owns, so it is adopted and not retained once
        // more; the count of 1 on the next line depends on that.
        RefPtr<CCActionEase> copy =
            RefPtr<CCActionEase>::adopt(static_cast<CCActionEase*>(ease->copy()));
        EXPECT_EQ(copy->retainCount(), 1u);
        EXPECT_EQ(actiontest::dynamicType(*copy), *easing.type);
        // -1 is the value of a tag that has not been set, so the 9 given to the original was not
        // carried over.
        EXPECT_EQ(copy->getTag(), -1);
        EXPECT_EQ(copy->getDuration(), 2.0f);
        expectSameParameter(parameterOf(copy.get()), easing.parameter);
        ASSERT_NE(copy->getInnerAction(), nullptr);
        // The inner action must be a separate object: two easings sharing one would overwrite each
        // other's target and progress when both run.
        EXPECT_NE(copy->getInnerAction(), in);
        EXPECT_EQ(actiontest::dynamicType(*copy->getInnerAction()), typeid(actiontest::RecordingAction));
        EXPECT_EQ(copy->getInnerAction()->retainCount(), 1u) << "held by the copy only";
    }
    CCActionEase* plain = CCActionEase::create(inner());
    plain->setTag(9);
    RefPtr<CCActionEase> copy = RefPtr<CCActionEase>::adopt(static_cast<CCActionEase*>(plain->copy()));
    EXPECT_EQ(actiontest::dynamicType(*copy), typeid(CCActionEase));
    EXPECT_EQ(copy->getTag(), 9);
    EXPECT_NE(copy->getInnerAction(), plain->getInnerAction());
}

TEST_F(EaseActionTest, ReversesWrapTheReversedInnerAction) {
    for (const EaseClass& easing : everyEasing()) {
        SCOPED_TRACE(easing.name);
        RefPtr<CCActionEase> ease(easing.make(inner()));
        CCActionEase* back = dynamic_cast<CCActionEase*>(ease->reverse());
        ASSERT_NE(back, nullptr);
        // typeid on the dereferenced pointer gives the dynamic class, so a reverse of the wrong
        // easing class is caught even though it converts to CCActionEase.
        EXPECT_EQ(typeid(*back), *easing.reverseType);
        expectSameParameter(parameterOf(back), easing.reverseParameter);
        auto* reversedInner = dynamic_cast<actiontest::RecordingAction*>(back->getInnerAction());
        ASSERT_NE(reversedInner, nullptr);
        // The recorder marks its reversed form with an apostrophe, so this proves that the inner
        // action was reversed too and not just wrapped again as it was.
        EXPECT_EQ(reversedInner->name(), "inner'");
    }
    RefPtr<CCActionEase> plain(CCActionEase::create(inner()));
    // The plain ease has no in or out side to swap, so its reverse is another plain ease.
    CCFiniteTimeAction* back = plain->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(typeid(*back), typeid(CCActionEase));
}

}  // namespace
