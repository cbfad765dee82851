#!/usr/bin/env bash
# Checks the desktop entry and the AppStream data with the freedesktop validators, the manual
# pages with man's own warnings, that the entry, the AppStream data and the icons agree on the
# application id, and that the Debian changelog and the AppStream data name the same newest
# release as the project's version.
# Usage: validate_metadata.sh PACKAGING_DIR VERSION
set -euo pipefail

app_id=io.github.kivo.colour_chooser
dir=$1
version=$2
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

# As lintian formats a manual page: what groff warns about goes to standard error.
for page in "$dir"/man/*.[1-9]; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
        fail "man cannot format $page"
    if [[ -n "$warnings" ]]; then
        echo "$warnings"
        fail "man warns about $page"
    fi
done

changelog_version=$(dpkg-parsechangelog -l "$dir/changelog" -S Version)
changelog_date=$(date -u -d "@$(dpkg-parsechangelog -l "$dir/changelog" -S Timestamp)" +%F)
# The newest release comes first.
read -r release_version release_date < <(
    sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$metainfo" | head -n 1)
[[ "$changelog_version" == "$version" ]] ||
    fail "the changelog's newest entry is $changelog_version, the project is $version"
[[ "$release_version" == "$version" ]] ||
    fail "the AppStream data's newest release is ${release_version:-missing}, the project is $version"
[[ "$changelog_date" == "$release_date" ]] ||
    fail "the changelog dates $version $changelog_date, the AppStream data $release_date"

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

((failures == 0)) &&
    echo "Desktop entry, AppStream data, manual pages, changelog and icons are valid and agree."
exit $((failures > 0))
