# Sourced by the fuzzing scripts. The fuzzer names each input that it keeps, and each finding, by the SHA-1 of its
# bytes, and says nothing when it cannot write one: on a full disk its kept inputs are left empty and its finding too,
# though it says that the finding was written. So what it kept is checked against those names.

# The kilobytes free on the disk of a folder.
free_kilobytes() {
    df --output=avail -k "$1" 2> /dev/null | tail -1 | tr -d ' '
}

# Whether a file holds the bytes that its name, ending in their SHA-1, says.
whole() {
    [ -f "$1" ] && [ "$(sha1sum < "$1" | cut -c1-40)" = "${1: -40}" ]
}

# check_kept NAME LOG CORPUS: says what the run of the program NAME, which printed LOG and kept its new inputs in the
# folder CORPUS, could not keep whole: its cut inputs are removed, and a finding's bytes are given where the fuzzer
# printed them. Fails when anything was lost.
check_kept() {
    local name=$1 log=$2 corpus=$3 cut=0 lost=0 file finding bytes
    for file in "$corpus"/*; do
        if [ -f "$file" ] && ! whole "$file"; then
            rm -f "$file"
            cut=$((cut + 1))
        fi
    done
    if [ $cut -gt 0 ]; then
        echo "$name: $cut of the inputs that it kept could not be written whole to $corpus ($(free_kilobytes "$corpus") KB free there): they are removed; run it again once there is room"
        lost=1
    fi
    while read -r finding; do
        if ! whole "$finding"; then
            bytes=$(sed -n 's/^Base64: //p' "$log" | head -1)
            if [ -n "$bytes" ]; then
                bytes="its bytes in Base64 are $bytes"
            else
                bytes="the input was too long for the fuzzer to print; run it again once there is room"
            fi
            echo "$name: its finding could not be written whole to $finding ($(free_kilobytes "$(dirname "$finding")") KB free there): $bytes"
            lost=1
        fi
    done < <(sed -n 's/.*Test unit written to //p' "$log")
    return $lost
}
