#!/bin/bash
# The game on a real full disk and a real read-only folder, where the tests only make the writes fail. Mounts a small
# tmpfs and a read-only bind mount, so it needs root. Usage: tests/soak/real_disk.sh build/sanitize/bin/playtest
set -u
# A game that ended before its steps were all sent fails its checks; it must not end the script.
trap '' PIPE
playtest=$(realpath "${1:?usage: real_disk.sh PLAYTEST}")
if ((EUID != 0)); then
    # damaged_files.sh makes the data directory read-only by its mode, which binds every other user.
    echo "skipped: mounting a disk needs root"
    exit 77
fi
work=$(mktemp -d)
failed=0
check() {
    if eval "$1"; then echo "  yes: $2"; else echo "  NO: $2"; failed=1; fi
}
# Every file but the local server's database, with its digest.
digests() { (cd "$1" && find . -type f ! -name 'server.sqlite*' -print0 | sort -z | xargs -0 sha256sum); }
# Names the files of DIR, other than the progress and the room held back for it, that changed since the digests taken
# before it played: the room that a save gives back of what was held for it takes other writes too, each whole.
# Says whether there is no draft left beside a file.
no_draft() {
    local others=' \./\(.*/\)\?\(player\.\(json\|reserve\)\|filler\.[0-9]*\)$'
    diff <(grep -v "$others" "$work/before") <(digests "$1" | grep -v "$others") |
        sed -n 's/^> [0-9a-f]*  \.\//      changed: /p'
    ! find "$1" -name '*.tmp' | grep -q .
}
# Fills what is left of the small disk, once more after a game has given back some of the room that it held there.
fills=0
fill() { dd if=/dev/zero of="$work/full/filler.$((fills += 1))" bs=4k 2> /dev/null; }
unfill() { rm -f "$work/full"/filler.*; }
# The room held back for the progress is taken, and says so, where the disk refuses the progress.
held_for_progress() {
    grep -q "^\[Warning\] The progress was saved in the room held back for it on this device. Cannot write $1/player.json: No space left on device. Until" "$2"
}
cleanup() {
    umount "$work/read-only" "$work/full" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/first_level.sh"
write_player "$work/player.json"
write_keeper "$work/keeper.json"
write_story_player "$work/story.json"

echo "A read-only data directory"
mkdir -p "$work/data" "$work/read-only"
"$playtest" --player "$work/player.json" --data-dir "$work/data" <<< "$first" > "$work/first.out" 2>&1
check 'grep -q "Label \"2\"" "$work/first.out"' "the first start won a level"
digests "$work/data" > "$work/before"
mount --bind "$work/data" "$work/read-only" && mount -o remount,bind,ro "$work/read-only"
"$playtest" --data-dir "$work/read-only" <<< "$look" > "$work/read-only.out" 2>&1
check '[ "$(cat "$work/read-only.out")" = "playtest: Cannot write to $work/read-only: Read-only file system. Make it writable, or give another folder with --data-dir" ]' \
    "the start stops with one line: $(cat "$work/read-only.out")"
check 'digests "$work/data" | cmp -s - "$work/before"' "no file changed"
umount "$work/read-only"

echo "A limit on the size of the files that the game writes"
# The local server's shared memory beside its database is 32 KB, beyond this limit. The game ignores the signal that
# the system sends at a write past the limit, which would end it, so that the write fails with "File too large".
prlimit --fsize=20000 "$playtest" --data-dir "$work/data" <<< "$look" > "$work/limit.out" 2>&1
check '[ "$(cat "$work/limit.out")" = "playtest: Database $work/data/server.sqlite: disk I/O error (File too large). Raise the limit on the size of the files that the game may write, or give another folder with --data-dir" ]' \
    "the start stops with one line that names the limit: $(cat "$work/limit.out")"
check 'digests "$work/data" | cmp -s - "$work/before"' "no file changed"

echo "A full disk"
mkdir -p "$work/full" "$work/server"
# Each data directory holds back a quarter of a megabyte there for its progress.
mount -t tmpfs -o size=8m tmpfs "$work/full"
# The local server keeps its players elsewhere: only the device's disk is full.
mkdir "$work/full/data" && ln -s "$work/server/server.sqlite" "$work/full/data/server.sqlite"
"$playtest" --player "$work/player.json" --data-dir "$work/full/data" <<< "$first" > "$work/first.out" 2>&1
check 'grep -q "Label \"2\"" "$work/first.out"' "the first start won a level"
mkdir "$work/full/new" && ln -s "$work/server/new.sqlite" "$work/full/new/server.sqlite"
"$playtest" --data-dir "$work/full/own" <<< "$look" > "$work/own.out" 2>&1
# A start killed while the game plays leaves the local server's journal and shared memory beside its database, so that
# opening the database again needs no room.
mkfifo "$work/steps"
"$playtest" --player "$work/player.json" --data-dir "$work/full/killed" < "$work/steps" > "$work/killed.out" 2>&1 &
killed=$!
exec {steps}> "$work/steps"
printf 'wait Accept\ntap Accept\n%s\n' "$look" >&"$steps"
for _ in $(seq 1200); do grep -q BattleButton "$work/killed.out" && break; sleep 0.1; done
kill -KILL "$killed" && wait "$killed" 2> /dev/null
exec {steps}>&-
check '[ -e "$work/full/killed/server.sqlite-wal" ] && [ -e "$work/full/killed/server.sqlite-shm" ]' \
    "a start killed on the map leaves its database's journal and shared memory"
fill
digests "$work/full/data" > "$work/before"
"$playtest" --data-dir "$work/full/data" <<< "$look
$win" > "$work/full.out" 2>&1
grep '^\[' "$work/full.out" | grep -v 'market link' | sort | uniq -c
check 'grep -q "Label \"3\"" "$work/full.out"' "the game played on and won the next level"
check '! grep "^\[\(Error\|Exception\)\]" "$work/full.out" | grep -v "could not be saved on this device. .*: No space left on device"' \
    "every error says that progress or settings could not be saved, and why"
check 'held_for_progress "$work/full/data" "$work/full.out" && grep -q "^{\"level\":2," "$work/full/data/player.json"' \
    "the progress, the level won with it, is saved in the room held back for it"
check 'no_draft "$work/full/data"' "no draft is left beside a file"
fill
check 'grep -q "^\[Warning\] Error reports could not be stored on this device. Cannot write $work/full/data/logs/exceptions/.*: No space left on device. Until" "$work/full.out"' \
    "the log says that error reports could not be stored, and why"
"$playtest" --player "$work/player.json" --data-dir "$work/full/new" <<< "$first" > "$work/new.out" 2>&1
check '[ "$(cat "$work/new.out")" = "playtest: Cannot write to $work/full/new: No space left on device. Free some space on its disk, or give another folder with --data-dir" ]' \
    "a first start, which could keep no identity, stops with one line: $(cat "$work/new.out")"
# As the game starts by default, with the local server's database in the data directory beside the progress.
"$playtest" --data-dir "$work/full/own" <<< "$look" > "$work/own.out" 2>&1
check '[ "$(cat "$work/own.out")" = "playtest: Database $work/full/own/server.sqlite: disk I/O error (No space left on device). Free some space on its disk, or give another folder with --data-dir" ]' \
    "a start whose own local server cannot keep its database stops with one line: $(cat "$work/own.out")"
"$playtest" --data-dir "$work/full/killed" <<< "$look" > "$work/killed.out" 2>&1
check '[ "$(cat "$work/killed.out")" = "playtest: Database $work/full/killed/server.sqlite: database or disk is full (No space left on device). Free some space on its disk, or give another folder with --data-dir" ]' \
    "and so does one whose database a killed start left open: $(cat "$work/killed.out")"
unfill
"$playtest" --data-dir "$work/full/data" <<< "$look" > "$work/room.out" 2>&1
check 'grep -q "Label \"3\"" "$work/room.out"' "with room again, the next start holds the level that reached the server"
check '! grep -q "^\[\(Error\|Exception\)\]" "$work/room.out"' "and logs no error"

echo "A disk that fills while the game plays, with the local server's database on it"
"$playtest" --player "$work/player.json" --data-dir "$work/full/playing" <<< "$first" > "$work/first.out" 2>&1
check 'grep -q "Label \"2\"" "$work/first.out"' "the first start won a level"
"$playtest" --data-dir "$work/full/playing" < "$work/steps" > "$work/playing.out" 2>&1 &
playing=$!
exec {steps}> "$work/steps"
printf 'wait BattleButton\nrun 2\necho the map\n' >&"$steps"
for _ in $(seq 1200); do grep -q '^the map' "$work/playing.out" && break; sleep 0.1; done
digests "$work/full/playing" > "$work/before"
fill
# The win's save, its packet and the server's write of it all need room that the disk no longer has; the room held
# back for the progress takes the save.
printf '%s\nrun 20\necho full\n' "$win" >&"$steps"
for _ in $(seq 1200); do grep -q '^full' "$work/playing.out" && break; sleep 0.1; done
check 'held_for_progress "$work/full/playing" "$work/playing.out" && grep -q "^{\"level\":2," "$work/full/playing/player.json"' \
    "the progress, the level won with it, is saved in the room held back for it"
check 'no_draft "$work/full/playing"' "no draft is left beside a file"
# Back after two hours away, the game starts again from its first scene and logs in anew, which opens a session that
# the server cannot write; the level won is held by the game alone.
printf 'minimise\nskip 7200\nrestore\nrun 60\necho back\ntree BattleButton\n' >&"$steps"
for _ in $(seq 1200); do grep -q '^back' "$work/playing.out" && break; sleep 0.1; done
unfill
printf 'echo freed\nrun 30\n' >&"$steps"
exec {steps}>&-
wait "$playing"
grep '^\[' "$work/playing.out" | grep -v 'market link' | sort | uniq -c
check 'grep -q "Label \"3\"" "$work/playing.out"' "the game played on and won the next level"
check '! grep "^\[\(Error\|Exception\)\]" "$work/playing.out" | grep -v "could not be saved on this device. .*: No space left on device"' \
    "every error says that progress or settings could not be saved, and why"
check '! grep -q "Connection error" "$work/playing.out"' "and no Connection error stood in the way"
check 'sed -n "/^back/,\$p" "$work/playing.out" | grep -q "Label \"3\""' \
    "back after two hours away, the game logged in again and showed the map with the level won"
"$playtest" --data-dir "$work/full/playing" <<< "$look" > "$work/room.out" 2>&1
check 'grep -q "Label \"3\"" "$work/room.out"' "the space freed while the game played, the next start holds the level won"
check '! grep -q "^\[\(Error\|Exception\)\]" "$work/room.out"' "and logs no error"

# A game on DIR whose steps come from the pipe as they are sent, its output in OUT.
start_live() {
    live_out=$2
    "$playtest" "${@:3}" --data-dir "$1" < "$work/steps" > "$live_out" 2>&1 &
    live=$!
    exec {steps}> "$work/steps"
}
# Sends the steps to that game and waits until it has played them.
send() {
    printf '%s\necho %s\n' "$1" "$2" >&"$steps"
    for _ in $(seq 1200); do grep -q "^$2\$" "$live_out" && break; sleep 0.1; done
}
stop_live() {
    exec {steps}>&-
    wait "$live"
}
# Every error of OUT says that progress or settings could not be saved, and why.
only_unsaved() {
    ! grep "^\[\(Error\|Exception\)\]" "$1" | grep -v "could not be saved on this device. .*: $2"
}

# The keeper's and the story player's first starts, in DIR/keeper and DIR/story, their local server's databases
# elsewhere under NAME.
first_starts() {
    for game in keeper story; do
        mkdir "$1/$game" && ln -s "$work/server/$2-$game.sqlite" "$1/$game/server.sqlite"
    done
    "$playtest" --variant dragons --player "$work/keeper.json" --data-dir "$1/keeper" <<< "$keeper_first" \
        > "$work/first.out" 2>&1
    "$playtest" --player "$work/story.json" --data-dir "$1/story" <<< "$story_first" >> "$work/first.out" 2>&1
    check '[ "$(grep -c "^BattleButton" "$work/first.out")" = 2 ]' "the first starts reached both maps"
}

echo "The dragons map and a cutscene on a full disk, the local server's database elsewhere"
first_starts "$work/full" full
# A device whose token is lost, both its copies, must keep a new one before it can log in.
cp -a "$work/full/keeper" "$work/full/lost-token" && rm "$work/full/lost-token/keystore/attributes/"*ClientToken*
fill
digests "$work/full" > "$work/before"
"$playtest" --data-dir "$work/full/keeper" <<< "$look
$keeper_plays
echo played" > "$work/keeper.out" 2>&1
"$playtest" --data-dir "$work/full/story" <<< "$cutscene
echo played
tree i01_lamp" > "$work/story.out" 2>&1
grep -h '^\[' "$work/keeper.out" "$work/story.out" | grep -v 'market link' | sort | uniq -c
check 'grep -q "^played" "$work/keeper.out"' "Lotus hatched and named, fed, and a pair put to breed"
check 'grep -q "^played" "$work/story.out" && grep -q "^i01_lamp$" "$work/story.out"' \
    "the first mission's cutscene played to its end, the camp lit"
check 'only_unsaved "$work/keeper.out" "No space left on device" && only_unsaved "$work/story.out" "No space left on device"' \
    "every error says that progress or settings could not be saved, and why"
check 'held_for_progress "$work/full/keeper" "$work/keeper.out" && [ "$(progress "$work/full/keeper")" = "$keeper_played" ]' \
    "the keeper's progress is saved in the room held back for it: $(progress "$work/full/keeper")"
fill
"$playtest" --data-dir "$work/full/lost-token" <<< "wait DialogButton0
tree" > "$work/lost-token.out" 2>&1
check 'grep -q "Message \"This device cannot keep your account: its storage is full or locked. Free some space, then retry." "$work/lost-token.out" &&
    ! grep -q "^\[Exception\]" "$work/lost-token.out"' "a lost token that cannot be kept stops the login with what to do"
check 'no_draft "$work/full"' "no draft is left beside a file"
unfill
"$playtest" --data-dir "$work/full/lost-token" <<< "wait DialogButton0
tree" > "$work/lost-token.out" 2>&1
check 'grep -q "Title \"Account problem\"" "$work/lost-token.out"' \
    "with room, the new token is kept and the server, which knows only the lost one, refuses it"
"$playtest" --data-dir "$work/full/keeper" <<< "$look" > "$work/room.out" 2>&1
"$playtest" --data-dir "$work/full/story" <<< "$look" >> "$work/room.out" 2>&1
check '[ "$(progress "$work/full/keeper")" = "$keeper_played" ]' \
    "with room again, the next start holds all that the server took: $(progress "$work/full/keeper")"
check '[ "$(progress "$work/full/story")" = "$story_played" ]' \
    "and the mission paid through its cutscene: $(progress "$work/full/story")"
check '! grep -q "^\[\(Error\|Exception\)\]" "$work/room.out"' "and logs no error"

echo "The dragons map on a disk that fills while it plays, with the local server's database on it"
# Once with the space freed while the game plays, once with the game ended on the full disk.
for ending in freed quit; do
    "$playtest" --variant dragons --player "$work/keeper.json" --data-dir "$work/full/$ending" <<< "$keeper_first" \
        > "$work/first.out" 2>&1
    start_live "$work/full/$ending" "$work/$ending.out"
    send "$look" "the map"
    digests "$work/full/$ending" > "$work/before"
    fill
    send "$keeper_plays" played
    check 'grep -q "^played" "$live_out"' "$ending: Lotus hatched and named, fed, and a pair put to breed"
    check 'held_for_progress "$work/full/$ending" "$live_out" && [ "$(progress "$work/full/$ending")" = "$keeper_played" ]' \
        "$ending: the progress is saved in the room held back for it: $(progress "$work/full/$ending")"
    if [ $ending = freed ]; then
        check 'no_draft "$work/full/$ending"' "$ending: no draft is left beside a file"
        unfill
        send "run 30" "the space freed"
        stop_live
    else
        stop_live
        check 'no_draft "$work/full/$ending"' "$ending: the game ended, no draft is left beside a file"
    fi
    unfill
    grep '^\[' "$live_out" | grep -v 'market link' | sort | uniq -c
    check 'only_unsaved "$live_out" "No space left on device"' \
        "$ending: every error says that progress or settings could not be saved, and why"
    check '! grep -q "Connection error" "$live_out"' "$ending: and no Connection error stood in the way"
    "$playtest" --data-dir "$work/full/$ending" <<< "$look" > "$work/room.out" 2>&1
    check '! grep -q "^\[\(Error\|Exception\)\]" "$work/room.out"' "$ending: the next start with room logs no error"
done
check '[ "$(progress "$work/full/freed")" = "$keeper_played" ]' \
    "the space freed while the game played, the next start holds all of it: $(progress "$work/full/freed")"
check '[ "$(progress "$work/full/quit")" = "$keeper_played" ]' \
    "ended on the full disk, whose server had kept none of it, the next start holds all of it too: $(progress "$work/full/quit")"

echo "The dragons map and a cutscene in a data directory that turns read-only while the game plays"
first_starts "$work" read-only
for game in keeper story; do
    mount --bind "$work/$game" "$work/read-only"
    start_live "$work/read-only" "$work/$game.out"
    send "$look" "the map"
    digests "$work/$game" > "$work/before"
    mount -o remount,bind,ro "$work/read-only"
    if [ $game = keeper ]; then
        send "$keeper_plays" played
    else
        send "$cutscene
tree Toasts" played
    fi
    stop_live
    umount "$work/read-only"
    grep '^\[' "$live_out" | grep -v 'market link' | sort | uniq -c
    check 'grep -q "^played" "$live_out"' "$game: played on"
    check 'grep -q "Text \"This device cannot keep your progress: its storage is full or locked." "$live_out"' \
        "$game: the player is told that the progress cannot be kept"
    check 'only_unsaved "$live_out" "Read-only file system"' \
        "$game: every error says that progress or settings could not be saved, and why"
    check 'digests "$work/$game" | cmp -s - "$work/before"' "$game: no file changed, and no draft is left beside one"
    check 'grep -q "^\[Warning\] Error reports could not be stored on this device. Cannot write .*: Read-only file system. Until" "$live_out"' \
        "$game: the log says that error reports could not be stored, and why"
    "$playtest" --data-dir "$work/$game" <<< "$look" > "$work/room.out" 2>&1
    check '! grep -q "^\[\(Error\|Exception\)\]" "$work/room.out"' "$game: the next start, writable again, logs no error"
done
check '[ "$(progress "$work/keeper")" = "$keeper_played" ]' \
    "writable again, the next start holds all that the server took: $(progress "$work/keeper")"
check '[ "$(progress "$work/story")" = "$story_played" ]' \
    "and the mission paid through its cutscene: $(progress "$work/story")"
exit $failed
