#include "engine/platform/PngWriter.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/support/CCLog.h"

namespace engine {
namespace platform {
namespace {

// PNG allows up to 2^31 - 1 per side; we refuse anything no frame could be.
constexpr int kMaxSide = 1 << 16;

void onPngError(png_structp png, png_const_charp message) {
    CCLog("engine: PNG write failed: %s", message);
    longjmp(png_jmpbuf(png), 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame: libpng leaves it through longjmp on error.
bool encode(FILE* file, int width, int height, int colorType, const png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const std::string& path, const uint8_t* pixels, int width, int height, PngFormat format,
              size_t stride) {
    if (path.empty() || pixels == nullptr || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide) {
        return false;
    }
    const size_t channels = format == PngFormat::RGBA ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    if (stride == 0) stride = rowBytes;
    if (stride < rowBytes) return false;

    struct stat target;
    if (lstat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
        CCLog("engine: PNG write refused, %s is a directory", path.c_str());
        return false;
    }

    // The temporary sits beside the target so the rename stays within one file system.
    std::string tmpl = path + ".tmp.XXXXXX";
    std::vector<char> tmpPath(tmpl.begin(), tmpl.end());
    tmpPath.push_back('\0');
    int fd = mkostemp(tmpPath.data(), O_CLOEXEC);  // O_CREAT | O_EXCL
    if (fd < 0) {
        CCLog("engine: PNG write failed, cannot create a temporary beside %s (errno %d)", path.c_str(), errno);
        return false;
    }
    fchmod(fd, 0644);
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(tmpPath.data());
        return false;
    }

    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(pixels + static_cast<size_t>(y) * stride);
    }
    int colorType = format == PngFormat::RGBA ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    bool ok = encode(file, width, height, colorType, rows.data());
    ok = fflush(file) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    if (ok && rename(tmpPath.data(), path.c_str()) != 0) {
        CCLog("engine: PNG write failed, cannot rename onto %s (errno %d)", path.c_str(), errno);
        ok = false;
    }
    if (!ok) unlink(tmpPath.data());
    return ok;
}

}  // namespace platform
}  // namespace engine
