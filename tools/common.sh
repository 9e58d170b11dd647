# What ./run, ./check and ./ctl share. They set $root before they read this.

fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# install_packages GROUP...: installs what packages.txt lists for those groups and the machine lacks.
install_packages() {
    local installed name group missing=() as_root=()
    installed=$'\n'$(dpkg-query --show --showformat '${Package} ${db:Status-Status}\n')$'\n'
    while read -r name group; do
        [[ " $* " =~ \ (${group//,/|})\  && $installed != *$'\n'"$name installed"$'\n'* ]] || continue
        # Node.js often comes from elsewhere, and busybox from busybox-static.
        [[ $name =~ ^(nodejs|npm|busybox)$ ]] && command -v "${name%js}" >/dev/null && continue
        missing+=("$name")
    done < <(grep -v '^#' "$root/packages.txt")
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    # Debian would start its own lighttpd on port 80 as it installs it; the device brings its own.
    local policy=/usr/sbin/policy-rc.d status=0
    [[ -e $policy ]] && policy=
    [[ -z $policy ]] || printf '#!/bin/sh\nexit 101\n' | "${as_root[@]}" install -m 755 /dev/stdin "$policy"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
    [[ -z $policy ]] || "${as_root[@]}" rm "$policy"
    if [[ " ${missing[*]} " == *" lighttpd "* ]]; then
        "${as_root[@]}" update-rc.d lighttpd disable >/dev/null 2>&1 || true
    fi
    return $status
}

require_namespaces() {
    local complaint
    complaint=$(bwrap --unshare-all --unshare-user --ro-bind / / --proc /proc true 2>&1) || fail "$complaint
The simulated device needs user namespaces, and this machine does not allow them. On Debian, allow them with
    sysctl kernel.unprivileged_userns_clone=1 user.max_user_namespaces=15000
and start a container with
    --security-opt seccomp=unconfined --security-opt apparmor=unconfined --security-opt systempaths=unconfined"
}

# build PRESET: leaves the device's tree in build/PRESET/app. Quiet unless it fails.
build() {
    mkdir -p "$root/build"
    (
        cd "$root"
        flock 9
        [[ -e build/$1/build.ninja ]] || echo "Building $1 (the first time takes a minute or two)" >&2
        {
            { [[ build/$1/build.ninja -nt CMakePresets.json ]] || cmake --preset "$1"; } && cmake --build --preset "$1"
        } >"build/$1.log" 2>&1 9>&- || { cat "build/$1.log" >&2; exit 1; }
    ) 9>"$root/build/$1.lock"
}
