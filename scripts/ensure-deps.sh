#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, but only those that are
# missing; silent when everything is there.
#
#   scripts/ensure-deps.sh [SET...]      (default: build)
#
#   build       build and run the program                     (scripts/start.sh)
#   test        build + what the test suite runs               (scripts/test.sh)
#   package     build + making and checking the .deb           (scripts/package.sh)
#   fresh-root  making a brand-new Debian root                 (scripts/fresh-root-check.sh)
#   fuzz        build + clang and its fuzzer runtime            (scripts/fuzz.sh)
#   ci          all of test, package, fresh-root and fuzz      (.ci/run)
#   bench       build + the benchmark library and tools        (bench/run.sh)
#   --list SET  print the packages of SET, one a line, and install nothing
set -euo pipefail

set_build=(
    cmake g++ make
    qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
    # The plan view writes its charts as SVG (Qt SVG).
    libqt5svg5-dev
    # The display check opens an X connection before Qt does.
    libxcb1-dev
    # Qt's own texts (standard buttons, dialogs) in Russian.
    qttranslations5-l10n
    # XLSX signal lists are ZIP archives (libzip, BSD licence).
    libzip-dev
    # The report's outline and inner links are added with libqpdf
    # (Apache-2.0), found through pkg-config.
    libqpdf-dev pkg-config
)
# pdfinfo/pdftotext/pdffonts read the reports; the install test validates the
# desktop entry and metadata and builds the .deb, whose library scan needs
# `file`. Xvfb is for looking at the window headless. The help's pictures are
# compared with the report drawn in Liberation fonts and DejaVu as fallback.
# python3-jsonschema validates project files against docs/project.schema.json;
# jq runs the command line's documented examples; qpdf reads back the
# report's outline and links.
set_test=(poppler-utils desktop-file-utils appstream dpkg-dev file xvfb xauth shared-mime-info libxml2-utils
    fonts-liberation fonts-dejavu-core python3-jsonschema jq qpdf)
set_package=(dpkg-dev file lintian)
set_fresh_root=(debootstrap git)
set_fuzz=(clang libclang-rt-14-dev)
set_bench=(libbenchmark-dev xvfb xauth valgrind)

packages_of() {
    case "$1" in
        build) printf '%s\n' "${set_build[@]}" ;;
        test) packages_of build; printf '%s\n' "${set_test[@]}" ;;
        package) packages_of build; printf '%s\n' "${set_package[@]}" ;;
        fresh-root) printf '%s\n' "${set_fresh_root[@]}" ;;
        fuzz) packages_of build; printf '%s\n' "${set_fuzz[@]}" ;;
        ci) packages_of test; packages_of package; packages_of fresh-root; packages_of fuzz ;;
        bench) packages_of build; printf '%s\n' "${set_bench[@]}" ;;
        *) echo "ensure-deps: unknown set '$1' (build, test, package, fresh-root, fuzz, ci, bench)" >&2; return 2 ;;
    esac
}

if [ "${1:-}" = --list ]; then
    [ $# -eq 2 ] || { echo "usage: $0 --list SET" >&2; exit 2; }
    packages_of "$2" | sort -u
    exit 0
fi

sets=("$@")
[ ${#sets[@]} -eq 0 ] && sets=(build)
wanted=()
for set in "${sets[@]}"; do
    list="$(packages_of "$set")" || exit 2
    mapfile -t -O "${#wanted[@]}" wanted <<<"$list"
done

missing=()
for pkg in $(printf '%s\n' "${wanted[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$pkg")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

# Root installs itself; another user through sudo, which may ask for the
# password. sudo drops the environment, so apt's settings go on its command line.
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "ensure-deps: missing Debian package(s) for ${sets[*]}: ${missing[*]}" >&2
        echo "ensure-deps: this user cannot install them (no sudo); as root run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi

started=$SECONDS
echo "ensure-deps: installing ${#missing[@]} missing Debian package(s) for ${sets[*]}: ${missing[*]}"
log="$(mktemp "${TMPDIR:-/tmp}/ensure-deps.XXXXXX")"
trap 'rm -f "$log"' EXIT
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
echo "ensure-deps: reading the package lists (apt-get update)"
if ! "${apt[@]}" update -q >"$log" 2>&1; then
    cat "$log" >&2
    echo "ensure-deps: apt-get update failed" >&2
    exit 1
fi
# apt's own lines go to the log; a few progress lines say how far it is.
if ! "${apt[@]}" install -y -q --no-install-recommends -o Dpkg::Use-Pty=0 "${missing[@]}" 2>&1 \
        | tee "$log" | awk '
            function step(what, done) {
                if (total > 0 && done * 4 >= (shown[what] + 1) * total) {
                    while (done * 4 >= (shown[what] + 1) * total) shown[what]++
                    printf "ensure-deps:   %s %d of %d packages\n", what, done, total; fflush()
                }
            }
            / newly installed, / { total = $3 + $1; printf "ensure-deps: %d package(s) to fetch and set up, with what they depend on\n", total; fflush() }
            /^Get:/ { step("fetched", ++got) }
            /^Setting up / { step("set up", ++set) }'; then
    tail -n 40 "$log" >&2
    echo "ensure-deps: apt-get install failed" >&2
    exit 1
fi
echo "ensure-deps: done in $((SECONDS - started))s"
