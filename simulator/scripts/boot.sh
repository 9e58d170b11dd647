#!/bin/sh
# Prepares one boot, before any of the device's processes runs.
set -eu
[ -e /.sandbox ] || { echo "boot.sh only runs in the sandbox" >&2; exit 1; }
umask 077

random() { tr -dc "$1" </dev/urandom | head -c "$2"; }

# What the factory gives each unit, and a reset returns to. unit.conf comes last, as the sign that all of it is there.
make_unit() {
    mkdir -p /app/factory/Cert/Server
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 7300 -subj "/CN=doorweb" \
        -addext "subjectAltName=IP:127.0.0.1" -keyout /tmp/key.pem -out /tmp/certificate.pem 2>/dev/null
    cat /tmp/certificate.pem /tmp/key.pem >/app/factory/Cert/Server/Server.pem
    rm /tmp/certificate.pem /tmp/key.pem

    password=${DOORWEB_PASSWORD:-$(random 'a-km-zA-HJ-NP-Z2-9' 14)}
    printf '%s' "$password" >/app/factory/password
    [ -n "${DOORWEB_PASSWORD:-}" ] || echo "This device's first password, for the account \"admin\": $password"

    serial=$(random '0-9A-F' 10)
    {
        echo "29 16 MACAddress = 02$(echo "$serial" | sed 's/../:&/g')"
        echo "29 256 DeviceCode = DW$serial"
    } >/app/factory/unit.new
    sync /app/factory/unit.new /app/factory/password /app/factory/Cert/Server/Server.pem
    mv /app/factory/unit.new /app/factory/unit.conf
}

# One end of a cable; the other end leads nowhere.
make_network() {
    ip link add eth0 type veth
    ip address add 192.0.2.10/24 dev eth0
    ip link set eth0 up
    ip link set veth0 up
    # The gateway stands at the cable's far end and answers nothing, so what is sent to it leaves by eth0.
    /usr/bin/ip neigh replace 192.0.2.1 lladdr 02:00:00:00:00:01 dev eth0 nud permanent
}

# Puts a file in place unless there is one. A full disk does not stop the boot.
provide() {
    [ -e "$2" ] || { mkdir -p "${2%/*}" && cp "$1" "$2.staged-0" && sync "$2.staged-0" && mv "$2.staged-0" "$2"; } || true
}

find /tmp -mindepth 1 -delete
find /config /mnt /nvram -name '*.staged-*' -prune -exec rm -rf {} +
mkdir -p /tmp/.run/bus /tmp/download /tmp/webup /mnt/sdcard
echo "Simulated camera" >/tmp/camera

[ -e /app/factory/unit.conf ] || make_unit
ip link show eth0 >/dev/null 2>&1 || make_network
/app/bin/boot-store

provide /app/factory/Cert/Server/Server.pem /config/Cert/Server/Server.pem
if [ -d /app/etc/config ]; then
    find /app/etc/config -type f | while read -r file; do provide "$file" "/config${file#/app/etc/config}"; done
fi
