#pragma once

// Medians, percentiles and ranges of repeated runs.

#include "bench/host/Common.h"

namespace dochost::bench {

inline double Median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline std::string Fixed(double value, int digits) {
  if (std::isnan(value)) return "–";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return buffer;
}

// "median (min–max)".
inline std::string Summary(const std::vector<double>& values, int digits) {
  if (values.empty()) return "–";
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return Fixed(Median(values), digits) + " (" + Fixed(*low, digits) + "–" + Fixed(*high, digits) +
         ")";
}

// NAME=VALUE lines for bench/run.sh's comparison with the targets (--summary FILE).
inline std::map<std::string, std::string>& SummaryValues() {
  static std::map<std::string, std::string> values;
  return values;
}

}  // namespace dochost::bench
