# Sourced by the disk scripts: a player past the tutorials, and the steps that win the next level or look at the map.
write_player() {
    cat > "$1" <<'JSON'
{"level_attempts": 1, "resources": {"c": 500, "s": 0, "f": 50, "l": 5},
 "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
 "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5, 20, 21, 22]}, "music_active": true, "sound_active": true,
 "legal_version": 0, "core_islands": [1]}
JSON
}
win='tap BattleButton
wait LevelStartPopup/Play
tap LevelStartPopup/Play
autoplay
wait WinPopup/Continue
tap WinPopup/Continue
wait BattleButton
run 5
tree BattleButton'
first="wait Accept
tap Accept
wait BattleButton
run 2
$win"
look='wait BattleButton
run 5
tree BattleButton'
