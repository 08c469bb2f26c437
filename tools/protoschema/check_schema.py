#!/usr/bin/env python3
"""Checks the protocol's .proto files against the reviewed manifest.

  check_schema.py --protoc PROTOC --proto-dir DIR --manifest-dir DIR [--protobuf-include DIR]

Compiles the present Kelvoran_*.proto files to a descriptor set with protoc, decodes the set
with protoc against google/protobuf/descriptor.proto, and compares, in both directions:
every message, every field (number, name, label, type) and every enum value with the
manifest (one <key>.tsv per present file, enums.tsv, catalogue.tsv).  Also checks each file's
syntax, package and optimize_for, that files import only the common file, that no field is
packed, defaulted, grouped, bytes, an extension or in a oneof, and that every catalogue
message of a present file is defined in exactly that file.  Prints the totals as
  messages=… enums=… enum_values=… fields=… required=… optional=… repeated=…
Exit status 0 when everything agrees.  Python 3 standard library only.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

PACKAGE = "Q7.Protocol"
COMMON = "Kelvoran_common.proto"
SCALARS = {"TYPE_INT32": "int32", "TYPE_INT64": "int64", "TYPE_BOOL": "bool",
           "TYPE_DOUBLE": "double", "TYPE_STRING": "string"}
LABELS = {"LABEL_REQUIRED": "required", "LABEL_OPTIONAL": "optional", "LABEL_REPEATED": "repeated"}


def parse_text_format(text):
    """Minimal reader of protoc's text output: nested blocks and `key: value` lines."""
    root = {}
    stack = [root]
    for raw in text.splitlines():
        line = raw.strip()
        if not line:
            continue
        if line.endswith("{"):
            key = line[:-1].strip()
            node = {}
            stack[-1].setdefault(key, []).append(node)
            stack.append(node)
        elif line == "}":
            stack.pop()
        else:
            key, _, value = line.partition(":")
            value = value.strip()
            if value.startswith('"'):
                value = bytes(value[1:-1], "utf-8").decode("unicode_escape")
            stack[-1].setdefault(key.strip(), []).append(value)
    return root


def one(node, key, default=None):
    values = node.get(key)
    return values[0] if values else default


def read_tsv(path):
    with open(path, encoding="utf-8") as f:
        rows = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    return rows[1:]


def find_protobuf_include(protoc, given):
    candidates = [given] if given else []
    candidates += [os.path.join(os.path.dirname(os.path.realpath(protoc)), "..", "include"),
                   "/usr/include", "/usr/local/include"]
    for c in candidates:
        if c and os.path.exists(os.path.join(c, "google", "protobuf", "descriptor.proto")):
            return c
    sys.exit("google/protobuf/descriptor.proto not found; pass --protobuf-include")


