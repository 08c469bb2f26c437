#pragma once
// The first argument of a message box: the text of the plain box (null allowed), or the record
// that an extended box reads.  Both convert implicitly, so every call site passing a text
// compiles unchanged.
#include <cstddef>

namespace engine {
class CCObject;
}

class MessageBoxArg {
public:
    MessageBoxArg(const char* text) : m_text(text) {}                                // NOLINT: implicit
    MessageBoxArg(engine::CCObject* record) : m_record(record), m_isRecord(true) {}  // NOLINT
    MessageBoxArg(std::nullptr_t) {}                                                 // NOLINT: a null text

    // The text, or null (also for a record).
    const char* text() const { return m_text; }
    engine::CCObject* record() const { return m_record; }
    bool isRecord() const { return m_isRecord; }

private:
    const char* m_text = nullptr;
    engine::CCObject* m_record = nullptr;
    bool m_isRecord = false;
};
