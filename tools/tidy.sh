#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy.
#
#   tools/tidy.sh [BUILD_DIR]   checks the library sources (src/**/*.cc and the headers they include) with the
#                               compile commands of BUILD_DIR (default build/clang-asan, configured when it
#                               has none); prints every finding and fails on any
#   tools/tidy.sh --fix         renames every identifier that breaks the naming rules, with all its uses, in
#                               the sources of every target (library, tests, tools, benchmarks, fuzz targets)
#                               as both the Linux and the Windows builds see them, in rounds until clang-tidy
#                               finds nothing more to rename; then formats the files it changed, and fails
#                               with the findings left to settle by hand
#
# --fix needs a tree that builds; on a tree that follows the rules it changes nothing. It configures
# build/tidy (Clang, every target) and build/tidy-mingw (the Windows cross-build) for their compile commands
# only; nothing is built. CSSFILTER_TIDY_JOBS sets the parallel runs (default 6).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${CSSFILTER_TIDY_JOBS:-6}

# The LLVM 14 tools, by their plain names or their versioned ones.
tool() {
    command -v "$1" || command -v "$1-14" || { echo "tidy.sh: $1 is not installed" >&2; exit 1; }
}
clang_tidy=$(tool clang-tidy)
run_clang_tidy=$(tool run-clang-tidy)
apply_replacements=$(tool clang-apply-replacements)
escaped_root=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')
# Only the project's own headers; the public C header keeps the host's names.
header_filter="^$escaped_root/(src|tests|tools|bench|fuzz)/"

# Writes BUILD_DIR/tidy/compile_commands.json: BUILD_DIR's commands as clang-tidy can use them. A target's
# include root (a folder of symbolic links into the source tree) is replaced by the folders the links point
# to, so that every header is seen at its own path: findings name it there, the .clang-tidy beside it
# applies, and fixes made through different translation units meet in one file. -Werror goes, since only
# the checks are wanted. A GCC cross-compiler (MinGW) is replaced by Clang for its target, with the GCC's
# C++ library headers and without the options Clang does not know.
tidy_database() {
    python3 - "$1/compile_commands.json" "$1/tidy/compile_commands.json" <<'PY'
import json, os, shlex, subprocess, sys

source, target = sys.argv[1], sys.argv[2]

def real_roots(folder):
    if "/include-roots/" not in folder or not os.path.isdir(folder):
        return [folder]
    return sorted({os.path.dirname(os.path.realpath(os.path.join(folder, link))) for link in os.listdir(folder)})

cross = {}

def cross_setup(compiler):
    """Clang's command line for a GCC cross-compiler: target, C++ headers and the accepted options."""
    if compiler not in cross:
        triple = subprocess.run([compiler, "-dumpmachine"], capture_output=True, text=True).stdout.strip()
        listing = subprocess.run([compiler, "-E", "-v", "-x", "c++", "-"], input="", capture_output=True,
                                 text=True).stderr.splitlines()
        start = listing.index("#include <...> search starts here:") + 1
        end = listing.index("End of search list.")
        headers = [line.strip() for line in listing[start:end] if "/c++" in line]
        clang = "clang++" if compiler.endswith("++") or "++-" in compiler else "clang"
        prefix = [clang, "--target=" + triple, "-nostdinc++"] + ["-isystem" + h for h in headers]
        cross[compiler] = (prefix, {})
    return cross[compiler]

def clang_accepts(prefix, known, option):
    if option not in known:
        probe = prefix + ["-Werror=unknown-warning-option", "-fsyntax-only", "-x", "c++", "-", option]
        known[option] = subprocess.run(probe, input="", capture_output=True).returncode == 0
    return known[option]

def adjusted(arguments):
    compiler, rest = arguments[0], arguments[1:]
    prefix, known = [compiler], None
    if "mingw32" in os.path.basename(compiler):
        prefix, known = cross_setup(compiler)
    result = list(prefix)
    i = 0
    while i < len(rest):
        option = rest[i]
        if option == "-I" and i + 1 < len(rest):
            option, i = "-I" + rest[i + 1], i + 1
        i += 1
        if option.startswith("-I"):
            result += ["-I" + folder for folder in real_roots(option[2:]) if "-I" + folder not in result]
        elif option == "-Werror" or option.startswith("-Werror="):
            continue
        elif known is not None and option[:2] in ("-f", "-W", "-m") and not clang_accepts(prefix, known, option):
            continue
        else:
            result.append(option)
    return result

commands = []
for entry in json.load(open(source)):
    arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    commands.append({"directory": entry["directory"], "file": entry["file"], "arguments": adjusted(arguments)})
os.makedirs(os.path.dirname(target), exist_ok=True)
with open(target, "w") as out:
    json.dump(commands, out, indent=1)
PY
}

