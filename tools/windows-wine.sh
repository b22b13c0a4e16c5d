# Wine for the Windows scripts, sourced by them:
#   wine_prefix DIR   a Wine prefix of its own, made once; Wine's own chatter is left out
#   wine_paths QT     Qt's DLLs and the compiler's runtime DLLs found by the programs (Qt finds
#                     its plugins beside its DLLs)
#   wine_dpi DPI      the screen's dots per inch, as the display settings set them
# Afterwards "$WINE" runs a Windows program; "$WINESERVER" -w waits until all have ended.
WINE=/usr/lib/wine/wine64
[[ -x "$WINE" ]] || WINE="$(command -v wine64)"
WINESERVER=/usr/lib/wine/wineserver
[[ -x "$WINESERVER" ]] || WINESERVER="$(command -v wineserver)"
export WINEDEBUG=-all

wine_prefix() {
    export WINEPREFIX="$1"
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot --init >/dev/null 2>&1 || true
}

windows_path() {
    local path="$1"
    echo "Z:${path//\//\\}"
}

wine_paths() {
    local qt="$1" runtime
    runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
    export WINEPATH
    WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
}

wine_dpi() {
    local hex
    hex="$(printf '%08x' "$1")"
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "0x$hex" /f \
        >/dev/null 2>&1
    "$WINE" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "0x$hex" /f >/dev/null 2>&1
    "$WINESERVER" -w
}
