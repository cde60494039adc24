#!/bin/bash
# Under a limit on the size of the files that it may write (ulimit -f), the game, and the server on its own, are
# refused a write past it as a full disk refuses one, and say so, rather than being ended by the system at that write
# with no word: a limit below what the database needs to open stops the start with its one line.
# Usage: file_size_limit.sh PLAYTEST ZARN_SERVER
set -u
playtest=$(realpath "${1:?usage: file_size_limit.sh PLAYTEST ZARN_SERVER}")
server=$(realpath "${2:?usage: file_size_limit.sh PLAYTEST ZARN_SERVER}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# Whether the command's output, in a shell limited to files of 20 KB, is the one line expected, and its exit 1.
stops_with() {
    local expected=$1 out rc
    shift
    out=$(ulimit -f 20 && timeout 120 "$@" <<< "wait BattleButton" 2>&1)
    rc=$?
    if [ $rc = 1 ] && [ "$out" = "$expected" ]; then
        echo "yes: $(basename "$1") under a limit of 20 KB on the size of files: $out"
    else
        echo "NO: $(basename "$1") under a limit of 20 KB on the size of files (exit $rc): $(head -5 <<< "$out")"
        failed=1
    fi
}
stops_with "playtest: Database $work/data/server.sqlite: disk I/O error (File too large). Raise the limit on the size of the files that the game may write, or give another folder with --data-dir" \
    "$playtest" --data-dir "$work/data"
stops_with "zarn-server: Database $work/server.sqlite: disk I/O error (File too large)" \
    "$server" --database "$work/server.sqlite"
exit $failed
