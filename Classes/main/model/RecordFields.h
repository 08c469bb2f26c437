#pragma once
// Records list their fields once, as X-macro lists of (type, name, default); the classes
// declare the fields from the lists, and the tests check defaults and copies from the same
// lists.  A copy list names (name) only.
#define RECORD_DECLARE_FIELD(type, name, init) type name = init;
#define RECORD_COPY_FIELD(name) copy->name = name;

// A plain row record: a CCObject with the fields of the list and nothing else (the file that
// expands it includes "engine/base/CCObject.h").
#define RECORD_ROW_CLASS(Name, FIELDS)     \
    class Name : public engine::CCObject { \
    public:                                \
        Name() = default;                  \
        ~Name() override = default;        \
        FIELDS(RECORD_DECLARE_FIELD)       \
    };
