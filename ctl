#!/usr/bin/env bash
# ./ctl [--state DIR] COMMAND: the world outside a running device.
#   get SECTION KEY              print a setting
#   set SECTION KEY VALUE ...    set one or more, as another process would, without saving
#   dump [--saved]               print the live or the saved settings
#   send ID P1 P2 [TEXT]         send the web process a message, as from the phone process
#   watch                        print each message on the bus
#   card CODE                    hold a card to the reader
#   code DIGITS                  type a code at the keypad: a user's PIN, a private PIN or the public code
#   input N 0|1                  change a door input: A is 0, B is 1
#   call NUMBER NAME             call the door station
#   hangup                       end the call
#   firmware VERSION BYTES       write a valid firmware image to standard output
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")
source "$root/tools/common.sh"

state=$root/.device
if [[ ${1:-} == --state ]]; then
    state=${2:?--state needs a folder}
    shift 2
fi
if [[ ${1:---help} == --help ]]; then
    sed -n '2,13s/^# //p' "$0"
    exit
fi

app=$root/build/release/app
[[ -x $app/bin/world ]] || fail "nothing is built yet: start ./run first"
if [[ $1 == firmware ]]; then
    state=-
elif [[ ! -e $state/power ]] || { [[ $* != "dump --saved" ]] && flock --nonblock --shared "$state/power" true; }; then
    fail "no device is running in $state"
fi
exec "$root/simulator/sandbox" "$app" "$state" -- /app/bin/world "$@"