# Project sources: every file of these folders that a compile database builds (not GoogleTest's sources,
# which some builds compile too).
all_sources="^$escaped_root/(src|tests|tools|bench|fuzz)/"
library_sources="^$escaped_root/src/.*\\.cc\$"

# What run-clang-tidy prints besides the findings: its commands, counts and hints, and empty lines.
noise="^($clang_tidy |[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated|Suppressed [0-9]+ warnings"
noise+="|Use -header-filter|Error while processing|Found compiler error|Writing fixes to"
noise+="|clang-apply-replacements version|\$)"

# run_tidy BUILD_DIR FILE_REGEX [clang-tidy options...]: clang-tidy over the database's files that match, in
# parallel. Prints the findings alone, and fails when there is any (a compiler error counts as one).
run_tidy() {
    local dir=$1 files=$2 output
    shift 2
    output=$("$run_clang_tidy" -clang-tidy-binary "$clang_tidy" -p "$dir/tidy" -j "$jobs" -quiet \
        -header-filter="$header_filter" "$@" "$files" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' |
        grep -Ev "$noise" | distinct_findings || true)
    [ -z "$output" ] || echo "$output"
    ! grep -Eq '(warning|error):' <<<"$output"
}

# Each finding once: a header's findings come from every translation unit that includes it.
distinct_findings() {
    awk 'function flush() { if (block != "" && !(block in seen)) { seen[block] = 1; printf "%s", block } block = "" }
         /: (warning|error): / { flush() }
         { block = block $0 "\n" }
         END { flush() }'
}

# A checksum of every project source, to tell which files the fixes changed.
source_sums() {
    find src tests tools bench fuzz -type f \( -name '*.cc' -o -name '*.h' -o -name '*.inc' -o -name '*.c' \) \
        -exec sha1sum {} + | sort
}

# Keeps, of the exported fixes, the renames alone (not the compiler's suggestions for an error), and makes a
# constant named in the `kName` form `Name`, not the `KName` that clang-tidy makes of it. Fails when no
# rename is left.
naming_fixes() {
    python3 - "$@" <<'PY'
import re, sys, yaml

constant = re.compile(r"invalid case style for (constexpr variable|global constant|static constant|"
                      r"class constant|constant) 'k([A-Z][A-Za-z0-9]*)'$")
renames = 0
for path in sys.argv[1:]:
    with open(path) as source:
        fixes = yaml.safe_load(source) or {}
    kept = [d for d in fixes.get("Diagnostics") or [] if d.get("DiagnosticName") == "readability-identifier-naming"]
    for diagnostic in kept:
        replacements = diagnostic["DiagnosticMessage"].get("Replacements") or []
        renames += len(replacements)
        found = constant.match(diagnostic["DiagnosticMessage"]["Message"])
        for replacement in replacements if found else []:
            if replacement["ReplacementText"] == "K" + found.group(2):
                replacement["ReplacementText"] = found.group(2)
    fixes["Diagnostics"] = kept
    with open(path, "w") as target:
        yaml.safe_dump(fixes, target)
sys.exit(0 if renames else 1)
PY
}