def header_statements(path):
    """The first three statements of a .proto file, comments skipped."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"//[^\n]*", "", f.read())
    return [s.strip() + ";" for s in text.split(";")[:3]]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--protoc", required=True)
    ap.add_argument("--proto-dir", required=True)
    ap.add_argument("--manifest-dir", required=True)
    ap.add_argument("--protobuf-include")
    args = ap.parse_args()

    errors = []
    proto_files = sorted(f for f in os.listdir(args.proto_dir) if re.match(r"^Kelvoran_\w+\.proto$", f))
    if COMMON not in proto_files:
        sys.exit("%s is missing" % COMMON)
    include = find_protobuf_include(args.protoc, args.protobuf_include)

    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "set.pb")
        subprocess.run([args.protoc, "-I" + args.proto_dir, "--descriptor_set_out=" + out] + proto_files,
                       check=True)
        with open(out, "rb") as f:
            decoded = subprocess.run(
                [args.protoc, "--decode=google.protobuf.FileDescriptorSet", "-I" + include,
                 "google/protobuf/descriptor.proto"],
                stdin=f, check=True, capture_output=True, text=True).stdout
    files = parse_text_format(decoded).get("file", [])

    # What the schema defines.
    schema_fields = {}       # (message, number) -> (field, label, type)
    schema_messages = {}     # message -> file
    schema_enums = {}        # (enum, number) -> value name
    for fd in files:
        fname = one(fd, "name")
        if header_statements(os.path.join(args.proto_dir, fname)) != [
                'syntax = "proto2";', "package %s;" % PACKAGE, "option optimize_for = LITE_RUNTIME;"]:
            errors.append("%s: does not start with syntax proto2, package %s, optimize_for LITE_RUNTIME"
                          % (fname, PACKAGE))
        if one(fd, "syntax", "proto2") != "proto2":
            errors.append("%s: syntax is %s" % (fname, one(fd, "syntax")))
        if one(fd, "package") != PACKAGE:
            errors.append("%s: package is %s" % (fname, one(fd, "package")))
        opts = one(fd, "options", {})
        if one(opts, "optimize_for") != "LITE_RUNTIME":
            errors.append("%s: optimize_for is not LITE_RUNTIME" % fname)
        deps = fd.get("dependency", [])
        if fname == COMMON and deps:
            errors.append("%s imports %s" % (fname, deps))
        if fname != COMMON and deps != [COMMON]:
            errors.append("%s imports %s, not only %s" % (fname, deps, COMMON))
        if fd.get("extension"):
            errors.append("%s declares extensions" % fname)
        for ed in fd.get("enum_type", []):
            ename = one(ed, "name")
            for v in ed.get("value", []):
                schema_enums[(ename, int(one(v, "number")))] = one(v, "name")
        for md in fd.get("message_type", []):
            mname = one(md, "name")
            if mname in schema_messages:
                errors.append("%s defined in %s and %s" % (mname, schema_messages[mname], fname))
            schema_messages[mname] = fname
            for key in ("nested_type", "enum_type", "extension", "oneof_decl", "extension_range"):
                if md.get(key):
                    errors.append("%s.%s: has %s" % (fname, mname, key))
            for fld in md.get("field", []):
                name = one(fld, "name")
                ftype = one(fld, "type")
                where = "%s.%s.%s" % (fname, mname, name)
                if ftype in SCALARS:
                    t = SCALARS[ftype]
                elif ftype in ("TYPE_ENUM", "TYPE_MESSAGE"):
                    tn = one(fld, "type_name")
                    if not tn.startswith("." + PACKAGE + "."):
                        errors.append("%s: type %s outside the package" % (where, tn))
                    t = "%s %s" % ("enum" if ftype == "TYPE_ENUM" else "message", tn.split(".")[-1])
                else:
                    errors.append("%s: type %s is not allowed" % (where, ftype))
                    t = ftype
                for forbidden in ("default_value", "oneof_index", "extendee"):
                    if fld.get(forbidden):
                        errors.append("%s: has %s" % (where, forbidden))
                if one(fld, "options", {}).get("packed"):
                    errors.append("%s: is declared packed" % where)
                schema_fields[(mname, int(one(fld, "number")))] = (name, LABELS[one(fld, "label")], t)
            if not md.get("field"):
                schema_fields.setdefault((mname, None), None)

    # What the manifest says, for the present files.
    manifest_fields = {}
    manifest_messages = {}
    for fname in proto_files:
        key = fname[len("Kelvoran_"):-len(".proto")]
        path = os.path.join(args.manifest_dir, key + ".tsv")
        if not os.path.exists(path):
            errors.append("%s has no manifest %s" % (fname, path))
            continue
        for row in read_tsv(path):
            msg, number, field, label, typ = row[:5]
            manifest_messages[msg] = fname
            if number == "-":
                manifest_fields[(msg, None)] = None
            else:
                manifest_fields[(msg, int(number))] = (field, label, typ)

    for k, v in manifest_fields.items():
        if k not in schema_fields:
            errors.append("manifest row not in the schema: %s %s %s" % (k[0], k[1], v))
        elif schema_fields[k] != v:
            errors.append("%s field %s: schema %s, manifest %s" % (k[0], k[1], schema_fields[k], v))
    for k, v in schema_fields.items():
        if k not in manifest_fields:
            errors.append("schema field not in the manifest: %s %s %s" % (k[0], k[1], v))
    for m, f in manifest_messages.items():
        if schema_messages.get(m) != f:
            errors.append("%s: manifest file %s, defined in %s" % (m, f, schema_messages.get(m)))

    manifest_enums = {(r[0], int(r[1])): r[2] for r in read_tsv(os.path.join(args.manifest_dir, "enums.tsv"))}
    for k in set(manifest_enums) | set(schema_enums):
        if manifest_enums.get(k) != schema_enums.get(k):
            errors.append("enum %s value %d: schema %s, manifest %s"
                          % (k[0], k[1], schema_enums.get(k), manifest_enums.get(k)))

    catalogue = read_tsv(os.path.join(args.manifest_dir, "catalogue.tsv"))
    present = set(proto_files)
    catalogued = set()
    for pos, msg, subsystem, fname in catalogue:
        catalogued.add(msg)
        if fname in present and schema_messages.get(msg) != fname:
            errors.append("catalogue %s %s belongs in %s, defined in %s"
                          % (pos, msg, fname, schema_messages.get(msg)))
    for m, f in schema_messages.items():
        if m not in catalogued:
            errors.append("%s (%s) is not in the catalogue" % (m, f))

    fields = [v for k, v in schema_fields.items() if k[1] is not None]
    counts = {l: sum(1 for v in fields if v[1] == l) for l in ("required", "optional", "repeated")}
    enums = {k[0] for k in schema_enums}
    for e in errors:
        print("error: " + e)
    print("files=%d catalogue_defined=%d/%d" % (len(proto_files), len(catalogued & set(schema_messages)),
                                                len(catalogue)))
    print("messages=%d enums=%d enum_values=%d fields=%d required=%d optional=%d repeated=%d"
          % (len(schema_messages), len(enums), len(schema_enums), len(fields),
             counts["required"], counts["optional"], counts["repeated"]))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
