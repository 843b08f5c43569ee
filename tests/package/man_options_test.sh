#!/usr/bin/env bash
# Each manual page lists exactly the long options its program's --help
# prints, so neither drifts from the other.
#
#   man_options_test.sh <folder of the programs> <folder of the manual pages>
set -euo pipefail

bin_dir="$1"
man_dir="$2"

# Options --help prints: lines that start, after indentation, with an option.
help_options() {
  sed -n 's/^ \{1,\}\(-[A-Za-z], \)\{0,1\}--\([a-z][a-z-]*\).*/\2/p' | sort -u
}

# Options the page's OPTIONS section lists: the bold option that starts an
# item (the line after .TP).
page_options() {
  sed -n '/^\.SH OPTIONS/,/^\.SH /{/^\.TP/{n;p}}' "$1" \
    | sed -n 's/^\.B[IR]\{0,1\} \(\\-[A-Za-z] *", " *\)\{0,1\}\\-\\-\([a-z\\-]*\).*/\2/p' \
    | sed 's/\\-/-/g' | sort -u
}

status=0
for program in brisvane brisvane-server harrowmead brisvane-practice; do
  from_help="$(QT_QPA_PLATFORM=offscreen "$bin_dir/$program" --help | help_options)"
  from_page="$(page_options "$man_dir/$program.6")"
  if [[ -z "$from_help" ]]; then
    echo "FAIL: $program --help lists no options" >&2
    status=1
  elif [[ "$from_help" != "$from_page" ]]; then
    echo "FAIL: $program: --help and $program.6 list different options" >&2
    diff <(echo "$from_help") <(echo "$from_page") | sed 's/^</  only in --help:/; s/^>/  only in the page:/' >&2 || true
    status=1
  fi
done
exit "$status"
