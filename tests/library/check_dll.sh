#!/bin/sh
# Checks the DLL's export table (ordinal base 5; 5 QL_Import, 6 QL_Export, 7 GetFilterInfo, by name) and that
# it imports nothing but system DLLs.
set -eu
dll=$1
objdump=${2:-x86_64-w64-mingw32-objdump}
dump=$("$objdump" -p "$dll")
fail() { echo "$1"; echo "$dump" | sed -n '/The Export Tables/,/^$/p;/DLL Name/p'; exit 1; }

echo "$dump" | grep -Eq 'Ordinal Base[[:space:]]+5$' || fail "ordinal base is not 5"
# The name table lists each name with its index into the address table; the ordinal is base + index.
names=$(echo "$dump" | awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && /^[[:space:]]*$/ {on=0}
  on && /\[ *[0-9]+\]/ {gsub(/[][]/, " "); print $1 + 5, $2}' | sort -n)
expected=$(printf '%s\n' '5 QL_Import' '6 QL_Export' '7 GetFilterInfo')
[ "$names" = "$expected" ] || fail "exports by name and ordinal are not 5 QL_Import, 6 QL_Export, 7 GetFilterInfo"
count=$(echo "$dump" | grep -Ec '\+base\[')
[ "$count" -eq 3 ] || fail "expected 3 exports, found $count"

imports=$(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for dllname in $imports; do
  case $dllname in
    kernel32.dll|msvcrt.dll|shlwapi.dll) ;;
    *) fail "imports a non-system DLL: $dllname" ;;
  esac
done
echo "exports: ordinals 5-7; imports: $(echo $imports)"
