#!/bin/bash
# The search of the long runs' logs for secrets: a device's token or a quoted request is found, while a fuzzer's log,
# which names the readers' field names among the words that it tried, passes.
set -u
search=$(dirname "${BASH_SOURCE[0]}")/secrets_in_logs.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/kept/start-1/keystore/attributes"
token=0f3c2a9e61b84d7c9a5e2b1d4c6f8a07
printf '"%s"' "$token" > "$work/kept/start-1/keystore/attributes/ZarnClientToken.value"
fuzzer='#58527	REDUCE cov: 2223 ft: 4598 corp: 348/21Kb lim: 201 exec/s: 3657 rss: 515Mb L: 199/199 MS: 2 CMP-InsertRepeatedBytes- DE: "security_token"-
#58575	NEW    cov: 2223 ft: 4609 corp: 349/21Kb lim: 201 exec/s: 3660 rss: 515Mb L: 45/199 MS: 3 CopyPart-DE: "session_id"-"\x00\x01"-
###### Recommended dictionary. ######
"null" # Uses: 765
"security_token" # Uses: 620
###### End of recommended dictionary. ######'
failed=0
# Each case: what the log holds, the status that the search must end with, and what that shows.
while IFS='|' read -r text status what; do
    printf '%b\n' "$text" > "$work/run.log"
    python3 "$search" "$work/kept" "$work/run.log" > "$work/told" 2>&1
    got=$?
    if [ $got = "$status" ]; then echo "ok: $what"; else echo "NO: $what (exit $got): $(cat "$work/told")"; failed=1; fi
done << CASES
${fuzzer//$'\n'/\\n}|0|a fuzzer's log, naming the field names among the words that it tried, holds no secret
[Info] Login answered for $token|1|a device's token in a log is found
[Debug] POST /login {"security_token": "elsewhere"}|1|a request quoted with its token's field is found
${fuzzer//$'\n'/\\n}\n[Debug] {"session_id": "x"}|1|and so is one quoted in a fuzzer's log
CASES
exit $failed
