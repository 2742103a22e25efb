#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a while.
#   fuzz/run.sh [seconds per target] [build folder]
# Defaults: 60 seconds (or FUZZ_SECONDS), build-fuzz/ (or FUZZ_BUILD_DIR).
# Inputs that crash are kept as <build>/artifacts/<target>-crash-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${FUZZ_SECONDS:-60}}
build=${2:-${FUZZ_BUILD_DIR:-$root/build-fuzz}}
source "$root/scripts/ensure-packages.sh"
ensure_packages "${QUILLMARK_RUNTIME_PACKAGES[@]}" clang libclang-rt-14-dev

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMARK_FUZZ=ON -DQUILLMARK_TESTS=OFF -DQUILLMARK_SANITIZE=OFF
mapfile -t targets < "$build/fuzz/targets.txt"
nice cmake --build "$build" -j "${FUZZ_JOBS:-2}" --target "${targets[@]}"

mkdir -p "$build/artifacts"
failed=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    while IFS= read -r seed; do
        [ -n "$seed" ] && cp -f "$seed" "$corpus/"
    done < "$build/fuzz/$target.seeds"
    options=(-max_total_time="$seconds" -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1)
    [ -f "$build/fuzz/$target.dict" ] && options+=(-dict="$build/fuzz/$target.dict")
    case $target in
    settings_fuzz)
        # Qt keeps settings files and their parsed values in process-wide caches,
        # so nearly every input ends with more allocations than frees; libFuzzer
        # then runs it again under a full leak scan, which costs several times
        # the input itself. Leaks in the settings code are left to the test
        # suite, which runs under LeakSanitizer.
        options+=(-detect_leaks=0) ;;
    formula_fuzz)
        # A formula's paths lie within a few hundred characters: the token
        # bytes reach the nesting limit in 26 bytes, and the length limits
        # have tests of their own. Longer inputs repeat what shorter ones
        # cover at a fraction of the speed.
        options+=(-max_len=1024) ;;
    esac
    echo "== $target for $seconds s"
    if ! "$build/bin/$target" "${options[@]}" "$corpus"; then
        echo "== $target FAILED; the input is in $build/artifacts/" >&2
        failed=1
    fi
done
exit $failed
