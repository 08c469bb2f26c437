#pragma once
// What the toolkit fuzz targets share: an application that launches nothing (the targets drive
// the director themselves) and the input read as a byte stream.
#include <cstddef>
#include <cstdint>

#include "engine/platform/CCApplication.h"

namespace fuzzsupport {

class HeadlessApp : public engine::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The bytes as a stream; past the end every read answers 0.  Targets derive their own readers.
struct ByteStream {
    ByteStream(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
};

}  // namespace fuzzsupport
