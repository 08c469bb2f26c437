#!/usr/bin/env python3
"""Generates the protocol's round-trip test tables, the message catalogue registry and the
fuzz seeds from the reviewed manifest.

  gen_tests.py --manifest-dir DIR --keys common,s8 --out DIR        test tables (C++)
  gen_tests.py --manifest-dir DIR --keys common,s8 --registry FILE  catalogue registry (C++)
  gen_tests.py --manifest-dir DIR --keys common,s8 --seeds DIR      one fuzz seed per message
  gen_tests.py --manifest-dir DIR --keys common,s8 --fields FILE    per-message field table (C++)

For each message of each file, the table row carries:
  - a builder that sets every field through its real accessor (so the compiler checks every
    accessor name), with fixed values: int32 7n+1 (negated when n is a multiple of 3), int64
    2^33+n, bool true, double n+0.5, string "s<n>" plus a 0xFF byte, enum its last value,
    two elements per repeated field, sub-messages filled recursively (n = field number);
  - the expected bytes of that message, written by the independent encoder below from the
    wire rules (number order, unpacked repeats, ten-byte negative int32, little-endian
    doubles), never by the runtime;
  - one clear function per required field, one per sub-message path to a required field,
    and the checks of the default instance.
Python 3 standard library only.
"""
import argparse
import os
import struct
import sys

CPP_KEYWORDS = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "class", "compl", "const", "constexpr", "const_cast", "continue",
    "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit",
    "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
    "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
    "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "return", "short",
    "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template",
    "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union",
    "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while",
}
MAX_SELF_DEPTH = 3
CATALOGUE_SIZE = 310


def read_tsv(path):
    with open(path, encoding="utf-8") as f:
        rows = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    return rows[1:]


class Schema:
    def __init__(self, manifest_dir, keys):
        self.keys = keys
        self.catalogue = read_tsv(os.path.join(manifest_dir, "catalogue.tsv"))
        self.position = {r[1]: int(r[0]) for r in self.catalogue}
        self.enums = {}
        for r in read_tsv(os.path.join(manifest_dir, "enums.tsv")):
            self.enums.setdefault(r[0], []).append((int(r[1]), r[2]))
        self.messages = {}   # name -> list of (number, field, label, type)
        self.file_of = {}
        self.order = []
        for key in keys:
            for msg, number, field, label, typ, *_ in read_tsv(os.path.join(manifest_dir, key + ".tsv")):
                if msg not in self.messages:
                    self.messages[msg] = []
                    self.file_of[msg] = key
                    self.order.append(msg)
                if number != "-":
                    self.messages[msg].append((int(number), field, label, typ))
        for m in self.messages:
            self.messages[m].sort()

    def required_path(self, msg, seen=()):
        """Accessor chain to the first required field at any depth, or None."""
        if msg in seen:
            return None
        for number, field, label, typ in self.messages[msg]:
            if label == "required":
                return [("clear", field)]
        for number, field, label, typ in self.messages[msg]:
            kind, _, ref = typ.partition(" ")
            if kind == "message":
                sub = self.required_path(ref, seen + (msg,))
                if sub is not None:
                    return [("rep" if label == "repeated" else "one", field)] + sub
        return None


def accessor(field):
    return field + "_" if field in CPP_KEYWORDS else field


# ---- the independent encoder -------------------------------------------------------------

def varint(v):
    v &= (1 << 64) - 1
    out = bytearray()
    while True:
        b = v & 0x7F
        v >>= 7
        if v:
            out.append(b | 0x80)
        else:
            out.append(b)
            return bytes(out)


def tag(number, wire):
    return varint((number << 3) | wire)


def int32_value(n):
    v = 7 * n + 1
    return -v if n % 3 == 0 else v


def values(schema, n, typ, label):
    """The values the builder sets for field number n: a list (two for repeated fields)."""
    kind, _, ref = typ.partition(" ")
    count = 2 if label == "repeated" else 1
    if typ == "int32":
        return [int32_value(n) + k for k in range(count)]
    if typ == "int64":
        return [(1 << 33) + n + k for k in range(count)]
    if typ == "bool":
        return [True, False][:count]
    if typ == "double":
        return [n + 0.5 + k for k in range(count)]
    if typ == "string":
        return [(p + str(n)).encode() + b"\xff" for p in ("s", "t")[:count]]
    if kind == "enum":
        vals = schema.enums[ref]
        return [vals[-1], vals[0]][:count]
    raise ValueError(typ)


