#!/usr/bin/env bash
# Installs what a native build needs, builds the library and the host program, and runs the host program on
# bundled samples: the filter description, an import of a style sheet and an export of style data.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh native
cmake --preset gcc >/dev/null
cmake --build --preset gcc --target cssfilter cssfilter_host
build/gcc/bin/cssfilter info
build/gcc/bin/cssfilter import tests/data/import/paragraph_styles.css
build/gcc/bin/cssfilter export tests/data/export/paragraph_styles.bin
