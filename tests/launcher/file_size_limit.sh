#!/bin/bash
# Under a limit on the size of the files that it may write (ulimit -f), the game is refused a write past it as a full
# disk refuses one, and says so, rather than being ended by the system at that write with no word: a limit below what
# the local server's database needs to open stops the start with its one line. Usage: file_size_limit.sh PLAYTEST
set -u
playtest=$(realpath "${1:?usage: file_size_limit.sh PLAYTEST}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$(ulimit -f 20 && "$playtest" --data-dir "$work/data" <<< "wait BattleButton" 2>&1)
rc=$?
expected="playtest: Database $work/data/server.sqlite: disk I/O error (File too large). Raise the limit on the size of the files that the game may write, or give another folder with --data-dir"
if [ $rc = 1 ] && [ "$out" = "$expected" ]; then
    echo "yes: a limit of 20 KB on the size of files: $out"
else
    echo "NO: a limit of 20 KB on the size of files (exit $rc): $(head -5 <<< "$out")"
    exit 1
fi
