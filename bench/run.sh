#!/usr/bin/env bash
# Builds dochost and the benchmarks, measures them and writes the measured part of
# bench/RESULTS.md (between its "bench:begin" and "bench:end" marks; the rest of the file is
# kept). Not part of CI: it takes several minutes and its figures depend on the machine.
#
#   BENCH_RUNS=N       start-up runs of each program, interleaved (default 10)
#   BENCH_CMD_RUNS=N   round-trip and burst runs (default 5)
#   BENCH_REPS=N       Google Benchmark repetitions (default 5)
#   BENCH_BUILD_DIR    build folder (default build-bench)
#   BENCH_VARIANTS     extra start-up variants for host_bench, separated by newlines
#                      (e.g. "bare+lite|bare|BARE_ENGINE_FLAGS=--js-flags=--lite-mode")
#   BENCH_FINDINGS=1   also the breakdown behind the findings in RESULTS.md: the bare program
#                      with parts of the host added, engine switches, a display without GPU
#                      (the whole run then took 7 minutes on the 2-core development machine)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-10}
cmd_runs=${BENCH_CMD_RUNS:-5}
reps=${BENCH_REPS:-5}
build=${BENCH_BUILD_DIR:-build-bench}

# Chromium, to compare with; the X11 headers, for closing the host's window like a window
# manager.
bash scripts/deps.sh --bench

cmake -S . -B "$build" -G Ninja -DDOCHOST_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOCHOST_BENCH=ON \
  -DDOCHOST_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target dochost bare_webengine host_bench resolver_bench

. scripts/shell-helpers.sh
work=$(mktemp -d)
xvfb_pid=
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb 1280x1024x24
display=$DISPLAY

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
bench=(--dochost "$build/dochost" --bare "$build/bench/bare_webengine" --pages bench/pages
  --display "$display" --summary "$work/summary")

variants=("dochost|dochost" "bare|bare" "chromium|chromium")
if [ -n "${BENCH_VARIANTS:-}" ]; then
  while IFS= read -r v; do [ -n "$v" ] && variants+=("$v"); done <<<"$BENCH_VARIANTS"
fi

echo "== Start-up and memory ($runs runs of each, interleaved)"
"$build/bench/host_bench" startup "${bench[@]}" --runs "$runs" --out "$work/startup.md" \
  --verbose "${variants[@]}"
echo "== Command round trip ($cmd_runs runs)"
"$build/bench/host_bench" roundtrip "${bench[@]}" --runs "$cmd_runs" --out "$work/roundtrip.md" \
  "dochost|dochost" "minimal host|bare|BARE_ADD=channel,hook,window"
echo "== Burst ($cmd_runs runs)"
burst_status=0
"$build/bench/host_bench" burst "${bench[@]}" --runs "$cmd_runs" --out "$work/burst.md" ||
  burst_status=$?
echo "== Resolver and dispatch ($reps repetitions)"
"$build/bench/resolver_bench" --benchmark_repetitions="$reps" --markdown="$work/resolver.md"
if [ "${BENCH_FINDINGS:-0}" = 1 ]; then
  finding_runs=${BENCH_FINDING_RUNS:-5}
  echo "== Findings: what the host adds ($finding_runs runs)"
  "$build/bench/host_bench" startup "${bench[@]}" --runs "$finding_runs" --out "$work/adds.md" \
    "dochost|dochost" "bare|bare" "bare+channel+hook|bare|BARE_ADD=channel,hook" \
    "bare+channel+hook+window|bare|BARE_ADD=channel,hook,window" \
    "bare+findbar|bare|BARE_ADD=findbar"
  echo "== Findings: engine switches ($finding_runs runs)"
  "$build/bench/host_bench" startup "${bench[@]}" --runs "$finding_runs" --out "$work/flags.md" \
    "bare|bare" "bare --js-flags=--lite-mode|bare|BARE_ENGINE_FLAGS=--js-flags=--lite-mode" \
    "bare --enable-low-end-device-mode|bare|BARE_ENGINE_FLAGS=--enable-low-end-device-mode" \
    "bare --num-raster-threads=1|bare|BARE_ENGINE_FLAGS=--num-raster-threads=1"
  echo "== Findings: a display without GPU ($finding_runs runs)"
  xvfb_env="QT_QPA_PLATFORM=xcb|DISPLAY=@display"
  "$build/bench/host_bench" startup "${bench[@]}" --runs "$finding_runs" --out "$work/nogpu.md" \
    "dochost on Xvfb|dochost|$xvfb_env" \
    "dochost on Xvfb, OpenGL scene graph|dochost|$xvfb_env|QT_QUICK_BACKEND=rhi" \
    "bare on Xvfb|bare|$xvfb_env" \
    "bare on Xvfb --disable-gpu|bare|$xvfb_env|BARE_ENGINE_FLAGS=--disable-gpu" \
    "bare on Xvfb, software scene graph|bare|$xvfb_env|QT_QUICK_BACKEND=software"
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

value() { sed -n "s/^$1=//p" "$work/summary" | tail -1; }
median() { awk '{print $1}' <<<"$1"; }
# "yes" when the median of $1 compares with $3 as $2 says (le or ge).
met() {
  awk -v v="$(median "$1")" -v t="$3" -v op="$2" \
    'BEGIN { ok = (op == "le") ? (v + 0 <= t + 0) : (v + 0 >= t + 0); print ok ? "yes" : "no" }'
}

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
memory=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
qt=$(dpkg-query -W -f='${Version}' libqt6webenginecore6 2>/dev/null || echo "?")
chromium=$(dpkg-query -W -f='${Version}' chromium 2>/dev/null || echo "?")

