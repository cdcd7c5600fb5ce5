#!/usr/bin/env bash
# Renews the help site's pictures (resources/docs/img/*.png) from the program
# itself, then rebuilds the site so that its file list and checks follow.
#
#   scripts/docs/make_screenshots.sh
#
# Needs the program's build requirements, python3 and pdftoppm (poppler-utils).
# Runs headless on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build"
output="$root/resources/docs/img"

command -v pdftoppm >/dev/null || { echo "pdftoppm is missing (package poppler-utils)" >&2; exit 1; }

# Configure every time: an older build folder may predate the tools folder.
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target docs_screenshots plan_preview -j "$(nproc)"

# One device pixel per pixel, whatever the desktop's scaling.
env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING \
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
    "$build/tools/docs_screenshots/docs_screenshots" "$output"
env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING \
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/tools/plan_preview/plan_preview" --docs "$output"

python3 "$root/scripts/docs/build_site.py"
