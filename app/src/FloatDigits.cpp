#include "FloatDigits.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double k_degreesPerRadian = 180.0 / 3.14159265358979323846;

}  // namespace

std::string ShortestFloatText(float value) {
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

float DegreesOfRadians(float radians) {
    return static_cast<float>(double(radians) * k_degreesPerRadian);
}

float RadiansOfDegrees(float degrees) {
    return static_cast<float>(double(degrees) / k_degreesPerRadian);
}

std::string DegreesText(float radians) {
    const float degrees = DegreesOfRadians(radians);
    if (!std::isfinite(degrees)) return ShortestFloatText(degrees);
    // Degrees and radians are not the same floats, so the shortest text of the degrees can miss
    // the radians by one bit; the fewest digits that hit them are looked for first.
    for (int digits = 1; digits <= 9; ++digits) {
        char text[48];
        snprintf(text, sizeof text, "%.*g", digits, double(degrees));
        const float typed = strtof(text, nullptr);
        if (RadiansOfDegrees(typed) == radians) return ShortestFloatText(typed);
    }
    return ShortestFloatText(degrees);
}

float RoundestWithin(float value, float tolerance) {
    if (!(tolerance > 0.0f) || !std::isfinite(value)) return value;
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const double rounded = std::round(double(value) * scale) / scale;
        if (std::fabs(rounded - double(value)) <= double(tolerance)) return float(rounded);
    }
    return value;
}
