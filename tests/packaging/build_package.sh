#!/usr/bin/env bash
# Packs a built tree into its Debian package, alone in OUT_DIR, for the package tests to share.
# Usage: build_package.sh CPACK BUILD_DIR OUT_DIR
set -euo pipefail
cpack=$1 build=$2 out=$3

rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$out/cpack" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
debs=("$out"/cpack/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f "${debs[0]}" ]]; then
    echo "FAIL: cpack made no single .deb" >&2
    exit 1
fi
mv "${debs[0]}" "$out/"
rm -rf "$out/cpack"
echo "Built $(basename "${debs[0]}")"
