#!/usr/bin/env bash
# The Debian package as a desktop sees it: CPack builds it from the build
# tree, dpkg -x unpacks it into a temporary folder (never onto this machine),
# the desktop entry and the AppStream file pass their validators, and the
# installed practice launcher, run from the unpacked tree under Xvfb, opens
# the table: the installed server deals, the installed client reports the
# new hand to the lobby and finds the installed sound set. Closing the lobby,
# or a server that cannot start, leaves nothing of the package running.
#
#   package_test.sh <build folder>
set -euo pipefail

build_dir="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/brisvane-package-test.XXXXXX")"
xvfb=""
launcher=""
usr=""

# A failed check may leave programs of the package running: they go too.
cleanup() {
  if [[ -n "$launcher" ]]; then kill "$launcher" 2>/dev/null || true; fi
  if [[ -n "$usr" ]]; then
    for pid in $(package_processes); do kill "$pid" 2>/dev/null || true; done
  fi
  if [[ -n "$xvfb" ]]; then kill "$xvfb" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/launcher.err "$work"/logs/server.log "$work"/logs/lobby.log "$work"/messages.log; do
    [[ -s "$f" ]] && { echo "=== $f" >&2; tail -n 30 "$f" >&2; }
  done
  exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds="$1"; shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Pids of the processes running a program of the unpacked tree.
package_processes() {
  local exe pid
  [[ -n "$usr" ]] || return 0
  for exe in /proc/[0-9]*/exe; do
    pid="${exe#/proc/}"; pid="${pid%/exe}"
    [[ "$(readlink "$exe" 2>/dev/null)" == "$usr/bin/"* ]] && echo "$pid"
  done
  return 0
}
nothing_left() { [[ -z "$(package_processes)" ]]; }

# --- the package ------------------------------------------------------------

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/pkg/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made ${#debs[@]} packages"
deb="${debs[0]}"

# The dependencies come from the linked libraries.
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libqt6widgets6 libqt6network6 libqt6multimedia6; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

dpkg -x "$deb" "$work/root"
usr="$work/root/usr"
app=org.brisvane.Brisvane

for program in brisvane brisvane-server harrowmead brisvane-practice; do
  [[ -x "$usr/bin/$program" ]] || fail "bin/$program is not installed"
  [[ -s "$usr/share/man/man6/$program.6" ]] || fail "no manual page for $program"
done
wavs="$(find "$usr/share/brisvane/sounds" -name '*.wav' | wc -l)"
[[ "$wavs" -eq 9 ]] || fail "$wavs of the 9 sound files are installed"
for size in 16 22 24 32 48 64 128 256; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
  [[ "$(file -b "$icon")" == "PNG image data, $size x $size,"* ]] || fail "icon ${size}x$size: $(file -b "$icon")"
done

desktop="$usr/share/applications/$app.desktop"
metainfo="$usr/share/metainfo/$app.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
grep -qx "Exec=brisvane-practice" "$desktop" || fail "the desktop entry does not start the practice launcher"
grep -qx "Icon=$app" "$desktop" || fail "the desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch the desktop entry"

# --- the practice table, from the unpacked tree ---------------------------------

# Xvfb picks a free display and names it on the descriptor.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 -u "$display_fd" display || fail "Xvfb did not start"
exec {display_fd}>&-

mkdir -m 700 "$work/run" "$work/home"
# Nothing of the build tree or this shell: the launcher finds its programs
# next to itself. Message boxes go to a file instead of waiting for a click.
practice_env=(env -i PATH=/usr/bin:/bin HOME="$work/home" DISPLAY=":$display"
  XDG_RUNTIME_DIR="$work/run" BRISVANE_MESSAGE_LOG="$work/messages.log"
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")

"${practice_env[@]}" "$usr/bin/brisvane-practice" --account packaged --log-dir "$work/logs" \
  -- --auto-ready-seconds 1 --bot-delay-ms 50 >"$work/launcher.out" 2>"$work/launcher.err" &
launcher=$!

launcher_runs() { kill -0 "$launcher" 2>/dev/null; }
launcher_ended() { ! launcher_runs; }
hand_started() {
  launcher_runs || fail "the launcher ended early"
  grep -q '^deal ' "$work/logs/server.log" 2>/dev/null && grep -q '^1127 ' "$work/logs/lobby.log" 2>/dev/null
}
wait_for 90 hand_started || fail "no hand was dealt and reported within 90 s"

xwininfo -display ":$display" -root -tree | grep -q '"Brisvane": ("brisvane"' || fail "no table window is shown"
grep -q "sound files missing" "$work/launcher.err" && fail "the installed client did not find its sound set"
running=""
for pid in $(package_processes); do
  program="$(basename "$(readlink "/proc/$pid/exe")")"
  running+=" $program"
done
for program in brisvane brisvane-server harrowmead; do
  [[ " ${running:-} " == *" $program "* ]] || fail "$program does not run from the unpacked tree:$running"
done

# Closing the lobby ends the practice: the launcher stops the server.
for pid in $(package_processes); do
  [[ "$(readlink "/proc/$pid/exe")" == "$usr/bin/harrowmead" ]] && kill -TERM "$pid"
done
wait_for 20 launcher_ended || fail "the launcher still runs after the lobby closed"
wait "$launcher" || true
launcher=""
wait_for 10 nothing_left || fail "left running: $(package_processes)"

# A server that refuses its options stops the launcher with a message and
# leaves nothing behind.
status=0
"${practice_env[@]}" "$usr/bin/brisvane-practice" --log-dir "$work/logs-bad" -- --bots 9 \
  >/dev/null 2>"$work/bad.err" || status=$?
[[ $status -ne 0 ]] || fail "the launcher succeeded with a server that cannot start"
grep -q "game server ended" "$work/bad.err" || fail "no message about the server: $(cat "$work/bad.err")"
nothing_left || fail "left running: $(package_processes)"

echo "package test passed"
