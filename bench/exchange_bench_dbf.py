#!/usr/bin/python3
"""The import benchmark's peer: python3-dbf appends the rows of the CSV that
exchange_bench --keep leaves to a new FoxPro table with its memo file (the
address file's 23 fields at their widths), then builds an index on
UPPER(LNAME+FNAME). Prints the seconds of each step, rows a second and the
peak memory.

    exchange_bench_dbf.py CSV DIR
"""

import csv
import os
import resource
import sys
import time

import dbf

FIELDS = (
    "LNAME C(30); FNAME C(30); MIDDLE C(1); PREFIX C(12); TITLE C(30); ORG C(30); "
    "STREET C(40); STREET2 C(40); CITY C(30); STATE C(20); ZIP C(10); COUNTRY C(30); "
    "DATE C(15); PHONE C(30); PHONE2 C(30); FAX C(40); EMAIL C(40); CODES C(30); "
    "USER1 C(40); USER2 C(40); TAG C(8); ISDEL L; MEMO M"
)


def peak_mib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss // 1024


def main():
    source, folder = sys.argv[1], sys.argv[2]
    path = os.path.join(folder, "PEER.DBF")
    for ext in (".DBF", ".FPT"):
        if os.path.exists(path[:-4] + ext):
            os.remove(path[:-4] + ext)
    start = time.monotonic()
    table = dbf.Table(path, FIELDS, dbf_type="fp", codepage="cp1252")
    table.open(mode=dbf.READ_WRITE)
    rows = 0
    with open(source, newline="", encoding="utf-8") as f:
        reader = csv.reader(f)
        header = next(reader)
        isdel = header.index("ISDEL")
        for row in reader:
            values = list(row)
            values[isdel] = values[isdel] == "T"
            table.append(tuple(values))
            rows += 1
    appended = time.monotonic() - start
    print(
        "python3-dbf append %d rows: %.3f s, %.0f rows/s, peak %d MiB"
        % (rows, appended, rows / appended, peak_mib())
    )
    start = time.monotonic()
    index = table.create_index(lambda rec: (rec.lname.upper(), rec.fname.upper()))
    indexed = time.monotonic() - start
    print(
        "python3-dbf index on UPPER(LNAME+FNAME) (in memory, %d keys): %.3f s, peak %d MiB"
        % (len(index), indexed, peak_mib())
    )
    print("python3-dbf total: %.3f s" % (appended + indexed))
    table.close()
    for ext in (".DBF", ".FPT"):
        os.remove(path[:-4] + ext)


if __name__ == "__main__":
    main()
