#!/usr/bin/env bash
# render_sound.sh RECIPE INSTRUMENTS OUTPUT.wav: mixes the layers of a recipe. docs/motion.md describes the form.
set -euf -o pipefail

recipe=$1
instruments=$2
output=$3
work=$(mktemp -d)
trap 'rm -r "$work"' EXIT

readonly lane_count=8
layers=()
finish=(norm -9)
loop_length=

fail() {
    echo "$recipe: $1" >&2
    exit 1
}

calculate() {
    LC_ALL=C awk "BEGIN { printf \"%.5f\", $1 }"
}

# generate FILE EFFECT...
generate() {
    sox -R -V1 -r 44100 -n -c 1 -b 32 "$@"
}

# The instrument's effects, with F1 to F5 replaced by the note's harmonics.
voicing() {
    LC_ALL=C awk -v name="$1" -v note="$2" '$1 == name && note ~ /^[A-G]#?[0-8]$/ {
        semitone = index("C.D.EF.G.A.B", substr(note, 1, 1)) - 1 + (note ~ /#/) + 12 * substr(note, length(note))
        for (n = 1; n <= 5; n++) gsub("F" n, sprintf("%.2f", n * 440 * 2 ^ ((semitone - 57) / 12)))
        $1 = ""
        print
    }' "$instruments"
}

# Notes ring on under the ones that follow, so they are dealt out to lanes that are mixed later.
add_notes() {
    local instrument=$1 gain=$2 start=$3 step=$4
    shift 4
    local notes=("$@") prefix=$work/${#layers[@]} fit=() effects
    if ((${#notes[@]} > lane_count)); then
        local slot
        slot=$(calculate "$lane_count * $step")
        fit=(pad 0 "$slot" fade h 0 "$slot" 0.02)
    fi
    for ((lane = 0; lane < lane_count && lane < ${#notes[@]}; lane++)); do
        local files=()
        for ((i = lane; i < ${#notes[@]}; i += lane_count)); do
            files+=("$prefix-note-${notes[i]}.wav")
            [[ -e ${files[-1]} ]] && continue
            effects="trim 0 0.05"
            [[ ${notes[i]} == - ]] || effects=$(voicing "$instrument" "${notes[i]}")
            [[ $effects ]] || fail "cannot play ${notes[i]} on $instrument"
            generate "${files[-1]}" $effects gain "$gain" "${fit[@]}"
        done
        layers+=("$prefix-lane-$lane.wav")
        sox -R -V1 "${files[@]}" "${layers[-1]}" pad "$(calculate "$start + $lane * $step")"
    done
}

while read -a words || ((${#words[@]})); do
    case ${words[0]:-#} in
    \#*) ;;
    synth)
        layers+=("$work/${#layers[@]}.wav")
        generate "${layers[-1]}" "${words[@]}"
        ;;
    notes) add_notes "${words[@]:1}" ;;
    finish) finish=("${words[@]:1}") ;;
    loop) loop_length=${words[1]} ;;
    *) fail "a line cannot begin with ${words[0]}" ;;
    esac
done <"$recipe"
((${#layers[@]})) || fail "there is nothing to hear"

generate "$work/silence.wav" trim 0 0.01
sox -R -V1 -m "$work/silence.wav" "${layers[@]}" "$work/mix.wav" norm -12 "${finish[@]}"
if [[ $loop_length ]]; then
    # What rings past the end is heard at the start, so that the loop has no seam.
    sox -R -V1 "$work/mix.wav" "$work/tail.wav" pad 0 "$loop_length" trim "$loop_length"
    sox -R -V1 -m -v 1 "$work/mix.wav" -v 1 "$work/tail.wav" "$work/loop.wav" trim 0 "$loop_length"
    mv "$work/loop.wav" "$work/mix.wav"
fi
mkdir -p "$(dirname "$output")"
sox -R -V1 -D "$work/mix.wav" -b 16 "$output"
