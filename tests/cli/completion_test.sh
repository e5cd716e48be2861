#!/usr/bin/env bash
# The bash completion of mirelune-convert: options, encodings iconv knows, files.
# Usage: completion_test.sh COMPLETION_FILE
set -euo pipefail
# shellcheck source=/dev/null
source "$1"

# grep reads all its input (no -q), so that the completion never writes into a closed pipe.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _mirelune_convert
  printf '%s\n' "${COMPREPLY[@]}"
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

complete_words mirelune-convert --nor | grep -Fx >/dev/null -- --normal-wait || fail "--nor does not complete to --normal-wait"
complete_words mirelune-convert - | grep -Fx >/dev/null -- -o || fail "-o is not offered"
complete_words mirelune-convert --encoding Shift | grep -Fx >/dev/null Shift_JIS || fail "Shift_JIS is not offered"
complete_words mirelune-convert --encoding EUC-J | grep -Fx >/dev/null EUC-JP || fail "EUC-JP is not offered"
complete_words mirelune-convert --encoding=UTF-16 | grep -Fx >/dev/null -- --encoding=UTF-16LE || fail "--encoding=UTF-16LE is not offered"
# Encoding names in any case, and after "=" as bash splits it off into a word of its own.
complete_words mirelune-convert --encoding sh | grep -Fx >/dev/null Shift_JIS || fail "sh does not complete to Shift_JIS"
complete_words mirelune-convert --encoding=utf-16l | grep -Fx >/dev/null -- --encoding=UTF-16LE || fail "--encoding=utf-16l is not offered UTF-16LE"
complete_words mirelune-convert --encoding = UT | grep -Fx >/dev/null UTF-8 || fail "--encoding=UT does not complete to UTF-8"
complete_words mirelune-convert --encoding = | grep -Fx >/dev/null Windows-1252 || fail "--encoding= does not offer Windows-1252"
complete_words mirelune-convert --to = s | grep -Fx >/dev/null srt || fail "--to=s does not complete to srt"
complete_words mirelune-convert --encoding gb | grep -Fx >/dev/null GB18030 || fail "gb does not complete to GB18030"
# A name only iconv knows comes from iconv itself.
complete_words mirelune-convert --encoding ISO-8859-1 | grep -Fx >/dev/null ISO-8859-1 || fail "iconv's ISO-8859-1 is not offered"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/song.txt"
complete_words mirelune-convert -o "$work/so" | grep -Fx >/dev/null "$work/song.txt" || fail "-o does not complete a file"
complete_words mirelune-convert "$work/so" | grep -Fx >/dev/null "$work/song.txt" || fail "FILE does not complete"
echo "completion ok"