def encode(schema, msg, depth=0):
    out = bytearray()
    for number, field, label, typ in schema.messages[msg]:
        kind, _, ref = typ.partition(" ")
        if kind == "message":
            if ref == msg and depth >= MAX_SELF_DEPTH:
                continue
            for _ in range(2 if label == "repeated" else 1):
                body = encode(schema, ref, depth + 1 if ref == msg else 0)
                out += tag(number, 2) + varint(len(body)) + body
            continue
        for v in values(schema, number, typ, label):
            if typ in ("int32", "int64"):
                out += tag(number, 0) + varint(v)
            elif typ == "bool":
                out += tag(number, 0) + varint(1 if v else 0)
            elif typ == "double":
                out += tag(number, 1) + struct.pack("<d", v)
            elif typ == "string":
                out += tag(number, 2) + varint(len(v)) + v
            else:  # enum: (number, name)
                out += tag(number, 0) + varint(v[0])
    return bytes(out)


# ---- C++ emission -----------------------------------------------------------------------

def cpp_bytes(data):
    if not data:
        return "{0}", 0
    items = ", ".join("0x%02X" % b for b in data)
    return "{%s}" % items, len(data)


def cpp_value(typ, v):
    if typ == "int32":
        return "INT32_C(%d)" % v
    if typ == "int64":
        return "INT64_C(%d)" % v
    if typ == "bool":
        return "true" if v else "false"
    if typ == "double":
        return repr(v)
    if typ == "string":
        return 'std::string("%s", %d)' % ("".join("\\x%02X" % b if b >= 0x80 else chr(b) for b in v), len(v))
    return "qp::%s" % v[1]


def emit_builder(schema, msg):
    lines = ["void build_%s(qp::%s* m, int depth) {" % (msg, msg), "    (void)m;", "    (void)depth;"]
    for number, field, label, typ in schema.messages[msg]:
        kind, _, ref = typ.partition(" ")
        a = accessor(field)
        if kind == "message":
            nxt = "depth + 1" if ref == msg else "0"
            guard = "if (depth < %d) " % MAX_SELF_DEPTH if ref == msg else ""
            if label == "repeated":
                lines.append("    %sfor (int k = 0; k < 2; ++k) build_%s(m->add_%s(), %s);" % (guard, ref, a, nxt))
            else:
                lines.append("    %sbuild_%s(m->mutable_%s(), %s);" % (guard, ref, a, nxt))
            continue
        for v in values(schema, number, typ, label):
            verb = "add" if label == "repeated" else "set"
            lines.append("    m->%s_%s(%s);" % (verb, a, cpp_value(typ, v)))
    lines.append("}")
    return "\n".join(lines)


def emit_row_functions(schema, msg):
    out = []
    req = [(f, l) for _, f, l, _ in schema.messages[msg] if l == "required"]
    out.append("const RequiredClear kRequired_%s[] = {" % msg)
    for f, _ in req:
        out.append('    {"%s", [](google::protobuf::MessageLite* p) { static_cast<qp::%s*>(p)->clear_%s(); }},'
                   % (f, msg, accessor(f)))
    out.append('    {nullptr, nullptr},')
    out.append("};")
    out.append("const RequiredClear kNested_%s[] = {" % msg)
    for number, field, label, typ in schema.messages[msg]:
        kind, _, ref = typ.partition(" ")
        if kind != "message":
            continue
        if ref == msg:
            continue  # a self-recursive field is never required and adds no new path
        path = schema.required_path(ref)
        if path is None:
            continue
        chain = "static_cast<qp::%s*>(p)->%s" % (msg, "mutable_%s(0)" % accessor(field) if label == "repeated"
                                                  else "mutable_%s()" % accessor(field))
        for step, f in path:
            if step == "clear":
                chain += "->clear_%s()" % accessor(f)
            elif step == "rep":
                chain += "->mutable_%s(0)" % accessor(f)
            else:
                chain += "->mutable_%s()" % accessor(f)
        names = field + "." + ".".join(f for _, f in path)
        out.append('    {"%s", [](google::protobuf::MessageLite* p) { %s; }},' % (names, chain))
    out.append('    {nullptr, nullptr},')
    out.append("};")
    out.append("void checkDefaults_%s() {" % msg)
    out.append("    const qp::%s& d = qp::%s::default_instance();" % (msg, msg))
    out.append("    EXPECT_EQ(d.ByteSizeLong(), 0u);")
    for number, field, label, typ in schema.messages[msg]:
        kind, _, ref = typ.partition(" ")
        a = accessor(field)
        if label == "repeated":
            out.append("    EXPECT_EQ(d.%s_size(), 0);" % a)
        else:
            out.append("    EXPECT_FALSE(d.has_%s());" % a)
            if kind == "enum":
                out.append("    EXPECT_EQ(d.%s(), qp::%s);" % (a, schema.enums[ref][0][1]))
    out.append("}")
    return "\n".join(out)


def own_required(schema, msg):
    return any(l == "required" for _, _, l, _ in schema.messages[msg])


