#!/usr/bin/env bash
# Checks the desktop entry and the AppStream data with the freedesktop validators, and that the
# entry, the AppStream data and the icons agree on the application id.
# Usage: validate_metadata.sh PACKAGING_DIR
set -euo pipefail

app_id=io.github.kivo.colour_chooser
dir=$1
desktop="$dir/$app_id.desktop"
metainfo="$dir/$app_id.metainfo.xml"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Every line it prints is an error, a warning or a hint, and each of them fails: a hint such as
# "more than one main category" means menus list the program twice.
if ! report=$(desktop-file-validate "$desktop" 2>&1); then
    fail "desktop-file-validate rejects $desktop"
fi
if [[ -n "$report" ]]; then
    echo "$report"
    fail "desktop-file-validate has remarks on $desktop"
fi

appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli rejects $metainfo"

[[ "$(sed -n 's/^Icon=//p' "$desktop")" == "$app_id" ]] || fail "Icon= is not $app_id"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the AppStream id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data does not launch $app_id.desktop"

icons="$dir/icons/hicolor"
[[ -f "$icons/scalable/apps/$app_id.svg" ]] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256; do
    png="$icons/${size}x${size}/apps/$app_id.png"
    if [[ ! -f "$png" ]]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [[ "$width x $height" == "$size x $size" ]] ||
        fail "$png is $width x $height, not $size x $size"
done

((failures == 0)) && echo "Desktop entry, AppStream data and icons are valid and agree."
exit $((failures > 0))
