#!/usr/bin/env bash
# Installs the build tree into a scratch root the way the package lays it out,
# checks what a desktop needs (program, menu entry, theme icons, AppStream
# metadata), runs the freedesktop validators and, where dpkg-deb exists,
# builds the Debian package and reads its control fields and contents.
#
# Usage: install_package_test.sh <build-dir> <source-dir>
# CMAKE, CPACK, DESKTOP_FILE_VALIDATE, APPSTREAMCLI and LUMETRA_VERSION may
# name the tools and the expected version; CTest sets them.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 <build-dir> <source-dir>" >&2; exit 2; }
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
cmake="${CMAKE:-cmake}"
cpack="${CPACK:-cpack}"
desktop_file_validate="${DESKTOP_FILE_VALIDATE:-desktop-file-validate}"
appstreamcli="${APPSTREAMCLI:-appstreamcli}"
version="${LUMETRA_VERSION:-1.0.0.0}"

app_id=org.tarnwick.LumetraCalculator
package=lumetracalculator
program=LumetraCalculator
icon_sizes=(16 24 32 48 64 128 256)

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
prefix=/usr
share="$root$prefix/share"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_file() { [ -f "$1" ] || fail "missing ${1#"$root"}"; }
# expect_line <file> <exact line>
expect_line() { grep -qxF -- "$2" "$1" || fail "${1#"$root"}: no line '$2'"; }
# expect_match <file> <extended regex>
expect_match() { grep -qE -- "$2" "$1" || fail "${1#"$root"}: nothing matches '$2'"; }

# PNG width and height are big-endian 32-bit numbers at bytes 16 and 20.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
is_png() { [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = "89504e470d0a1a0a" ]; }

echo "== cmake --install into $root$prefix"
DESTDIR="$root" "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" \
    || { cat "$scratch/install.log" >&2; fail "cmake --install failed"; exit 1; }

binary="$root$prefix/bin/$program"
desktop="$share/applications/$app_id.desktop"
metainfo="$share/metainfo/$app_id.metainfo.xml"
svg="$share/icons/hicolor/scalable/apps/$app_id.svg"

[ -x "$binary" ] || fail "missing or not executable: $prefix/bin/$program"
expect_file "$desktop"
expect_file "$metainfo"
expect_file "$svg"
expect_file "$share/doc/$package/copyright"
expect_file "$share/doc/$package/Roboto-LICENSE.txt"
# The references and examples, as in the source tree (the manual page names
# them); installed, the references link to the examples' folder beside them.
for file in docs/command-line.md docs/project-file-format.md docs/signal-list-import.md docs/project.schema.json \
            examples/boiler_house_3_sources.lumetra examples/power_station_40_sources.lumetra \
            examples/signal_list_power_station.csv examples/signal_list_power_station.xlsx; do
    installed="$share/doc/$package/${file#docs/}"
    if [ ! -f "$installed" ]; then
        fail "missing ${installed#"$root"}"
    elif ! cmp -s "$installed" <(sed 's#](\.\./examples/#](examples/#g' "$source_dir/$file"); then
        fail "${installed#"$root"} differs from $file"
    fi
