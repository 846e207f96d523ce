#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
#   tools/install-deps.sh          everything: the three test configurations and the benchmarks
#   tools/install-deps.sh native   only what a native build of the library and host program needs
set -euo pipefail

native=(cmake ninja-build g++ googletest)
# libclang-rt-14-dev holds Clang's sanitizer runtimes (address, undefined, thread) and libFuzzer; clang-tidy
# is Clang's (14), and tools/tidy.sh --fix merges its fixes with python3-yaml.
full=("${native[@]}" clang libclang-rt-14-dev libbenchmark-dev g++-mingw-w64-x86-64 wine64 gperf clang-tidy
  python3-yaml)
if [ "${1:-}" = native ]; then packages=("${native[@]}"); else packages=("${full[@]}"); fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
