#!/usr/bin/env bash
# ZENTARO — set-up, build, run, test and benchmark in one script.
#   ./zentaro.sh run      install what is missing, build, create the demo database, start the program
#   ./zentaro.sh test     install what is missing, build, run every test with CTest
#   ./zentaro.sh soak     install what is missing, build, run the long reliability runs (CTest label soak)
#   ./zentaro.sh bench    install what is missing, build in Release, run the benchmarks
#   ./zentaro.sh build    install what is missing and build only
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$ROOT"

PACKAGES=(
  cmake ninja-build ccache mold g++ pkg-config
  qt6-base-dev libqt6sql6-ibase qt6-translations-l10n
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  libxlsxwriter-dev libzint-dev libsodium-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation poppler-utils unzip xvfb
)
# Only the multi-workstation tests need the server package.
SERVER_PACKAGES=(firebird3.0-server)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "zentaro: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # The server package's own start is refused inside containers; the package is still usable.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    || as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -f --no-install-recommends
}

# configure_and_build DIR TYPE [TARGET...]: configures DIR once and builds the TARGETs (all when none).
configure_and_build() {
  local dir="$1" type="$2"
  shift 2
  export CCACHE_BASEDIR="$ROOT"
  export CCACHE_DIR="${CCACHE_DIR:-$ROOT/.ccache}"
  # Debug builds of two checkouts share their cache entries.
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}

cmd="${1:-}"
shift || true
case "$cmd" in
  build)
    install_packages "${PACKAGES[@]}"
    configure_and_build "$ROOT/build" Debug
    ;;
  test)
    install_packages "${PACKAGES[@]}" "${SERVER_PACKAGES[@]}"
    configure_and_build "$ROOT/build" Debug
    export QT_QPA_PLATFORM=offscreen
    "$ROOT/scripts/fbserver.sh" start || echo "zentaro: Firebird server could not be started; server tests will fail"
    cd "$ROOT/build"
    ctest --output-on-failure -j 2 -LE soak "$@"
    ;;
  soak)
    install_packages "${PACKAGES[@]}" "${SERVER_PACKAGES[@]}"
    configure_and_build "$ROOT/build" Debug
    export QT_QPA_PLATFORM=offscreen
    "$ROOT/scripts/fbserver.sh" start || echo "zentaro: Firebird server could not be started; server tests will fail"
    cd "$ROOT/build"
    ctest --output-on-failure -L soak "$@"
    ;;
  run)
    install_packages "${PACKAGES[@]}"
    configure_and_build "$ROOT/build" Debug
    year="$(date +%Y)"
    mkdir -p "$ROOT/DATA"
    if [ ! -f "$ROOT/DATA/TSNR$year.GDB" ]; then
      "$ROOT/build/src/cli/zentaro-cli" create-db --year "$year" --folder "$ROOT/DATA"
      "$ROOT/build/src/cli/zentaro-cli" demo --size demo --year "$year" --folder "$ROOT/DATA"
    fi
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "zentaro: no display found. Start the window under a virtual display:"
      echo "    apt-get install xvfb && xvfb-run -a ./zentaro.sh run"
      echo "  or without any window system:  QT_QPA_PLATFORM=offscreen ./zentaro.sh run"
      exit 1
    fi
    exec "$ROOT/build/src/app/zentaro" "$@"
    ;;
  bench)
    install_packages "${PACKAGES[@]}"
    configure_and_build "$ROOT/build-release" Release zentaro-bench
    export QT_QPA_PLATFORM=offscreen
    exec "$ROOT/build-release/bench/zentaro-bench" "$@"
    ;;
  *)
    echo "usage: $0 run|test|soak|bench|build" >&2
    exit 2
    ;;
esac
