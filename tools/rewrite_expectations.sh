#!/usr/bin/env bash
# Rewrites the committed expectations of the replays (tests/e2e/replays/), the
# cave catalogue (tests/world/cave_catalogue.txt) and the first screens of
# seeds 1 to 25 (tests/record/first_screens.txt) from the current build.
# Only for a change of behaviour made on purpose: read `git diff` afterwards,
# and never rewrite a classic replay to make a failing test pass.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

ensure_packages $BUILD_PACKAGES $RUN_PACKAGES
build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release
cd "$ROOT"
export BURROWMIRE_REWRITE_EXPECTATIONS=1
"$ROOT/build/tests/test_e2e" --gtest_filter='Committed/Replay.*'
"$ROOT/build/tests/test_world" --gtest_filter='CaveCatalogue.*'
"$ROOT/build/tests/test_record" --gtest_filter='FirstScreens.*'
git status --short tests/e2e/replays tests/world/cave_catalogue.txt tests/record/first_screens.txt
