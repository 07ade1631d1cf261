# The browser build's tests, for scripts/test: source this file (after
# lib.sh), then `run_web_tests` builds the page with ./scripts/web (the
# libraries cached, the game incremental) and plays it in Debian's chromium,
# headless, driven by playwright-core from npm at the version that
# tests/web/package-lock.json pins. `run_web_tests FOLDER` tests a page
# already built there instead. scripts/web --test calls it too. A recording
# the page makes is replayed by the Linux build: BURROWMIRE_BINARY, or
# build/burrowmire (built here, the game alone, when missing).

# Debian's chromium and playwright-core at the pinned version, for the tests
# and the measurements.
prepare_web_browser() {
    ensure_packages chromium nodejs
    command -v npm >/dev/null || ensure_packages npm
    (cd "$ROOT/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
}

# measure_web FOLDER ZIP: the README's figures for the page (tests/web/measure.mjs).
measure_web() {
    prepare_web_browser || return 1
    (cd "$ROOT/tests/web" &&
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 CHROMIUM=/usr/bin/chromium node measure.mjs "$1" "$2" 10)
}

run_web_tests() {
    local folder="${1:-}"
    # BURROWMIRE_JOBS caps parallel compiles, as in scripts/web.
    local JOBS="${BURROWMIRE_JOBS:-$JOBS}"
    if [ -z "$folder" ]; then
        "$ROOT/scripts/web" || return 1
    else
        # The tests run from tests/web.
        folder="$(cd "$folder" && pwd)" || return 1
    fi
    local binary="${BURROWMIRE_BINARY:-$ROOT/build/burrowmire}"
    if [ ! -x "$binary" ]; then
        ensure_packages $GAME_BUILD_PACKAGES
        cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=Release >/dev/null || return 1
        cmake --build "$ROOT/build" -j "$JOBS" --target burrowmire || return 1
        binary="$ROOT/build/burrowmire"
    fi
    prepare_web_browser || return 1
    # The browser comes from Debian; playwright never downloads its own.
    (cd "$ROOT/tests/web" &&
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 BURROWMIRE_WEB_DIR="$folder" BURROWMIRE_BINARY="$binary" CHROMIUM=/usr/bin/chromium \
            node --test --test-concurrency=1 web.test.mjs)
}
