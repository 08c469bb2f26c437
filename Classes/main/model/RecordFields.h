#pragma once
// Records list their fields once, as X-macro lists of (type, name, default); the classes
// declare the fields from the lists, and the tests check defaults and copies from the same
// lists.  A copy list names (name) only.
#define RECORD_DECLARE_FIELD(type, name, init) type name = init;
#define RECORD_COPY_FIELD(name) copy->name = name;
