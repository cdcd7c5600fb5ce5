#!/usr/bin/env bash
# Builds LumetraCalculator (if needed) and starts it.
#
# The window needs a display: when there plainly is none, this says so before
# the build rather than after it. The program itself tries the display fully
# when it starts (with the same hint), so this quick look may let a few cases
# through (a socket file whose server has gone) but never stops a display
# that works.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

# Prints why no window can open, or nothing. Follows Qt's choice of platform:
# -platform, else QT_QPA_PLATFORM, else a Wayland session tries Wayland, then X.
display_problem() {
    local platforms="" display="${DISPLAY:-}" argument previous="" reasons=() name
    [ "${XDG_SESSION_TYPE:-}" = wayland ] && platforms="wayland;xcb"
    [ -n "${QT_QPA_PLATFORM:-}" ] && platforms="$QT_QPA_PLATFORM"
    for argument in "$@"; do
        case "$argument" in
            # The modes without a window need no display.
            --calculate | --calculate=* | -h | --help | -v | --version) return 0 ;;
        esac
        case "$previous" in
            -platform | --platform) platforms="$argument" ;;
            -display | --display) display="$argument" ;;
        esac
        previous="$argument"
    done
    [ -n "$platforms" ] || platforms=xcb
    local IFS=';'
    for name in $platforms; do
        name="${name%%:*}"
        name="${name,,}"
        name="${name// /}"
        [ -n "$name" ] || continue
        case "$name" in
            xcb)
                if [ -z "$display" ]; then
                    reasons+=("$(say_in_language "не задан дисплей X11 (DISPLAY)" "no X11 display is set (DISPLAY)")")
                elif x_display_listens "$display"; then
                    return 0
                else
                    reasons+=("$(say_in_language "дисплей X11 $display не отвечает" "the X11 display $display does not answer")")
                fi
                ;;
            wayland*)
                if ! wayland_plugin_installed "$name"; then
                    reasons+=("$(say_in_language "модуль платформы Qt «$name» не установлен" "the Qt platform plugin “$name” is not installed")")
                    continue
                fi
                local socket="${WAYLAND_DISPLAY:-wayland-0}"
                [ "${socket:0:1}" = / ] || socket="${XDG_RUNTIME_DIR:-/nonexistent}/$socket"
                if [ -n "${WAYLAND_SOCKET:-}" ] || [ -S "$socket" ]; then
                    return 0
                fi
                reasons+=("$(say_in_language "композитор Wayland $socket не отвечает" "the Wayland compositor at $socket does not answer")")
                ;;
            *) return 0 ;; # offscreen, vnc, ...: nothing to look at here
        esac
    done
    local joined=""
    for name in "${reasons[@]}"; do joined+="${joined:+; }$name"; done
    printf '%s' "$joined"
}

# Qt's Wayland plugins are files named after the platform ("wayland" is the
# generic one) in a platforms folder of Qt's plugin path.
wayland_plugin_installed() {
    local file="libq$1.so" folder
    [ "$1" = wayland ] && file=libqwayland-generic.so
    local IFS=:
    for folder in ${QT_QPA_PLATFORM_PLUGIN_PATH:-} ${QT_PLUGIN_PATH:+${QT_PLUGIN_PATH//:/\/platforms:}/platforms} /usr/lib/*/qt5/plugins/platforms; do
        [ -f "$folder/$file" ] && return 0
    done
    return 1
}

# A local display listens when its socket file exists or the kernel lists its
# (possibly abstract) socket; a remote one when its TCP port takes a connection.
x_display_listens() {
    local host="${1%:*}" number="${1##*:}"
    number="${number%%.*}"
    [[ "$number" =~ ^[0-9]+$ ]] || return 0 # a form this look does not know: the program decides
    if [ -z "$host" ] || [ "$host" = unix ]; then
        [ -S "/tmp/.X11-unix/X$number" ] && return 0
        grep -qE "[ @]/tmp/\.X11-unix/X$number\$" /proc/net/unix 2>/dev/null
    else
        timeout 5 bash -c ": >/dev/tcp/$host/$((6000 + number))" 2>/dev/null
    fi
}

# The program's one language rule: --language, else Russian.
language=ru
previous=""
for argument in "$@"; do
    case "$argument" in --language=*) language="${argument#--language=}" ;; esac
    [ "$previous" = --language ] && language="$argument"
    previous="$argument"
done
say_in_language() { if [ "$language" = en ]; then printf '%s' "$2"; else printf '%s' "$1"; fi; }

problem="$(display_problem "$@")"
if [ -n "$problem" ]; then
    command="./scripts/start.sh"
    if [ "$(pwd -P)" != "$(cd "$root" && pwd -P)" ]; then
        command="$(cd "$root" && pwd -P)/scripts/start.sh"
        [[ "$command" =~ ^[A-Za-z0-9_./+-]+$ ]] || command="'${command//\'/\'\\\'\'}'"
    fi
    say_in_language \
        "LumetraCalculator: не удаётся открыть окно: $problem. Запустите программу в графическом сеансе рабочего стола или с виртуальным дисплеем: xvfb-run $command" \
        "LumetraCalculator: cannot open the window: $problem. Start the program in a graphical desktop session or with a virtual display: xvfb-run $command" >&2
    echo >&2
    exit 1
fi

"$root/scripts/ensure-deps.sh" build
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" -- --no-print-directory >/dev/null
exec "$build/LumetraCalculator" "$@"
