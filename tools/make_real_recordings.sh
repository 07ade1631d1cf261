#!/usr/bin/env bash
# Makes the committed recordings of real play (tests/record/real_play/) by
# playing the built game as a player does: the window under a virtual X
# display of its own, driven with xdotool (keys and clicks into the SDL
# window), and the terminal in a tmux server of its own (send-keys). Each game
# has a fixed seed, pinned settings and a fixed list of inputs; only the
# player's timing differs between two runs, and since how long a throw is
# aimed changes the game (README, "Recordings"), a run makes new games, each
# replayed exactly by its own recording.
#
#   tools/make_real_recordings.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds the built burrowmire (default build/), OUT_DIR receives the
# recordings, their final screens (headless --replay --out) and the saved game
# and high scores each run left (default tests/record/real_play/).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
OUT="${2:-$ROOT/tests/record/real_play}"
GAME="$BUILD/burrowmire"
PINNED="$ROOT/tests/record/real_play"
# Time between two inputs: several frames of the game's hundred a second, so
# each key is a frame's key of its own, as a quick player's are.
PAUSE="${REAL_PLAY_PAUSE:-0.04}"

# The window plays on a virtual display of its own, where nothing else
# takes the keys.
if [ -z "${REAL_PLAY_ON_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "make_real_recordings: xvfb-run is needed" >&2; exit 1; }
    REAL_PLAY_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1600x1200x24" bash "$0" "$@"
fi

for tool in xdotool tmux; do
    command -v "$tool" >/dev/null || { echo "make_real_recordings: $tool is needed" >&2; exit 1; }
done
[ -x "$GAME" ] || { echo "make_real_recordings: no game at $GAME (build it first)" >&2; exit 1; }
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
WORK="$(mktemp -d)"
TMUX_SOCKET="realplay-$$"
cleanup() {
    tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
unset BURROWMIRE_DATA

# A fresh game folder: the shipped data and the pinned settings of one kind
# (classic or guided), the saves and recordings under it.
game_folder() {
    local dir="$1" kind="$2" part
    mkdir -p "$dir/data/init"
    for part in objects text art sound; do cp -r "$ROOT/data/$part" "$dir/data/"; done
    cp "$PINNED/$kind.init.txt" "$dir/data/init/init.txt"
    cp "$PINNED/interface.txt" "$dir/data/init/interface.txt"
}

# --- the player's inputs ------------------------------------------------------------

# A fixed list of inputs, one a line: `key TOKEN` (a headless key token) or
# `click COL ROW` (a cell of the grid). Random play from a seed of its own:
# walking, picking bugs up and dropping them, throws (a target chosen, then
# Enter), covering pits, choosing other kobolds by Tab and by the pointer,
# and waiting.
RNG=1
next_random() { RNG=$(((RNG * 1103515245 + 12345) % 2147483648)); }
play_inputs() {
    local count="$1" i pick
    RNG="$2"
    for ((i = 0; i < count; ++i)); do
        next_random
        pick=$(((RNG >> 8) % 40))
        if ((pick < 20)); then
            echo "key $((pick % 8 < 4 ? pick % 8 + 1 : pick % 8 + 2))"
        elif ((pick < 24)); then
            echo "key 5"
        elif ((pick < 28)); then
            echo "key P"
        elif ((pick < 31)); then
            echo "key T"
            next_random
            if (((RNG >> 8) % 3 == 0)); then echo "key TAB"; fi
            echo "key ENTER"
        elif ((pick < 34)); then
            echo "key C"
        elif ((pick < 36)); then
            echo "key TAB"
        elif ((pick < 37)); then
            echo "key SHIFT+TAB"
        elif ((pick < 38)); then
            echo "key D"
        else
            next_random
            echo "click $(((RNG >> 8) % 80)) $(((RNG >> 16) % 22))"
        fi
    done
}

# Save/Quit from the options menu.
save_quit_inputs() { printf 'key F10\nkey 2\nkey 2\nkey ENTER\n'; }

# --- the window -------------------------------------------------------------------------

# The SDL window's keys for a headless key token.
xdotool_key() {
    case "$1" in
        ENTER) echo Return ;;
        ESCAPE) echo Escape ;;
        TAB) echo Tab ;;
        SHIFT+TAB) echo shift+Tab ;;
        F10) echo F10 ;;
        UP) echo Up ;;
        DOWN) echo Down ;;
        [A-Z]) echo "${1,,}" ;;
        *) echo "$1" ;;
    esac
}

