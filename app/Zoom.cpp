#include "app/Zoom.h"

#include <cmath>

namespace dochost {

namespace {

// Zoom factors closer than this are the same step.
constexpr double kZoomTolerance = 0.001;

}  // namespace

bool SameZoom(double a, double b) {
  return std::abs(a - b) <= kZoomTolerance;
}

std::optional<double> ZoomInFrom(double factor) {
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
  const std::string digits = std::to_string(std::lround(factor * 100));
  return std::u16string(digits.begin(), digits.end()) + u" %";
}

}  // namespace dochost
