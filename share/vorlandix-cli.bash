# bash completion for vorlandix-cli: its commands, each command's options, the values --order
# takes, and the files each place takes: *.wav inputs, a folder for scan, any file after -o and
# --list; nothing after the options whose values are times, sizes and names. It needs nothing from the bash-completion package, which loads it on demand from
# share/bash-completion/completions.

# Each command's own options; every command also takes the common ones.
_vorlandix_cli_options() {
  case $1 in
    info) echo "--json --list" ;;
    scan) echo "--json --paths" ;;
    join)
      echo "-o --output -f --force -n --dry-run --json --ignore-length --no-metadata" \
        "--keep-metadata --cue --continuous --order --rf64 --no-rf64 --list"
      ;;
    merge)
      echo "-o --output -f --force -n --dry-run --json --no-metadata --keep-metadata --order" \
        "--rf64 --no-rf64 --list"
      ;;
    split)
      echo "-o --output -f --force -n --dry-run --json --channels --tracks --at --at-cues" \
        "--every --max-size --no-metadata --list"
      ;;
    help) ;;
    *) echo "--version" ;;
  esac
  echo "-q --quiet -h --help"
}

# Folders, and the files whose names match the pattern $2, that begin with $1; names with
# spaces stay whole, and folders get their slash.
_vorlandix_cli_files() {
  local IFS=$'\n' name
  compopt -o filenames 2>/dev/null
  COMPREPLY=($(compgen -d -- "$1"))
  for name in $(compgen -f -X "!$2" -- "$1"); do
    [[ -d $name ]] || COMPREPLY+=("$name")
  done
}

_vorlandix_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="info scan join merge split help" command="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      info | scan | join | merge | split | help)
        command=${COMP_WORDS[i]}
        break
        ;;
    esac
  done
  # bash splits --order=time at the "=": the option is then the word before it.
  if [[ $cur == "=" ]]; then
    cur=""
  elif [[ $prev == "=" ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  case $prev in
    -o | --output)
      _vorlandix_cli_files "$cur" "*.[wW][aA][vV]"
      return
      ;;
    --list)
      _vorlandix_cli_files "$cur" "*"
      return
      ;;
    --tracks | --at | --every | --max-size)
      return
      ;;
    --order)
      local values="given time"
      [[ $command == merge ]] && values="given set"
      COMPREPLY=($(compgen -W "$values" -- "$cur"))
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_vorlandix_cli_options "$command")" -- "$cur"))
    return
  fi
  case $command in
    "" | help) COMPREPLY=($(compgen -W "$commands" -- "$cur")) ;;
    scan) _vorlandix_cli_files "$cur" "" ;;
    *) _vorlandix_cli_files "$cur" "*.[wW][aA][vV]" ;;
  esac
}

complete -F _vorlandix_cli vorlandix-cli
