#!/usr/bin/env bash
# Renews the help sites' pictures from the program itself, in both languages
# (resources/docs/img: Russian window, resources/docs/en/img: English window),
# then rebuilds the sites so that their file list and checks follow.
# compare_screenshots.sh (the help_screenshots test) renders the same pictures
# into a temporary folder and fails when they differ from these.
#
#   scripts/docs/make_screenshots.sh
#
# Needs the program's build requirements, python3 and pdftoppm (poppler-utils).
# Runs headless on Qt's offscreen platform at 96 dpi, as the comparison does,
# so the pictures do not depend on the machine or its desktop.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build"

command -v pdftoppm >/dev/null || { echo "pdftoppm is missing (package poppler-utils)" >&2; exit 1; }

# Configure every time: an older build folder may predate the tools folder.
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target docs_screenshots plan_preview -j "$(nproc)"

# One device pixel per pixel, whatever the desktop's scaling.
render() {
    env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING \
        QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 "$@"
}

render "$build/tools/docs_screenshots/docs_screenshots" "$root/resources/docs/img" ru
render "$build/tools/plan_preview/plan_preview" --docs "$root/resources/docs/img" ru

render "$build/tools/docs_screenshots/docs_screenshots" "$root/resources/docs/en/img" en
render "$build/tools/plan_preview/plan_preview" --docs "$root/resources/docs/en/img" en

python3 "$root/scripts/docs/build_site.py"
