#!/usr/bin/env bash
# Builds and runs the whole test suite in four configurations: native GCC, Clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows DLL (MinGW-w64) under Wine, and Clang with ThreadSanitizer.
# Also builds the benchmarks (optimised). Ends with one line "N passed, N failed", counting GoogleTest cases,
# the other CTest checks and the benchmark build.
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

# The benchmarks are not run here, but they must keep building.
echo "=== release (benchmarks build)"
if cmake --preset release >build/release.configure.log 2>&1 && cmake --build --preset release -j "$jobs" >build/release.build.log 2>&1; then
  passed=$((passed + 1))
else
  cat build/release.configure.log build/release.build.log | tail -40
  failed=$((failed + 1))
fi

if [ "$skipped_checks" -eq 0 ]; then
  echo "$passed passed, $failed failed"
else
  echo "$passed passed, $failed failed, $skipped_checks skipped"
fi
[ "$failed" -eq 0 ]
