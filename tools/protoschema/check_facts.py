#!/usr/bin/env python3
"""Checks the protocol manifest on its own, without the extractor or protoc.

  check_facts.py --manifest-dir DIR

- catalogue.tsv: positions 1 to 310 once each, every name once, each position in the range
  of its subsystem (8: 1-41, 9: 42-109, 10: 110-172, 11: 173-232, 12: 233-310), and each
  message's file either the common file or the file of its subsystem;
- the field manifests (<key>.tsv of each present file): every message in the catalogue under
  that file and defined once; inside a message, numbers and names unique and numbers valid;
  every catalogue message of a present file defined there;
- facts.tsv: the documents' prose statements, as rows  message  kind  value  source:
    fields N | required N | optional N | repeated N  how many fields of that label
    numbers LIST            exactly these field numbers
    unused LIST             exactly these numbers between 1 and the highest are unused
    required_numbers LIST   exactly these numbers are required
    all_required -          every field is required
    empty -                 the message has no fields
    number NAME=N           field NAME has number N
  LIST is comma-separated numbers and ranges (11,12,23-30).
Python 3 standard library only.
"""
import argparse
import os
import sys

RANGES = {8: (1, 41), 9: (42, 109), 10: (110, 172), 11: (173, 232), 12: (233, 310)}
COMMON = "Kelvoran_common.proto"


def read_tsv(path):
    with open(path, encoding="utf-8") as f:
        rows = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    return rows[1:]


def number_list(text):
    out = set()
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.update(range(int(a), int(b) + 1))
        else:
            out.add(int(part))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--manifest-dir", required=True)
    args = ap.parse_args()
    d = args.manifest_dir
    errors = []

    catalogue = read_tsv(os.path.join(d, "catalogue.tsv"))
    file_of = {}
    positions = []
    for pos, msg, subsystem, fname in catalogue:
        pos, subsystem = int(pos), int(subsystem)
        positions.append(pos)
        if msg in file_of:
            errors.append("catalogue names %s twice" % msg)
        file_of[msg] = fname
        lo, hi = RANGES.get(subsystem, (0, -1))
        if not lo <= pos <= hi:
            errors.append("catalogue %d %s: outside the range of subsystem %d" % (pos, msg, subsystem))
        if fname not in (COMMON, "Kelvoran_s%d.proto" % subsystem):
            errors.append("catalogue %d %s: file %s" % (pos, msg, fname))
    if sorted(positions) != list(range(1, 311)):
        errors.append("catalogue positions are not 1 to 310 once each (%d rows)" % len(positions))

    fields = {}        # message -> list of (number, name, label, type)
    defined_in = {}
    present = []
    for fname in sorted(set(file_of.values())):
        key = fname[len("Kelvoran_"):-len(".proto")]
        path = os.path.join(d, key + ".tsv")
        if not os.path.exists(path):
            continue
        present.append(fname)
        for row in read_tsv(path):
            msg, number, name, label, typ = row[:5]
            if msg in defined_in and defined_in[msg] != fname:
                errors.append("%s defined in %s and %s" % (msg, defined_in[msg], fname))
            defined_in[msg] = fname
            if file_of.get(msg) != fname:
                errors.append("%s in %s.tsv, catalogue says %s" % (msg, key, file_of.get(msg)))
            lst = fields.setdefault(msg, [])
            if number == "-":
                if name != "-" or label != "-" or typ != "-":
                    errors.append("%s: empty-message row with content" % msg)
                continue
            n = int(number)
            if not (1 <= n <= 536870911) or 19000 <= n <= 19999:
                errors.append("%s: invalid field number %d" % (msg, n))
            if label not in ("required", "optional", "repeated"):
                errors.append("%s.%s: label %s" % (msg, name, label))
            lst.append((n, name, label, typ))
    for msg, lst in fields.items():
        nums = [f[0] for f in lst]
        names = [f[1] for f in lst]
        if len(set(nums)) != len(nums):
            errors.append("%s: a field number appears twice" % msg)
        if len(set(names)) != len(names):
            errors.append("%s: a field name appears twice" % msg)
    for msg, fname in file_of.items():
        if fname in present and msg not in defined_in:
            errors.append("%s (catalogue, %s) is not in its manifest" % (msg, fname))
    for msg, lst in fields.items():
        for n, name, label, typ in lst:
            kind, _, ref = typ.partition(" ")
            if kind == "message" and ref not in defined_in:
                errors.append("%s.%s: type %s is defined in no present manifest" % (msg, name, ref))

    facts = read_tsv(os.path.join(d, "facts.tsv"))
    for msg, kind, value, source in facts:
        where = "fact %s %s %s (%s)" % (msg, kind, value, source)
        if msg not in fields:
            errors.append(where + ": message not in any present manifest")
            continue
        lst = fields[msg]
        nums = {f[0] for f in lst}
        by_label = {l: {f[0] for f in lst if f[2] == l} for l in ("required", "optional", "repeated")}
        if kind == "fields":
            ok = len(lst) == int(value)
        elif kind in by_label:
            ok = len(by_label[kind]) == int(value)
        elif kind == "numbers":
            ok = nums == number_list(value)
        elif kind == "unused":
            ok = bool(nums) and set(range(1, max(nums) + 1)) - nums == number_list(value)
        elif kind == "required_numbers":
            ok = by_label["required"] == number_list(value)
        elif kind == "all_required":
            ok = bool(lst) and all(f[2] == "required" for f in lst)
        elif kind == "empty":
            ok = not lst
        elif kind == "number":
            name, _, n = value.partition("=")
            ok = any(f[1] == name and f[0] == int(n) for f in lst)
        else:
            errors.append(where + ": unknown kind")
            continue
        if not ok:
            errors.append(where + ": does not hold")

    for e in errors:
        print("error: " + e)
    print("catalogue=%d manifests=%s messages=%d facts=%d errors=%d"
          % (len(catalogue), ",".join(present), len(fields), len(facts), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
