/*
 * Steps through the ascending zoom table from either end, skipping entries within the tolerance of
 * the current factor.
 */
#include "app/Zoom.h"

#include <cmath>
#include <cstdint>

#include "base/Text.h"

namespace dochost {

namespace {

// Zoom factors closer than this are the same step.
constexpr double kZoomTolerance = 0.001;

}  // namespace

bool SameZoom(double a, double b) {
  return std::abs(a - b) <= kZoomTolerance;
}

std::optional<double> ZoomInFrom(double factor) {
  // From 0.9995, the step 1.0 lies within the tolerance, so the answer is 1.1.
  for (const double step : kZoomSteps)
    if (step > factor + kZoomTolerance) return step;
  return std::nullopt;
}

std::optional<double> ZoomOutFrom(double factor) {
  for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step)
    if (*step < factor - kZoomTolerance) return *step;
  return std::nullopt;
}

std::u16string ZoomLabel(double factor) {
  // Rounding absorbs the binary error of the product.
  return ToDecimal(static_cast<std::uint64_t>(std::lround(factor * 100))) + u" %";
}

}  // namespace dochost
