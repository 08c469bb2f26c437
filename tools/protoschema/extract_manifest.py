#!/usr/bin/env python3
"""Extracts the message schema of the game-server protocol from the design documents.

The documents describe every message with one Markdown table per message (or one shared
table for several messages of one form), and the enums with one summary table.  This tool
reads those tables and writes, or checks, the reviewed manifest in
Classes/main/protocol/manifest/:

  catalogue.tsv        position, message, subsystem and target .proto file of all messages
  common.tsv, s8.tsv … one row per field: message, number, field, label, type, section, source
  (enums.tsv is reviewed by hand: its value names are ours; --check compares its numbers.)

Usage:
  extract_manifest.py --spec DIR --write MANIFEST_DIR [--files common,s8]
  extract_manifest.py --spec DIR --check MANIFEST_DIR
  extract_manifest.py --spec DIR --emit-proto FILE_KEY     (a .proto skeleton on stdout)

Traps the reader handles:
  - column orders differ between documents (No.|Field|Label|Type, No.|Field|Type|Label,
    No.|Label|Type|Field); columns are found by their header names;
  - shared-form tables carry a Message column;
  - otherwise the message is named by the nearest preceding line that starts with
    `Name` or Message `Name`, up to six non-blank lines back;
  - type cells read `enum X`, `message X`, `X` (…) or a scalar name;
  - field names that are C++ keywords appear with a trailing underscore (typeid_, friend_);
    the manifest keeps the schema name (typeid, friend).

Python 3 standard library only.
"""
import argparse
import os
import re
import sys

PIECES = ["piece-03.md", "piece-04.md", "piece-05.md", "piece-06.md"]
SCALARS = {"int32", "int64", "bool", "double", "string"}
LABELS = {"required", "optional", "repeated"}
KEYWORD_FIELDS = {"typeid_": "typeid", "friend_": "friend"}

# The records that cross subsystem lines, and everything they embed, live in the common file.
COMMON = [
    "CharacterInfo", "RoutineActivityStatus", "Npc", "Equip", "Horse", "Magic",
    "MagicFragment", "Item", "Spirit", "Book", "Award", "Entity", "ShadowEntity",
    "NpcExpAward", "Others",
]
FILE_KEYS = ["common", "s8", "s9", "s10", "s11", "s12"]
FIELD_COLUMNS = ["message", "number", "field", "label", "type", "section", "source"]

PART_RE = re.compile(r"^# Part (\d+\.\d+):")
NAME_RE = re.compile(r"`([A-Za-z_][A-Za-z0-9_]*)`")


def proto_file_of(key):
    return "Kelvoran_%s.proto" % key


class Extracted:
    def __init__(self):
        self.catalogue = []      # (position, name, subsystem)
        self.fields = []         # dict rows
        self.empty = {}          # name -> (section, source)
        self.enums = []          # (name, [numbers], section, source)
        self.problems = []


def split_row(line):
    cells = line.strip().split("|")
    return [c.strip() for c in cells[1:-1]]


def parse_numbers(text):
    """'0, 1, 11 to 15, 21 to 24' or '1 to 4' or '1' -> sorted ints."""
    out = []
    for part in re.split(r",\s*|\s+and\s+", text):
        part = part.strip()
        if not part:
            continue
        m = re.match(r"^(-?\d+)\s+to\s+(-?\d+)$", part)
        if m:
            out.extend(range(int(m.group(1)), int(m.group(2)) + 1))
        elif re.match(r"^-?\d+$", part):
            out.append(int(part))
        else:
            raise ValueError("cannot read numbers from %r" % text)
    return sorted(out)


def read_catalogue(lines, fname, ex):
    pos_re = re.compile(r"^- Positions (\d+) to (\d+), subsystem (\d+) \(.*?\), (\d+) messages: (.*)$")
    for i, line in enumerate(lines):
        m = pos_re.match(line)
        if not m:
            continue
        first, last, subsystem, count = (int(m.group(k)) for k in (1, 2, 3, 4))
        names = NAME_RE.findall(m.group(5))
        if len(names) != count or last - first + 1 != count:
            ex.problems.append("%s:%d: catalogue line lists %d names for %d positions"
                               % (fname, i + 1, len(names), count))
        for k, n in enumerate(names):
            ex.catalogue.append((first + k, n, subsystem))


def read_enum_table(lines, fname, part_of, ex):
    for i, line in enumerate(lines):
        if not line.startswith("| Enum | Values |"):
            continue
        j = i + 2
        while j < len(lines) and lines[j].startswith("|"):
            cells = split_row(lines[j])
            name = NAME_RE.findall(cells[0])[0]
            ex.enums.append((name, parse_numbers(cells[1]), part_of[j], "%s:%d" % (fname, j + 1)))
            j += 1


