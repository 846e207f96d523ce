#!/bin/sh
# Checks that the Linux library exports exactly the three entry points.
set -eu
library=$1
nm=${2:-nm}
actual=$("$nm" -D --defined-only "$library" | awk '$2 ~ /^[TtWwDdBbRrVvi]$/ {print $3}' | sort)
expected=$(printf '%s\n' GetFilterInfo QL_Export QL_Import)
if [ "$actual" != "$expected" ]; then
  printf 'exported symbols differ.\nexpected:\n%s\nactual:\n%s\n' "$expected" "$actual"
  exit 1
fi
echo "exports: $(echo $actual)"
