#!/usr/bin/env bash
# Runs every fuzz target of the fuzz preset's build for a bounded time and fails on any
# finding (crash, sanitizer report, failed check, hang past -timeout, memory past the limit).
#   bash fuzz/run.sh [SECONDS]   # each target SECONDS (default 60) from the seed corpus,
#                                # then 15 s on inputs of up to 1 MB
# The timeout is generous because a short text may rightly convert into some 150 million
# code units (the result bound's floor covers the largest result of any text within the
# design), and the checks then read that result more than once under the sanitizers; a
# conversion that is slower than linear still runs far past it on a megabyte.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=build/fuzz/fuzz
targets=(run_conversion header_rule cli_input lrc_reader lyric_writers)

for target in "${targets[@]}"; do
  work=$build/work/$target
  mkdir -p "$work" "$build/findings/$target"
  for run in corpus large; do
    if [[ $run == corpus ]]; then
      limits=(-max_total_time="$seconds" -max_len=65536)
      dirs=("$work" "$build/corpus/$target")
    else
      # Long inputs straight away: a conversion must finish within -timeout on 1 MB.
      limits=(-max_total_time=15 -max_len=1048576 -len_control=0)
      dirs=("$build/work-large/$target" "$build/corpus/large/$target")
      mkdir -p "${dirs[0]}"
    fi
    log=$build/findings/$target/$run.log
    echo "== $target ($run): ${limits[*]}"
    if ! "$build/${target}_fuzz" "${limits[@]}" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target/" "${dirs[@]}" > "$log" 2>&1; then
      tail -n 60 "$log"
      echo "fuzz target $target found a problem; the input is in $build/findings/$target/" >&2
      exit 1
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | tr '\n' ' '
    echo
  done
done
