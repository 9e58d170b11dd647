#!/bin/sh
# Applies the SNMP settings. The simulated device has no agent: it writes the configuration that one would read.
set -eu
get() { /app/bin/world get 17 "$1"; }
{
    echo "enabled $(get 148)"
    echo "agentaddress udp:$(get 149)"
    echo "trusted $(get 150)"
} >/tmp/snmpd.conf.new
mv /tmp/snmpd.conf.new /tmp/snmpd.conf
