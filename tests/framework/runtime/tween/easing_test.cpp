/*
 * Pins the easing functions to their single-precision results. One test compares chosen points bit
 * for bit, one follows three curves against the same formulas in double, and the last checks which
 * function GetFunction returns for a kind.
 */
#include "framework/runtime/tween/easing.h"

#include <gmock/gmock.h>

#include <cmath>

namespace keln {
namespace {

using namespace TweenEasingFunctions;

// The exponential curves miss their ends by a power of two: 0.0009765625 is 2^-10, and ExpoOut(1)
// is 1 minus that. The in-out form halves the miss to 2^-11. Spring limits its input, so −1 gives
// 0 and 2 gives 1.
TEST(TweenEasing, EndsAndOvershootsAreThoseOfSinglePrecision) {
    struct Case {
        const char* name;
        TweenEasingCallback function;
        float at;
        float expected;
    };
    // Exact where single precision makes it so; the inexact ends are part of how tweens have always looked.
    const Case cases[] = {
        {"ExpoIn(0)", EaseInExpo, 0, 0.0009765625f},
        {"ExpoOut(1)", EaseOutExpo, 1, 0.9990234375f},
        {"ExpoInOut(0)", EaseInOutExpo, 0, 0.00048828125f},
        {"ExpoInOut(1)", EaseInOutExpo, 1, 0.99951171875f},
        {"SineIn(1)", EaseInSine, 1, 1 - std::cos(1.570796f)},
        {"Bounce(0.25)", Bounce, 0.25f, 0.47265625f},
        {"Bounce(0.75)", Bounce, 0.75f, 0.97265625f},
        {"Bounce(1)", Bounce, 1, 1},
        {"BackIn(1)", EaseInBack, 1, 1},
        {"BackOut(1)", EaseOutBack, 1, 1},
        {"Spring(0)", Spring, 0, 0},
        {"Spring(1)", Spring, 1, 1},
        {"Spring(-1)", Spring, -1, 0},
        {"Spring(2)", Spring, 2, 1},
        {"Quad(0.5)", EaseInQuad, 0.5f, 0.25f},
        {"QuadOut(0.5)", EaseOutQuad, 0.5f, 0.75f},
        {"CubicInOut(0.25)", EaseInOutCubic, 0.25f, 0.0625f},
        {"QuartOut(0.5)", EaseOutQuart, 0.5f, 0.9375f},
        {"QuintInOut(0.75)", EaseInOutQuint, 0.75f, 0.984375f},
    };
    // EXPECT_EQ on floats allows no tolerance, so even reordering the arithmetic inside a function
    // can fail here.
    for (const Case& c : cases) EXPECT_EQ(c.function(c.at), c.expected) << c.name;
    // The cosine of the rounded half pi is not quite 0, and single precision can still tell the
    // result from 1.
    EXPECT_NE(EaseInSine(1), 1.0f);
    EXPECT_NEAR(Bounce(0.5f), 0.7656251, 1e-7);
    EXPECT_NEAR(EaseInBack(0.5f), -0.0877, 1e-4);
    EXPECT_NEAR(Spring(0.5f), 1.051, 1e-3);
}

TEST(TweenEasing, FormulasAgreeWithTheirDoublePrecisionForms) {
    // The same curves in double, from their textbook forms; single precision stays within a few units in the last
    // place.
    const auto backIn = [](double t) { return t * t * (2.70158 * t - 1.70158); };
    const auto circInOut = [](double t) {
        return t < 0.5 ? -0.5 * (std::sqrt(1 - 4 * t * t) - 1) : 0.5 * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    };
    const auto sineInOut = [](double t) { return -0.5 * (std::cos(t * 3.141593) - 1); };
    for (int step = 0; step <= 20; ++step) {
        // The double forms receive this same float, so the comparison measures the arithmetic and
        // not the rounding of t. That matters for the circle, whose slope is steepest in the
        // middle.
        const float t = static_cast<float>(step) / 20;
        EXPECT_NEAR(EaseInBack(t), backIn(t), 1e-6) << t;
        EXPECT_NEAR(EaseInOutCirc(t), circInOut(t), 1e-6) << t;
        EXPECT_NEAR(EaseInOutSine(t), sineInOut(t), 1e-6) << t;
    }
}

TEST(TweenEasing, TheTableServesEveryKindAndRefusesOthers) {
    EXPECT_EQ(GetFunction(EaseType::Linear), &Linear);
    // Curve has no function of its own in the table and falls back to Linear.
    EXPECT_EQ(GetFunction(EaseType::Curve), &Linear);
    EXPECT_EQ(GetFunction(EaseType::Bounce), &Bounce);
    EXPECT_EQ(GetFunction(EaseType::QuadEaseInOut), &EaseInOutQuad);
    EXPECT_EQ(GetFunction(EaseType::Spring), &Spring);
    // A number that is no known kind throws on either side, instead of reading outside the table.
    EXPECT_THROW(GetFunction(static_cast<EaseType>(28)), NotImplementedError);
    EXPECT_THROW(GetFunction(static_cast<EaseType>(-1)), NotImplementedError);
}

}  // namespace
}  // namespace keln
