#!/usr/bin/env bash
# Makes the recording target's seeds (fuzz/corpus/recording/) from games the
# built game records: two committed headless replays played with --record,
# each kept as a whole file cut to its first few KB (first byte 0) and as
# its events alone (first byte 1), which the target puts behind a header of
# its own. A cut recording still reads: it plays to its last whole turn.
# A third, a guided game's resumed sitting, carries the account it began
# from in its header, kept whole.
#
#   fuzz/make_recording_seeds.sh [BUILD_DIR]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GAME="$(cd "${1:-$ROOT/build}" && pwd)/burrowmire"
OUT="$ROOT/fuzz/corpus/recording"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/data" "$OUT"
for part in objects text art sound init; do cp -r "$ROOT/data/$part" "$WORK/data/"; done
cp "$ROOT/tests/e2e/replays/init.txt" "$ROOT/tests/e2e/replays/interface.txt" "$WORK/data/init/"

for name in first_game random_play resumed_guided; do
    if [ "$name" = resumed_guided ]; then
        # A guided game kept by closing the window, then resumed and recorded.
        mkdir -p "$WORK/guided"
        cp -r "$WORK/data" "$WORK/guided/"
        printf '\n[GUIDED_INTERFACE:YES]\n' >>"$WORK/guided/data/init/init.txt"
        printf 'frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 12\nkey 5\nframes 2\nclose\nframes 3\n' >"$WORK/kept.script"
        printf 'frames 2\nkey ENTER\nframes 5\nkey 5\nframes 2\nkey 5\nframes 2\n' >"$WORK/resumed.script"
        (cd "$WORK/guided" && "$GAME" --headless --script "$WORK/kept.script" >/dev/null 2>&1 &&
            "$GAME" --headless --script "$WORK/resumed.script" --record "$WORK/$name.bmrec" >/dev/null 2>&1)
    else
        script="$ROOT/tests/e2e/replays/$name.script"
        args="$(sed -n '1s/^# args://p' "$script")"
        # shellcheck disable=SC2086
        (cd "$WORK" && "$GAME" --headless --script "$script" --record "$name.bmrec" $args >/dev/null 2>&1)
    fi
    python3 -B - "$WORK/$name.bmrec" "$OUT/$name" "$ROOT/tools" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
from recording_figures import body_start
data = open(sys.argv[1], "rb").read()
at = body_start(data)
open(sys.argv[2] + "-whole", "wb").write(b"\0" + data[:at + 6000])
open(sys.argv[2] + "-events", "wb").write(b"\1" + data[at:at + 6000])
PY
done
ls -l "$OUT"
