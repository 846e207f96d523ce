#!/bin/sh
# Checks the DLL's export table (ordinal base 5; 5 QL_Import, 6 QL_Export, 7 GetFilterInfo, by name) and that
# it imports nothing but system DLLs.
set -eu
dll=$1
objdump=${2:-x86_64-w64-mingw32-objdump}
dump=$("$objdump" -p "$dll")
fail() { echo "$1"; echo "$dump" | sed -n '/The Export Tables/,/^$/p;/DLL Name/p'; exit 1; }

echo "$dump" | grep -Eq 'Ordinal Base[[:space:]]+5$' || fail "ordinal base is not 5"
for entry in '5 QL_Import' '6 QL_Export' '7 GetFilterInfo'; do
  ordinal=${entry% *}; name=${entry#* }
  echo "$dump" | grep -Eq "\[[[:space:]]*[0-9]+\][[:space:]]+\+base\[[[:space:]]*$ordinal\][[:space:]]+[0-9a-f]+[[:space:]]+$name\$" \
    || fail "missing export $name at ordinal $ordinal"
done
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
