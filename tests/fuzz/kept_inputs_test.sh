#!/bin/bash
# What a fuzzing run could not keep is told, as a full disk leaves it: kept inputs cut short, and a finding that the
# fuzzer says it wrote though its file is empty; what was kept whole passes.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/kept_inputs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {
    if eval "$1"; then echo "ok: $2"; else echo "NO: $2"; failed=1; fi
}
named() {
    printf '%s' "$1" > "$work/sha"
    sha1sum < "$work/sha" | cut -c1-40
}

mkdir "$work/corpus" "$work/findings"
printf 'kept' > "$work/corpus/$(named kept)"
touch "$work/corpus/$(named "cut short")"
finding="$work/findings/json-crash-$(named Zq)"
printf 'INFO: Seed: 1\n==1== ERROR: libFuzzer: deadly signal\nTest unit written to %s\nBase64: WnE=\n' "$finding" \
    > "$work/crash.log"
touch "$finding"
check_kept json "$work/crash.log" "$work/corpus" > "$work/told"
status=$?
check '[ $status -ne 0 ]' "a run that lost what it kept fails"
check 'grep -qx "json: 1 of the inputs that it kept could not be written whole to $work/corpus ([0-9]* KB free there): they are removed; run it again once there is room" "$work/told"' \
    "the inputs cut short are counted and removed: $(head -1 "$work/told")"
check '[ -f "$work/corpus/$(named kept)" ] && [ "$(ls "$work/corpus" | wc -l)" = 1 ]' "and the whole one stays"
check 'grep -qx "json: its finding could not be written whole to $finding ([0-9]* KB free there): its bytes in Base64 are WnE=" "$work/told"' \
    "a finding that is not whole is told with its bytes: $(tail -1 "$work/told")"

printf 'Zq' > "$finding"
check 'check_kept json "$work/crash.log" "$work/corpus" > "$work/told" && [ ! -s "$work/told" ]' \
    "what was kept whole is not told"

# A run before the fuzzing programs are built says so, and fails, where it had told of a fault found by a program
# named "*" and kept its inputs in a folder of that name.
mkdir -p "$work/tree/tests/fuzz"
cp "$(dirname "${BASH_SOURCE[0]}")/fuzz_for_a_while.sh" "$(dirname "${BASH_SOURCE[0]}")/kept_inputs.sh" "$work/tree/tests/fuzz/"
(cd "$work" && "$work/tree/tests/fuzz/fuzz_for_a_while.sh" 1) > "$work/unbuilt.out" 2>&1
status=$?
check '[ $status -ne 0 ] && [ "$(cat "$work/unbuilt.out")" = "No fuzzing programs in build/fuzz/bin: build them with the fuzz preset first (docs/fuzzing.md)" ]' \
    "a run with nothing built says so: $(cat "$work/unbuilt.out")"
check '[ ! -e "$work/tree/build" ] && [ ! -e "$work/tree/findings" ] && [ ! -e "$work/build" ]' "and makes no folders"
exit $failed
