#!/usr/bin/env bash
# Links a program of the game while some of the game's classes still lack their bodies. The link runs as it is
# first; when it fails on nothing but undefined symbols, each function is bound to `GameBodyMissing`, which stops the
# program with a message, and the link runs again. So a test or a player that reaches a missing body stops there,
# instead of the whole program failing to build.
set -uo pipefail

output=
previous=
for argument in "$@"; do
    [[ $previous == -o ]] && output=$argument
    previous=$argument
done

report=$(mktemp)
trap 'rm -f "$report"' EXIT
if "$@" -Wl,--no-demangle -Wl,--error-limit=0 2>"$report"; then
    cat "$report" >&2
    exit 0
fi
if grep 'error:' "$report" | grep -v 'linker command failed' | grep -vq 'undefined symbol:'; then
    cat "$report" >&2
    exit 1
fi

bindings=$output.missing.ld
# A missing class's type information stands in as that of the base object, so that registering the types that
# derive from it at start-up still works.
grep -o 'undefined symbol: .*' "$report" | sed 's/^undefined symbol: //' | sort -u |
    sed -e '/^_ZTI/{s/.*/"&" = _ZTIN6Velder6ObjectE;/;b' -e '}' -e 's/.*/"&" = GameBodyMissing;/' >"$bindings"
echo "$(basename "$output"): $(wc -l <"$bindings") symbols of the game have no body yet" >&2
exec "$@" -Wl,--undefined=GameBodyMissing "$bindings"
