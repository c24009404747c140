#!/usr/bin/python3
"""SQLite side of the index benchmark.

Loads the rows index_bench generated (DIR/addressesN.csv) into an SQLite
table and times the same work: creating 26 indexes on the expressions of the
address tags, then 10,000 random prefix lookups through the LNAME index, a
filtered count through it, and 100,000 inserts with all 26 indexes kept up.
Then the edits index_bench wrote (DIR/editsN.csv: 100,000 last names spread
over the file) and the churn (DIR/churnN.csv: as many random edits of
indexed fields as there are rows, in 20 transactions, as the engine opens
the file 20 times). The engine's figures (DIR/index_bench.tsv) are printed
beside SQLite's with their ratio where the engine has measured the same
thing.

Equivalents, approximate: values are stored trimmed, so the blank padding of
the DBF keys is not reproduced; xBase's minus (a's trailing blanks moved to
the end) becomes rtrim(a) || b; SQLite's upper() folds ASCII letters only;
DELETED() becomes a 'deleted' column that is 0 throughout.

Usage: index_bench_sqlite.py [--dir DIR] [--keep] [COUNT ...]
"""

import argparse
import csv
import os
import random
import sqlite3
import sys
import tempfile
import time

# (tag, SQL expression) in the order of the engine's tags.
INDEXES = [
    ("NAME", "upper(rtrim(lname) || fname)"),
    ("LNAME", "upper(lname) || upper(fname)"),
    ("FNAME", "upper(fname)"),
    ("TITLE", "upper(title)"),
    ("ORG", "upper(org)"),
    ("STREET", "upper(street)"),
    ("STREET2", "upper(street2)"),
    ("CITY", "upper(city || state)"),
    ("STATE", "upper(state)"),
    ("ZIP", "upper(zip)"),
    ("COUNTRY", "upper(country)"),
    ("PHONE", "upper(phone)"),
    ("PHONE2", "upper(phone2)"),
    ("EMAIL", "upper(email)"),
    ("FAX", "upper(fax)"),
    ("USER1", "upper(user1)"),
    ("USER2", "upper(user2)"),
    ("DATE", "upper(date)"),
    ("TAG", "upper(tag)"),
    ("CODES", "upper(codes)"),
    ("PREFIX", "upper(prefix)"),
    ("MIDDLE", "upper(middle)"),
    ("DELETED", "deleted"),
    ("STATEZIP", "upper(rtrim(state) || zip)"),
    ("ISDEL", "isdel"),
    ("NOTISDEL", "(NOT isdel)"),
]
LNAME_KEY = "upper(lname) || upper(fname)"  # must match the LNAME index exactly

# Memory SQLite may use for its page cache and sorting, about the engine's
# default budget for keys.
CACHE_KIB = 512 * 1024

SEEKS = 10_000
INSERTS = 100_000


def read_rows(csv_path):
    with open(csv_path, newline="", encoding="utf-8") as f:
        reader = csv.reader(f)
        header = next(reader)
        rows = [tuple(r) + (0,) for r in reader]  # the 'deleted' column
    return header + ["deleted"], rows


def open_database(db_path):
    for suffix in ("", "-journal"):
        if os.path.exists(db_path + suffix):
            os.remove(db_path + suffix)
    db = sqlite3.connect(db_path, isolation_level=None)
    db.execute(f"PRAGMA cache_size = -{CACHE_KIB}")
    return db


def timed(fn):
    start = time.perf_counter()
    result = fn()
    return time.perf_counter() - start, result


def load(db, columns, rows):
    types = {"isdel": "INTEGER", "deleted": "INTEGER"}
    db.execute("CREATE TABLE addr (%s)" % ", ".join(f"{c} {types.get(c, 'TEXT')}" for c in columns))
    insert = "INSERT INTO addr VALUES (%s)" % ", ".join("?" * len(columns))
    db.execute("BEGIN")
    db.executemany(insert, rows)
    db.execute("COMMIT")


def create_indexes(db):
    db.execute("BEGIN")
    for tag, expression in INDEXES:
        db.execute(f"CREATE INDEX {tag.lower()} ON addr ({expression})")
    db.execute("COMMIT")


def random_seeks(db, rows, lname_column):
    """First row at or after a random upper-case last-name prefix."""
    rng = random.Random(1997)
    names = sorted({r[lname_column] for r in rows if r[lname_column]})
    prefixes = [rng.choice(names)[: rng.randint(1, 4)].upper() for _ in range(SEEKS)]
    query = f"SELECT rowid FROM addr WHERE {LNAME_KEY} >= ? ORDER BY {LNAME_KEY} LIMIT 1"
    plan = " ".join(str(r[-1]) for r in db.execute("EXPLAIN QUERY PLAN " + query, ("A",)))

    def run():
        found = 0
        for p in prefixes:
            if db.execute(query, (p,)).fetchone() is not None:
                found += 1
        return found

    seconds, found = timed(run)
    return seconds, f"{found} found; plan: {plan}"


