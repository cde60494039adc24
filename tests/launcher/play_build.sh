#!/bin/bash
# ./play builds with a bounded number of compilers at once, or with CMAKE_BUILD_PARALLEL_LEVEL's, and its help says so.
# It runs on a copy of the script with cmake, the package query and the game replaced. Usage: play_build.sh ROOT
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/cmake" "$work/tree/build/release/bin" "$work/stubs"
cp "$root/play" "$work/tree/"
cp "$root/cmake/install_packages.sh" "$work/tree/cmake/"
cp "$root/packages.txt" "$work/tree/"
printf '#!/bin/sh\nexit 0\n' > "$work/tree/build/release/bin/zarn"
# Every package counts as installed, and cmake only notes how it was called.
printf '#!/bin/sh\nfor p in "$@"; do echo "installed $p"; done\n' > "$work/stubs/dpkg-query"
printf '#!/bin/sh\necho "$*" >> "%s"\n' "$work/cmake.log" > "$work/stubs/cmake"
chmod +x "$work/tree/build/release/bin/zarn" "$work/stubs/"*

# The number of jobs that a run of ./play asked of the build.
jobs_asked() {
    rm -f "$work/cmake.log"
    env "$@" PATH="$work/stubs:$PATH" "$work/tree/play" > /dev/null || { echo "./play failed" >&2; return 1; }
    grep -- '--build' "$work/cmake.log" | sed -n 's/.*--parallel \([0-9]*\).*/\1/p'
}

processors=$(nproc)
bounded=$(jobs_asked) || exit 1
if [[ -z $bounded ]] || ((bounded < 1 || (processors > 1 && bounded >= processors))); then
    echo "./play asked for '$bounded' jobs on $processors processors"
    exit 1
fi
chosen=$(jobs_asked CMAKE_BUILD_PARALLEL_LEVEL=3) || exit 1
[[ $chosen == 3 ]] || { echo "./play asked for '$chosen' jobs where CMAKE_BUILD_PARALLEL_LEVEL was 3"; exit 1; }
"$root/play" --help | grep -q CMAKE_BUILD_PARALLEL_LEVEL || { echo "./play --help does not name CMAKE_BUILD_PARALLEL_LEVEL"; exit 1; }