done
# Every relative link of an installed reference leads to an installed file.
for document in "$share/doc/$package"/*.md; do
    for target in $(grep -oE '\]\([^):#]+\)' "$document" | sed 's/^](//; s/)$//'); do
        [ -e "$(dirname "$document")/$target" ] || fail "${document#"$root"} links to $target, which is not installed"
    done
done
changelog="$share/doc/$package/changelog.gz"
manpage="$share/man/man1/$program.1.gz"

# gzip -9n: no file name and no time stamp in the header (flags byte 3,
# bytes 4-7), maximum compression (byte 8 is 2), so every build is the same.
for gz in "$changelog" "$manpage"; do
    if [ ! -f "$gz" ]; then
        fail "missing ${gz#"$root"}"
    elif ! gzip -t "$gz" 2>/dev/null; then
        fail "${gz#"$root"} is not gzip"
    elif [ "$(od -An -tx1 -j3 -N6 "$gz" | tr -d ' \n')" != "000000000002" ]; then
        fail "${gz#"$root"} not made with gzip -9n"
    fi
done
if [ -f "$changelog" ]; then
    gzip -dc "$changelog" | head -n 1 | grep -qE "^$package \($version\) " \
        || fail "changelog does not start with $package ($version)"
fi
if [ -f "$manpage" ]; then
    gzip -dc "$manpage" | grep -qE '^\.TH LUMETRACALCULATOR 1 ' || fail "manual page lacks its .TH line"
    if command -v man >/dev/null 2>&1; then
        warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null)"
        [ -z "$warnings" ] || fail "manual page: $warnings"
    fi
    # Every installed file the page names is there, and it names the references and examples.
    named="$(gzip -dc "$manpage" | sed 's/\\-/-/g; s/\\f[BIRP]//g' \
        | grep -oE "$prefix/share/doc/$package/[A-Za-z0-9_./-]*" | sed 's/\.$//' | sort -u)"
    for path in $named; do
        [ -e "$root$path" ] || fail "manual page names $path, which is not installed"
    done
    for path in command-line.md project-file-format.md project.schema.json signal-list-import.md examples/; do
        grep -qxF "$prefix/share/doc/$package/$path" <<<"$named" || fail "manual page does not name $path"
    done
fi

for size in "${icon_sizes[@]}"; do
    icon="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    if [ ! -f "$icon" ]; then
        fail "missing ${icon#"$root"}"
    elif ! is_png "$icon"; then
        fail "${icon#"$root"} is not a PNG"
    elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
        fail "${icon#"$root"} is $(png_size "$icon"), not ${size}x${size}"
    elif ! cmp -s "$icon" "$source_dir/resources/icons/hicolor/${size}x${size}/lumetracalculator.png"; then
        fail "${icon#"$root"} differs from the rendered ${size}x${size} icon"
    fi
done
if [ -f "$svg" ] && ! grep -q '<svg[^>]*xmlns="http://www.w3.org/2000/svg"' "$svg"; then
    fail "${svg#"$root"} is not a plain SVG"
fi

# Strays would mean an install rule picked up more than intended.
expected_re="^\./bin/$program$|^\./share/applications/$app_id\.desktop$|^\./share/metainfo/$app_id\.metainfo\.xml$"
expected_re+="|^\./share/icons/hicolor/([0-9]+x[0-9]+/apps/$app_id\.png|scalable/apps/$app_id\.svg)$"
expected_re+="|^\./share/doc/$package/(copyright|Roboto-LICENSE\.txt|changelog\.gz|command-line\.md|project-file-format\.md)$"
expected_re+="|^\./share/doc/$package/(signal-list-import\.md|project\.schema\.json)$"
expected_re+="|^\./share/doc/$package/examples/[a-z0-9_]+\.(lumetra|csv|xlsx)$|^\./share/man/man1/$program\.1\.gz$"
# The project file type: tests/project_mime_test.sh checks these.
expected_re+="|^\./share/mime/packages/$app_id\.xml$|^\./share/icons/hicolor/[^/]+/mimetypes/application-x-lumetra-calculator-project\.(png|svg)$"
unexpected="$(cd "$root$prefix" && find . -type f | sort | { grep -vE "$expected_re" || true; })"
[ -z "$unexpected" ] || fail "unexpected installed files: $unexpected"

if [ -f "$desktop" ]; then
    echo "== desktop entry"
    for key in Name 'Name\[ru\]' GenericName 'GenericName\[ru\]' Comment 'Comment\[ru\]' Categories Keywords 'Keywords\[ru\]'; do
        expect_match "$desktop" "^$key=.+"
    done
    expect_line "$desktop" "Type=Application"
    expect_line "$desktop" "Exec=$program %f"
    expect_line "$desktop" "Icon=$app_id"
    expect_line "$desktop" "Terminal=false"
    if ! out="$("$desktop_file_validate" "$desktop" 2>&1)"; then
        fail "desktop-file-validate: $out"
    elif grep -qE ': (error|warning):' <<<"$out"; then
        fail "desktop-file-validate: $out"
    fi
    [ -z "${out:-}" ] || echo "$out"
fi

if [ -f "$metainfo" ]; then
    echo "== AppStream metadata"
    expect_match "$metainfo" "<id>$app_id</id>"
    expect_match "$metainfo" '<metadata_license>CC0-1.0</metadata_license>'
    expect_match "$metainfo" "<launchable type=\"desktop-id\">$app_id\.desktop</launchable>"
    expect_match "$metainfo" "<binary>$program</binary>"
    expect_match "$metainfo" "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\""
    expect_match "$metainfo" '<summary xml:lang="ru">'
    expect_match "$metainfo" '<p xml:lang="ru">'
    "$appstreamcli" validate --no-net "$metainfo" || fail "appstreamcli validate"
    # The tree check ties the metadata to the installed desktop entry and icons.
    "$appstreamcli" validate-tree --no-net "$root$prefix" || fail "appstreamcli validate-tree"
fi

if command -v dpkg-deb >/dev/null 2>&1; then
    echo "== Debian package"
    if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
        cat "$scratch/cpack.log" >&2
        fail "cpack -G DEB failed"
    else
        shopt -s nullglob
        debs=("$scratch/package/${package}_${version}_"*.deb)
        shopt -u nullglob
        if [ ${#debs[@]} -ne 1 ]; then
            fail "expected one ${package}_${version}_<arch>.deb, found: $(ls "$scratch/package")"
        else
            deb="${debs[0]}"
            dpkg-deb -I "$deb"
            [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "Package is not $package"
            [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is not $version"
            depends="$(dpkg-deb -f "$deb" Depends)"
            for dep in libqt5core5a libqt5gui5 libqt5widgets5 libqt5svg5 qttranslations5-l10n; do
                grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
            done
            [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
            [ -n "$(dpkg-deb -f "$deb" Section)" ] || fail "no Section"
            dpkg-deb -c "$deb" | awk '{ print $NF }' >"$scratch/contents"
            for path in "./usr/bin/$program" "./usr/share/applications/$app_id.desktop" \
                        "./usr/share/metainfo/$app_id.metainfo.xml" \
                        "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
                        "./usr/share/doc/$package/copyright" "./usr/share/doc/$package/changelog.gz" \
                        "./usr/share/man/man1/$program.1.gz" "./usr/share/mime/packages/$app_id.xml" \
                        "./usr/share/doc/$package/command-line.md" "./usr/share/doc/$package/project-file-format.md" \
                        "./usr/share/doc/$package/examples/boiler_house_3_sources.lumetra" \
                        "./usr/share/doc/$package/examples/power_station_40_sources.lumetra" \
                        "./usr/share/doc/$package/signal-list-import.md" "./usr/share/doc/$package/project.schema.json" \
                        "./usr/share/doc/$package/examples/signal_list_power_station.csv"; do
                grep -qxF -- "$path" "$scratch/contents" || fail "package lacks $path"
            done
        fi
    fi
else
    echo "dpkg-deb not found; Debian package not checked"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install_package: all checks passed"
