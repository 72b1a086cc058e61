#!/usr/bin/env bash
# The manual pages render without a warning and name every command and option that the
# programs' --help lists; the bash completion offers korvan-tool's commands and options too.
# usage: man_pages.sh PACKAGING_DIR KORVAN_TOOL [KORVAN_SIM [KORVAN_REMOTE]]
set -euo pipefail
packaging=$1 tool=$2 sim=${3:-} remote=${4:-}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The page as a reader sees it, on one long line per paragraph so no option is broken.
rendered() { groff -man -Tascii -P-cbou -rLL=400n "$1" 2>/dev/null; }

# The options of a --help text: the first column of each line in its "Options:" part.
options_in() {
  sed -n '/^Options:/,/^$/p' | sed -n 's/^ *\(-[^ ].*\)$/\1/p' | sed 's/  .*//' |
    tr ' ,' '\n' | grep -E '^--?[A-Za-z?][A-Za-z0-9-]*$' | sort -u || true
}
subcommands_in() { sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }'; }

# WORD occurs in TEXT, not as a part of a longer option or name.
names() { grep -qP "(?<![\w-])\Q$2\E(?![\w-])" <<<"$1"; }

for page in "$packaging"/man/*.1; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "$page does not render"
  [[ -z $warnings ]] || fail "$page renders with warnings: $warnings"
done

check_page() {  # page help-text
  local text option
  text=$(rendered "$packaging/man/$1.1")
  for option in $(options_in <<<"$2"); do
    names "$text" "$option" || fail "$1.1 does not name the option $option"
  done
}

# korvan-tool: the page names each command (file info, response eq, ...) and its options.
tool_page=$(rendered "$packaging/man/korvan-tool.1")
check_page korvan-tool "$("$tool" --help)"
commands=$("$tool" --help | subcommands_in)
[[ -n $commands ]] || fail "korvan-tool --help lists no command"
declare -A command_options
for command in $commands; do
  help=$("$tool" "$command" --help)
  names "$tool_page" "$command" || fail "korvan-tool.1 does not name the command $command"
  check_page korvan-tool "$help"
  command_options[$command]=$(options_in <<<"$help")
  for sub in $(subcommands_in <<<"$help"); do
    names "$tool_page" "$command $sub" || fail "korvan-tool.1 does not name $command $sub"
    sub_help=$("$tool" "$command" "$sub" --help)
    check_page korvan-tool "$sub_help"
    command_options["$command $sub"]=$(options_in <<<"$sub_help")
  done
done

[[ -z $sim ]] || check_page korvan-sim "$("$sim" --help)"
[[ -z $remote ]] || check_page korvan-remote \
  "$(QT_QPA_PLATFORM=offscreen "$remote" --help 2>/dev/null)"

# Completion: what bash offers after "korvan-tool [COMMAND [SUB]] -" and after "korvan-tool ".
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1091
source "$packaging/completion/korvan-tool.bash"
offered() {  # words on the line; the last is the one being completed
  COMP_WORDS=(korvan-tool "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _korvan_tool korvan-tool "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}
top=$(offered "")
for command in $commands; do
  grep -qx -- "$command" <<<"$top" || fail "completion does not offer the command $command"
done
for key in "${!command_options[@]}"; do
  # shellcheck disable=SC2086
  reply=$(offered $key -)
  for option in ${command_options[$key]}; do
    [[ $option == -h ]] && continue  # --help is offered, not its short form
    grep -qx -- "$option" <<<"$reply" || fail "completion of '$key' does not offer $option"
  done
done

((failures == 0)) || exit 1
echo "manual pages and completion name every command and option"