def filter_count(db):
    """UPPER(LNAME)="JO" .and. !ISDEL, through the LNAME index."""
    query = (f"SELECT count(*) FROM addr WHERE {LNAME_KEY} >= 'JO' AND {LNAME_KEY} < 'JP'"
             " AND NOT isdel")
    plan = " ".join(str(r[-1]) for r in db.execute("EXPLAIN QUERY PLAN " + query))
    seconds, count = timed(lambda: db.execute(query).fetchone()[0])
    return seconds, f"{count} counted; plan: {plan}"


def inserts(db, columns, rows):
    """The generated rows again, with all 26 indexes kept up, in one transaction."""
    more = [rows[i % len(rows)] for i in range(INSERTS)]
    insert = "INSERT INTO addr VALUES (%s)" % ", ".join("?" * len(columns))

    def run():
        db.execute("BEGIN")
        db.executemany(insert, more)
        db.execute("COMMIT")

    seconds, _ = timed(run)
    return seconds, "one transaction, the generated rows again"


def read_edits(path):
    with open(path, newline="", encoding="utf-8") as f:
        return [(int(r[0]), r[1], r[2]) for r in csv.reader(f)]


def updates(db, edits, transactions=1):
    """UPDATE ... WHERE rowid = ? for each edit, with every index kept up."""
    def run():
        for t in range(transactions):
            db.execute("BEGIN")
            for rowid, column, value in edits[len(edits) * t // transactions:
                                              len(edits) * (t + 1) // transactions]:
                db.execute(f"UPDATE addr SET {column} = ? WHERE rowid = ?", (value, rowid))
            db.execute("COMMIT")

    seconds, _ = timed(run)
    return seconds


def engine_figures(directory):
    figures = {}
    path = os.path.join(directory, "index_bench.tsv")
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split("\t")
                if len(parts) == 3:
                    figures[(int(parts[0]), parts[1])] = float(parts[2])
    return figures


def compare(label, engine, sqlite_seconds, note=""):
    if engine is None:
        line = f"{label}: SQLite {sqlite_seconds:.3f} s (engine: not measured yet)"
    else:
        line = (f"{label}: engine {engine:.3f} s, SQLite {sqlite_seconds:.3f} s, "
                f"SQLite/engine {sqlite_seconds / engine:.1f}x")
    print(line + (f"  [{note}]" if note else ""))


def run(count, directory, engine, keep):
    csv_path = os.path.join(directory, f"addresses{count}.csv")
    db_path = os.path.join(directory, f"addresses{count}.db")
    if not os.path.exists(csv_path):
        print(f"{csv_path} is missing: run index_bench {count} --dir {directory} first",
              file=sys.stderr)
        return False
    print(f"== SQLite {sqlite3.sqlite_version}, {count} records ==")
    columns, rows = read_rows(csv_path)
    db = open_database(db_path)
    seconds, _ = timed(lambda: load(db, columns, rows))
    size_before = os.path.getsize(db_path)
    print(f"load rows (not compared): {seconds:.3f} s")

    seconds, _ = timed(lambda: create_indexes(db))
    compare(f"build {len(INDEXES)} indexes", engine.get((count, "build_tags")), seconds)
    index_mb = (os.path.getsize(db_path) - size_before) / 1e6
    engine_mb = engine.get((count, "index_mb"))
    print(f"index size: SQLite {index_mb:.1f} MB (database growth)"
          + (f", engine {engine_mb:.1f} MB" if engine_mb is not None else ""))

    lname = columns.index("lname")
    seconds, note = random_seeks(db, rows, lname)
    compare(f"{SEEKS} random seeks", engine.get((count, "random_seeks")), seconds, note)
    seconds, note = filter_count(db)
    compare("filter count through LNAME", engine.get((count, "filter_count")), seconds, note)
    edit_files = []
    for name, label, transactions in (("edits", "edits of one indexed field", 1),
                                      ("churn", "random edits in 20 transactions", 20)):
        path = os.path.join(directory, f"{name}{count}.csv")
        if not os.path.exists(path):
            continue
        edit_files.append(path)
        edits = read_edits(path)
        size_before = os.path.getsize(db_path)
        seconds = updates(db, edits, transactions)
        key = "edits_with_tags" if name == "edits" else "churn"
        compare(f"{len(edits)} {label}", engine.get((count, key)), seconds)
        if name == "churn":
            print(f"database growth during the churn: {(os.path.getsize(db_path) - size_before) / 1e6:.1f} MB")
    # Last, as it adds rows the edits above do not expect.
    seconds, note = inserts(db, columns, rows)
    compare(f"{INSERTS} inserts with {len(INDEXES)} indexes",
            engine.get((count, "appends_with_tags")), seconds, note)
    db.close()
    if not keep:
        for path in [db_path, csv_path] + edit_files:
            os.remove(path)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("counts", nargs="*", type=int, default=[100_000, 1_000_000])
    parser.add_argument("--dir", default=os.path.join(tempfile.gettempdir(), "velmontra-bench"))
    parser.add_argument("--keep", action="store_true", help="keep the CSV and database files")
    args = parser.parse_args()
    engine = engine_figures(args.dir)
    ok = all([run(count, args.dir, engine, args.keep) for count in sorted(args.counts)])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
