// image-info FILE: decodes an image the way the texture cache would (the decoder chosen from
// the name) and prints its size, its alpha flags and its first pixel.  Exits 1 with a message
// when the file is missing or cannot be decoded, 2 on bad arguments.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCImage.h"
#include "engine/platform/ImageCodecs.h"
#include "engine/platform/PathChecks.h"
#include "engine/support/Limits.h"
#include "engine/support/ScopedLogSink.h"

namespace {

// The caller picks the stream: stdout with exit 0 for an asked-for help, stderr with exit 2 after
// a bad command line, so scripts that read stdout don't take the usage text for a result.
void printUsage(FILE* out) {
    std::fprintf(out,
                 "usage: image-info FILE\n"
                 "Prints the width, height, alpha flags and first pixel (R G B A) of a PNG, JPEG,\n"
                 "TIFF or WebP image as the engine decodes it.\n");
}

// The decoder the texture cache picks: the first of these names found anywhere in the
// lower-cased path.
int formatForPath(const std::string& path) {
    // The search covers the whole path, directories included, and the table order decides between
    // several matches: "a.png.webp" gives PNG, since ".png" is tried first. The cast to unsigned
    // char is needed because std::tolower is undefined for negative values, which plain char can
    // give for non-ASCII bytes.
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const struct {
        const char* extension;
        int format;
    } kChoices[] = {
        {".png", engine::CCImage::kFmtPng},   {".jpg", engine::CCImage::kFmtJpg},
        {".jpeg", engine::CCImage::kFmtJpg},  {".tif", engine::CCImage::kFmtTiff},
        {".tiff", engine::CCImage::kFmtTiff}, {".webp", engine::CCImage::kFmtWebp},
    };
    for (const auto& choice : kChoices) {
        if (lower.find(choice.extension) != std::string::npos) return choice.format;
    }
    return engine::CCImage::kFmtUnKnown;
}

// The width and height of a PNG from its header, when the file starts like one.
bool pngSize(const std::string& path, uint32_t* width, uint32_t* height) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of
    // chunk type ("IHDR"), then 4 each for width and height. A shorter file counts as not PNG, and
    // the outputs are then left untouched.
    unsigned char head[24];
    const bool png = std::fread(head, 1, sizeof head, file) == sizeof head &&
                     memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 && memcmp(head + 12, "IHDR", 4) == 0;
    std::fclose(file);
    if (!png) return false;
    // PNG stores numbers big-endian: the bytes 00 00 02 80 give 2 * 256 + 128 = 640. Widening to
    // uint32_t before the shift keeps a first byte of 0x80 or more from shifting into the sign bit
    // of an int.
    auto be32 = [](const unsigned char* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    *width = be32(head + 16);
    *height = be32(head + 20);
    return true;
}

// Whether the file starts like a WebP file (which is decoded only under a ".webp" name).
bool looksLikeWebp(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    // A RIFF container has "RIFF" at 0, a four-byte size at 4 and its form name at 8. The size is
    // not checked, so a damaged WebP file is still recognised.
    unsigned char head[12];
    const bool webp = std::fread(head, 1, sizeof head, file) == sizeof head && memcmp(head, "RIFF", 4) == 0 &&
                      memcmp(head + 8, "WEBP", 4) == 0;
    std::fclose(file);
    return webp;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return 0;
    }
    // A name starting with "-" is taken as an option, so such a file has to be given as "./-name".
    // An empty argument falls through to the "no FILE given" message.
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        if (argc > 2) {
            std::fprintf(stderr, "image-info: expected one FILE, got %d arguments\n", argc - 1);
        } else if (argc == 2 && argv[1][0] == '-') {
            std::fprintf(stderr, "image-info: unknown option \"%s\"\n", argv[1]);
        } else {
            std::fprintf(stderr, "image-info: no FILE given\n");
        }
        printUsage(stderr);
        return 2;
    }

    // From here on the absolute path is used for the checks, the choice of decoder and the
    // messages. The directories in it therefore take part in formatForPath's search too.
    const std::string path = engine::platform::absolutePath(argv[1]);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        std::fprintf(stderr, "image-info: %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    // stat follows symbolic links, so a link to an image passes. Directories, pipes and devices
    // stop here, before pngSize opens the path; opening a pipe without a writer would block.
    if (!S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "image-info: %s: not a regular file\n", path.c_str());
        return 1;
    }

    // The size comes from stat, so an oversized file is refused before a byte of it is read. A
    // file of exactly the cap passes.
    if (static_cast<unsigned long long>(info.st_size) > engine::kMaxResourceBytes) {
        std::fprintf(stderr, "image-info: %s: refused: %lld bytes, more than the cap of %zu bytes (64 MiB) on a file\n",
                     path.c_str(), static_cast<long long>(info.st_size), engine::kMaxResourceBytes);
        return 1;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    // This check gives an oversized PNG a message with its real dimensions. Other formats, and a
    // PNG whose header gives a zero side, go on to the decoder and get the general message if it
    // fails.
    if (pngSize(path, &width, &height) && width > 0 && height > 0 && !engine::platform::imageSizeAllowed(width, height)) {
        std::fprintf(stderr,
                     "image-info: %s: refused: %u x %u pixels, beyond the caps of %u pixels a side and %llu pixels "
                     "in all\n",
                     path.c_str(), width, height, engine::platform::kMaxImageSide,
                     static_cast<unsigned long long>(engine::platform::kMaxImagePixels));
        return 1;
    }

    engine::ScopedLogSink quiet;
    const int format = formatForPath(path);
    int status = 0;
    {
        // The inner block ends the image's life before purgeFileUtils runs below, on success and
        // on failure alike.
        engine::CCImage image;
        if (!image.initWithImageFile(path.c_str(), format)) {
            // The hint is given only when another decoder was picked. If the name already chose
            // WebP, the data itself is at fault and the general message applies.
            if (format != engine::CCImage::kFmtWebp && looksLikeWebp(path)) {
                std::fprintf(stderr,
                             "image-info: %s: cannot decode: this is WebP data, which is read only from a "
                             "name containing \".webp\"\n",
                             path.c_str());
            } else {
                std::fprintf(stderr,
                             "image-info: %s: cannot decode: not a PNG, JPEG, TIFF or WebP image the engine "
                             "reads (damaged, unsupported, or beyond the caps of %u pixels a side and %llu "
                             "pixels in all)\n",
                             path.c_str(), engine::platform::kMaxImageSide,
                             static_cast<unsigned long long>(engine::platform::kMaxImagePixels));
            }
            status = 1;
        } else {
            const unsigned char* first = image.getData();
            std::printf("file: %s\n", path.c_str());
            std::printf("width: %d\n", image.getWidth());
            std::printf("height: %d\n", image.getHeight());
            std::printf("hasAlpha: %s\n", image.hasAlpha() ? "true" : "false");
            std::printf("premultipliedAlpha: %s\n", image.isPremultipliedAlpha() ? "true" : "false");
            // The alpha flag also tells the pixel layout: four bytes with alpha, three without, so
            // a fourth byte is read only in the first case. The colours are printed as they lie in
            // the buffer, with no division by alpha when they are premultiplied.
            if (image.hasAlpha()) {
                std::printf("first pixel (R G B A): %d %d %d %d\n", first[0], first[1], first[2], first[3]);
            } else {
                std::printf("first pixel (R G B): %d %d %d\n", first[0], first[1], first[2]);
            }
        }
    }
    engine::CCFileUtils::purgeFileUtils();
    return status;
}
