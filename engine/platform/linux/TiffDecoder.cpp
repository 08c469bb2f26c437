// TIFF decoding with libtiff's RGBA interface, read from memory.  That interface gives
// associated (premultiplied) alpha for both kinds of alpha sample, so nothing is multiplied
// again here.
#include <tiffio.h>

#include <cstring>
#include <mutex>

#include "engine/platform/ImageCodecs.h"

namespace engine {
namespace platform {
namespace {

// A read cursor over bytes owned by the caller. The offset stays between 0 and length, because
// readProc clamps its count and seekProc refuses targets past the end.
struct MemoryFile {
    const unsigned char* data;
    toff_t length;
    toff_t offset;
};

// Copies what is left when libtiff asks for more than remains: with length 100 and offset 90, a
// request for 20 copies 10 and moves the offset to 100, and the next read answers 0.
tsize_t readProc(thandle_t handle, tdata_t buffer, tsize_t size) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->offset >= file->length) return 0;
    toff_t count = static_cast<toff_t>(size);
    if (count > file->length - file->offset) count = file->length - file->offset;
    memcpy(buffer, file->data + file->offset, static_cast<size_t>(count));
    file->offset += count;
    return static_cast<tsize_t>(count);
}

tsize_t writeProc(thandle_t, tdata_t, tsize_t) { return 0; }

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    // toff_t is unsigned: a negative relative offset arrives as its two's complement.
    toff_t base = 0;
    if (whence == SEEK_CUR) base = file->offset;
    else if (whence == SEEK_END) base = file->length;
    else if (whence != SEEK_SET) return static_cast<toff_t>(-1);
    // Unsigned wraparound makes negative offsets work: -8 from the end of a 100-byte file gives
    // 92. A target before the start wraps to a huge value, which the length check then refuses.
    const toff_t target = base + offset;
    if (target > file->length) return static_cast<toff_t>(-1);
    file->offset = target;
    return target;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->length; }
// Answering 0 tells libtiff that no mapping is available, so it fetches data through readProc and
// seekProc.
int mapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapProc(thandle_t, tdata_t, toff_t) {}

// libtiff's handlers are global to the process, so they are replaced once, even when several
// threads decode at the same time.
void silenceLibtiff() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

}  // namespace

bool decodeTiff(const unsigned char* data, size_t length, DecodedImage* out) {
    silenceLibtiff();
    MemoryFile file{data, static_cast<toff_t>(length), 0};
    // "m": never map the buffer as a file.
    TIFF* tiff = TIFFClientOpen("memory", "rm", &file, readProc, writeProc, seekProc, closeProc, sizeProc,
                                mapProc, unmapProc);
    if (tiff == nullptr) return false;
    uint32_t width = 0;
    uint32_t height = 0;
    // The size is checked before any pixel memory is requested, since these fields come straight
    // from the file.
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 || TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1 ||
        !imageSizeAllowed(width, height)) {
        TIFFClose(tiff);
        return false;
    }
    bool sourceHasAlpha = false;
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) == 1 && extraTypes != nullptr) {
        for (uint16_t i = 0; i < extraCount; ++i) {
            if (extraTypes[i] == EXTRASAMPLE_ASSOCALPHA || extraTypes[i] == EXTRASAMPLE_UNASSALPHA) {
                sourceHasAlpha = true;
            }
        }
    }
    // Widened before multiplying, so the product cannot wrap in 32 bits.
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    unsigned char* buffer = allocatePixels(pixels * 4);
    if (buffer == nullptr) {
        TIFFClose(tiff);
        return false;
    }
    // libtiff fills 32-bit words holding A, B, G, R from the high byte down; new[] storage is
    // suitably aligned for them.
    uint32_t* raster = reinterpret_cast<uint32_t*>(buffer);
    // Top-left orientation puts the top row first in the buffer. The final 0 asks libtiff not to
    // stop at the first read error.
    const int ok = TIFFReadRGBAImageOriented(tiff, width, height, raster, ORIENTATION_TOPLEFT, 0);
    TIFFClose(tiff);
    if (ok != 1) {
        delete[] buffer;
        return false;
    }
    // Converts in place to R, G, B, A bytes whatever the machine's byte order. Each word is copied
    // out before its four bytes are overwritten: 0x80402010 becomes 10 20 40 80 in hexadecimal.
    for (uint64_t i = 0; i < pixels; ++i) {
        uint32_t word;
        memcpy(&word, buffer + i * 4, 4);
        unsigned char* p = buffer + i * 4;
        p[0] = static_cast<unsigned char>(TIFFGetR(word));
        p[1] = static_cast<unsigned char>(TIFFGetG(word));
        p[2] = static_cast<unsigned char>(TIFFGetB(word));
        // Without an alpha sample the picture is forced opaque.
        p[3] = sourceHasAlpha ? static_cast<unsigned char>(TIFFGetA(word)) : 255;
    }
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->pixels = buffer;
    out->sourceHasAlpha = sourceHasAlpha;
    out->premultiplied = sourceHasAlpha;
    return true;
}

}  // namespace platform
}  // namespace engine
