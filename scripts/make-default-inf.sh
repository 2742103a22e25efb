#!/usr/bin/env bash
# Writes data/Default.inf, the inflation table the program ships, from the
# US consumer price index for all urban consumers (CPI-U, annual averages,
# as published by the US Bureau of Labor Statistics):
#   scripts/make-default-inf.sh <us-cpi-u-annual.csv> [output]
# The input has the columns year,annual_average_index,percent_change, where
# the percent change of year y is the change of the annual average from
# y - 1 to y. The table gives each year the rate that takes a value from that
# year to the next, so row y holds the published change of year y + 1, and a
# conversion between two years with the Beginning-Year Convention gives the
# ratio of their index values. The last year has no rate yet.
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 <us-cpi-u-annual.csv> [output, default data/Default.inf]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
source=$1
output=${2:-$root/data/Default.inf}

awk -F, '
    BEGIN { n = 0 }
    { sub(/\r$/, "") }
    NR == 1 {
        if ($1 != "year" || $3 != "percent_change") { print "unexpected columns: " $0 > "/dev/stderr"; exit 1 }
        next
    }
    $0 == "" { next }
    {
        if (n > 0 && $1 != year[n - 1] + 1) { print "year " $1 " does not follow " year[n - 1] > "/dev/stderr"; exit 1 }
        year[n] = $1; change[n] = $3; n++
    }
    END {
        if (n == 0 || n > 200) { print "expected 1 to 200 years, got " n > "/dev/stderr"; exit 1 }
        print "Year,Inf %"
        for (i = 0; i < n; i++)
            printf "%s,%s\n", year[i], (i + 1 < n ? change[i + 1] : "")
    }' "$source" > "$output.tmp"
mv "$output.tmp" "$output"
echo "wrote $output ($(($(wc -l < "$output") - 1)) years)"
