#!/bin/bash
# ./play --help prints the game's options at once, as the game itself gives them, with nothing to install or build:
# a cmake or package query that it started would fail here. Usage: play_help.sh ROOT ZARN
set -u
root=$1
zarn=$2
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for tool in cmake dpkg-query apt-get sudo; do
    printf '#!/bin/sh\necho "%s should not run" >&2\nexit 1\n' "$tool" > "$stubs/$tool"
    chmod +x "$stubs/$tool"
done
help=$(PATH="$stubs:$PATH" "$root/play" --help) || { echo "./play --help failed"; exit 1; }
diff <("$zarn" --help | tail -n +2) <(tail -n +5 <<< "$help") || { echo "./play --help differs from zarn --help"; exit 1; }
