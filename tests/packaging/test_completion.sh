#!/usr/bin/env bash
# Drives orlend's bash completion as bash does (COMP_WORDS, COMP_CWORD),
# against a settings folder of its own with memories whose names hold
# blanks, commas, quotes and Japanese, and virtual synthesizers on
# pseudo-terminals standing for the ports.
#   test_completion.sh BUILD_DIR COMPLETION_FILE
set -o pipefail
build=$(cd "$1" && pwd)
completion=$2
scratch=$(mktemp -d)
synthesizers=()
trap 'kill "${synthesizers[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config"
failures=0
expect() { # description, expected lines, actual lines
    if [ "$2" == "$3" ]; then
        echo "ok: $1"
    else
        printf 'FAILED: %s\n  expected: %q\n  got:      %q\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

printf '%s\n' 'name,hertz' '"FT8, 40m",7074000' 'WSPR 30m,10138700' \
    '四十メートル　CW,7010000' "\"it's \"\"q\"\"\",1000" >"$scratch/memories.csv"
"$build/orlend" --import-memories "$scratch/memories.csv" >/dev/null || exit 1

mkdir "$scratch/by-id"
for link in by-id/usb-FTDI_FT232R_USB_UART_A10K-if00-port0 ttyUSB0; do
    "$build/orlend-dds-sim" --link "$scratch/$link" >/dev/null &
    synthesizers+=($!)
done
for _ in $(seq 50); do
    [ -e "$scratch/ttyUSB0" ] && [ -e "$scratch/by-id/usb-FTDI_FT232R_USB_UART_A10K-if00-port0" ] && break
    sleep 0.1
done

source /usr/share/bash-completion/bash_completion
source "$completion"
_orlend_port_patterns=("$scratch/by-id/*" "$scratch/tty*")
# Outside readline, compopt only records what the function asked of it.
options=
compopt() { options+="$* "; }

# complete FUNCTION WORD...: what FUNCTION offers for the last word, a
# line each, in $offered; what it asked of compopt in $options.
complete() {
    local function=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    options=
    "$function" "$1" "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    offered=$(printf '%s\n' "${COMPREPLY[@]}")
}
orlend=$build/orlend
lines() { printf '%s\n' "$@"; }

complete _orlend "$orlend" --po
expect "an option from its start" "--port" "$offered"
complete _orlend "$orlend" --
expect "every option --help lists" \
    "$(LANG=C.UTF-8 "$orlend" --help | grep -oE -- '^ +(-[a-z], )?--[a-z0-9-]+' | sed 's/.*--/--/' | sort)" \
    "$(grep -- '^--' <<<"$offered" | sort)"
complete _orlend "$orlend" --port ''
expect "ports: the by-id names first" \
    "$(lines "$scratch/by-id/usb-FTDI_FT232R_USB_UART_A10K-if00-port0" "$scratch/ttyUSB0")" "$offered"
expect "... in that order, not sorted again" "-o nosort " "$options"
complete _orlend "$orlend" -p "$scratch/tty"
expect "ports after -p, by their start" "$scratch/ttyUSB0" "$offered"
complete _orlend "$orlend" --port "$scratch/mem"
expect "a path of one's own when no port matches" "$scratch/memories.csv" "$offered"
complete _orlend "$orlend" --memory ''
expect "every memory, as it was named" \
    "$(lines 'FT8, 40m' 'WSPR 30m' '四十メートル　CW' "it's \"q\"" | sort)" "$(sort <<<"$offered")"
expect "... quoted by readline as file names are" "-o filenames " "$options"
complete _orlend "$orlend" --memory 四十
expect "a memory by its Japanese start" "四十メートル　CW" "$offered"
complete _orlend "$orlend" --memory "'FT8, "
expect "a memory by a quoted start" "FT8, 40m" "$offered"
complete _orlend "$orlend" --memory 'WSPR\ '
expect "a memory by an escaped start" "WSPR 30m" "$offered"
complete _orlend "$orlend" --language ''
expect "the languages" "$(lines ja en)" "$offered"
complete _orlend "$orlend" --generator ''
expect "the generators' kinds first" "$(lines dds feeltech jds6600)" "$(head -n 3 <<<"$offered")"
complete _orlend "$orlend" --generator jds6600:p
# Readline completes the word after the colon, where the shell split it.
expect "a model by its start, after the family's colon" "psg9080" "$offered"
complete _orlend "$orlend" --generator fee
expect "a family and its models by its start" \
    "$(lines feeltech feeltech:fy6600 feeltech:fy6800 feeltech:fy6900 feeltech:fy6900-100m \
        feeltech:fy2300 feeltech:fy6300 feeltech:fy8300)" "$offered"
complete _orlend "$orlend" --import-memories "$scratch/memories"
expect "a file to import" "$scratch/memories.csv" "$offered"
complete _orlend "$orlend" --export-memories ''
expect "standard output to export to" "-" "$(tail -n 1 <<<"$offered")"
complete _orlend "$orlend" --set ''
expect "nothing to offer for a frequency" "" "$offered"
# After an option whose value may be left out, the word is its value or
# the next option. A case a line: description|words before|word typed|offered
# (blank-separated).
while IFS='|' read -r description before typed wanted; do
    read -ra words <<<"$before"
    complete _orlend "$orlend" "${words[@]}" "$typed"
    expect "$description" "$wanted" "${offered//$'\n'/ }"
done <<'CASES'
an option after --vxi11 left without its address|--vxi11|--no-w|--no-window
an option after --listen|--listen|--sc|--scpi
an option after --scpi|--scpi|--vxi|--vxi11 --vxi11-alternate-ports
an option after an address given|--vxi11 0.0.0.0|--no-w|--no-window
nothing to offer for an address|--vxi11||
nothing to offer for a port|--listen|45|
CASES
complete _orlend_dds_sim "$build/orlend-dds-sim" --li
expect "the simulator's options" "--link" "$offered"

echo "$failures failed"
[ "$failures" -eq 0 ]
