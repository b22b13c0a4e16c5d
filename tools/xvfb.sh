# Sourced by the scripts that need a real X server: start_xvfb [FIRST LAST] starts Xvfb on the
# first free display (87 to 160 unless told) and sets DISPLAY and xvfb_pid; the caller ends it
# with `kill "$xvfb_pid"`.
start_xvfb() {
    local display
    for display in $(seq "${1:-87}" "${2:-160}"); do
        [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]] || break
    done
    Xvfb ":$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$display"
    sleep 1
}
