#!/bin/bash
# The copy of the hand-written assets that the programs read holds what the sources held at the last build: a file
# changed within the same second as its copy is copied again, one that is gone goes, a folder that became a file
# becomes one in the copy too, and a folder that an older build linked to the sources becomes a copy without touching
# them. Usage: mirror_folder_test.sh CMAKE SCRIPT
set -u
cmake=$1
script=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mirror() { "$cmake" -DSOURCE="$scratch/sources" -DFOLDER="$scratch/copy" -P "$script" || exit 1; }
fail() { echo "$1"; exit 1; }

mkdir -p "$scratch/sources/resources/Widgets"
echo "title: old" > "$scratch/sources/resources/Widgets/Popup.yaml"
echo "kept" > "$scratch/sources/player.json"
ln -s "$scratch/sources" "$scratch/copy"
mirror
[ -L "$scratch/copy" ] && fail "the link to the sources is still there"
[ "$(cat "$scratch/sources/player.json")" = kept ] || fail "the sources changed"
diff -r "$scratch/sources" "$scratch/copy" || fail "the first copy differs from the sources"

echo "title: new" > "$scratch/sources/resources/Widgets/Popup.yaml"
touch -r "$scratch/copy/resources/Widgets/Popup.yaml" "$scratch/sources/resources/Widgets/Popup.yaml"
rm "$scratch/sources/player.json"
echo "added" > "$scratch/sources/resources/Widgets/Counter.yaml"
mirror
diff -r "$scratch/sources" "$scratch/copy" || fail "the copy was not brought up to date"

rm -r "$scratch/sources/resources/Widgets"
echo "now a file" > "$scratch/sources/resources/Widgets"
mirror
diff -r "$scratch/sources" "$scratch/copy" || fail "the folder that became a file is still a folder in the copy"
