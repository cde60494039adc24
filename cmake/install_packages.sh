#!/usr/bin/env bash
# Installs the packages of packages.txt that this machine lacks.
set -euo pipefail

mapfile -t wanted < <(grep -vE '^(#|$)' "$(dirname "$0")/../packages.txt")
# One question to the package database for the whole list: one for each package took a second at every start.
installed=" $({ dpkg-query -W -f '${db:Status-Status} ${Package}\n' "${wanted[@]}" 2>/dev/null || true; } |
    awk '$1 == "installed" { printf "%s ", $2 }')"
missing=()
for package in "${wanted[@]}"; do
    [[ $installed == *" $package "* ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

echo "Installing ${missing[*]}"
as_root=()
((EUID == 0)) || as_root=(sudo)
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
