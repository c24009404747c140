"""Kills reindex, index, bulk appends and bulk edits at random moments and checks what is
left with independent readers: every record and memo (python3-dbfread) and
the index (Perl XBase's index_dump), which must be right or reported stale.

Run through scripts/killtest, which builds the programs first.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import dbfread

TABLE = "K.DBF"
COMPANIONS = ("K.DBF", "K.FPT", "K.CDX")
EDIT_EVERY = 3  # the edit operation sets every third record's street


def read_records(path):
    """The live and the deleted records, each in physical order, memos read."""
    table = dbfread.DBF(path, encoding="cp1252", char_decode_errors="strict",
                        ignore_missing_memofile=False)
    live = [tuple(r.values()) for r in table]
    deleted = [tuple(r.values()) for r in table.deleted]
    # A kill in the middle of a write can leave part of a record after the
    # last whole one; it is no record (the engine counts whole ones only).
    tail = (os.path.getsize(path) - table.header.headerlen) % table.header.recordlen
    if tail > 1 and live:
        live.pop()
    return live, deleted


class _AnyMark(bytes):
    """A record mark that matches live and deleted records alike."""

    def __eq__(self, other):
        return other in (b" ", b"*")

    __hash__ = bytes.__hash__


def read_physical(path):
    """Every record in physical order, deleted ones included."""
    table = dbfread.DBF(path, encoding="cp1252", load=False)
    return [tuple(r.values()) for r in table._iter_records(_AnyMark(b" "))]


class Programs:
    def __init__(self, bin_dir, bench_dir, home):
        self.cli = os.path.join(bin_dir, "velmontra-cli")
        self.fill = os.path.join(bench_dir, "address_fill")
        self.env = dict(os.environ, VELMONTRA_HOME=home)

    def run(self, *args, check=True):
        done = subprocess.run(args, env=self.env, capture_output=True, text=True)
        if check and done.returncode != 0:
            raise SystemExit(f"killtest: {' '.join(args)} failed: {done.stderr.strip()}")
        return done

    def operation(self, name, table):
        if name == "reindex":
            return [self.cli, "reindex", table]
        if name == "index":
            return [self.cli, "index", table, "EXTRA", "UPPER(CITY)+ZIP"]
        if name == "edit":
            return [self.fill, table, "0", "--edit-every", str(EDIT_EVERY)]
        return [self.fill, table, "20000"]


def tag_expressions(programs, table):
    info = programs.run(programs.cli, "info", table).stdout
    tags = {}
    in_tags = False
    for line in info.splitlines():
        if line == "Tags:":
            in_tags = True
        elif in_tags and line.startswith("  "):
            name, expression = line.strip().split(" ", 1)
            tags[name] = expression
    return tags


def check_tag(cdx, tag, expression, physical, character_fields):
    """A tag walked by the independent reader covers every record once, in
    key order, and for a plain field key holds that field's value."""
    out = subprocess.run(["timeout", "300", "index_dump", "--type=char", cdx, tag],
                         capture_output=True, text=True, encoding="cp1252")
    entries = []
    for line in out.stdout.splitlines():
        key, _, recno = line.rpartition(" ")
        entries.append((key, int(recno)))
    problems = []
    if sorted(n for _, n in entries) != list(range(1, len(physical) + 1)):
        problems.append(f"tag {tag} does not hold every record exactly once")
    keys = [k.encode("cp1252") for k, _ in entries]
    if any(a > b for a, b in zip(keys, keys[1:])):
        problems.append(f"tag {tag} is out of order")
    plain = re.fullmatch(r"(UPPER\()?([A-Z0-9_]+)\)?", expression)
    if plain and plain.group(2) in character_fields:
        column = character_fields[plain.group(2)]
        for key, n in entries:
            value = str(physical[n - 1][column] or "").rstrip()
            if plain.group(1):
                value = value.upper()
            if key.rstrip() != value:
                problems.append(f"tag {tag}: record {n} has key {key!r}, field {value!r}")
                break
    return problems


