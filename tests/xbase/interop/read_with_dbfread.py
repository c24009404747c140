#!/usr/bin/python3
"""Prints a DBF table, as dbfread sees it, as JSON on standard output.

    read_with_dbfread.py TABLE [ENCODING]

Without ENCODING dbfread picks the code page from the table's language
driver byte; the one used is reported. Values: text and memos as strings,
numbers as JSON numbers (currency as a decimal string), logicals as
true/false/null, dates as "yyyymmdd", date-times as "yyyymmddhhmmss", empty
dates and numbers as null. Live and deleted records are listed apart, each
in file order, because that is how dbfread hands them out.
"""

import datetime
import decimal
import json
import os
import sys

import dbfread


def plain(value):
    if isinstance(value, datetime.datetime):
        return value.strftime("%Y%m%d%H%M%S")
    if isinstance(value, datetime.date):
        return value.strftime("%Y%m%d")
    if isinstance(value, decimal.Decimal):
        return str(value)
    if isinstance(value, bytes):
        return value.hex()
    return value


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    encoding = sys.argv[2] if len(sys.argv) == 3 else None
    table = dbfread.DBF(sys.argv[1], encoding=encoding, char_decode_errors="strict")
    names = table.field_names
    out = {
        "version": table.header.dbversion,
        "language_driver": table.header.language_driver,
        "encoding": table.encoding,
        "memo_file": os.path.basename(table.memofilename) if table.memofilename else None,
        "fields": [
            {"name": f.name, "type": f.type, "length": f.length, "decimals": f.decimal_count}
            for f in table.fields
        ],
        "records": [[plain(r[n]) for n in names] for r in table],
        "deleted": [[plain(r[n]) for n in names] for r in table.deleted],
    }
    # ASCII output with \u escapes: no dependence on the locale's encoding.
    json.dump(out, sys.stdout, ensure_ascii=True)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