def normalise_type(cell, enum_names, where, ex):
    text = re.sub(r"\(.*?\)", "", cell).strip()
    if text in SCALARS:
        return text
    names = NAME_RE.findall(text)
    if len(names) != 1:
        ex.problems.append("%s: cannot read type cell %r" % (where, cell))
        return "?"
    name = names[0]
    kind = "enum" if name in enum_names else "message"
    if text.startswith("enum ") and kind != "enum":
        ex.problems.append("%s: %r is written as an enum but is no enum" % (where, cell))
    if text.startswith("message ") and kind != "message":
        ex.problems.append("%s: %r is written as a message but is an enum" % (where, cell))
    return "%s %s" % (kind, name)


def message_above(lines, header_index):
    seen = 0
    k = header_index - 1
    while k >= 0 and seen < 6:
        line = lines[k]
        if line.strip():
            if line.startswith("|"):
                return None
            seen += 1
            m = re.match(r"^(?:Message )?`([A-Za-z_][A-Za-z0-9_]*)`", line)
            if m:
                return m.group(1)
        k -= 1
    return None


def read_field_tables(lines, fname, part_of, enum_names, ex):
    i = 0
    while i < len(lines):
        line = lines[i]
        if not (line.startswith("|") and i + 1 < len(lines) and lines[i + 1].startswith("|---")):
            i += 1
            continue
        header = split_row(line)
        if not {"No.", "Field", "Label", "Type"} <= set(header):
            i += 1
            continue
        col = {h: header.index(h) for h in header}
        shared = "Message" in col
        single = None if shared else message_above(lines, i)
        if not shared and single is None:
            ex.problems.append("%s:%d: no message name above the table" % (fname, i + 1))
        j = i + 2
        while j < len(lines) and lines[j].startswith("|"):
            cells = split_row(lines[j])
            where = "%s:%d" % (fname, j + 1)
            msg = NAME_RE.findall(cells[col["Message"]])[0] if shared else single
            field = cells[col["Field"]].strip("`")
            field = KEYWORD_FIELDS.get(field, field)
            label = cells[col["Label"]].lower()
            if label not in LABELS:
                ex.problems.append("%s: unknown label %r" % (where, label))
            try:
                number = int(cells[col["No."]])
            except ValueError:
                ex.problems.append("%s: unknown field number %r" % (where, cells[col["No."]]))
                number = -1
            ex.fields.append({
                "message": msg or "?", "number": str(number), "field": field, "label": label,
                "type": normalise_type(cells[col["Type"]], enum_names, where, ex),
                "section": part_of[j], "source": where,
            })
            j += 1
        i = j


def read_empty_messages(texts, ex):
    names = []
    for fname, lines, part_of in texts:
        for i, line in enumerate(lines):
            if line.startswith("Ten messages have no fields:"):
                names = NAME_RE.findall(line)
                fallback = (part_of[i], "%s:%d" % (fname, i + 1))
    for n in names:
        found = None
        for fname, lines, part_of in texts:
            for i, line in enumerate(lines):
                if (line.startswith("`") and ("`%s`" % n) in line and "messages have no fields" not in line
                        and re.search(r"no fields|without fields", line)):
                    found = (part_of[i], "%s:%d" % (fname, i + 1))
                    break
            if found:
                break
        ex.empty[n] = found or fallback


def extract(spec_dir):
    ex = Extracted()
    texts = []
    for fname in PIECES:
        path = os.path.join(spec_dir, fname)
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        part_of, part = [], "-"
        for line in lines:
            m = PART_RE.match(line)
            if m:
                part = m.group(1)
            elif line.startswith("# "):
                part = "-"
            part_of.append(part)
        texts.append((fname, lines, part_of))
    for fname, lines, part_of in texts:
        read_catalogue(lines, fname, ex)
        read_enum_table(lines, fname, part_of, ex)
    enum_names = {e[0] for e in ex.enums}
    for fname, lines, part_of in texts:
        read_field_tables(lines, fname, part_of, enum_names, ex)
    read_empty_messages(texts, ex)
    return ex


def catalogue_rows(ex):
    rows = []
    for pos, name, subsystem in sorted(ex.catalogue):
        key = "common" if name in COMMON else "s%d" % subsystem
        rows.append([str(pos), name, str(subsystem), proto_file_of(key)])
    return rows


def manifest_rows(ex, key):
    """Field rows of one target file, in catalogue order, each message's rows in table order."""
    file_of = {r[1]: r[3] for r in catalogue_rows(ex)}
    target = proto_file_of(key)
    by_msg = {}
    for row in ex.fields:
        by_msg.setdefault(row["message"], []).append(row)
    out = []
    for pos, name, _ in sorted(ex.catalogue):
        if file_of[name] != target:
            continue
        if name in by_msg:
            for r in by_msg[name]:
                out.append([r[c] for c in FIELD_COLUMNS])
        elif name in ex.empty:
            section, source = ex.empty[name]
            out.append([name, "-", "-", "-", "-", section, source])
        else:
            out.append([name, "?", "?", "?", "?", "?", "no table found"])
    return out


def read_tsv(path):
    with open(path, encoding="utf-8") as f:
        rows = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    return rows[1:]  # header


