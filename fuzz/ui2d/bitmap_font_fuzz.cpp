// Bytes become a bitmap font and a label text: byte 0 chooses the wrap width (0 = off),
// byte 1 the alignment and whether lines break anywhere; the rest is split at its first NUL
// into the .fnt text (written to a scratch file) and the label's UTF-8 text.  The font is
// parsed, the text laid out, wrapped and aligned, then laid out again at another scale.
// Nothing may crash, hang or leak.  (The director's purge of the cache is tested in ui2d_tests.)
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCBMFontConfiguration.h"
#include "engine/labels/CCLabelBMFont.h"
#include "engine/platform/GLRecorder.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "fuzz/FuzzScratch.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace bitmap_font_fuzz {

namespace {

std::string g_fontPath;

}  // namespace

ENGINE_FUZZ_INITIALIZE(bitmap_font_fuzz)(int*, char***) {
    static engine::DiscardLogSink* discard = new engine::DiscardLogSink();
    engine::setLogSink(discard);
    engine::markMainThread();
    g_fontPath = fuzzsupport::makeScratchDir("bitmap_font_fuzz") + "/font.fnt";
    return 0;
}

ENGINE_FUZZ_TARGET(bitmap_font_fuzz)(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const float width = data[0] == 0 ? -1.0f : static_cast<float>(data[0]);
    const int alignment = data[1] % 3;
    const bool breakAnywhere = (data[1] & 0x80) != 0;
    const char* rest = reinterpret_cast<const char*>(data + 2);
    const size_t restSize = size - 2;
    const void* nul = std::memchr(rest, 0, restSize);
    const size_t fontSize = nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - rest) : restSize;
    const std::string text = nul != nullptr ? std::string(rest + fontSize + 1, restSize - fontSize - 1) : std::string();
    {
        std::ofstream out(g_fontPath, std::ios::binary | std::ios::trunc);
        out.write(rest, static_cast<std::streamsize>(fontSize));
    }

    // The director (and its shader cache) lives for the whole run; each input gets a pool of
    // its own and an empty configuration cache.
    engine::gl::ScopedRecorder gl(engine::gl::ScopedRecorder::Mode::Count);
    engine::CCDirector::sharedDirector();
    engine::CCPoolManager::sharedPoolManager()->push();
    if (engine::CCLabelBMFont* label =
            engine::CCLabelBMFont::createWithLayout(text.c_str(), g_fontPath.c_str(), width, alignment, engine::CCPoint())) {
        label->setBreakAnywhere(breakAnywhere);
        label->setScale(0.5f);
        label->setString("");
        label->setString(text.c_str());
        label->visit();
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    engine::FNTConfigRemoveCache();
    return 0;
}

}  // namespace bitmap_font_fuzz