def emit_table(schema, key):
    msgs = [m for m in schema.order if schema.file_of[m] == key]
    out = ["// Generated by tools/protoschema/gen_tests.py from the manifest; do not edit.",
           '#include <gtest/gtest.h>', "", "#include <cstdint>", "#include <string>", "",
           '#include "tests/main/protocol/support/RoundTrip.h"',
           '#include "tests/main/protocol/generated_builders.h"', "",
           "namespace q7prototest {", "namespace gen {", "namespace qp = ::Q7::Protocol;", ""]
    for m in msgs:
        out.append(emit_builder(schema, m))
        out.append("")
    out.append("namespace {")
    for m in msgs:
        data, n = cpp_bytes(encode(schema, m))
        out.append("const unsigned char kLiteral_%s[] = %s;" % (m, data))
        out.append(emit_row_functions(schema, m))
        out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const RoundTripRow kRows_%s[] = {" % key)
    for m in msgs:
        data, n = cpp_bytes(encode(schema, m))
        out.append("    {%d, \"%s\", kLiteral_%s, %du, %s," % (schema.position[m], m, m, n,
                                                             "true" if own_required(schema, m) else "false"))
        out.append("     []() -> google::protobuf::MessageLite* { return new qp::%s; }," % m)
        out.append("     [](google::protobuf::MessageLite* p) { build_%s(static_cast<qp::%s*>(p), 0); }," % (m, m))
        out.append("     [](const google::protobuf::MessageLite& p) -> const std::string& {"
                   " return static_cast<const qp::%s&>(p).unknown_fields(); }," % m)
        out.append("     []() -> const google::protobuf::MessageLite& { return qp::%s::default_instance(); }," % m)
        out.append("     kRequired_%s, kNested_%s, checkDefaults_%s}," % (m, m, m))
    out.append("};")
    out.append("const RoundTripTable kTable_%s = {\"%s\", kRows_%s, sizeof(kRows_%s) / sizeof(kRows_%s[0])};"
               % (key, key, key, key, key))
    out.append("")
    out.append("}  // namespace gen")
    out.append("")
    out.append("TEST(ProtoRoundTrip, %s) {" % key)
    out.append("    runRoundTripTable(gen::kTable_%s);" % key)
    out.append("}")
    out.append("")
    out.append("}  // namespace q7prototest")
    return "\n".join(out) + "\n"


def emit_builders_header(schema):
    out = ["// Generated by tools/protoschema/gen_tests.py from the manifest; do not edit.",
           "#pragma once", '#include "Classes/main/protocol/Kelvoran.pb.h"',
           '#include "tests/main/protocol/support/RoundTrip.h"', "",
           "namespace q7prototest {", "namespace gen {", ""]
    out.append("// build_X sets every field of an X; self-nested levels stop at depth %d." % MAX_SELF_DEPTH)
    for m in schema.order:
        out.append("void build_%s(::Q7::Protocol::%s* m, int depth);" % (m, m))
    for key in schema.keys:
        out.append("extern const RoundTripTable kTable_%s;" % key)
    out.append("// Every table, one per message file.")
    out.append("extern const RoundTripTable* const kAllTables[];")
    out.append("extern const size_t kAllTableCount;")
    out.append("")
    out.append("}  // namespace gen")
    out.append("}  // namespace q7prototest")
    return "\n".join(out) + "\n"


def emit_tables_index(schema):
    out = ["// Generated by tools/protoschema/gen_tests.py from the manifest; do not edit.",
           '#include "tests/main/protocol/generated_builders.h"', "",
           "namespace q7prototest {", "namespace gen {",
           "const RoundTripTable* const kAllTables[] = {"]
    for key in schema.keys:
        out.append("    &kTable_%s," % key)
    out.append("};")
    out.append("const size_t kAllTableCount = sizeof(kAllTables) / sizeof(kAllTables[0]);")
    out.append("}  // namespace gen")
    out.append("}  // namespace q7prototest")
    return "\n".join(out) + "\n"


def emit_enum_table(schema):
    out = ["// Generated by tools/protoschema/gen_tests.py from enums.tsv; do not edit.",
           '#include "tests/main/protocol/support/RoundTrip.h"',
           '#include "Classes/main/protocol/Kelvoran.pb.h"', "",
           "namespace q7prototest {", "namespace gen {", "namespace {"]
    for name, vals in schema.enums.items():
        out.append("const int kValues_%s[] = {%s};" % (name, ", ".join(str(v) for v, _ in vals)))
    out.append("}  // namespace")
    out.append("const EnumRow kEnumRows[] = {")
    for name, vals in schema.enums.items():
        out.append('    {"%s", [](int v) { return ::Q7::Protocol::%s_IsValid(v); }, kValues_%s, %d,'
                   ' static_cast<int>(::Q7::Protocol::%s_MIN), static_cast<int>(::Q7::Protocol::%s_MAX)},'
                   % (name, name, name, len(vals), name, name))
    out.append("};")
    out.append("const size_t kEnumRowCount = sizeof(kEnumRows) / sizeof(kEnumRows[0]);")
    out.append("}  // namespace gen")
    out.append("}  // namespace q7prototest")
    return "\n".join(out) + "\n"


def emit_registry(schema):
    out = ["// Generated by tools/protoschema/gen_tests.py from the manifest; do not edit.",
           '#include "Classes/main/protocol/ProtocolCatalogue.h"', "",
           '#include "Classes/main/protocol/Kelvoran.pb.h"', "",
           "namespace q7proto {", "namespace {", "namespace qp = ::Q7::Protocol;",
           "const CatalogueEntry kEntries[] = {"]
    for pos, name, subsystem, fname in schema.catalogue:
        if name in schema.messages:
            out.append('    {%s, "%s", []() -> google::protobuf::MessageLite* { return new qp::%s; }},'
                       % (pos, name, name))
        else:
            out.append('    {%s, "%s", nullptr},' % (pos, name))
    out.append("};")
    out.append("}  // namespace")
    out.append("const CatalogueEntry* catalogueEntries() { return kEntries; }")
    out.append("size_t catalogueSize() { return sizeof(kEntries) / sizeof(kEntries[0]); }")
    out.append("}  // namespace q7proto")
    return "\n".join(out) + "\n"


FIELD_KINDS = {"int32": "Int32", "int64": "Int64", "bool": "Bool", "double": "Double", "string": "String"}


def emit_field_table(schema):
    """Every message's fields by number, kind, label and (for a record) the record's row, for
    code that walks a body's wire form without the runtime's reflection (lite classes have
    none): tools/message-lies/MessageFields.h declares the rows."""
    index = {m: i for i, m in enumerate(schema.order)}
    out = ["// Generated by tools/protoschema/gen_tests.py from the manifest; do not edit.",
           '#include "tools/message-lies/MessageFields.h"', "",
           "namespace messagelies {", "namespace {"]
    for m in schema.order:
        fields = schema.messages[m]
        if not fields:
            continue
        out.append("const FieldRow kFields_%s[] = {" % m)
        for number, field, label, typ in fields:
            kind, _, ref = typ.partition(" ")
            if kind == "message":
                row = "FieldKind::Message, %d" % index[ref]
            elif kind == "enum":
                row = "FieldKind::Enum, -1"
            else:
                row = "FieldKind::%s, -1" % FIELD_KINDS[typ]
            out.append('    {%d, "%s", %s, %s},' % (number, field, row, "true" if label == "repeated" else "false"))
        out.append("};")
    out.append("}  // namespace")
    out.append("const MessageRow kMessageRows[] = {")
    for m in schema.order:
        n = len(schema.messages[m])
        out.append('    {"%s", %s, %d},' % (m, "kFields_%s" % m if n else "nullptr", n))
    out.append("};")
    out.append("const size_t kMessageRowCount = sizeof(kMessageRows) / sizeof(kMessageRows[0]);")
    out.append("}  // namespace messagelies")
    return "\n".join(out) + "\n"


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--manifest-dir", required=True)
    ap.add_argument("--keys", required=True, help="message files, e.g. common,s8")
    ap.add_argument("--out", help="folder for the test tables")
    ap.add_argument("--registry", help="file for the catalogue registry")
    ap.add_argument("--seeds", help="folder for the fuzz seeds")
    ap.add_argument("--fields", help="file for the per-message field table")
    args = ap.parse_args()
    schema = Schema(args.manifest_dir, args.keys.split(","))
    if len(schema.catalogue) != CATALOGUE_SIZE:
        sys.exit("catalogue has %d rows" % len(schema.catalogue))

    if args.out:
        os.makedirs(args.out, exist_ok=True)
        for key in schema.keys:
            write_if_changed(os.path.join(args.out, "round_trip_%s.cpp" % key), emit_table(schema, key))
        write_if_changed(os.path.join(args.out, "generated_builders.h"), emit_builders_header(schema))
        write_if_changed(os.path.join(args.out, "round_trip_tables.cpp"), emit_tables_index(schema))
        write_if_changed(os.path.join(args.out, "enum_table.cpp"), emit_enum_table(schema))
    if args.registry:
        write_if_changed(args.registry, emit_registry(schema))
    if args.fields:
        write_if_changed(args.fields, emit_field_table(schema))
    if args.seeds:
        os.makedirs(args.seeds, exist_ok=True)
        for m in schema.order:
            index = schema.position[m] - 1
            data = struct.pack("<H", index) + encode(schema, m)
            with open(os.path.join(args.seeds, "%03d_%s" % (schema.position[m], m)), "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
