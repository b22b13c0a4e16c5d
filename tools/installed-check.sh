#!/usr/bin/env bash
# Proves the installed program works for an ordinary player: as a user who is not root, starts
# the program from the system's games folder under Xvfb, ticks "Patzer" in the Options window
# through the keyboard, ends the program, starts it again and checks that the option was kept
# in that user's own settings file. Run as root after the .deb is installed.
#   bash tools/installed-check.sh [program]
set -euo pipefail
program="${1:-/usr/games/trevask-dice}"
user=trevask-player
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home="$(getent passwd "$user" | cut -d: -f6)"
rm -rf "$home/.config/trevask-dice"

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT

as_player() {
    runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin:/usr/games \
        DISPLAY="$DISPLAY" LANG=C.UTF-8 "$@"
}

# Waits for a visible window of the player's program with that title and gives it the focus.
focus() {
    local window
    window=$(as_player timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
    as_player xdotool windowfocus --sync "$window"
}

start() {
    as_player "$program" >/dev/null 2>&1 &
    app=$!
    focus "Trevask Dice"
}

quit() {  # through the menu, as a player ends it: Allgemein, Beenden
    focus "Trevask Dice"
    as_player xdotool key --delay 100 alt+a b
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || return 0; sleep 0.1; done
    echo "the program did not end through Allgemein -> Beenden" >&2
    return 1
}

settings="$home/.config/trevask-dice/trevask_dice.dat"
start
[[ ! -e "$home/.config/trevask-dice" ]] || { echo "the settings folder was made at start" >&2; exit 1; }
as_player xdotool key --delay 100 alt+a e     # Allgemein, Einstellungen
focus "Einstellungen"
as_player xdotool key --delay 100 alt+p       # the access key of "Patzer ..." ticks its box
sleep 0.5                                       # the box clicks itself a moment later
as_player xdotool key --delay 100 Escape
quit
grep -q '^Patzer=1' "$settings" || { echo "Patzer was not stored:" >&2; cat "$settings" >&2; exit 1; }
[[ "$(stat -c %U "$settings")" == "$user" ]]
[[ "$(stat -c %a "$(dirname "$settings")")" == 700 ]]
before="$(md5sum <"$settings")"

start
as_player xdotool key --delay 100 alt+a e
focus "Einstellungen"
as_player xdotool key --delay 100 Escape
quit
[[ "$(md5sum <"$settings")" == "$before" ]] || { echo "a restart changed the settings" >&2; exit 1; }
grep -q '^Patzer=1' "$settings"
echo "installed program: option kept in $settings for $user"
