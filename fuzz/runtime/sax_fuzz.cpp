// The SAX adapter on arbitrary bytes: every string handed to the delegator is read whole,
// and start and end events must balance on success.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/support/CCSAXParser.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace sax_fuzz {

namespace {

class Checker : public engine::CCSAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        touch(name, std::strlen(name));
        for (const char** a = atts; *a != nullptr; a += 2) {
            if (a[1] == nullptr) abort();  // names and values come in pairs
            touch(a[0], std::strlen(a[0]));
            touch(a[1], std::strlen(a[1]));
        }
        ++depth;
        ++events;
    }
    void endElement(void*, const char* name) override {
        touch(name, std::strlen(name));
        if (--depth < 0) abort();
        ++events;
    }
    void textHandler(void*, const char* s, int len) override {
        if (len < 0) abort();
        touch(s, static_cast<size_t>(len));
        ++events;
    }

    int depth = 0;
    int events = 0;

private:
    void touch(const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) sum = sum + static_cast<unsigned char>(s[i]);
    }
    volatile unsigned sum = 0;
};

}  // namespace

ENGINE_FUZZ_TARGET(sax_fuzz)(const uint8_t* data, size_t size) {
    Checker checker;
    engine::CCSAXParser parser;
    parser.setDelegator(&checker);
    const bool ok = parser.parse(reinterpret_cast<const char*>(data), size);
    if (ok && checker.depth != 0) abort();
    if (!ok && checker.events != 0) abort();  // a failed parse delivers nothing
    return 0;
}

}  // namespace sax_fuzz
