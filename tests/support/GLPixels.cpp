/*
 * Reads the drawn frame back into an Image with its top row first, compares single pixels with an
 * expected colour, and saves a picture when a test first fails. The reading functions need a
 * current GL context; the others work on the Image alone. A failed comparison passes through
 * savePng, which names the file after the running test unless given a name.
 */
#include "tests/support/GLPixels.h"

#include <sys/stat.h>

#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/platform/GL.h"
#include "engine/platform/PngWriter.h"

namespace enginetest {
namespace {

// Falls back to a fixed name when no test is running. Parameterised tests have slashes in their
// names, which a path would take for folders, so "A/B.c/0" becomes "A_B.c_0".
std::string testName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return "image";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return name;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    // The casts make byte channels print as numbers, not characters.
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

Rgba Image::at(int x, int y) const {
    Rgba c;
    if (x < 0 || y < 0 || x >= width || y >= height) return c;
    // Four bytes a pixel, rows without gaps: in an image 10 wide, (3, 2) starts at byte (2 × 10 +
    // 3) × 4 = 92.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    c.r = p[0];
    c.g = p[1];
    c.b = p[2];
    c.a = p[3];
    return c;
}

Image readPixels(const engine::platform::GLSurface& surface) {
    Image image;
    readPixelsInto(surface, image);
    return image;
}

// The surface supplies only the size; the pixels come from the framebuffer bound for reading.
// Reusing one Image for frames of equal size avoids a new pixel buffer each time.
void readPixelsInto(const engine::platform::GLSurface& surface, Image& into) {
    into.width = surface.width();
    into.height = surface.height();
    const size_t row = static_cast<size_t>(into.width) * 4;
    into.rgba.resize(row * static_cast<size_t>(into.height));
    const engine::gl::Api& gl = engine::gl::api();
    // A row is a multiple of 4 bytes, so this alignment adds no padding. A leftover 8 would pad a
    // 3-pixel row from 12 to 16 bytes and overrun the buffer.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.glReadPixels(0, 0, into.width, into.height, GL_RGBA, GL_UNSIGNED_BYTE, into.rgba.data());
    // GL gives the bottom row first; swap rows in place, top first.
    std::vector<uint8_t> spare(row);
    for (int top = 0, bottom = into.height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &into.rgba[static_cast<size_t>(top) * row];
        uint8_t* b = &into.rgba[static_cast<size_t>(bottom) * row];
        memcpy(spare.data(), a, row);
        memcpy(a, b, row);
        memcpy(b, spare.data(), row);
    }
}

void expectPixelNear(const Image& image, int x, int y, Rgba expected, int tolerance, const char* file, int line) {
    std::string problem;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        problem = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                  std::to_string(image.width) + "x" + std::to_string(image.height) + " image";
    } else {
        Rgba actual = image.at(x, y);
        const int diffs[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b,
                              actual.a - expected.a};
        for (int d : diffs) {
            // The tolerance is inclusive and applies to each channel by itself, alpha included.
            if (d > tolerance || -d > tolerance) {
                std::ostringstream text;
                text << "pixel (" << x << ", " << y << ") is " << actual << ", expected " << expected
                     << " within " << tolerance;
                problem = text.str();
                break;
            }
        }
    }
    if (problem.empty()) return;
    // Only the first failure of a test saves: a loop over pixels must not write thousands.
    if (!::testing::Test::HasFailure()) {
        // This has to come before the failure is added below, which would make HasFailure true.
        std::string path = savePng(image);
        problem += path.empty() ? "; the image could not be saved" : "; image saved as " + path;
    }
    ADD_FAILURE_AT(file, line) << problem;
}

std::string savePng(const Image& image, const std::string& name) {
    if (image.width <= 0 || image.height <= 0) return std::string();
    std::string dir = ENGINE_TEST_ARTIFACT_DIR;
    // The result is ignored because the folder may already exist; if it can't be made, the write
    // below fails and the path comes back empty.
    mkdir(dir.c_str(), 0755);
    std::string path = dir + "/" + (name.empty() ? testName() : name) + ".png";
    if (!engine::platform::writePng(path, image.rgba.data(), image.width, image.height,
                                    engine::platform::PngFormat::RGBA)) {
        return std::string();
    }
    return path;
}

}  // namespace enginetest
