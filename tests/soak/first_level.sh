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
# A keeper on the dragons map whose Lotus is ready in the hatchery, with two parents free to breed and food for her.
write_keeper() {
    cp "$(dirname "${BASH_SOURCE[0]}")/../journeys/lotus_keeper.json" "$1"
}
# From the terms and the welcome news to the dragons map.
keeper_first='wait Accept
tap Accept
wait NewsPopup/Frame/Close
tap NewsPopup/Frame/Close
wait BattleButton
run 2
tree BattleButton'
# Lotus out of her egg into the free nature habitat, where the map shows it, and named, fed once from her page, and the two dragons of level 3
# put to breed; then back to the map. What the map tells the player is printed on the way.
keeper_plays='tap HatchingButton
wait HatchingScreen/Button
run 1
tap HatchingScreen/Button
run 3
tap 640 341
wait Continue
run 1
tap Continue
tree Toasts
wait RenameDragonPopup
run 1
tap Confirm
wait dragon_view_9
run 1
tap dragon_view_9
wait DragonDetailView/Close
run 1
tap DragonDetailView/Panel/Found/Feed
run 1.5
tap DragonDetailView/Close
run 1
tap MissionsPopupCore/Frame/Close
run 1
tap BreedingButton
wait ParentCell_0_LEFT/Button
tap ParentCell_0_LEFT/Button
run 1
tap ParentCell_1_RIGHT/Button
run 1.5
tap Breed
run 3
tap BreedingFront/Top/Back
wait BattleButton
run 2'
# A player of the story map with the stars for the first mission, whose step plays a cutscene.
write_story_player() {
    cat > "$1" <<'JSON'
{"level": 1, "level_attempts": 1, "resources": {"c": 500, "l": 5, "s": 6, "f": 50},
 "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0},
             {"id": 7, "level": 1, "feed_step": 0}],
 "tutorials": {"tutorialsCompleted": [1, 2, 3, 4, 5]}, "music_active": true, "sound_active": true,
 "legal_version": 0, "core_islands": [1]}
JSON
}
story_first="wait Accept
tap Accept
$look"
# The first mission paid through the dragons' button, and its cutscene watched to the end, a tap a line; what the map
# tells the player is printed at the first line.
cutscene='wait WyrmhallButton
tap WyrmhallButton
wait Missions
tap Missions
wait mission_button_1
tap mission_button_1
line
tree Toasts
tap 640 300
line
tap 640 300
line
tap 640 300
wait BattleButton
run 2'
# What the saved player holds of those: the egg in the hatchery, Lotus and her feeding, the pair breeding, the food,
# the stars and the missions' steps.
progress() {
    python3 - "$1/player.json" <<'PY'
import json, sys
player = json.load(open(sys.argv[1]))
dragons = {dragon["id"]: dragon for dragon in player["dragons"]}
lotus = dragons.get(9)
print("hatchery", player.get("hatching", {}).get("dragonHatchingId", 0),
      "lotus", f"level {lotus['level']} fed {lotus['feed_step']}" if lotus else "none",
      "breeding", player.get("breeding", {}).get("dragonBreedingId", 0),
      "food", player["resources"].get("f"), "stars", player["resources"].get("s"),
      "missions", " ".join(f"{m['id']}:{m['current_step']}" for m in player.get("missions", [])[:2]))
PY
}
# What the keeper's steps and the cutscene leave in it.
keeper_played="hatchery 0 lotus level 1 fed 1 breeding 7 food 114 stars 3 missions 101:1 102:1"
story_played="hatchery 0 lotus none breeding 0 food 50 stars 5 missions 1:1"
