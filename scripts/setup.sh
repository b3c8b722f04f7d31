#!/bin/sh
# Installs the Debian packages the build needs (one list for ./play and ./test).
# Runs apt-get only when something is missing, so a warm machine starts at once.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
missing=""
for pkg in $(cat "$here/packages.txt"); do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" -ne 0 ]; then
        echo "error: packages are missing and installing them needs root:$missing" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
fi
