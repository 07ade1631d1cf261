# Shared by scripts/play and scripts/test: install what is missing, then
# configure and build. Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

GAME_BUILD_PACKAGES="g++ cmake make pkg-config libsdl2-dev libsdl2-mixer-dev zlib1g-dev libncurses-dev"
BUILD_PACKAGES="$GAME_BUILD_PACKAGES libgtest-dev libbenchmark-dev"
RUN_PACKAGES="libsdl2-2.0-0 libsdl2-mixer-2.0-0 libgl1 libglx-mesa0 libgl1-mesa-dri"
TEST_PACKAGES="xvfb xauth tmux ncurses-term git zip unzip zenity xdotool"
FUZZ_PACKAGES="clang libclang-rt-14-dev"
FORMAT_PACKAGES="clang-format"

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# A compiler cache, when the machine has one, shared by every clone: paths are
# taken relative to the clone, so a fresh clone reuses what another compiled.
COMPILER_CACHE=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$ROOT"
    COMPILER_CACHE=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# build DIR [cmake options...]
build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" "${COMPILER_CACHE[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

# The C++ files the house style covers, as git tracks them.
formatted_sources() {
    git -C "$ROOT" ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
        'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h'
}

# Fails, naming the lines, where a file strays from .clang-format.
check_format() {
    (cd "$ROOT" && formatted_sources | xargs -d '\n' clang-format --dry-run -Werror)
}
