#!/usr/bin/env bash
# Renders the pictures of both help sites from the program into a temporary
# folder, the way make_screenshots.sh does, and compares their decoded pixels
# with the committed ones (resources/docs/img, resources/docs/en/img): a
# changed window then means refreshed pictures. CTest runs it as
# help_screenshots.
#
#   scripts/docs/compare_screenshots.sh [build folder]     (default: build)
#
# The build folder must hold the tools (a build with the tests builds them).
# Exits 0 when every picture matches, 1 when one differs or cannot be made,
# 77 (skipped) when this machine draws the report's fonts with other fonts
# than the ones the pictures were made with.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
screenshots="$build/tools/docs_screenshots/docs_screenshots"
plan="$build/tools/plan_preview/plan_preview"
compare="$build/tools/compare_pictures/compare_pictures"
for tool in "$screenshots" "$plan" "$compare"; do
    [ -x "$tool" ] || { echo "compare_screenshots: $tool is missing; build with the tests" >&2; exit 1; }
done
command -v pdftoppm >/dev/null || { echo "compare_screenshots: pdftoppm is missing (package poppler-utils)" >&2; exit 1; }

# The window draws with its own Roboto; the report asks for Arial and Courier
# New, and glyphs Roboto lacks come from the default sans-serif font.
fonts_differ=""
expect_font() {
    local got
    got="$(fc-match -f '%{family[0]}' "$1" 2>/dev/null || true)"
    [ "$got" = "$2" ] || fonts_differ+=" $1 is drawn with '${got:-nothing}', not '$2';"
}
expect_font Arial "Liberation Sans"
expect_font "Courier New" "Liberation Mono"
expect_font sans-serif "DejaVu Sans"
if [ -n "$fonts_differ" ]; then
    echo "compare_screenshots: SKIPPED, the pictures were made with other fonts:$fonts_differ" \
        "(packages fonts-liberation, fonts-dejavu-core)" >&2
    exit 77
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/lumetra-pictures.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/ru" "$scratch/en"

# A private home for the tools, one device pixel per pixel at 96 dpi.
render() {
    env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING \
        HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share" \
        XDG_CACHE_HOME="$scratch/home/.cache" XDG_RUNTIME_DIR="$scratch/home" \
        QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 "$@" >"$scratch/render.log" 2>&1 \
        || { cat "$scratch/render.log" >&2; echo "compare_screenshots: rendering failed: $*" >&2; exit 1; }
}
render "$screenshots" "$scratch/ru" ru
render "$plan" --docs "$scratch/ru" ru
render "$screenshots" "$scratch/en" en
render "$plan" --docs "$scratch/en" en

# The report's creation time changes at every run.
status=0
for site in ru en; do
    reference="$root/resources/docs/img"
    [ "$site" = en ] && reference="$root/resources/docs/en/img"
    "$compare" --ignore report_page1.png:35,55,105,20 "$reference" "$scratch/$site" || status=1
done
if [ "$status" -ne 0 ]; then
    echo "compare_screenshots: the window no longer looks as the help's pictures show it;" \
        "renew them with scripts/docs/make_screenshots.sh and look at them before committing" >&2
fi
exit "$status"
