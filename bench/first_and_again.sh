#!/usr/bin/env bash
# Times every UI case as the user meets it: each case alone in a fresh
# process, its first action beside the median of its repetitions.
#   bench/first_and_again.sh [build folder] [case filter]
# Defaults: build/bench (a release build, as bench/run.sh makes it), all cases.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
filter=${2:-.}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} QUILLMARK_BENCH_FIRST=1

printf '%-64s %10s %10s\n' "case" "first ms" "again ms"
for program in ui_bench loan_ui_bench deprsum_ui_bench report_ui_bench import_bench; do
    binary="$build/bin/$program"
    [ -x "$binary" ] || { echo "missing $binary (build the benchmarks first)" >&2; exit 1; }
    mapfile -t cases < <("$binary" --benchmark_list_tests=true --benchmark_filter="$filter" 2>/dev/null || true)
    for name in "${cases[@]}"; do
        # The listed name is a regular expression's text: escape what it holds.
        pattern="^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
        "$binary" --benchmark_filter="$pattern" --benchmark_format=json 2>/dev/null |
            awk -v fallback="$name" '
                /"name":/ { name = $2; gsub(/[",]/, "", name) }
                /"aggregate_name": "median"/ { median = 1 }
                /"run_type": "iteration"/ && !seen { iteration = 1 }
                /"real_time":/ { time = $2; sub(/,/, "", time) }
                /"first_ms":/ { first = $2; sub(/,/, "", first) }
                /^    }/ {
                    if (median || (iteration && !seen)) {
                        sub(/_median$/, "", name)
                        printf "%-64s %10s %10.1f\n", name, first == "" ? "-" : sprintf("%.1f", first), time + 0
                        seen = 1
                    }
                    median = 0; iteration = 0; first = ""
                }'
    done
done
