#!/usr/bin/env bash
# Builds and runs the whole test suite in four configurations: native GCC, Clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows DLL (MinGW-w64) under Wine, and Clang with ThreadSanitizer.
# Also runs clang-tidy over the library sources (tools/tidy.sh), builds the benchmarks (optimised), and runs
# each libFuzzer target for a bounded time from the seeds (CSSFILTER_FUZZ_SECONDS each, default 60, both at
# once). Ends with one line "N passed, N failed", counting GoogleTest cases, the other CTest checks, the
# clang-tidy run, the benchmark build and each fuzz run.
set -uo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh || exit 1

mkdir -p build
jobs=$(nproc)
passed=0
failed=0
skipped_checks=0

# Prints "name status" for each CTest test of a JUnit file, with status "skipped" for a test that skipped
# itself (its skip code or message); any other test that did not run keeps "notrun" and counts as failed.
ctest_outcomes() {
  awk '
    /<testcase / { if (name != "") print name, status
                   match($0, /name="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7)
                   match($0, /status="[^"]*"/); status = substr($0, RSTART + 8, RLENGTH - 9) }
    /<skipped message="SKIP_/ { status = "skipped" }
    END { if (name != "") print name, status }' "$1"
}

# Adds up one configuration's results: each GoogleTest program by its cases, any other check as one.
count_results() {
  local dir=$1 name status xml tests failures errors disabled skipped
  while read -r name status; do
    xml="$dir/test-results/$name.xml"
    if [ -f "$xml" ]; then
      read -r tests failures errors disabled < <(sed -n 's/.*<testsuites tests="\([0-9]*\)" failures="\([0-9]*\)" disabled="\([0-9]*\)" errors="\([0-9]*\)".*/\1 \2 \4 \3/p' "$xml")
      skipped=$(grep -c 'result="skipped"' "$xml")
      passed=$((passed + tests - failures - errors - disabled - skipped))
      failed=$((failed + failures + errors))
      skipped_checks=$((skipped_checks + skipped))
      # A program can fail after its cases passed (a sanitizer report at exit, a crash in teardown).
      if [ "$status" != run ] && [ $((failures + errors)) -eq 0 ]; then failed=$((failed + 1)); fi
    elif [ "$status" = skipped ]; then
      skipped_checks=$((skipped_checks + 1))
    elif [ "$status" = run ]; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
    fi
  done < <(ctest_outcomes "$dir/ctest-results.xml")
}

# Runs one libFuzzer target for a bounded time, from a scratch corpus in the build tree (where it keeps the
# inputs it finds), the given seed folders and the crashes already saved; it logs to build/fuzz/NAME.log and
# leaves an input that fails in build/fuzz/findings/NAME/.
fuzz_run() {
  local name=$1 max_len=$2
  shift 2
  local corpus=build/fuzz/corpus/$name findings=build/fuzz/findings/$name
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  UBSAN_OPTIONS=print_stacktrace=1 "build/fuzz/bin/${name}_fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$@" "fuzz/crashes/$name" >"build/fuzz/$name.log" 2>&1
}

# Counts one fuzz run. A failing input joins the crashes that every configuration replays, and its bytes are
# printed, so that it can be committed from the log alone.
fuzz_report() {
  local name=$1 status=$2 finding file
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: passed, $(grep -m1 '^Done' "build/fuzz/$name.log")"
    passed=$((passed + 1))
    return
  fi
  failed=$((failed + 1))
  echo "fuzz $name: FAILED (exit $status); the end of build/fuzz/$name.log:"
  tail -n 60 "build/fuzz/$name.log"
  for finding in "build/fuzz/findings/$name"/*; do
    [ -f "$finding" ] || continue
    file=fuzz/crashes/$name/$(basename "$finding")
    cp "$finding" "$file"
    echo "fuzz $name: the input ($(stat -c %s "$finding") bytes) is now $file; to commit it, recreate it with:"
    echo "base64 -d >$file <<'EOF'"
    base64 "$finding"
    echo "EOF"
  done
}

# Clang 14's ThreadSanitizer cannot place its shadow memory when the kernel randomises mappings over more
# than the default 28 bits; its tests then run with address-space randomisation off.
tsan_runner=()
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ]; then
  tsan_runner=(setarch "$(uname -m)" -R)
fi

for preset in gcc clang-asan mingw clang-tsan; do
  dir=build/$preset
  echo "=== $preset"
  if ! { cmake --preset "$preset" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; false; }; } ||
     ! cmake --build --preset "$preset" -j "$jobs"; then
    echo "=== $preset: build failed"
    failed=$((failed + 1))
    continue
  fi
  rm -rf "$dir/test-results" "$dir/ctest-results.xml"
  if [ "$preset" = mingw ] && [ ! -d "$dir/wineprefix" ]; then
    WINEPREFIX="$PWD/$dir/wineprefix" WINEDEBUG=-all "$(command -v /usr/lib/wine/wine64 || command -v wine64)" \
      wineboot -i >/dev/null 2>&1
  fi
  runner=()
  [ "$preset" = clang-tsan ] && runner=("${tsan_runner[@]}")
  "${runner[@]}" ctest --preset "$preset" -j "$jobs" --output-junit "$PWD/$dir/ctest-results.xml" | grep -Ev '^ +Start '
  if [ -f "$dir/ctest-results.xml" ]; then
    count_results "$dir"
  else
    failed=$((failed + 1))
  fi
done

# The library sources pass the checks of .clang-tidy, read with the compile commands of the Clang build.
echo "=== clang-tidy (library sources)"
if tools/tidy.sh build/clang-asan >build/clang-tidy.log 2>&1; then
  tail -n 1 build/clang-tidy.log
  passed=$((passed + 1))
else
  cat build/clang-tidy.log
  failed=$((failed + 1))
fi

# The benchmarks are not run here, but they must keep building.
echo "=== release (benchmarks build)"
if cmake --preset release >build/release.configure.log 2>&1 && cmake --build --preset release -j "$jobs" >build/release.build.log 2>&1; then
  passed=$((passed + 1))
else
  cat build/release.configure.log build/release.build.log | tail -40
  failed=$((failed + 1))
fi

# The fuzz targets, after their replays above: both at once, each for the same bounded time.
fuzz_seconds=${CSSFILTER_FUZZ_SECONDS:-60}
echo "=== fuzz (each target for $fuzz_seconds s)"
if cmake --preset fuzz >build/fuzz.configure.log 2>&1 && cmake --build --preset fuzz -j "$jobs" >build/fuzz.build.log 2>&1; then
  import_seeds=(tests/data/import)
  [ -d ../shared/corpus ] && import_seeds+=(../shared/corpus)
  # Style sheets are cut to 4 KiB, so the import runs often enough to explore; style data keeps 20000 bytes.
  fuzz_run import 4096 "${import_seeds[@]}" &
  import_pid=$!
  fuzz_run export 20000 tests/data/export &
  export_pid=$!
  wait "$import_pid"
  fuzz_report import $?
  wait "$export_pid"
  fuzz_report export $?
else
  cat build/fuzz.configure.log build/fuzz.build.log | tail -40
  failed=$((failed + 1))
fi

if [ "$skipped_checks" -eq 0 ]; then
  echo "$passed passed, $failed failed"
else
  echo "$passed passed, $failed failed, $skipped_checks skipped"
fi
[ "$failed" -eq 0 ]
