#!/usr/bin/env bash
# Installs the build tree into a scratch root and checks the project file type
# there: the shared-mime-info package is well-formed and builds a MIME
# database that maps *.lumetra to the type with both comments, the file-type
# icons are in place under the name the type implies, and the desktop entry
# validates, names the type and passes the file to the program.
#
# Usage: project_mime_test.sh <build-dir> <source-dir>
# CMAKE, UPDATE_MIME_DATABASE, XMLLINT, DESKTOP_FILE_VALIDATE and MIME_TYPE may
# name the tools and the type; CTest sets them.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 <build-dir> <source-dir>" >&2; exit 2; }
build="$(cd "$1" && pwd)"
cmake="${CMAKE:-cmake}"
update_mime_database="${UPDATE_MIME_DATABASE:-update-mime-database}"
xmllint="${XMLLINT:-xmllint}"
desktop_file_validate="${DESKTOP_FILE_VALIDATE:-desktop-file-validate}"
mime_type="${MIME_TYPE:-application/x-lumetra-calculator-project}"

app_id=org.tarnwick.LumetraCalculator
mime_icon="${mime_type//\//-}"
icon_sizes=(16 24 32 48 64 128 256)

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
share="$root/usr/share"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR="$root" "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" \
    || { cat "$scratch/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }

package="$share/mime/packages/$app_id.xml"
desktop="$share/applications/$app_id.desktop"

echo "== MIME package"
if [ ! -f "$package" ]; then
    fail "missing ${package#"$root"}"
else
    "$xmllint" --noout "$package" || fail "xmllint: ${package#"$root"} is not well-formed"
    # update-mime-database refuses elements and attributes it does not know.
    if ! out="$("$update_mime_database" -V "$share/mime" 2>&1)"; then
        fail "update-mime-database: $out"
    elif grep -qiE 'warning|error|unknown' <<<"$out"; then
        fail "update-mime-database complained: $out"
    fi
    generated="$share/mime/$mime_type.xml"
    if [ ! -f "$generated" ]; then
        fail "the database has no entry ${generated#"$root"}"
    else
        grep -qF '<comment>LumetraCalculator project</comment>' "$generated" || fail "no English comment"
        grep -qF '<comment xml:lang="ru">Проект LumetraCalculator</comment>' "$generated" || fail "no Russian comment"
        grep -qF "<icon name=\"$mime_icon\"/>" "$generated" || fail "no icon name $mime_icon"
    fi
    grep -qxF "50:$mime_type:*.lumetra" "$share/mime/globs2" || fail "globs2 does not map *.lumetra to $mime_type"
    grep -qxF "$mime_type application/json" "$share/mime/subclasses" || fail "$mime_type is not a kind of JSON"
fi

echo "== file-type icon"
svg="$share/icons/hicolor/scalable/mimetypes/$mime_icon.svg"
[ -f "$svg" ] || fail "missing ${svg#"$root"}"
for size in "${icon_sizes[@]}"; do
    png="$share/icons/hicolor/${size}x${size}/mimetypes/$mime_icon.png"
    [ -f "$png" ] || fail "missing ${png#"$root"}"
done

echo "== desktop entry"
if [ ! -f "$desktop" ]; then
    fail "missing ${desktop#"$root"}"
else
    if ! out="$("$desktop_file_validate" "$desktop" 2>&1)" || grep -qE ': (error|warning):' <<<"$out"; then
        fail "desktop-file-validate: $out"
    fi
    grep -qxF "Exec=LumetraCalculator %f" "$desktop" || fail "Exec= does not pass the file (%f)"
    mime_line="$(sed -n 's/^MimeType=//p' "$desktop")"
    tr ';' '\n' <<<"$mime_line" | grep -qxF "$mime_type" || fail "MimeType= lacks $mime_type: $mime_line"
fi

# The .deb needs no maintainer script: shared-mime-info updates the database
# through its dpkg file trigger on share/mime/packages.
triggers=/var/lib/dpkg/info/shared-mime-info.triggers
if [ -f "$triggers" ]; then
    grep -qE '^interest(-noawait)? /usr/share/mime/packages$' "$triggers" \
        || fail "shared-mime-info no longer triggers on /usr/share/mime/packages"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "project_mime: all checks passed"
