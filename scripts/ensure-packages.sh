#!/usr/bin/env bash
# Installs the Debian packages the project needs that this machine lacks.
# Sourced by run.sh and test.sh; pass the package names as arguments.
set -euo pipefail

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These packages are missing and sudo is not available: ${missing[*]}" >&2
            echo "Install them as root, then run this script again." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Needed to build and run the program. Qt Charts' CMake files need Qt OpenGL's,
# which qt6-charts-dev does not pull in by itself; libxlsxwriter and the
# workbook readers link zlib (-lz), which libxlsxwriter-dev does not pull in.
QUILLMARK_RUNTIME_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev fonts-dejavu-core libxlsxwriter-dev
    zlib1g-dev libfreexl-dev)
# Needed on top of those to build and run the tests and benchmarks. The grid's
# paint test draws CJK text, which needs a fallback font the cells' font lacks.
QUILLMARK_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev poppler-utils unzip fonts-droid-fallback)
