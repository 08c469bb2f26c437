// Writes the seeds of pvr_fuzz into the folder given as the argument: small PVR files of
// both versions made by the test writers, one per layout the unpacker tells apart, and a few
// that it refuses.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/writers/PvrWriters.h"

using namespace enginetest;

namespace {

// The stream is closed before its state is read, so an error that shows up only when the buffered
// bytes reach the disk still counts. A failed open also ends as false, because it sets the fail
// state and the later write does nothing. An older seed of the same name is replaced, but the
// folder itself must already exist.
bool writeSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Builds a square version 2 file whose data holds the given number of levels, top one included.
PvrV2Writer v2(uint32_t type, unsigned bpp, PvrLayout layout, uint32_t size, unsigned levels) {
    PvrV2Writer w;
    w.width = size;
    w.height = size;
    w.pixelType = type;
    w.bitsPerPixel = bpp;
    // The version 2 header counts only the levels below the top one: 4 levels of an 8x8 image are
    // stored as 3. Levels must be at least 1, since 0 would wrap around in unsigned arithmetic.
    w.mipmapCount = levels - 1;
    w.data = pvrMipChain(layout, size, size, bpp, levels);
    return w;
}

// Differs from the version 2 helper in its level count, which includes the top level, and in its
// bits per pixel, which only shape the data and are not set on the writer.
PvrV3Writer v3(uint64_t format, unsigned bpp, PvrLayout layout, uint32_t size, unsigned levels) {
    PvrV3Writer w;
    w.width = size;
    w.height = size;
    w.pixelFormat = format;
    w.mipmapCount = levels;
    w.data = pvrMipChain(layout, size, size, bpp, levels);
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: pvr-seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    // The short circuit means that after one failed write no further seed is attempted, and ok
    // stays false until the check at the end.
    const auto seed = [&](const std::string& name, const std::string& bytes) {
        ok = ok && writeSeed(folder, name, bytes);
    };

    seed("v2_rgba4444_mips", v2(kPvrV2RGBA4444, 16, PvrLayout::Texels, 8, 4).bytes());
    seed("v2_rgba8888", v2(kPvrV2RGBA8888, 32, PvrLayout::Texels, 4, 1).bytes());
    seed("v2_bgra8888", v2(kPvrV2BGRA8888, 32, PvrLayout::Texels, 2, 2).bytes());
    seed("v2_rgba5551", v2(kPvrV2RGBA5551, 16, PvrLayout::Texels, 4, 3).bytes());
    seed("v2_rgb565", v2(kPvrV2RGB565, 16, PvrLayout::Texels, 4, 3).bytes());
    seed("v2_rgb888", v2(kPvrV2RGB888, 24, PvrLayout::Texels, 4, 3).bytes());
    seed("v2_a8", v2(kPvrV2A8, 8, PvrLayout::Texels, 4, 3).bytes());
    seed("v2_l8", v2(kPvrV2L8, 8, PvrLayout::Texels, 4, 3).bytes());
    seed("v2_la88", v2(kPvrV2LA88, 16, PvrLayout::Texels, 4, 3).bytes());
    seed("v2_pvrtc4", v2(kPvrV2PVRTC4, 4, PvrLayout::PVRTC4, 16, 3).bytes());
    seed("v2_pvrtc2", v2(kPvrV2PVRTC2, 2, PvrLayout::PVRTC2, 16, 2).bytes());
    {
        // The helper makes square images only, so the height and the data are both replaced to
        // give 3x5. Changing just one would leave the header and the pixels in disagreement.
        PvrV2Writer npot = v2(kPvrV2RGBA8888, 32, PvrLayout::Texels, 3, 1);
        npot.height = 5;
        npot.data = pvrMipChain(PvrLayout::Texels, 3, 5, 32, 1);
        seed("v2_npot", npot.bytes());
    }

    PvrV3Writer premultiplied = v3(pvrV3Channels("rgba", 8, 8, 8, 8), 32, PvrLayout::Texels, 4, 3);
    premultiplied.flags = PvrV3Writer::kPremultiplied;
    premultiplied.metadata = std::string(12, '\x01');
    seed("v3_rgba8888_premultiplied_metadata", premultiplied.bytes());
    seed("v3_bgra8888", v3(pvrV3Channels("bgra", 8, 8, 8, 8), 32, PvrLayout::Texels, 2, 1).bytes());
    seed("v3_rgba4444", v3(pvrV3Channels("rgba", 4, 4, 4, 4), 16, PvrLayout::Texels, 4, 3).bytes());
    seed("v3_rgba5551", v3(pvrV3Channels("rgba", 5, 5, 5, 1), 16, PvrLayout::Texels, 4, 1).bytes());
    seed("v3_rgb565", v3(pvrV3Channels("rgb", 5, 6, 5), 16, PvrLayout::Texels, 4, 3).bytes());
    seed("v3_rgb888", v3(pvrV3Channels("rgb", 8, 8, 8), 24, PvrLayout::Texels, 2, 2).bytes());
    seed("v3_a8", v3(pvrV3Channels("a", 8), 8, PvrLayout::Texels, 4, 1).bytes());
    seed("v3_l8", v3(pvrV3Channels("l", 8), 8, PvrLayout::Texels, 4, 1).bytes());
    seed("v3_la88", v3(pvrV3Channels("la", 8, 8), 16, PvrLayout::Texels, 4, 2).bytes());
    seed("v3_pvrtc2_rgb", v3(kPvrV3PVRTC2RGB, 2, PvrLayout::PVRTC2, 16, 2).bytes());
    seed("v3_pvrtc2_rgba", v3(kPvrV3PVRTC2RGBA, 2, PvrLayout::PVRTC2, 8, 1).bytes());
    seed("v3_pvrtc4_rgb", v3(kPvrV3PVRTC4RGB, 4, PvrLayout::PVRTC4, 8, 1).bytes());
    seed("v3_pvrtc4_rgba", v3(kPvrV3PVRTC4RGBA, 4, PvrLayout::PVRTC4, 16, 3).bytes());

    // Refused ones, one field away from good files.
    {
        PvrV2Writer w = v2(kPvrV2RGBA8888, 32, PvrLayout::Texels, 2, 2);
        // States one byte more than the data holds, the smallest overrun possible.
        w.dataLength = static_cast<uint32_t>(w.data.size() + 1);
        seed("bad_v2_data_length_past_the_end", w.bytes());
        PvrV2Writer many = v2(kPvrV2RGBA8888, 32, PvrLayout::Texels, 1, 1);
        // The level count in the header stays 0, from 1 - 1. Only the data grows, to 17 * 16 = 272
        // bytes, so any excess of levels has to be noticed from the data and not from the count.
        many.data = std::string(17 * 16, '\x11');
        seed("bad_v2_17_levels", many.bytes());
    }
    {
        PvrV3Writer w = v3(pvrV3Channels("rgba", 8, 8, 8, 8), 32, PvrLayout::Texels, 2, 2);
        // Even if all the pixel data were taken as metadata, the stated length would still be one
        // byte too long.
        w.metadataLength = static_cast<uint32_t>(w.data.size() + 1);
        seed("bad_v3_metadata_past_the_end", w.bytes());
        // The same writer serves three seeds, so the previous wrong value is undone before the
        // next is set. Otherwise a file could be refused for the earlier fault and the new one
        // would go untested.
        w.metadataLength.reset();
        w.mipmapCount = 0;
        seed("bad_v3_0_levels", w.bytes());
        w.mipmapCount = 2;
        // 2^31 is the first width that does not fit a signed 32-bit integer.
        w.width = 0x80000000u;
        seed("bad_v3_width_2_31", w.bytes());
    }
    // A PVR header takes 52 bytes, so 51 cuts off its last byte.
    seed("bad_short_header", v2(kPvrV2RGBA8888, 32, PvrLayout::Texels, 2, 1).bytes().substr(0, 51));

    if (!ok) {
        fprintf(stderr, "pvr-seeds: could not write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