def verify(programs, work, operation, before, rng):
    """Problems found in what a killed (or finished) run left."""
    table = os.path.join(work, TABLE)
    # A read-only open finishes or rolls back an interrupted pack.
    programs.run(programs.cli, "info", table)
    problems = []
    live, deleted = read_records(table)
    before_live, before_deleted, before_physical = before
    if operation == "reindex":
        if not (live == before_live and deleted in (before_deleted, [])):
            problems.append("records or memos differ from before and after the pack")
    elif operation == "index":
        if (live, deleted) != (before_live, before_deleted):
            problems.append("records or memos changed by an index build")
    elif operation == "edit":
        street = [f.name for f in dbfread.DBF(table, load=False).fields].index("STREET")
        for n, (now, was) in enumerate(zip(read_physical(table), before_physical), 1):
            edited = list(was)
            edited[street] = f"EDITED {n}"
            if now != was and not (n % EDIT_EVERY == 0 and list(now) == edited):
                problems.append(f"record {n} is neither as it was nor as edited")
                break
    else:
        appended = live[len(before_live):]
        if live[:len(before_live)] != before_live or deleted != before_deleted:
            problems.append("records or memos that were there before the append changed")
        elif appended != before_physical[:len(appended)]:
            problems.append("appended records are not whole")

    checked = programs.run(programs.cli, "check", table, check=False)
    if checked.returncode != 0:
        if not re.search(r"out of date|damaged|lacks the tag", checked.stderr):
            problems.append(f"check failed unexpectedly: {checked.stderr.strip()}")
        listed = programs.run(programs.cli, "list", table, "--order", "LNAME", check=False)
        if listed.returncode == 0:
            problems.append("a stale index was used by list --order")
        return problems, "stale"
    physical = read_physical(table)
    fields = dbfread.DBF(table, load=False).fields
    character_fields = {f.name: i for i, f in enumerate(fields) if f.type == "C"}
    tags = tag_expressions(programs, table)
    chosen = rng.sample(sorted(tags), min(3, len(tags)))
    for must in ("EXTRA", "STREET" if operation == "edit" else None):
        if must in tags and must not in chosen:
            chosen.append(must)
    for tag in chosen:
        problems += check_tag(os.path.join(work, "K.CDX"), tag, tags[tag], physical,
                              character_fields)
    return problems, "valid"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--bench", required=True)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--records", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    root = tempfile.mkdtemp(prefix="velmontra-killtest-")
    home, base, work = (os.path.join(root, d) for d in ("home", "base", "work"))
    for d in (home, base, work):
        os.makedirs(d)
    programs = Programs(args.bin, args.bench, home)
    print(f"killtest: seed {args.seed}, {args.records} records, in {root}", flush=True)
    programs.run(programs.cli, "create", os.path.join(base, TABLE))
    programs.run(programs.fill, os.path.join(base, TABLE), str(args.records),
                 "--delete-every", "10")
    before_live, before_deleted = read_records(os.path.join(base, TABLE))
    before = (before_live, before_deleted, read_physical(os.path.join(base, TABLE)))

    def fresh_copy():
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        for name in COMPANIONS:
            shutil.copy2(os.path.join(base, name), os.path.join(work, name))

    # How long each operation takes when left alone sets the window its
    # kills fall in.
    duration = {}
    for operation in ("reindex", "index", "append", "edit"):
        fresh_copy()
        start = time.monotonic()
        programs.run(*programs.operation(operation, os.path.join(work, TABLE)))
        duration[operation] = time.monotonic() - start

    failures = 0
    outcomes = {}
    for run in range(1, args.runs + 1):
        operation = rng.choice(("reindex", "index", "append", "edit"))
        delay = rng.uniform(0, duration[operation] * 1.1)
        fresh_copy()
        process = subprocess.Popen(programs.operation(operation, os.path.join(work, TABLE)),
                                   env=programs.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(delay)
        was_killed = process.poll() is None
        if was_killed:
            process.send_signal(signal.SIGKILL)
        process.wait()
        problems, index = verify(programs, work, operation, before, rng)
        key = f"{operation} {'killed' if was_killed else 'finished'}, index {index}"
        outcomes[key] = outcomes.get(key, 0) + 1
        status = "ok" if not problems else "FAILED"
        print(f"run {run}: {operation} at {delay:.2f}s "
              f"({'killed' if was_killed else 'finished'}), index {index}: {status}", flush=True)
        for problem in problems:
            print(f"    {problem}", flush=True)
        if problems:
            failures += 1
            shutil.copytree(work, os.path.join(root, f"failed-{run}"))
    for key in sorted(outcomes):
        print(f"  {outcomes[key]:4d}  {key}")
    print(f"{args.runs - failures} passed, {failures} failed")
    if failures == 0:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
