#!/usr/bin/env bash
# Formats the C++ sources of the tree with the house style in .clang-format.
#   scripts/format.sh          rewrites every file that is off format
#   scripts/format.sh --check  changes nothing; lists the files that are off
#                              format and fails when there is one
# Only clang-format 19 is used: another version lays some lines out otherwise.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

formatter="${CLANG_FORMAT:-clang-format-19}"
if ! command -v "$formatter" > /dev/null; then
  TESSALINE_EXTRA_PACKAGES="clang-format-19" "$root/scripts/setup.sh"
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')

case "${1:-}" in
  --check)
    status=0
    report="$("$formatter" --dry-run -Werror "${files[@]}" 2>&1)" || status=$?
    mapfile -t off < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format-violations.*/\1/p' <<< "$report" | sort -u)
    if [ "$status" -ne 0 ] && [ ${#off[@]} -eq 0 ]; then
      echo "$report" >&2
      echo "format: $formatter failed" >&2
      exit 1
    fi
    if [ ${#off[@]} -gt 0 ]; then
      echo "format: ${#off[@]} file(s) off format (run scripts/format.sh):" >&2
      printf '  %s\n' "${off[@]}" >&2
      exit 1
    fi
    echo "format: ${#files[@]} files in format"
    ;;
  "")
    "$formatter" -i "${files[@]}"
    ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
