// Bytes are a script of text-field operations: insert (a length byte, then that many bytes
// of any value), delete backward, secure entry on or off, and set the placeholder.  The text
// renderer answers false, so nothing is drawn.  After every step the field's character count
// must equal the UTF-8 character count of its input.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/platform/CCImage.h"
#include "engine/platform/GLRecorder.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "engine/text_input/CCTextFieldTTF.h"
#include "engine/textures/CCTexture2D.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace textfield_fuzz {

namespace {

bool refuse(engine::CCImage*, const engine::ccTextImageRequest&) { return false; }

int utf8Characters(const char* text) {
    int count = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(textfield_fuzz)(int*, char***) {
    static engine::DiscardLogSink* discard = new engine::DiscardLogSink();
    engine::setLogSink(discard);
    engine::markMainThread();
    engine::CCTexture2D::setTextImageRenderer(&refuse);
    return 0;
}

ENGINE_FUZZ_TARGET(textfield_fuzz)(const uint8_t* data, size_t size) {
    engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
    engine::CCPoolManager::sharedPoolManager()->push();
    engine::CCDirector::sharedDirector();
    {
        engine::CCTextFieldTTF* field =
            engine::CCTextFieldTTF::createWithPlaceHolder("name", engine::CCSize(0, 0), 0, "Helvetica", 12);
        size_t pos = 0;
        auto take = [&](size_t n) {
            std::string out;
            while (n-- > 0 && pos < size) out.push_back(static_cast<char>(data[pos++]));
            return out;
        };
        while (pos < size) {
            switch (data[pos++] % 4) {
                case 0: {
                    const size_t length = pos < size ? data[pos++] : 0;
                    const std::string bytes = take(length);
                    // Typed text travels as (bytes, length): no terminator is promised.
                    char* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
                    std::memcpy(copy, bytes.data(), bytes.size());
                    field->insertText(copy, static_cast<int>(bytes.size()));
                    std::free(copy);
                    break;
                }
                case 1:
                    field->deleteBackward();
                    break;
                case 2:
                    field->setSecureTextEntry(pos < size && (data[pos++] & 1) != 0);
                    break;
                default: {
                    const size_t length = pos < size ? data[pos++] : 0;
                    field->setPlaceHolder(take(length).c_str());
                    break;
                }
            }
            if (field->getCharCount() != utf8Characters(field->getString())) abort();
        }
    }
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->end();
    director->mainLoop();
    engine::CCPoolManager::purgePoolManager();
    return 0;
}

}  // namespace textfield_fuzz
