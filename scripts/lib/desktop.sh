# Shared by scripts/screenshots and the desktop tests: a virtual screen with a
# window manager and a panel, as a player's desktop has them, the game server
# with three bots and the lobby, which seats the player and starts the client.
#
# Source it, set `bin` (the folder of the programs) and `dir` (a private work
# folder), then call the functions. Everything started is recorded in `pids`;
# stop_all stops it, newest first, the X server last.

pids=()
log=""

stop_all() {
  local i pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  pids=()
}

desktop_say() { echo "${desktop_name:-desktop}: [${geo:-?}, ${SECONDS}s] $*"; }

desktop_fail() {
  echo "${desktop_name:-desktop}: [${geo:-?}] $*" >&2
  if [[ -n "$log" && -f "$log" ]]; then
    echo "--- last lines of the server's log:" >&2
    tail -5 "$log" >&2
  fi
  exit 1
}

# start_desktop WIDTHxHEIGHT: Xvfb on a display number it picks itself,
# openbox and tint2, a private runtime and config folder.
start_desktop() {
  geo=$1
  mkdir -p "$dir/runtime" "$dir/config"
  chmod 700 "$dir/runtime"
  Xvfb -displayfd 3 -screen 0 "${geo}x24" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [[ -s "$dir/display" ]] && break
    sleep 0.1
  done
  [[ -s "$dir/display" ]] || desktop_fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$dir/display")"
  export XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config" QT_QPA_PLATFORM=xcb

  openbox --sm-disable >"$dir/openbox.out" 2>&1 &
  pids+=($!)
  tint2 >"$dir/tint2.out" 2>&1 &
  pids+=($!)
}

# start_table ACCOUNT: the game server with three quick bots on a free
# loopback port, and the lobby seating ACCOUNT; the server's event log is
# $log.
start_table() {
  local account=$1 port=""
  log="$dir/server.log"
  "$bin/brisvane-server" --listen 127.0.0.1:0 --bots 3 --turn-seconds 1 --bot-delay-ms 150 \
    --auto-ready-seconds 3 --seed 20261213 --log "$log" >"$dir/server.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    port=$(sed -n 's/^listening .*:\([0-9]*\)$/\1/p' "$dir/server.out")
    [[ -n "$port" ]] && break
    sleep 0.1
  done
  [[ -n "$port" ]] || desktop_fail "the game server did not start"

  "$bin/harrowmead" --auto --account "$account" --key desktop --host 127.0.0.1 --port "$port" \
    --location 练习桌 >"$dir/lobby.out" 2>&1 &
  pids+=($!)
}

# Waits until the server's log holds at least COUNT lines matching PATTERN
# (an extended regular expression), for at most SECONDS.
wait_for_log() {
  local pattern=$1 count=$2 seconds=$3 n
  local deadline=$((SECONDS + seconds))
  while :; do
    n=$(grep -cE -- "$pattern" "$log" 2>/dev/null || true)
    ((${n:-0} >= count)) && return 0
    ((SECONDS < deadline)) || desktop_fail "waited ${seconds}s for '$pattern' (x$count) in the server's log"
    sleep 0.2
  done
}

# The id of the first visible window with exactly this title, waiting up to
# SECONDS for it; empty when there is none.
find_window() {
  local title=$1 seconds=$2 wid=""
  for _ in $(seq $((seconds * 10))); do
    wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1 || true)
    [[ -n "$wid" ]] && break
    sleep 0.1
  done
  echo "$wid"
}

# table_point X Y: the window point of a point of the table given in design
# pixels (1024 x 768). The table is scaled to fit the window and centred;
# a window smaller than 1024 x 768 shows the 800 x 600 design scaled.
table_point() {
  local x=$1 y=$2 width=$3 height=$4
  awk -v x="$x" -v y="$y" -v w="$width" -v h="$height" 'BEGIN {
    small = (w < 1024 || h < 768)
    dw = small ? 800 : 1024; dh = small ? 600 : 768
    zoom = (w / dw < h / dh) ? w / dw : h / dh
    s = zoom * (small ? 0.78125 : 1)
    sw = int(1024 * s + 0.5); sh = int(768 * s + 0.5)
    printf "%d %d\n", int((w - sw) / 2) + int(x * s + 0.5), int((h - sh) / 2) + int(y * s + 0.5)
  }'
}

# click_table X Y: a left click on that point of the table in the client's
# window, as a player's mouse would.
click_table() {
  local wid WIDTH HEIGHT X Y SCREEN WINDOW
  wid=$(find_window Brisvane 5)
  [[ -n "$wid" ]] || desktop_fail "no client window to click"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  desktop_say "client window ${WIDTH}x${HEIGHT} at ($X, $Y)"
  # shellcheck disable=SC2046
  xdotool mousemove --window "$wid" $(table_point "$1" "$2" "$WIDTH" "$HEIGHT") click 1
}
