#!/usr/bin/env bash
# Installs what a native build needs, builds the library and the host program, and runs the host program on
# a bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh native
cmake --preset gcc >/dev/null
cmake --build --preset gcc --target cssfilter cssfilter_host
build/gcc/bin/cssfilter info
build/gcc/bin/cssfilter export tests/data/export/paragraph_styles.bin
