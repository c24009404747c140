#!/usr/bin/env bash
# Starts the real program on a fresh data root under a virtual X server, adds
# a record with keystrokes, leaves with Exit, and reads the record back with
# the command-line tool.
#   tests/e2e/add_record.sh BUILD/bin     (run inside xvfb-run)
set -euo pipefail
bin=$1
home=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
# No Getting Started window in the way.
printf '[Misc]\r\nGettingStarted=1\r\n' >"$home/VELMON.ini"
export VELMONTRA_HOME=$home
export QT_QPA_PLATFORM=xcb

"$bin/velmontra" &
pid=$!

window=
for _ in $(seq 1 150); do
    window=$(xdotool search --onlyvisible --name 'Velmontra' 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    sleep 0.2
done
[[ -n $window ]] || { echo "the main window did not appear" >&2; exit 1; }
sleep 1
xdotool windowfocus --sync "$window"
xdotool key alt+a
sleep 0.5
xdotool type --delay 30 'Zimmermann'
xdotool key ctrl+Return
sleep 0.5
xdotool key alt+x

for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end on Exit" >&2
    exit 1
fi
wait "$pid" || true
pid=

listed=$("$bin/velmontra-cli" list "$home/DATA/add0001.DBF" --fields LNAME)
echo "$listed"
grep -qx 'Zimmermann' <<<"${listed//$'\r'/}" || { echo "the record was not saved" >&2; exit 1; }
