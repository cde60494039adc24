#!/usr/bin/env python3
"""Looks for the players' security tokens and session ids in what the long runs wrote down.

Usage: tests/soak/secrets_in_logs.py PATH...

A PATH is a log file or a folder. In a folder every data directory that it holds (one with a `keystore`, as `soak
--keep` keeps them) gives its device's security token, and its local server's database the digests of the tokens and
sessions that it handed out; the data directory's own logs (its breadcrumbs and crash reports) are searched with the
other files. Every other file in a folder is a log. A session id is known only by its digest, so each run of 32
hexadecimal digits, and each UUID, in a log is hashed and looked up. Exits 1 if a secret is found, or if no secret was
known to look for.
"""
import hashlib
import os
import re
import sqlite3
import sys

HEXADECIMAL = re.compile(rb'(?<![0-9a-fA-F])[0-9a-f]{32}(?![0-9a-fA-F])')
UUID = re.compile(rb'[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}')
# The fields that carry the secrets, in case a log quotes a request.
FIELDS = re.compile(rb'session_id|security_token|session_token', re.IGNORECASE)
# A fuzzer's log names the words that it tried, the readers' own field names among them: `DE: "word"-` in a line of
# its progress, and `"word" # Uses: N` in the dictionary that it recommends at its end. Those quote no request.
FUZZER_WORDS = re.compile(rb'DE: (?:"(?:[^"\\\n]|\\.)*"-)+|^"(?:[^"\\\n]|\\.)*" # Uses: \d+$', re.MULTILINE)
DATA_LOGS = ('breadcrumb', 'crashes')


def read_data_directory(directory, tokens, digests):
    attributes = os.path.join(directory, 'keystore', 'attributes')
    for name in os.listdir(attributes) if os.path.isdir(attributes) else []:
        if name.endswith('ClientToken.value'):
            with open(os.path.join(attributes, name)) as value:
                tokens.add(value.read().strip().strip('"'))
    database = os.path.join(directory, 'server.sqlite')
    if os.path.isfile(database):
        try:
            connection = sqlite3.connect(f'file:{database}?mode=ro', uri=True)
            for table in ('tokens', 'sessions'):
                digests.update(row[0] for row in connection.execute(f'SELECT digest FROM {table}'))
            connection.close()
        except sqlite3.Error as error:
            print(f'{database}: {error}', file=sys.stderr)


def gather(paths):
    tokens, digests, logs, starts = set(), set(), [], 0
    for path in paths:
        if os.path.isfile(path):
            logs.append(path)
            continue
        for directory, folders, files in os.walk(path):
            if 'keystore' in folders:
                starts += 1
                read_data_directory(directory, tokens, digests)
                for name in DATA_LOGS:
                    for inner, _, names in os.walk(os.path.join(directory, name)):
                        logs += [os.path.join(inner, file) for file in names]
                folders.clear()
            else:
                logs += [os.path.join(directory, file) for file in files]
    return tokens, digests, logs, starts


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tokens, digests, logs, starts = gather(sys.argv[1:])
    found, size = 0, 0
    for log in logs:
        with open(log, 'rb') as file:
            text = file.read()
        size += len(text)
        candidates = set(HEXADECIMAL.findall(text)) | set(UUID.findall(text))
        secrets = {token.encode() for token in tokens if token and token.encode() in text}
        secrets |= {candidate for candidate in candidates if hashlib.sha256(candidate).hexdigest() in digests}
        for secret in sorted(secrets):
            print(f'{log}: a secret, {secret.decode()}')
        quoted = FUZZER_WORDS.sub(b'', text)
        for field in FIELDS.finditer(quoted):
            print(f'{log}: {quoted[max(0, field.start() - 60):field.end() + 60]!r}')
        found += len(secrets) + len(FIELDS.findall(quoted))
    print(f'{starts} data directories, {len(tokens)} security tokens and {len(digests)} digests of tokens and '
          f'sessions; {len(logs)} logs of {size} bytes: {found} found')
    sys.exit(1 if found or not (tokens or digests) else 0)


if __name__ == '__main__':
    main()
