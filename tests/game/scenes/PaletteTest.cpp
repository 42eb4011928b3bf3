// The colours of the cubes as a player reads them: white numbers with enough contrast on
// every power's colour, and no power's colour passing for another's, measured with the
// standard formulas (WCAG relative luminance, CIEDE2000 on CIELAB of sRGB under D65).
#include "game/scenes/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// WCAG relative luminance of an sRGB colour.
double Luminance(const glm::vec4& c)
{
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double ContrastWithWhite(const glm::vec4& c) { return 1.05 / (Luminance(c) + 0.05); }

struct Lab
{
    double L = 0.0;
    double A = 0.0;
    double B = 0.0;
};

Lab ToLab(const glm::vec4& c)
{
    const double r = Linear(c.r);
    const double g = Linear(c.g);
    const double b = Linear(c.b);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The CIEDE2000 colour difference (kL = kC = kH = 1).
double DeltaE2000(const Lab& one, const Lab& two)
{
    const double pow25to7 = std::pow(25.0, 7.0);
    const double meanC = 0.5 * (std::hypot(one.A, one.B) + std::hypot(two.A, two.B));
    const double g = 0.5 * (1.0 - std::sqrt(std::pow(meanC, 7.0) / (std::pow(meanC, 7.0) + pow25to7)));
    const double a1 = (1.0 + g) * one.A;
    const double a2 = (1.0 + g) * two.A;
    const double c1 = std::hypot(a1, one.B);
    const double c2 = std::hypot(a2, two.B);
    const auto hue = [](double a, double b) {
        return a == 0.0 && b == 0.0 ? 0.0 : std::fmod(Degrees(std::atan2(b, a)) + 360.0, 360.0);
    };
    const double h1 = hue(a1, one.B);
    const double h2 = hue(a2, two.B);
    double dh = 0.0;
    if (c1 * c2 != 0.0)
    {
        dh = h2 - h1;
        dh += dh > 180.0 ? -360.0 : (dh < -180.0 ? 360.0 : 0.0);
    }
    const double dL = two.L - one.L;
    const double dC = c2 - c1;
    const double dH = 2.0 * std::sqrt(c1 * c2) * std::sin(Radians(dh * 0.5));
    const double meanL = 0.5 * (one.L + two.L);
    const double meanCp = 0.5 * (c1 + c2);
    double meanH = h1 + h2;
    if (c1 * c2 != 0.0)
    {
        meanH = std::abs(h1 - h2) <= 180.0 ? 0.5 * (h1 + h2)
                                           : (h1 + h2 < 360.0 ? 0.5 * (h1 + h2 + 360.0) : 0.5 * (h1 + h2 - 360.0));
    }
    const double t = 1.0 - 0.17 * std::cos(Radians(meanH - 30.0)) + 0.24 * std::cos(Radians(2.0 * meanH)) +
                     0.32 * std::cos(Radians(3.0 * meanH + 6.0)) - 0.20 * std::cos(Radians(4.0 * meanH - 63.0));
    const double rotation = 30.0 * std::exp(-std::pow((meanH - 275.0) / 25.0, 2.0));
    const double rc = 2.0 * std::sqrt(std::pow(meanCp, 7.0) / (std::pow(meanCp, 7.0) + pow25to7));
    const double sl = 1.0 + 0.015 * std::pow(meanL - 50.0, 2.0) / std::sqrt(20.0 + std::pow(meanL - 50.0, 2.0));
    const double sc = 1.0 + 0.045 * meanCp;
    const double sh = 1.0 + 0.015 * meanCp * t;
    const double rt = -std::sin(Radians(2.0 * rotation)) * rc;
    return std::sqrt(std::pow(dL / sl, 2.0) + std::pow(dC / sc, 2.0) + std::pow(dH / sh, 2.0) +
                     rt * (dC / sc) * (dH / sh));
}
} // namespace

TEST(Palette, TheColourDifferenceMatchesPublishedPairs)
{
    struct Case
    {
        Lab One;
        Lab Two;
        double Want;
    };
    // From the reference data that accompanies the formula's published description.
    const Case cases[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0009}, 7.1792},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
        {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(DeltaE2000(c.One, c.Two), c.Want, 1e-4) << c.Want;
        EXPECT_NEAR(DeltaE2000(c.Two, c.One), c.Want, 1e-4) << c.Want;
    }
}

TEST(Palette, WhiteNumbersReadOnEveryPowerAndNoPowerPassesForAnother)
{
    const std::vector<glm::vec4> colors = CubeColorScheme();
    ASSERT_GE(colors.size(), 20u) << "a colour of its own for every power from 2 to 1048576";
    std::vector<Lab> labs;
    for (const glm::vec4& color : colors)
    {
        EXPECT_EQ(color.a, 1.0f);
        EXPECT_GE(ContrastWithWhite(color), 3.0) << labs.size() + 1;
        labs.push_back(ToLab(color));
    }
    // Powers within four of each other meet on the field all the time; the others still
    // must not be mistaken for one another (a crimson 1024 read as a red 2, say).
    for (std::size_t i = 0; i < labs.size(); ++i)
    {
        for (std::size_t j = i + 1; j < labs.size(); ++j)
        {
            EXPECT_GE(DeltaE2000(labs[i], labs[j]), 20.0) << "powers " << i + 1 << " and " << j + 1;
        }
    }
    const std::vector<glm::vec4> backdrops = BackgroundColorScheme();
    ASSERT_GE(backdrops.size(), 4u);
    for (const glm::vec4& backdrop : backdrops)
    {
        EXPECT_EQ(backdrop.a, 1.0f);
        // Darker than the light floor, so the lane stands out of the backdrop.
        EXPECT_LT(Luminance(backdrop), 0.5);
    }
}