def write_tsv(path, header, rows):
    with open(path, "w", encoding="utf-8") as f:
        f.write("\t".join(header) + "\n")
        for r in rows:
            f.write("\t".join(r) + "\n")


def compare(label, want, have, key_cols):
    """Reports rows that differ; key_cols identify a row."""
    diffs = []
    wk = {tuple(r[c] for c in key_cols): r for r in want}
    hk = {tuple(r[c] for c in key_cols): r for r in have}
    for k in wk:
        if k not in hk:
            diffs.append("%s: missing from manifest: %s" % (label, "\t".join(wk[k])))
        elif wk[k] != hk[k]:
            diffs.append("%s: differs:\n    extracted %s\n    manifest  %s"
                         % (label, "\t".join(wk[k]), "\t".join(hk[k])))
    for k in hk:
        if k not in wk:
            diffs.append("%s: not in the documents: %s" % (label, "\t".join(hk[k])))
    return diffs


def emit_proto(ex, key, enum_value_names):
    rows = manifest_rows(ex, key)
    out = ['syntax = "proto2";', "package Q7.Protocol;", "option optimize_for = LITE_RUNTIME;", ""]
    if key != "common":
        out += ['import "Kelvoran_common.proto";', ""]
    if key == "common":
        for name, numbers, _, _ in ex.enums:
            out.append("enum %s {" % name)
            for n in numbers:
                out.append("  %s = %d;" % (enum_value_names.get((name, n), "%s_%d" % (name, n)), n))
            out.append("}")
            out.append("")
    current = None
    for msg, number, field, label, typ, _, _ in rows:
        if msg != current:
            if current is not None:
                out.append("}")
                out.append("")
            out.append("message %s {" % msg)
            current = msg
        if number == "-":
            continue
        t = typ.split(" ")[-1]
        out.append("  %s %s %s = %s;" % (label, t, field, number))
    if current is not None:
        out.append("}")
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--spec", required=True, help="folder of the design documents")
    ap.add_argument("--write", metavar="DIR")
    ap.add_argument("--files", default="common,s8", help="file keys to write (with --write)")
    ap.add_argument("--check", metavar="DIR")
    ap.add_argument("--emit-proto", metavar="KEY")
    ap.add_argument("--enums", metavar="TSV", help="enums.tsv for value names (with --emit-proto)")
    args = ap.parse_args()

    ex = extract(args.spec)
    status = 0
    if ex.problems:
        for p in ex.problems:
            print("problem: " + p)
        status = 1
    names = [n for _, n, _ in ex.catalogue]
    if len(set(names)) != len(names):
        print("problem: the catalogue names a message twice")
        status = 1
    report = sys.stderr if args.emit_proto else sys.stdout
    print("extracted: catalogue=%d messages_with_tables=%d fields=%d empty=%d enums=%d"
          % (len(ex.catalogue), len({r["message"] for r in ex.fields}), len(ex.fields),
             len(ex.empty), len(ex.enums)), file=report)

    if args.write:
        write_tsv(os.path.join(args.write, "catalogue.tsv"),
                  ["position", "message", "subsystem", "file"], catalogue_rows(ex))
        for key in args.files.split(","):
            write_tsv(os.path.join(args.write, key + ".tsv"), FIELD_COLUMNS, manifest_rows(ex, key))
        print("written: " + args.write)

    if args.emit_proto:
        names = {}
        if args.enums:
            for r in read_tsv(args.enums):
                names[(r[0], int(r[1]))] = r[2]
        sys.stderr.write("(proto skeleton of %s follows on stdout)\n" % args.emit_proto)
        sys.stdout.write(emit_proto(ex, args.emit_proto, names))

    if args.check:
        diffs = []
        cat = os.path.join(args.check, "catalogue.tsv")
        diffs += compare("catalogue.tsv", catalogue_rows(ex), read_tsv(cat), [1])
        for key in FILE_KEYS:
            path = os.path.join(args.check, key + ".tsv")
            if not os.path.exists(path):
                print("%s.tsv: not present, skipped" % key)
                continue
            # Rows are identified by message and field number (an empty message by its name).
            diffs += compare(key + ".tsv", manifest_rows(ex, key), read_tsv(path), [0, 1])
            print("%s.tsv: checked" % key)
        enum_path = os.path.join(args.check, "enums.tsv")
        have = {}
        for r in read_tsv(enum_path):
            have.setdefault(r[0], []).append(int(r[1]))
        for name, numbers, section, source in ex.enums:
            if sorted(have.get(name, [])) != numbers:
                diffs.append("enums.tsv: %s has %s, the documents %s (%s)"
                             % (name, sorted(have.get(name, [])), numbers, source))
        for name in have:
            if name not in {e[0] for e in ex.enums}:
                diffs.append("enums.tsv: %s is not in the documents" % name)
        print("enums.tsv: checked")
        for d in diffs:
            print(d)
        print("differences: %d" % len(diffs))
        if diffs:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
