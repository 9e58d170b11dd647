#!/bin/sh
# Applies the DSCP marks of voice and SIP packets to the RTP port range. The simulated device has no packet filter: it
# writes the rules that one would load.
set -eu
get() { /app/bin/world get 17 "$1"; }
{
    echo "rtp $(get 81):$(get 80) dscp $(get 97)"
    echo "sip dscp $(get 96)"
} >/tmp/qos.rules.new
mv /tmp/qos.rules.new /tmp/qos.rules