configure_for_fix() {
    cmake -S . -B build/tidy -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCSSFILTER_BUILD_TESTS=ON -DCSSFILTER_BUILD_BENCHMARKS=ON -DCSSFILTER_BUILD_FUZZERS=ON \
        >build/tidy.configure.log 2>&1 || { cat build/tidy.configure.log; exit 1; }
    cmake -S . -B build/tidy-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCSSFILTER_BUILD_TESTS=ON >build/tidy-mingw.configure.log 2>&1 ||
        { cat build/tidy-mingw.configure.log; exit 1; }
    tidy_database build/tidy
    tidy_database build/tidy-mingw
}

# One round of renames: those of both builds are collected first and applied together, so that code only
# one build compiles (a Windows or a Linux branch) follows its declarations wherever they are renamed.
# Prints the naming findings of the round; fails, renaming nothing, when there is nothing to rename or when
# some code does not compile (its uses could not be renamed).
rename_round() {
    local fixes=build/tidy-fixes dir findings
    rm -rf "$fixes"
    mkdir -p "$fixes"
    for dir in build/tidy build/tidy-mingw; do
        findings+=$(run_tidy "$dir" "$all_sources" -checks='-*,readability-identifier-naming' \
            -export-fixes="$fixes/$(basename "$dir").yaml")$'\n' || true
    done
    distinct_findings <<<"$findings"
    ! grep -Eq '(^|: )error: ' <<<"$findings" && ls "$fixes"/*.yaml >/dev/null 2>&1 &&
        naming_fixes "$fixes"/*.yaml && "$apply_replacements" "$fixes"
}

# Renames in rounds until a round finds nothing to rename: clang-tidy leaves some renames (a method that
# hides a base's method of the same name) to a later round.
fix_naming() {
    python3 -c 'import yaml' 2>/dev/null || { echo "tidy.sh: --fix needs python3-yaml" >&2; exit 1; }
    mkdir -p build
    configure_for_fix
    local before changed findings round=1
    before=$(source_sums)
    while findings=$(rename_round); do
        echo "tidy.sh: round $round renamed what it could"
        round=$((round + 1))
        if [ "$round" -gt 5 ]; then
            echo "tidy.sh: still renaming after 5 rounds; stopping" >&2
            return 1
        fi
    done
    changed=$(comm -13 <(echo "$before") <(source_sums) | sed 's/^[0-9a-f]*  //')
    if [ -n "$changed" ]; then
        # shellcheck disable=SC2086
        clang-format -i $changed
        echo "tidy.sh: renamed in $(wc -l <<<"$changed") files:"
        echo "$changed" | sed 's/^/    /'
    fi
    if grep -Eq '(warning|error):' <<<"$findings"; then
        echo "$findings"
        echo "tidy.sh: the findings above are left to settle by hand. Nothing is renamed while some code does" \
            "not compile; a use inside a macro's body keeps clang-tidy from renaming the name anywhere; a name" \
            "the system gives keeps its form with NOLINT(readability-identifier-naming) and the reason."
        return 1
    fi
    echo "tidy.sh: the naming is clean"
}

check_library() {
    local dir=$1
    if [ ! -f "$dir/compile_commands.json" ]; then
        [ "$dir" = build/clang-asan ] || { echo "tidy.sh: $dir has no compile_commands.json" >&2; exit 1; }
        mkdir -p build
        cmake --preset clang-asan >build/clang-asan.configure.log 2>&1 ||
            { cat build/clang-asan.configure.log; exit 1; }
    fi
    tidy_database "$dir"
    if ! run_tidy "$dir" "$library_sources"; then
        echo "tidy.sh: clang-tidy reports the findings above in the library sources"
        return 1
    fi
    echo "tidy.sh: the library sources are clean"
}

case "${1:-}" in
    --fix) fix_naming ;;
    -*) sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//p}' "$0"; exit 2 ;;
    *) check_library "${1:-build/clang-asan}" ;;
esac
