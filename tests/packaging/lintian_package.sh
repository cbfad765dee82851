#!/usr/bin/env bash
# Runs lintian, Debian's package checker, on the package in PACKAGE_DIR (build_package.sh puts it
# there). Fails on every error and warning, and on every information tag that is not allowed
# below for its reason.
# Usage: lintian_package.sh PACKAGE_DIR
set -euo pipefail

# Information tags that this package keeps on purpose, one per line with its reason. None today:
# the release build hardens and strips the program, and the package carries a changelog and the
# manual pages.
allowed_info=(
)

debs=("$1"/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f "${debs[0]}" ]]; then
    echo "FAIL: $1 holds no single .deb" >&2
    exit 1
fi
deb=${debs[0]}

errors=$(mktemp)
# shellcheck disable=SC2064 # the path is fixed now
trap "rm -f '$errors'" EXIT
# lintian fails with an exit code only when it could not check; the tags are judged here.
status=0
report=$(lintian --display-info --fail-on none "$deb" 2>"$errors") || status=$?
if ((status != 0)); then
    cat "$errors" >&2
    echo "FAIL: lintian could not check $(basename "$deb") (exit code $status)" >&2
    exit 1
fi

failures=0
while read -r severity _ tag _; do
    case $severity in
    E: | W:) ;;
    I:)
        [[ " ${allowed_info[*]} " == *" $tag "* ]] && continue
        ;;
    *) continue ;;
    esac
    echo "FAIL: lintian: $severity $tag" >&2
    failures=$((failures + 1))
done <<<"$report"

[[ -n "$report" ]] && echo "$report"
((failures == 0)) || exit 1
echo "lintian $(lintian --print-version): no error, no warning and no information tag but the" \
    "allowed ones on $(basename "$deb")."
