#!/usr/bin/env bash
# The table on a desktop with a window manager and a panel (openbox, tint2
# under Xvfb): once the fourth player has sat down, the client's window covers
# the whole screen with no title bar and no frame, and a click on the exit
# button at its scaled place on the table opens the exit dialog.
#
#   tests/desktop/full_screen_test.sh BIN_DIR WIDTHxHEIGHT
set -euo pipefail
cd "$(dirname "$0")/../.."

bin=$(cd "$1" && pwd)
size=$2
dir=$(mktemp -d /tmp/brisvane-desktop.XXXXXX)
desktop_name=full-screen
# shellcheck source=../../scripts/lib/desktop.sh
source scripts/lib/desktop.sh
trap 'stop_all; rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM

account=Quillon.Ashgrove
start_desktop "$size"
start_table "$account"

# The player is the fourth to sit down: the bots are seated first.
wait_for_log " account=$account kind=person" 1 60
table=$(sed -nE "s/^join table=([0-9]+) .* account=$account kind=person.*/\1/p" "$log" | head -1)
wait_for_log "^join table=$table " 4 30
wid=$(find_window Brisvane 20)
[[ -n "$wid" ]] || desktop_fail "the client's window never showed"

# The window manager has had its say once the window stops changing.
screen_w=${size%x*} screen_h=${size#*x}
deadline=$((SECONDS + 20))
while :; do
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  frame=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
  state=$(xprop -id "$wid" _NET_WM_STATE 2>/dev/null || true)
  if [[ "$X,$Y,$WIDTH,$HEIGHT" == "0,0,$screen_w,$screen_h" && "${frame:-0, 0, 0, 0}" == "0, 0, 0, 0" &&
        "$state" == *_NET_WM_STATE_FULLSCREEN* ]]; then
    break
  fi
  ((SECONDS < deadline)) ||
    desktop_fail "window at $X,$Y ${WIDTH}x$HEIGHT, frame '${frame:-none}', state '$state'; want the whole ${size} screen, full screen, no frame"
  sleep 0.2
done
desktop_say "the table covers the whole screen, full screen, no frame"

# 退出: the last button of the lower row of the bottom bar, design (858, 731) 60 x 30.
click_table 888 746
[[ -n "$(find_window 退出 5)" ]] || desktop_fail "a click on 退出 did not open the exit dialog"
desktop_say "the exit dialog opened"
