#!/usr/bin/env bash
# Regenerates every icon PNG from its SVG source in resources/icons/src.
# The PNGs are committed, so only whoever changes an icon needs this
# (Debian package librsvg2-bin). Running it again gives the same files.
#
# An icon's SVG width is its display size: NAME.png is rendered at that size
# and NAME@2x.png at twice it, which Qt picks on high-DPI screens. The logo is
# the exception: the hicolor theme sizes, which the installation copies and
# the window takes its icon from; logo_small.svg, drawn with bolder shapes,
# gives the theme sizes below 32 px. mime_project.svg is the project file's icon: it
# goes to the theme sizes only (hicolor/<N>x<N>/mime_project.png).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="$root/resources/icons/src"
out="$root/resources/icons"
large_sizes=(32 48 64 128 256)
small_sizes=(16 24)

command -v rsvg-convert >/dev/null 2>&1 || {
    echo "rsvg-convert not found (Debian package librsvg2-bin)" >&2
    exit 1
}

render() { # svg size png
    rsvg-convert --format=png --width="$2" --height="$2" --output="$3" "$1"
}

render_theme() { # svg name size...
    local svg="$1" name="$2" size dir
    shift 2
    for size in "$@"; do
        dir="$out/hicolor/${size}x${size}"
        mkdir -p "$dir"
        render "$svg" "$size" "$dir/$name.png"
    done
}

# The width attribute of the root element, e.g. width="24".
display_size() {
    sed -n 's/.*<svg[^>]* width="\([0-9]\+\)".*/\1/p' "$1" | head -n 1
}

shopt -s nullglob
count=0
for svg in "$src"/*.svg; do
    name="$(basename "$svg" .svg)"
    if [ "$name" = logo ]; then
        render_theme "$svg" lumetracalculator "${large_sizes[@]}"
    elif [ "$name" = logo_small ]; then
        render_theme "$svg" lumetracalculator "${small_sizes[@]}"
    elif [ "$name" = mime_project ]; then
        render_theme "$svg" mime_project "${small_sizes[@]}" "${large_sizes[@]}"
    else
        size="$(display_size "$svg")"
        [ -n "$size" ] || { echo "$svg: no width on the <svg> element" >&2; exit 1; }
        render "$svg" "$size" "$out/$name.png"
        render "$svg" "$((size * 2))" "$out/$name@2x.png"
    fi
    count=$((count + 1))
done
echo "Rendered $count icons into $out"
