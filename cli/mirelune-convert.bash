# Bash completion for mirelune-convert: its options, the encodings iconv knows after
# --encoding, the lyric file formats after --from and --to, and files for FILE and -o.

_mirelune_convert_encodings() {
  # iconv -l lists names separated by commas or lines, each ending in "//".
  iconv -l 2>/dev/null | tr ', ' '\n\n' | sed -n 's#//$##p'
  printf '%s\n' UTF-8 UTF-16 UTF-16LE UTF-16BE Shift_JIS CP932 EUC-JP GB18030 Big5 Windows-1252
}

# The encodings that begin with $1 in any case, as the converter takes their names.
_mirelune_convert_encodings_from() {
  local word start=${1,,}
  while IFS= read -r word; do
    if [[ ${word,,} == "$start"* ]]; then printf '%s\n' "$word"; fi
  done < <(_mirelune_convert_encodings | sort -u)
}

_mirelune_convert() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  # Bash makes "--encoding=UT" the three words "--encoding", "=" and "UT", and completes
  # only the last: the option's value is completed as if it stood in a word of its own.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]] && ((COMP_CWORD >= 2)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  local options="--speed --encoding --output -o --q-tag --normal-wait --no-correct
    --tags-take-time --no-catch-up --reverse --segment --from --to --precision --quiet --all-warnings --help -h --version --"

  case $prev in
    --encoding)
      mapfile -t COMPREPLY < <(_mirelune_convert_encodings_from "$cur")
      return
      ;;
    --speed)
      mapfile -t COMPREPLY < <(compgen -W "0 30 50 100 200" -- "$cur")
      return
      ;;
    --from)
      mapfile -t COMPREPLY < <(compgen -W "lrc" -- "$cur")
      return
      ;;
    --to)
      mapfile -t COMPREPLY < <(compgen -W "lrc elrc ass srt" -- "$cur")
      return
      ;;
    --precision)
      mapfile -t COMPREPLY < <(compgen -W "2 3" -- "$cur")
      return
      ;;
    --output | -o)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return
      ;;
  esac
  case $cur in
    --encoding=*)
      mapfile -t COMPREPLY < <(_mirelune_convert_encodings_from "${cur#--encoding=}" | sed 's/^/--encoding=/')
      ;;
    --output=*)
      mapfile -t COMPREPLY < <(compgen -P --output= -f -- "${cur#--output=}")
      ;;
    -*)
      mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
      ;;
    *)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      ;;
  esac
}

complete -o filenames -F _mirelune_convert mirelune-convert
