#!/bin/bash
# Damages each file of a data directory in turn, in each of the ways a disk, a kill or a careless hand leaves one, and
# starts the game on it: each start either plays on with the progress that the server holds, telling the player when
# the device cannot keep it, or stops with one line that says what to do; a folder or an unreadable file in the way
# troubles only the first start that meets it, and a read-only file is named once a start. Root reads and writes any
# file, so as root the unreadable and read-only cases run as another user, who owns the copy.
# Usage: tests/soak/damaged_files.sh build/sanitize/bin/playtest
set -u
playtest=$(realpath "${1:?usage: damaged_files.sh PLAYTEST}")
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
failed=0

. "$(dirname "$0")/first_level.sh"
write_player "$work/player.json"
"$playtest" --player "$work/player.json" --data-dir "$work/base" <<< "$first" > "$work/base.out" 2>&1
[ $? -eq 0 ] || { echo "NO: the first start could not win a level"; cat "$work/base.out"; exit 1; }
files=$(cd "$work/base" && find . -type f | sed 's|^\./||' | sort)
# Looks at the map of the damaged copy, as the player to whom the file is unreadable or read-only.
as_another_user() { { [ $damage = unreadable ] || [ $damage = readonly ]; } && ((EUID == 0)); }
start() {
    if as_another_user; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work" "$playtest" "${options[@]}" \
            --data-dir "$copy" <<< "$look" 2>&1
    else
        "$playtest" "${options[@]}" --data-dir "$copy" <<< "$look" 2>&1
    fi
}
# Damages each of the files of the data directory BASE in turn, in each way, and starts the game on the copy, whose
# map must show the next level LABEL, and whose saved player must hold HELD when it is given.
damage_each() {
    local base=$1 label=$2 held=$3
    shift 3
    for file in "$@"; do
        for damage in cut zero garbage empty folder array null unreadable readonly; do
            copy="$work/run"
            rm -rf "$copy" && cp -a "$base" "$copy"
            target="$copy/$file"
            size=$(stat -c %s "$target")
            case $damage in
            cut) truncate -s $((size / 2)) "$target" ;;
            zero) head -c "$size" /dev/zero > "$target" ;;
            garbage) head -c "$size" /dev/urandom > "$target" ;;
            empty) : > "$target" ;;
            folder) rm "$target" && mkdir "$target" && echo inside > "$target/file" ;;
            array) echo '[1, 2]' > "$target" ;;
            null) echo 'null' > "$target" ;;
            unreadable) chmod 000 "$target" ;;
            readonly) chmod 444 "$target" ;;
            esac
            if as_another_user; then
                chown -R nobody "$copy"
            fi
            out=$(start)
            rc=$?
            # Played on: the level that the server holds is on the map, and what else it holds is kept, and every
            # error says what could not be saved.
            played=$(grep -A1 '^BattleButton' <<< "$out" | grep -c "Label \"$label\"")
            if [ "$played" = 1 ] && [ -n "$held" ] && [ "$(progress "$copy" 2>&1)" != "$held" ]; then
                played=0
            fi
            others=$(grep -E '^\[(Error|Exception)\]' <<< "$out" | grep -vcE '^\[Error\] (Progress|Settings|Game data) could not be saved on this device\.')
            # Stopped: one line that says what to do.
            stopped=$(grep -cE '^playtest: .*(, or give another folder with --data-dir|Move it away and start again: .*)$' <<< "$out")
            # A folder or an unreadable file that the game could set aside troubles that start only, warnings included.
            again=0
            if [ "$played" = 1 ] && { [ $damage = folder ] || [ $damage = unreadable ]; }; then
                again=$(start | grep -cE '^\[(Warning|Error|Exception)\]')
            fi
            # A read-only file is the player's to change: each error about it names it, once.
            if [ $damage = readonly ]; then
                again=$(grep -E '^\[Error\]' <<< "$out" | grep -vcF "$target: ")
                if [ "$(grep -cF "$target: " <<< "$out")" -gt 1 ]; then
                    again=$((again + 1))
                fi
            fi
            if [ $rc -lt 128 ] && { { [ "$played" = 1 ] && [ "$others" = 0 ] && [ "$again" = 0 ]; } ||
                { [ "$stopped" = 1 ] && [ "$(wc -l <<< "$out")" = 1 ]; }; }; then
                echo "  yes: $file $damage: $(if [ "$played" = 1 ]; then echo "plays on"; else echo "$out"; fi)"
            else
                echo "  NO: $file $damage (exit $rc, $again errors at the next start): $(grep -vE '^ ' <<< "$out" | head -5)"
                failed=1
            fi
        done
    done
}
options=()
damage_each "$work/base" 2 "" $files
# The dragons map, in the files whose content differs from the story map's: its keeper's player, with Lotus hatched,
# fed and a pair breeding, which the server holds, the game data and the A/B answers that give the map. The server's
# database is the same code for both maps, and a new one would open the map on its welcome news.
write_keeper "$work/keeper.json"
"$playtest" --variant dragons --player "$work/keeper.json" --data-dir "$work/keeper" <<< "$keeper_first
$keeper_plays" > "$work/keeper.out" 2>&1
[ "$(progress "$work/keeper")" = "$keeper_played" ] || { echo "NO: the keeper did not play"; cat "$work/keeper.out"; exit 1; }
# Its starts ask for that map, as the player who chose it does.
options=(--variant dragons)
damage_each "$work/keeper" 17 "$keeper_played" player.json game.json ab_resolutions.json
options=()

# A data directory that its player can read and not write stops the start with one line and changes nothing. Root
# writes into any folder, so as root it is another user's.
copy="$work/run"
rm -rf "$copy" && cp -a "$work/base" "$copy"
as_player=()
if ((EUID == 0)); then
    chown -R nobody "$copy"
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work")
fi
chmod -R a-w "$copy"
digests() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(digests "$copy")
if "${as_player[@]}" touch "$copy/writable" 2> /dev/null; then
    echo "  skipped: a read-only data directory, which this user writes into all the same"
else
    out=$("${as_player[@]}" "$playtest" --data-dir "$copy" <<< "$look" 2>&1)
    rc=$?
    expected="playtest: Cannot write to $copy: Permission denied. Make it writable, or give another folder with --data-dir"
    if [ $rc = 1 ] && [ "$out" = "$expected" ] && [ "$(digests "$copy")" = "$before" ]; then
        echo "  yes: a read-only data directory: $out"
    else
        echo "  NO: a read-only data directory (exit $rc, files changed: $([ "$(digests "$copy")" = "$before" ] && echo no || echo yes)): $(head -5 <<< "$out")"
        failed=1
    fi
fi
chmod -R u+w "$copy"
exit $failed
