#!/bin/bash
# Runs each program that the fuzz preset built for a minute, or the seconds given, from its seeds and the inputs that
# its earlier runs kept in build/fuzz/corpus/NAME, any finding going to findings/; then says what each found, and what
# it could not keep. Fails when a program found a fault or an input was lost. Any further arguments go to each program,
# as -seed=N for a run that goes on from what the last one kept along other paths.
# Usage: tests/fuzz/fuzz_for_a_while.sh [SECONDS [FUZZER-OPTION...]]; it runs at the top of the tree, wherever it is
# started from.
set -u
seconds=${1:-60}
shift $(($# > 0))
. "$(dirname "${BASH_SOURCE[0]}")/kept_inputs.sh"
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
programs=(build/fuzz/bin/fuzz_*)
if [ ! -x "${programs[0]}" ]; then
    echo "No fuzzing programs in build/fuzz/bin: build them with the fuzz preset first (docs/fuzzing.md)" >&2
    exit 1
fi
mkdir -p findings
failed=0
for program in "${programs[@]}"; do
    name=${program##*/fuzz_}
    mkdir -p "build/fuzz/corpus/$name"
    log="build/fuzz/$name.log"
    if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="findings/$name-" "$@" \
        "build/fuzz/corpus/$name" "tests/fuzz/corpus/$name" > "$log" 2>&1; then
        echo "$name found a fault: $(sed -n 's/.*Test unit written to //p' "$log")"
        failed=1
    fi
    echo "$name: $(grep '^#[0-9]' "$log" | tail -1)"
    check_kept "$name" "$log" "build/fuzz/corpus/$name" || failed=1
done
exit $failed