# Plays the inputs on standard input into the window of the game running as
# process $1: a click at the centre of its cell of the 1280 x 600 window, or
# once `resize W H` has made the window W x H (a window of any size), of the
# grid as the whole-multiple scaling shows it there.
# `stretch` says the grid is now stretched over the whole window (the
# Settings screen's Scaling). `hold TOKEN SECONDS` holds a key down, so the
# game repeats it by its own rule.
# `until-gone FILE` skips the inputs up to `then` once FILE is gone (the
# game's end removes the saved game); `terminate` ends the game from outside
# (SIGTERM), which keeps a game being played as Save/Quit does.
drive_window() {
    local pid="$1" window kind a b until="" skipping=0 scale=2 left=0 top=0 width=1280 height=600 stretched=0
    window="$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)"
    # Keys go to the focused window: sent to a window by name they would be
    # synthetic events, which SDL does not take.
    xdotool windowfocus --sync "$window"
    sleep 1
    while read -r kind a b; do
        if [ "$kind" = then ]; then skipping=0; until=""; continue; fi
        [ "$skipping" -eq 0 ] || continue
        case "$kind" in
            key) xdotool key "$(xdotool_key "$a")" ;;
            text) xdotool type --delay 60 "$a" ;;
            click)
                if [ "$stretched" -eq 1 ]; then
                    xdotool mousemove --window "$window" $(((2 * a + 1) * width / 160)) \
                        $(((2 * b + 1) * height / 50)) click 1
                else
                    xdotool mousemove --window "$window" $((left + a * 8 * scale + 4 * scale)) \
                        $((top + b * 12 * scale + 6 * scale)) click 1
                fi ;;
            hold)
                xdotool keydown "$(xdotool_key "$a")"
                sleep "$b"
                xdotool keyup "$(xdotool_key "$a")" ;;
            stretch) stretched=1 ;;
            resize)
                width="$a"
                height="$b"
                xdotool windowsize --sync "$window" "$a" "$b"
                scale=$((a / 640 < b / 300 ? a / 640 : b / 300))
                [ "$scale" -ge 1 ] || scale=1
                left=$(((a - 640 * scale) / 2))
                top=$(((b - 300 * scale) / 2))
                sleep 0.5 ;;
            sleep) sleep "$a" ;;
            until-gone) until="$a" ;;
            terminate) kill -TERM "$pid" ;;
        esac
        sleep "$PAUSE"
        if [ -n "$until" ] && [ ! -e "$until" ]; then skipping=1; fi
    done
}

# One window game in $1 from the inputs in $2 with the seed $3; the
# recording it leaves is the folder's newest.
play_window() {
    local dir="$1" inputs="$2" seed="$3" pid
    (cd "$dir" && exec "$GAME" --seed "$seed" >stdout.txt 2>stderr.txt) &
    pid=$!
    drive_window "$pid" <"$inputs"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill "$pid" 2>/dev/null; then echo "make_real_recordings: the window game did not end by itself" >&2; fi
    wait "$pid" || true
}

# --- the terminal -------------------------------------------------------------------

tmux_keys() { tmux -L "$TMUX_SOCKET" send-keys -t game "$@"; }

terminal_key() {
    case "$1" in
        ENTER) echo Enter ;;
        ESCAPE) echo Escape ;;
        TAB) echo Tab ;;
        SHIFT+TAB) echo BTab ;;
        F10) echo F10 ;;
        [A-Z]) echo "${1,,}" ;;
        *) echo "$1" ;;
    esac
}

drive_terminal() {
    local kind a b
    while read -r kind a b; do
        case "$kind" in
            key) tmux_keys "$(terminal_key "$a")" ;;
            text) tmux_keys -l "$a" ;;
            # The terminal's mouse report of a press and release, cells from 1.
            click) tmux_keys -l $'\e[<0;'"$((a + 1));$((b + 1))M"$'\e[<0;'"$((a + 1));$((b + 1))m" ;;
            sleep) sleep "$a" ;;
            # The terminal made another size, as a player drags its window.
            resize) tmux -L "$TMUX_SOCKET" resize-window -t game -x "$a" -y "$b" ;;
        esac
        sleep "$PAUSE"
    done
}

# One terminal game, ended by closing its pane (the terminal hangs up),
# which keeps a game being played as Save/Quit does.
play_terminal() {
    local dir="$1" inputs="$2" seed="$3" pid
    tmux -L "$TMUX_SOCKET" new-session -d -s game -x 80 -y 25 \
        "cd '$dir' && export TERM=xterm-256color LANG=C.UTF-8 && echo \$\$ >game.pid && exec '$GAME' --terminal --seed $seed 2>stderr.txt"
    sleep 1
    pid="$(cat "$dir/game.pid")"
    drive_terminal <"$inputs"
    sleep 1
    tmux -L "$TMUX_SOCKET" kill-server
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then echo "make_real_recordings: the terminal game did not end" >&2; kill "$pid"; fi
    rm -f "$dir/game.pid"
}

# --- the games ------------------------------------------------------------------------

# Takes the folder's newest recording as NAME, with its final screen and the
# files the run left (as NAME.save.dat, NAME.score.dat).
keep() {
    local dir="$1" name="$2" newest file
    newest="$(ls -t "$dir"/data/save/recordings/*.bmrec | head -n 1)"
    cp "$newest" "$OUT/$name.bmrec"
    rm "$newest"
    for file in save.dat score.dat; do
        rm -f "$OUT/$name.$file"
        if [ -f "$dir/data/save/$file" ]; then cp "$dir/data/save/$file" "$OUT/$name.$file"; fi
    done
    # The final screen, replayed under the same settings (a replay writes nothing).
    (cd "$dir" && "$GAME" --headless --replay "$OUT/$name.bmrec" --out "$OUT/$name.expected") ||
        { echo "make_real_recordings: $name does not replay" >&2; exit 1; }
    echo "$name: $(stat -c %s "$OUT/$name.bmrec") bytes"
}

