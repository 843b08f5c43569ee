#!/usr/bin/env bash
# brisvane-practice --skill: the bots' skill reaches the server as
# --bot-skill (3 unless told), and a skill outside 0..3 is refused before
# anything starts. The launcher runs beside stand-in programs that record
# their arguments, so no display and no build are needed.
#
#   practice_skill_test.sh <the brisvane-practice script>
set -euo pipefail

launcher="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/practice-skill.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT

cp "$launcher" "$work/brisvane-practice"
cat >"$work/brisvane-server" <<'SERVER'
#!/usr/bin/env bash
echo "$*" >"$PRACTICE_TEST_ARGS"
echo "listening 127.0.0.1:5999"
exec sleep 30
SERVER
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/harrowmead"
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/brisvane"
chmod +x "$work"/*
mkdir -m 700 "$work/run"

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

# arguments | exit code | what the server's command line holds, or the message
cases=(
  "|0|--bots 3 --bot-skill 3 --log"
  "--skill 0|0|--bots 3 --bot-skill 0 --log"
  "--skill 2 --account ann|0|--bots 3 --bot-skill 2 --log"
  "--skill 1 -- --bot-skill 2|0|--bot-skill 1 --log $work/logs/server.log --bot-skill 2"
  "--skill 4|1|--skill must be a skill from 0 to 3, not '4'"
  "--skill x|1|--skill must be a skill from 0 to 3, not 'x'"
  "--skill -1|1|--skill must be a skill from 0 to 3, not '-1'"
  "--skill 12|1|--skill must be a skill from 0 to 3, not '12'"
  "--skill|1|--skill needs a skill from 0 to 3"
)
for case in "${cases[@]}"; do
  IFS='|' read -r args want_code want_text <<<"$case"
  rm -f "$work/args" "$work/err"
  code=0
  # shellcheck disable=SC2086 # the arguments are split on purpose
  env -i PATH=/usr/bin:/bin DISPLAY=:99 XDG_RUNTIME_DIR="$work/run" PRACTICE_TEST_ARGS="$work/args" \
    bash "$work/brisvane-practice" --log-dir "$work/logs" $args >/dev/null 2>"$work/err" || code=$?
  [[ "$code" == "$want_code" ]] || fail "'$args': exit code $code, not $want_code: $(cat "$work/err")"
  if [[ "$want_code" == 0 ]]; then
    grep -qF -- "$want_text" "$work/args" 2>/dev/null \
      || fail "'$args': the server was started with '$(cat "$work/args" 2>/dev/null)', not '... $want_text ...'"
  else
    grep -qxF -- "brisvane-practice: $want_text" "$work/err" || fail "'$args': said '$(cat "$work/err")'"
    [[ ! -e "$work/args" ]] || fail "'$args': the server was started"
  fi
done
exit "$status"