start_bare=$(value start_ratio_bare)
start_chromium=$(value start_ratio_chromium)
pss_bare=$(value pss_ratio_bare)
pss_chromium=$(value pss_ratio_chromium)
rt_median=$(value roundtrip_median)
rt_p99=$(value roundtrip_p99)
rate=$(value burst_rate)
complete=$(value burst_complete)
all_done=$([ "$burst_status" -eq 0 ] && echo yes || echo no)

{
  echo "<!-- bench:begin (written by bench/run.sh; edits here are replaced) -->"
  echo "## Measured"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores ($cpu), $memory of memory;" \
    "load average $load_before before, $load_after after (other work was running: only the" \
    "ratios count). Qt WebEngine $qt, Chromium $chromium."
  echo
  echo "| figure | measured: median (min–max) | target | met |"
  echo "| --- | --- | --- | --- |"
  echo "| start to first paint, dochost ÷ bare engine | $start_bare | ≤ 1.0 | $(met "$start_bare" le 1.0) |"
  echo "| start to first paint, dochost ÷ Chromium | $start_chromium | ≤ 0.5 | $(met "$start_chromium" le 0.5) |"
  echo "| total PSS, dochost ÷ bare engine | $pss_bare | ≤ 1.05 | $(met "$pss_bare" le 1.05) |"
  echo "| total PSS, dochost ÷ Chromium | $pss_chromium | ≤ 0.5 | $(met "$pss_chromium" le 0.5) |"
  echo "| command round trip, median, ms | $rt_median | ≤ 1 | $(met "$rt_median" le 1) |"
  echo "| command round trip, 99th percentile, ms | $rt_p99 | ≤ 3 | $(met "$rt_p99" le 3) |"
  echo "| burst of 10,000 commands, all carried out in order | $complete runs | all | $all_done |"
  echo "| burst, commands per second | $rate | ≥ 5,000 | $(met "$rate" ge 5000) |"
  echo
  echo "### Cold start to the first painted start page, and memory once it is shown"
  echo
  echo "The start page is bench/pages/start/index.htm (30 KB of manual text, tables and CSS),"
  echo "loaded from the program's folder. It signals after two animation frames past"
  echo "\`load\`. dochost and the bare engine program (bench/bare_webengine.cpp: one"
  echo "QWebEngineView, off-the-record profile, dochost's page settings and Chromium"
  echo "arguments) run on Qt's offscreen platform with DISPLAY unset and hand"
  echo "\`http://painted\` to a stand-in xdg-open that records the time. Chromium runs as"
  echo "\`chromium --app=file://…\` on Xvfb (a real app window; --no-sandbox --no-first-run"
  echo "--disable-background-networking --disable-component-update --disable-sync, a fresh"
  echo "--user-data-dir, the host's window size) and the page loads an image from a recorder on"
  echo "127.0.0.1 instead: nothing attaches to the browser. Time is from just before the"
  echo "process is created to the signal. Memory is taken 1 s after the signal over the"
  echo "process, its descendants and its session: total PSS (smaps_rollup), the tree's"
  echo "distinct resident pages (pagemap; what PSS would be if nothing outside the tree shared"
  echo "its library pages, so not lowered by other engine instances running on the machine), and RSS."
  echo
  cat "$work/startup.md"
  echo
  echo "### Command round trip (getlanguage:// → setLanguage), dochost"
  echo
  echo "bench/pages/roundtrip/index.htm; performance.now() in a page that is not cross-origin"
  echo "isolated has 0.1 ms resolution."
  echo
  cat "$work/roundtrip.md"
  echo
  echo "The minimal host is bench/bare_webengine.cpp with dochost's navigation hook and web"
  echo "channel, whose object answers getlanguage:// at once with setLanguage(\"ENWW\"): what is"
  echo "left is the engine's own share of a trip."
  echo
  echo "### Burst: 10,000 changetitle://nN in one loop, then getlanguage://, dochost"
  echo
  echo "bench/pages/burst/index.htm."
  echo
  cat "$work/burst.md"
  echo
  echo "### Language resolver and bridge dispatch (Google Benchmark, bench/resolver_bench.cpp)"
  echo
  echo "TLanguageUtility is made for each call, as the bridge does per getlanguage://, over the"
  echo "language table built once per process; the fake TLocaleServices holds the list the Linux"
  echo "layer builds on this machine. Dispatch is"
  echo "TForm1::TMSFMXWebBrowser1BeforeNavigate with the tests' fakes and a real documentation"
  echo "folder in /tmp. $reps repetitions: median (min–max). Debian's libbenchmark warns that it"
  echo "was built without NDEBUG; that affects only its own bookkeeping."
  echo
  cat "$work/resolver.md"
  if [ -f "$work/adds.md" ]; then
    echo
    echo "### Breakdown behind the findings (BENCH_FINDINGS=1)"
    echo
    echo "What the host adds: the bare program with parts of dochost added (BARE_ADD; see"
    echo "bench/bare_webengine.cpp), offscreen."
    echo
    cat "$work/adds.md"
    echo
    echo "Engine switches on the bare program, offscreen."
    echo
    cat "$work/flags.md"
    echo
    echo "A display without GPU (Xvfb, Mesa's llvmpipe): dochost as built, dochost forced back to"
    echo "Qt's OpenGL scene graph, and the bare program with the options in question."
    echo
    cat "$work/nogpu.md"
  fi
  echo "<!-- bench:end -->"
} >"$work/section.md"

results=bench/RESULTS.md
write_part "$results" bench "$work/section.md"
echo
cat "$work/section.md"
echo
echo "Written to $results"
