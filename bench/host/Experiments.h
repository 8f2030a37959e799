#pragma once

// The experiments; each prints its table to `out` and returns the process's exit code.

#include "bench/host/Programs.h"
#include "bench/host/Statistics.h"
#include "bench/host/XWindows.h"

namespace dochost::bench {

int Startup(const Options& options, std::ostream& out);
int RoundTrip(const Options& options, std::ostream& out);
int Burst(const Options& options, std::ostream& out);

}  // namespace dochost::bench
