#!/usr/bin/env bash
# Writes the option lists in README.md from the programs' own --help, so the two cannot drift
# apart. A list is everything between a line "<!-- help: PATH -->" (PATH: the program, relative
# to the build folder) and the next "<!-- end help -->"; add such a pair to list a new program.
#
#   scripts/readme-options.sh [--check] [BUILD_DIR]
#
# --check changes nothing and fails, showing the difference, when README.md is out of date (a
# test runs it so). BUILD_DIR defaults to $SABLECREST_BUILD_DIR, else build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=false
if [[ ${1:-} == --check ]]; then
  check=true
  shift
fi
build=${1:-${SABLECREST_BUILD_DIR:-$root/build}}
readme="$root/README.md"

fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
inside=false
while IFS= read -r line || [[ -n $line ]]; do
  if [[ $line =~ ^\<!--\ help:\ (.+)\ --\>$ ]]; then
    program="$build/${BASH_REMATCH[1]}"
    if [[ ! -x $program ]]; then
      echo "readme-options: $program is not built" >&2
      exit 1
    fi
    printf '%s\n```text\n' "$line"
    # $(...) drops the blank lines at the end; sed the spaces at line ends.
    printf '%s\n' "$("$program" --help | sed -e 's/[[:space:]]*$//')"
    printf '```\n'
    inside=true
  elif [[ $line == "<!-- end help -->" ]]; then
    printf '%s\n' "$line"
    inside=false
  elif ! $inside; then
    printf '%s\n' "$line"
  fi
done <"$readme" >"$fresh"

if $check; then
  if ! diff -u "$readme" "$fresh" >&2; then
    echo "readme-options: README.md's option lists differ from --help; run scripts/readme-options.sh" >&2
    exit 1
  fi
  exit 0
fi
cp "$fresh" "$readme"
