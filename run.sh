#!/usr/bin/env bash
# Builds a release build of Quillmark Financial Calculator and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/ensure-packages.sh
ensure_packages "${QUILLMARK_RUNTIME_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_TESTS=OFF
cmake --build build/release --target quillmark

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The program is built (build/release/bin/quillmark), but there is no display to show it on." >&2
    echo "Run it from a desktop session, or under a virtual display: xvfb-run ./run.sh" >&2
    exit 1
fi
exec build/release/bin/quillmark "$@"