# Every game's inputs, written before any is played.
{
    echo "click 38 18"
    echo "text Mossden"
    echo "key ENTER"
    play_inputs 800 101
    save_quit_inputs
    echo "key ESCAPE"
} >"$WORK/window_save.txt"
# Played until the last kobold dies. The classic aiming mark flickers by the
# game's own random numbers, a draw every frame, so how long a throw is aimed
# changes the rest of the game: where it ends depends on the player's timing.
{
    echo "click 38 18"
    echo "until-gone $WORK/window/data/save/save.dat"
    play_inputs 8000 102
    echo "then"
    # The roll, with this game's adventurers, on the last screen.
    echo "sleep 1"
    echo "click 32 20"
    echo "sleep 1"
    echo "terminate"
} >"$WORK/window_end.txt"
{
    echo "click 38 18"
    echo "text Gloomhole"
    echo "key ENTER"
    play_inputs 700 201
} >"$WORK/terminal_hangup.txt"

{
    echo "click 38 18"
    echo "text Fenhollow"
    echo "key ENTER"
    # A window of any size made larger: the grid shown twice over, centred in
    # borders, and the clicks after it mapped through that.
    echo "resize 1500 760"
    play_inputs 700 301
    echo "sleep 1"
    echo "terminate"
} >"$WORK/guided_window.txt"

# Mid-game changes on the Settings screen and to the window, each as a
# player makes them, with play between: a recording plays them back in step.
# The window, guided: the key repeat made slower and keys held, the window
# made 1000 x 700 and the grid stretched over it, clicks into it.
{
    echo "click 38 18"
    echo "text Reedmere"
    echo "key ENTER"
    play_inputs 150 401
    # Options, Settings, Key repeat rate two steps down.
    printf 'key F10\nkey 2\nkey 2\nkey 2\nkey ENTER\n'
    for _ in 1 2 3 4 5 6 7 8; do echo "key 2"; done
    printf 'key 4\nkey 4\n'
    # Up to Scaling, to Stretch.
    printf 'key 8\nkey 8\nkey 8\nkey 6\nkey 6\nkey ESCAPE\nkey ESCAPE\n'
    echo "stretch"
    echo "hold DOWN 1"
    echo "hold UP 1"
    echo "resize 1000 700"
    play_inputs 150 402
    save_quit_inputs
    echo "sleep 1"
    echo "terminate"
} >"$WORK/guided_settings.txt"
# The terminal, classic: the colours and the sound changed on the Settings
# screen, the terminal made larger and smaller, and its pane closed.
{
    echo "click 38 18"
    echo "text Marrowpit"
    echo "key ENTER"
    play_inputs 150 501
    printf 'key F10\nkey 2\nkey 2\nkey 2\nkey ENTER\nkey 4\n'
    for _ in 1 2 3 4 5 6 7 8 9; do echo "key 2"; done
    printf 'key 6\nkey ESCAPE\nkey ESCAPE\n'
    echo "resize 100 30"
    play_inputs 100 502
    echo "resize 80 25"
    play_inputs 100 503
} >"$WORK/terminal_settings.txt"

# The window, classic: a game played and kept by Save/Quit, then taken up
# again and played to its end (the adventurers retire to the roll).
window="$WORK/window"
game_folder "$window" classic
play_window "$window" "$WORK/window_save.txt" 101
keep "$window" window_save
play_window "$window" "$WORK/window_end.txt" 101
keep "$window" window_end
if [ -e "$window/data/save/save.dat" ] || [ ! -e "$window/data/save/score.dat" ]; then
    echo "make_real_recordings: the resumed window game did not reach its end" >&2
    exit 1
fi

# The terminal, classic: a game played, then its pane closed.
terminal="$WORK/terminal"
game_folder "$terminal" classic
play_terminal "$terminal" "$WORK/terminal_hangup.txt" 202
keep "$terminal" terminal_hangup

# The window, guided: a game played, then ended from outside (SIGTERM).
# Its final screen is a guided one, which may change as those screens do;
# the game under it does not.
guided="$WORK/guided"
game_folder "$guided" guided
play_window "$guided" "$WORK/guided_window.txt" 303
keep "$guided" guided_window

settings_window="$WORK/settings_window"
game_folder "$settings_window" guided
play_window "$settings_window" "$WORK/guided_settings.txt" 404
keep "$settings_window" guided_settings

settings_terminal="$WORK/settings_terminal"
game_folder "$settings_terminal" classic
play_terminal "$settings_terminal" "$WORK/terminal_settings.txt" 505
keep "$settings_terminal" terminal_settings
