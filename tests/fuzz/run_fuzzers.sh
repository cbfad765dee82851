#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR: first once over each of its regression inputs
# (tests/fuzz/regressions/<target>/), then fuzzing for FUZZ_SECONDS seconds (default 60) from
# its seed corpus (tests/fuzz/corpus/<target>/). Exits non-zero on any finding. What fuzzing
# learns stays in BUILD_DIR/fuzz-corpus, so the next run goes on from there; an input that broke
# a target is left in BUILD_DIR/fuzz-findings/<target>/ to be kept as a regression input.
#
#   FUZZ_SECONDS=600 tests/fuzz/run_fuzzers.sh build/fuzz
set -euo pipefail

build=$(cd "${1:?usage: run_fuzzers.sh BUILD_DIR}" && pwd)
seconds=${FUZZ_SECONDS:-60}
here=$(cd "$(dirname "$0")" && pwd)
# The build lists the targets it made.
[[ -f $build/fuzzers.txt ]] || { echo "no $build/fuzzers.txt: configure with the fuzz preset" >&2; exit 1; }
mapfile -t targets <"$build/fuzzers.txt"

failed=()
for target in "${targets[@]}"; do
    binary=$build/bin/$target
    log=$build/fuzz-logs/$target.log
    findings=$build/fuzz-findings/$target
    work=$build/fuzz-corpus/$target
    mkdir -p "$(dirname "$log")" "$findings" "$work"

    regressions=()
    if [[ -d $here/regressions/$target ]]; then
        mapfile -t regressions < <(find "$here/regressions/$target" -type f | sort)
    fi
    if ((${#regressions[@]} > 0)) && ! "$binary" "${regressions[@]}" >"$log" 2>&1; then
        echo "FAIL $target: a regression input breaks it again (see $log)"
        tail -n 30 "$log"
        failed+=("$target")
        continue
    fi

    if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "$here/corpus/$target" >>"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        echo "ok   $target: ${#regressions[@]} regression inputs, $runs runs in ${seconds} s"
    else
        echo "FAIL $target: finding in $findings (see $log)"
        tail -n 30 "$log"
        failed+=("$target")
    fi
done

if ((${#failed[@]} > 0)); then
    echo "Fuzzing found faults in: ${failed[*]}"
    exit 1
fi
