#!/usr/bin/python3
"""Creates DBF tables with python3-dbf from a JSON description.

    write_with_dbf.py DESCRIPTION.json

The description: {"tables": [{"path", "type", "codepage", "fields",
"records"}]}. type is a python3-dbf table type (db3, fp, vfp, clp) or db4;
fields are {"name", "type", "width", "decimals"}; records are
{"deleted": bool, "values": [...]} with every value written as Table's
getString() gives it back: numbers as text, logicals "T"/"F"/"", dates
"yyyymmdd"/"", date-times "yyyymmddhhmmss", memos as their text.

python3-dbf cannot write dBASE IV tables: db4 is made as a dBASE III table
and then converted here (version byte 0x8B, memo file rewritten in the
dBASE IV block layout).
"""

import datetime
import decimal
import json
import os
import sys

import dbf

DB4_BLOCK = 512


def field_definition(f):
    kind = f["type"]
    if kind == "C":
        return "%s C(%d)" % (f["name"], f["width"])
    if kind in ("N", "F"):
        return "%s %s(%d,%d)" % (f["name"], kind, f["width"], f["decimals"])
    # The other types have a fixed size (python3-dbf gives B and Y no decimals).
    return "%s %s" % (f["name"], kind)


def python_value(f, text):
    kind = f["type"]
    if kind in ("C", "M"):
        return text
    if kind in ("N", "F"):
        if text == "":
            return None
        return int(text) if f["decimals"] == 0 else float(text)
    if kind == "L":
        return {"T": True, "F": False, "": None}[text]
    if kind == "D":
        if text == "":
            return None
        return datetime.date(int(text[0:4]), int(text[4:6]), int(text[6:8]))
    if kind == "T":
        if text == "":
            return None
        return datetime.datetime.strptime(text, "%Y%m%d%H%M%S")
    if kind == "I":
        return int(text)
    if kind == "Y":
        return decimal.Decimal(text)
    if kind == "B":
        return float(text)
    raise ValueError("no conversion for field type " + kind)


def memo_path(table_path, ext):
    base = os.path.splitext(table_path)[0]
    for candidate in (base + ext.lower(), base + ext.upper()):
        if os.path.exists(candidate):
            return candidate
    raise FileNotFoundError(base + ext)


def convert_to_db4(table_path):
    # dBASE IV memo file: block 0 holds the next free block (little-endian)
    # and, at offset 20, the block size; each memo starts at a block with
    # FF FF 08 00 and a little-endian length that counts those 8 bytes.
    with open(table_path, "rb") as f:
        data = bytearray(f.read())
    header_length = int.from_bytes(data[8:10], "little")
    record_length = int.from_bytes(data[10:12], "little")
    count = int.from_bytes(data[4:8], "little")
    memo_fields = []
    pos, offset = 32, 1
    while data[pos] != 0x0D:
        width = data[pos + 16]
        if chr(data[pos + 11]) == "M":
            memo_fields.append((offset, width))
        offset += width
        pos += 32

    dbt = memo_path(table_path, ".dbt")
    with open(dbt, "rb") as f:
        old = f.read()
    new = bytearray(DB4_BLOCK)
    for r in range(count):
        start = header_length + r * record_length
        for off, width in memo_fields:
            raw = bytes(data[start + off : start + off + width]).strip()
            block = int(raw) if raw else 0
            if block == 0:
                continue
            text = old[block * 512 :].split(b"\x1a", 1)[0]
            ref = len(new) // DB4_BLOCK
            entry = b"\xff\xff\x08\x00" + (len(text) + 8).to_bytes(4, "little") + text
            entry += b"\0" * (-len(entry) % DB4_BLOCK)
            new += entry
            data[start + off : start + off + width] = str(ref).rjust(width).encode("ascii")
    new[0:4] = (len(new) // DB4_BLOCK).to_bytes(4, "little")
    new[20:22] = DB4_BLOCK.to_bytes(2, "little")
    data[0] = 0x8B
    with open(table_path, "wb") as f:
        f.write(data)
    with open(dbt, "wb") as f:
        f.write(new)


def write_table(desc):
    path = desc["path"]
    kind = desc["type"]
    fields = desc["fields"]
    declarations = "; ".join(field_definition(f) for f in fields)
    table = dbf.Table(
        path, declarations, dbf_type="db3" if kind == "db4" else kind, codepage=desc["codepage"]
    )
    table.open(dbf.READ_WRITE)
    for record in desc["records"]:
        table.append(tuple(python_value(f, v) for f, v in zip(fields, record["values"])))
        if record.get("deleted"):
            dbf.delete(table[-1])
    table.close()
    if kind == "db4":
        convert_to_db4(path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        description = json.load(f)
    for desc in description["tables"]:
        write_table(desc)


if __name__ == "__main__":
    main()
