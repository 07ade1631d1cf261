#!/usr/bin/env bash
# Makes docs/screenshot.png for the README: the real game in a window on a
# virtual X display, with the guided interface the shipped settings turn on,
# a new cave named and a few turns played, captured from the screen. Needs
# Xvfb, xdotool and ImageMagick (installed when missing).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

ensure_packages $BUILD_PACKAGES $RUN_PACKAGES xvfb xauth xdotool imagemagick
# Only the game itself: the picture needs nothing else.
cmake -S "$ROOT" -B "$ROOT/build" >/dev/null
cmake --build "$ROOT/build" -j "$JOBS" --target burrowmire >/dev/null

# A scratch copy of the game's folder, so no save or log lands in the repository.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp -r "$ROOT/data/init" "$work/data/"
for shared in objects text art sound; do ln -s "$ROOT/data/$shared" "$work/data/$shared"; done
printf '[WINDOWED:YES]\n[WINDOWEDX:1280]\n[WINDOWEDY:600]\n[SOUND:OFF]\n[MOUSE_PICTURE:YES]\n[GUIDED_INTERFACE:YES]\n' \
    > "$work/data/init/init.txt"

cat > "$work/play.sh" <<'PLAY'
#!/usr/bin/env bash
set -euo pipefail
cd "$1"
# The same cave every time.
"$2" --seed 42 &
game=$!
for _ in $(seq 50); do
    window=$(xdotool search --name '^Burrowmire$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
sleep 1
# Cells are 16 x 24 pixels: "Play" is at column 38, row 18.
# The menu acts while the button is down, so hold it for a few frames.
xdotool mousemove --window "$window" 616 444 mousedown 1
sleep 0.2
xdotool mouseup 1
sleep 0.5
xdotool type --window "$window" --delay 40 "Gloomhollow"
xdotool key --window "$window" Return
sleep 0.3
xdotool key --window "$window" Tab
xdotool key --window "$window" Right Right Down
sleep 0.5
# Waiting until adventurers come into view leaves their messages on the screen.
for _ in 1 2 3; do
    xdotool key --window "$window" w
    sleep 3
done
xdotool mousemove --window "$window" 1000 300
sleep 0.5
import -window root -crop 1280x600+0+0 +repage "$3"
kill "$game"
PLAY
chmod +x "$work/play.sh"

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x600x24" \
    "$work/play.sh" "$work" "$ROOT/build/burrowmire" "$ROOT/docs/screenshot.png"
echo "wrote docs/screenshot.png"
