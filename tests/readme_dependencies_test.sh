#!/usr/bin/env bash
# Holds the README's table of dependency sets to scripts/ensure-deps.sh: the
# same sets, each with exactly the packages `ensure-deps.sh --list SET`
# prints (what a row adds plus the sets it includes), and the scripts a row
# names are the ones that install that set.
#
# Usage: readme_dependencies_test.sh <source-dir>
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 <source-dir>" >&2; exit 2; }
source_dir="$(cd "$1" && pwd)"
readme="$source_dir/README.md"
deps="$source_dir/scripts/ensure-deps.sh"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# The words of a cell: backticks and commas are markup, not names.
words() { tr -d '`,' <<<"$1" | xargs; }

rows="$(awk '
    /^\| Set \| Installed by \| Includes \| Adds \|$/ { table = 1; next }
    table && /^\|---/ { next }
    table && /^\|/ { print; next }
    table { exit }' "$readme")"
[ -n "$rows" ] || { echo "FAIL: README.md has no table headed | Set | Installed by | Includes | Adds |" >&2; exit 1; }

declare -A includes adds installers
sets=()
while IFS='|' read -r _ set by included added _; do
    set="$(words "$set")"
    sets+=("$set")
    installers[$set]="$(words "$by")"
    includes[$set]="$(words "$included")"
    adds[$set]="$(words "$added")"
done <<<"$rows"

# A set's packages as the README tells them, included sets expanded.
packages_of() {
    local set="$1" part
    [ -n "${adds[$set]+known}" ] || { echo "README: set '$set' is included but has no row" >&2; return; }
    for part in ${adds[$set]}; do echo "$part"; done
    for part in ${includes[$set]}; do packages_of "$part"; done
}

# The sets the script knows, from its own refusal of an unknown one.
known="$( { "$deps" --list no-such-set 2>&1 >/dev/null || true; } | sed -n 's/.*(\(.*\)).*/\1/p' | tr -d ',')"
[ -n "$known" ] || fail "ensure-deps.sh does not name its sets"
for set in $known; do
    [ -n "${adds[$set]+known}" ] || fail "README has no row for the set '$set'"
done

for set in "${sets[@]}"; do
    grep -qw -- "$set" <<<"$known" || { fail "README names a set '$set' that ensure-deps.sh does not know"; continue; }
    readme_list="$(packages_of "$set" | sort -u)"
    script_list="$("$deps" --list "$set")"
    if [ "$readme_list" != "$script_list" ]; then
        fail "set '$set': README and ensure-deps.sh --list differ:
$(diff <(echo "$readme_list") <(echo "$script_list") | grep '^[<>]' | sed 's/^</  only in README:/; s/^>/  only in the script:/')"
    fi
    for script in ${installers[$set]}; do
        file="$source_dir/scripts/$script"
        [ -f "$file" ] || file="$source_dir/$script"
        if [ ! -f "$file" ]; then
            fail "set '$set': README names '$script', which does not exist"
        elif ! grep -qE "ensure-deps\.sh\"? $set( |$)" "$file"; then
            fail "set '$set': $script does not install it"
        fi
    done
done

# And the other way: every script that installs a set is named in its row.
while IFS=: read -r file set; do
    script="${file#"$source_dir/"}"
    script="${script#scripts/}"
    grep -qw -- "$script" <<<"${installers[$set]:-}" || fail "$script installs '$set', which the README does not say"
done < <(grep -oE "ensure-deps\.sh\"? [a-z-]+" "$source_dir"/scripts/*.sh "$source_dir/.ci/run" "$source_dir/bench/run.sh" \
             | grep -v "^$deps:" | sed -E 's/ensure-deps\.sh"? //')

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "readme_dependencies: the README's ${#sets[@]} sets match ensure-deps.sh"
