#!/usr/bin/env bash
# Prints the instructions (callgrind's Ir) one conversion takes per byte, run through the release host
# program as a host would run it:
#   bench/instructions-per-byte.sh import SHEET.css        per byte of the sheet
#   bench/instructions-per-byte.sh export N [--memory]     per byte of the CSS of N generated styles,
#                                                          written to a file (default) or to a block
# Two figures each: the whole program (start-up, loading the library, reading the input, writing the output)
# and the call of QL_Import / QL_Export alone (inclusive of everything it calls, the platform's services too).
# Builds the release preset first when its programs are missing. Needs valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 import SHEET.css | export N [--memory]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
command -v valgrind >/dev/null || { echo "$0: valgrind is not installed" >&2; exit 2; }

bin=build/release/bin
if [ ! -x "$bin/cssfilter" ] || [ ! -e "$bin/libcssfilter.so" ] || [ ! -x "$bin/generate_style_data" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 --target cssfilter cssfilter_host generate_style_data >/dev/null
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs the host program under callgrind; leaves the profile in $scratch/callgrind.out.
profile() {
  valgrind --tool=callgrind --callgrind-out-file="$scratch/callgrind.out" --log-file="$scratch/valgrind.log" \
    "$bin/cssfilter" "$@" >"$scratch/stdout" 2>"$scratch/stderr" || { cat "$scratch/stderr" >&2; exit 1; }
}

# The instructions of the whole run, and those inside the given function with all it calls (read to the end,
# so that the annotator never writes into a closed pipe).
total_instructions() {
  sed -n 's/^summary: *//p' "$scratch/callgrind.out"
}
function_instructions() {
  callgrind_annotate --inclusive=yes "$scratch/callgrind.out" 2>/dev/null |
    awk -v name="$1" '!found && $0 ~ ":" name " " { gsub(",", "", $1); found = $1 } END { print found }'
}

report() {
  local what=$1 bytes=$2 entry=$3 total inside
  total=$(total_instructions)
  inside=$(function_instructions "$entry")
  echo "$what: $bytes bytes"
  awk -v t="$total" -v i="${inside:-0}" -v b="$bytes" -v e="$entry" 'BEGIN {
    printf "  whole program: %d instructions, %.1f per byte\n", t, t / b
    printf "  %s alone: %d instructions, %.1f per byte\n", e, i, i / b }'
}

case $1 in
  import)
    sheet=$2
    [ -f "$sheet" ] || { echo "$0: no file $sheet" >&2; exit 2; }
    profile import "$sheet" -o /dev/null
    report "import $(basename "$sheet")" "$(stat -c %s "$sheet")" QL_Import
    ;;
  export)
    styles=$2
    mode=file
    [ "${3:-}" = --memory ] && mode=block
    "$bin/generate_style_data" "$styles" "$scratch/styles.bin"
    if [ "$mode" = block ]; then
      # The host prints the block's CSS, which is what the byte count reads.
      profile export "$scratch/styles.bin"
      cp "$scratch/stdout" "$scratch/styles.css"
    else
      profile export "$scratch/styles.bin" -o "$scratch/styles.css"
    fi
    report "export of $styles styles to a $mode" "$(stat -c %s "$scratch/styles.css")" QL_Export
    ;;
  *)
    usage
    ;;
esac
