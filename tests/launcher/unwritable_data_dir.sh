#!/bin/bash
# A data directory, or the cache inside it, that the player cannot write stops zarn with its one line before a window
# or the audio opens: it runs here with no display at all, where a window that opened first would fail on that
# instead. Root writes into any folder, so as root the folders are another user's. Usage: unwritable_data_dir.sh ZARN
set -u
zarn=$(realpath "${1:?usage: unwritable_data_dir.sh ZARN}")
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
as_player=()
if ((EUID == 0)); then
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work")
fi
failed=0
for locked in data data/cache; do
    rm -rf "$work/data" && mkdir -p "$work/data/cache"
    ((EUID == 0)) && chown -R nobody "$work/data"
    chmod a-w "$work/$locked"
    if "${as_player[@]}" touch "$work/$locked/writable" 2> /dev/null; then
        echo "skipped: a read-only $locked, which this user writes into all the same"
        continue
    fi
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "${as_player[@]}" "$zarn" --data-dir "$work/data" 2>&1)
    rc=$?
    expected="zarn: Cannot write to $work/$locked: Permission denied. Make it writable, or give another folder with --data-dir"
    if [ $rc = 1 ] && [ "$out" = "$expected" ]; then
        echo "yes: a read-only $locked: $out"
    else
        echo "NO: a read-only $locked (exit $rc): $(head -5 <<< "$out")"
        failed=1
    fi
done
exit $failed
