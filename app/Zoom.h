#pragma once

// The reader's zoom: the factors it steps through, where a step in or out leads, when two
// factors are the same, and how a factor is shown to the reader.

#include <array>
#include <optional>
#include <string>

namespace dochost {

// The zoom factors zooming in and out steps through.
inline constexpr std::array<double, 17> kZoomSteps = {
    0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0};

// The factor that resetting the zoom (Ctrl+0) goes back to.
inline constexpr double kNormalZoom = 1.0;

// Whether two zoom factors are the same step: they differ by less than a rounding error.
bool SameZoom(double a, double b);

// The step after `factor` when zooming in: the smallest step above it; none at the largest.
std::optional<double> ZoomInFrom(double factor);
// The step after `factor` when zooming out: the largest step below it; none at the smallest.
std::optional<double> ZoomOutFrom(double factor);

// The factor as the reader sees it over the page: "125 %".
std::u16string ZoomLabel(double factor);

}  // namespace dochost
