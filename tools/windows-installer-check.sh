#!/usr/bin/env bash
# Proves the Windows installer works for a player, under Wine in a fresh Wine prefix and Xvfb:
# installs silently (/S), starts the installed program, rolls by keyboard (F5, Shift+F2, Enter),
# ticks Patzer in Einstellungen and finds Patzer=1 in the player's own settings file, then
# uninstalls silently and checks that the program is gone and the settings are kept.
#   bash tools/windows-installer-check.sh [setup.exe]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version="$(sed -n 's/^project(TrevaskDice VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
setup="$(realpath "${1:-$root/dist/trevask-dice-$version-win64-setup.exe}")"
source "$root/tools/windows-wine.sh"

fail() {
    echo "installer check: $*" >&2
    exit 1
}

# A display of its own, the first free one from TREVASK_DISPLAY on.
display="${TREVASK_DISPLAY:-200}"
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
prefix="$(mktemp -d /tmp/trevask-wine.XXXXXX)"
cleanup() {
    WINEPREFIX="$prefix" "$WINESERVER" -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
sleep 1
wine_prefix "$prefix"

program_dir="$prefix/drive_c/Program Files/Trevask Dice"
menu_entry="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Trevask Dice.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TrevaskDice'

"$WINE" "$setup" /S
"$WINESERVER" -w
[[ -f "$program_dir/trevask-dice.exe" ]] || fail "no program in Program Files\\Trevask Dice"
[[ -f "$program_dir/platforms/qwindows.dll" ]] || fail "no Windows platform plugin"
[[ -f "$menu_entry" ]] || fail "no Start-menu entry"
for value in DisplayName DisplayVersion Publisher DisplayIcon UninstallString EstimatedSize; do
    "$WINE" reg query "$uninstall_key" /v "$value" 2>/dev/null | grep -q "$value" ||
        fail "Apps & features lacks $value"
done
"$WINE" reg query "$uninstall_key" /v DisplayVersion | grep -q "$version" || fail "wrong version"

# Waits for a visible window with that title and gives it the focus.
focus() {
    local window
    window="$(timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -1)"
    [[ -n "$window" ]] || fail "no window \"$1\""
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.5
    echo "$window"
}
picture() { xwd -silent -id "$1" | md5sum; }

"$WINE" "C:\\Program Files\\Trevask Dice\\trevask-dice.exe" >/dev/null 2>&1 &
app=$!
main="$(focus "Trevask Dice")"
xdotool key --delay 200 F5 shift+F2
sleep 1
before="$(picture "$main")"
xdotool key --delay 200 Return
sleep 1
[[ "$(picture "$main")" != "$before" ]] || fail "Enter after F5 and Shift+F2 showed no roll"

xdotool key --delay 200 alt+a e # Allgemein, Einstellungen
focus "Einstellungen" >/dev/null
xdotool key --delay 200 alt+p # the access key of "Patzer ..." ticks its box
sleep 1
xdotool key --delay 200 Escape
focus "Trevask Dice" >/dev/null
xdotool key --delay 200 alt+a b # Allgemein, Beenden
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
kill -0 "$app" 2>/dev/null && fail "the program did not end through Allgemein -> Beenden"

settings="$(find "$prefix/drive_c/users" -path '*/AppData/Roaming/Trevask Dice/trevask_dice.dat')"
[[ -n "$settings" ]] || fail "no settings file in %APPDATA%\\Trevask Dice"
grep -q '^Patzer=1' "$settings" || fail "Patzer=1 is not in $settings: $(cat "$settings")"
[[ ! -e "$program_dir/trevask_dice.dat" ]] || fail "settings were written into Program Files"

"$WINE" "$program_dir/Deinstallieren.exe" /S
"$WINESERVER" -w
[[ ! -e "$program_dir" ]] || fail "the program folder is still there: $(ls -A "$program_dir")"
[[ ! -e "$menu_entry" ]] || fail "the Start-menu entry is still there"
if "$WINE" reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the Apps & features entry is still there"
fi
grep -q '^Patzer=1' "$settings" || fail "uninstalling lost the settings"
echo "installer: installed, rolled, Patzer=1 stored in %APPDATA%\\Trevask Dice, uninstalled, settings kept"
