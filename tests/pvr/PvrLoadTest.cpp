// Loading PVR files into GL textures on the harness's context: plain, ".ccz" and ".gz" files
// of both versions read back texel for texel, mipmapped files get their filters, and every
// refused file is refused before any GL call, frees the loader and logs nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCConfiguration.h"
#include "engine/base/CCObject.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLRecorder.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/textures/CCTexturePVR.h"
#include "tests/pvr/PvrCases.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/writers/CompressionWriters.h"

namespace gl = engine::gl;
using engine::CCConfiguration;
using engine::ccPixelFormat;
using engine::CCTexturePVR;
using engine::RefPtr;
using namespace pvrtest;

namespace {

// Each test writes a file into its own folder, hands the path to load() and then asks GL what
// arrived. SetUp gathers the configuration from the live context, because the loader's checks on
// size and extensions go by those facts. TearDown drops the configuration again, so no test
// inherits facts another one changed.
class PvrLoad : public enginetest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it must
        // be checked here before the GPU facts are gathered.
        if (IsSkipped() || HasFatalFailure()) return;
        CCConfiguration::purgeConfiguration();
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        // Live objects are counted: the file layer and the pool exist before the first count.
        engine::CCFileUtils::sharedFileUtils();
        enginetest::ensurePool();
    }
    void TearDown() override {
        // The purge comes before the drain, so that anything it leaves in the pool is freed as
        // well.
        CCConfiguration::purgeConfiguration();
        enginetest::drainPool();
    }

    // The loader after a successful load, or null (it has released itself).
    static RefPtr<CCTexturePVR> load(const std::string& path) {
        auto* pvr = new CCTexturePVR();
        // After a failed load the pointer is dangling and must be neither used nor deleted. On
        // success adopt() takes over the reference from new, so dropping the RefPtr destroys the
        // loader.
        if (!pvr->initWithContentsOfFile(path.c_str())) return nullptr;
        return RefPtr<CCTexturePVR>::adopt(pvr);
    }

    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = dir_.file(name);
        // This has to be EXPECT, since ASSERT returns without a value and works only in void
        // functions. Writing a name twice must replace the file, as the premultiplied-flag test
        // does.
        EXPECT_TRUE(enginetest::writeFile(path, bytes));
        return path;
    }

    static GLint texParameter(GLuint name, GLenum parameter) {
        // The bind goes through the state cache, so the cache's idea of the bound texture stays
        // true. The texture remains bound afterwards.
        engine::ccGLBindTexture2D(name);
        // GL leaves the value untouched when a query fails, and -1 matches none of the filters and
        // wrap modes expected here.
        GLint value = -1;
        gl::api().glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        return value;
    }

    static GLint integer(GLenum name) {
        GLint value = -1;
        gl::api().glGetIntegerv(name, &value);
        return value;
    }

    // Level 0 of the texture as RGBA bytes, rows in upload order, through a framebuffer.
    static std::vector<uint8_t> readLevel0(GLuint name, int width, int height) {
        // OpenGL ES 2.0 has no call that reads a texture back, so level 0 is attached to a
        // temporary framebuffer and read from there.
        const gl::Api& api = gl::api();
        GLuint framebuffer = 0;
        api.glGenFramebuffers(1, &framebuffer);
        api.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        std::vector<uint8_t> pixels;
        const GLenum status = api.glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // A non-fatal check lets the code below still unbind and delete the framebuffer. The
        // result is then empty, which fails the comparison or size check in the callers.
        EXPECT_EQ(status, static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        if (status == GL_FRAMEBUFFER_COMPLETE) {
            pixels.assign(static_cast<size_t>(width) * height * 4, 0);
            // Rows must be packed without gaps. A 3 texel row is 12 bytes, which an alignment of 8
            // would stretch to 16, past the end of the buffer.
            api.glPixelStorei(GL_PACK_ALIGNMENT, 1);
            api.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        api.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        api.glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }

    // Log lines other than the object counters.
    static std::vector<std::string> ownLines(const enginetest::LogCapture& log) {
        std::vector<std::string> out;
        for (const std::string& line : log.lines()) {
            // Creating and destroying objects logs counter lines of its own; without this filter a
            // silent refusal would look as if it had logged something.
            if (line.find("++++++++ : ") == std::string::npos && line.find("-------- : ") == std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }

    enginetest::TempDir dir_;
};

// Only the payload is set; the container's other fields keep the writer's defaults.
std::string cczOf(const std::string& bytes) {
    enginetest::CczWriter writer;
    writer.data = bytes;
    return writer.bytes();
}

enum class Wrap { Plain, Ccz, Gzip };

// The name is part of the case: its ending decides how the loader unwraps the bytes, and the
// upper-case rows require that choice to ignore case. A name that disagrees with the content is
// refused, as the last test shows.
struct FileCase {
    const char* name;
    int version;
    Wrap wrap;
};

// 3 × 5 is not a power of two: the configuration always reports NPOT support.
const FileCase kFileCases[] = {
    {"plain.pvr", 2, Wrap::Plain},      {"plain3.pvr", 3, Wrap::Plain},   {"image.pvr.ccz", 2, Wrap::Ccz},
    {"image3.pvr.ccz", 3, Wrap::Ccz},   {"image.pvr.gz", 2, Wrap::Gzip},  {"image3.pvr.gz", 3, Wrap::Gzip},
    {"UPPER.PVR.CCZ", 2, Wrap::Ccz},    {"UPPER.PVR.GZ", 3, Wrap::Gzip},
};

TEST_F(PvrLoad, PlainCczAndGzipFilesOfBothVersionsReadBack) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.name);
        const std::string pvrBytes = c.version == 2 ? v2Rgba8888(3, 5).bytes() : v3Rgba8888(3, 5).bytes();
        std::string bytes = pvrBytes;
        if (c.wrap == Wrap::Ccz) bytes = cczOf(pvrBytes);
        if (c.wrap == Wrap::Gzip) bytes = enginetest::GzipWriter::compress(pvrBytes);
        const std::string path = write(c.name, bytes);

        // Starting from 4 proves that the 1 found after the load was set by the load itself.
        gl::api().glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        RefPtr<CCTexturePVR> pvr = load(path);
        ASSERT_TRUE(pvr);
        EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);
        const GLuint name = pvr->getName();
        ASSERT_NE(name, 0u);
        EXPECT_EQ(pvr->getWidth(), 3u);
        EXPECT_EQ(pvr->getHeight(), 5u);
        EXPECT_EQ(pvr->getFormat(), ccPixelFormat::RGBA8888);
        // 3 × 5 texels of 4 bytes use up all 60 data bytes, so version 2, which finds its levels
        // by walking the data, also stops at one.
        EXPECT_EQ(pvr->getNumberOfMipmaps(), 1u);
        // Only the lengths outlive the file data.
        EXPECT_EQ(pvr->getMipmap(0).len, 60u);
        EXPECT_EQ(pvr->getMipmap(0).address, nullptr);

        // With a mipmap filter a single-level texture would be incomplete. OpenGL ES 2.0 without
        // NPOT support also demands clamping for a 3 × 5 texture.
        EXPECT_EQ(texParameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(texParameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(texParameter(name, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(texParameter(name, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
        const std::vector<uint8_t> texels = readLevel0(name, 3, 5);
        // Both headers take 52 bytes and no metadata is written, so the texels start at byte 52.
        // RGBA8888 is read back unconverted and can be compared byte for byte.
        EXPECT_EQ(std::string(texels.begin(), texels.end()), pvrBytes.substr(52));
    }
}

TEST_F(PvrLoad, AMipmappedFileUploadsEveryLevel) {
    PvrV2Writer writer;
    writer.width = 256;
    writer.height = 256;
    writer.pixelType = enginetest::kPvrV2RGBA4444;
    writer.bitsPerPixel = 16;
    // Halving 256 down to 1 takes eight steps, which makes nine levels.
    writer.data = enginetest::pvrMipChain(PvrLayout::Texels, 256, 256, 16, 9);
    const std::string path = write("mipmapped.pvr", writer.bytes());

    // Record mode is used because the text of the calls is compared below, not just their number.
    // The recorder must exist before the load to see the uploads.
    gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Record);
    RefPtr<CCTexturePVR> pvr = load(path);
    ASSERT_TRUE(pvr);
    EXPECT_EQ(recorder.count("glTexImage2D"), 9u);
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(pvr->getNumberOfMipmaps(), 9u);
    EXPECT_EQ(pvr->getMipmap(8).len, 2u);
    // Level i is (256 >> i) square; the last call uploads the 1 × 1 level.
    const std::vector<std::string> texts = recorder.texts();
    std::vector<std::string> uploads;
    for (const std::string& text : texts) {
        // Searching backwards from position 0 matches only at the start of the text, so this is a
        // prefix test.
        if (text.rfind("glTexImage2D(", 0) == 0) uploads.push_back(text);
    }
    ASSERT_EQ(uploads.size(), 9u);
    // The recorder prints enums as decimal numbers and the data pointer as ptr. The arguments are
    // target, level, internal format, width, height, border, format, type and data, so only the
    // level and the two sizes differ between the first and last upload.
    EXPECT_EQ(uploads[0], "glTexImage2D(3553, 0, 6408, 256, 256, 0, 6408, 32819, ptr)");
    EXPECT_EQ(uploads[8], "glTexImage2D(3553, 8, 6408, 1, 1, 0, 6408, 32819, ptr)");

    EXPECT_EQ(texParameter(pvr->getName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(texParameter(pvr->getName(), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // 16-bit texels in the machine's byte order: bytes (0, 1) are the value 0x0100, that is
    // red 0, green 1, blue 0, alpha 0 in 4-bit channels.
    const std::vector<uint8_t> texels = readLevel0(pvr->getName(), 256, 256);
    // The read-back is empty if the framebuffer was incomplete, so the size must hold before the
    // loop indexes into it.
    ASSERT_EQ(texels.size(), 256u * 256u * 4u);
    // The samples are the first two texels, one further along the first row and the last one, 256
    // × 256 - 1 = 65535.
    for (size_t texel : {size_t{0}, size_t{1}, size_t{200}, size_t{65535}}) {
        SCOPED_TRACE(texel);
        // The cast to an unsigned byte comes before the shift and the OR: a plain char of 0x80 may
        // be negative and would set all the higher bits.
        const unsigned value = static_cast<uint8_t>(writer.data[2 * texel]) |
                               static_cast<uint8_t>(writer.data[2 * texel + 1]) << 8;
        // Multiplying by 17 widens a 4-bit channel to 8 bits: 0 stays 0, 1 becomes 17 and 15
        // becomes 255.
        const uint8_t expected[4] = {static_cast<uint8_t>(((value >> 12) & 15) * 17),
                                     static_cast<uint8_t>(((value >> 8) & 15) * 17),
                                     static_cast<uint8_t>(((value >> 4) & 15) * 17),
                                     static_cast<uint8_t>((value & 15) * 17)};
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_EQ(texels[texel * 4 + channel], expected[channel]) << "channel " << channel;
        }
    }
}

TEST_F(PvrLoad, Version3PremultipliedFlagIsReportedByTheLoader) {
    for (uint32_t flags : {0u, PvrV3Writer::kPremultiplied}) {
        PvrV3Writer writer = v3Rgba8888(2, 2);
        writer.flags = flags;
        RefPtr<CCTexturePVR> pvr = load(write("flags.pvr", writer.bytes()));
        ASSERT_TRUE(pvr);
        EXPECT_EQ(pvr->hasPremultipliedAlpha(), flags != 0);
        // Version 3 files set this whether or not the flag is present, while version 2 files leave
        // it unset, as the unpacking tests check.
        EXPECT_TRUE(pvr->isForcePremultipliedAlpha());
    }
}

TEST_F(PvrLoad, TheTextureOutlivesTheLoaderOnlyWhenItsNameIsRetained) {
    const std::string path = write("tex.pvr", v2Rgba8888(2, 2).bytes());
    for (bool retain : {false, true}) {
        SCOPED_TRACE(retain);
        RefPtr<CCTexturePVR> pvr = load(path);
        ASSERT_TRUE(pvr);
        const GLuint name = pvr->getName();
        EXPECT_EQ(gl::api().glIsTexture(name), GL_TRUE);
        // The choice must be made before the reset below, because the loader's destruction is what
        // deletes or spares the texture.
        pvr->setRetainName(retain);
        pvr.reset();
        EXPECT_EQ(gl::api().glIsTexture(name), retain ? GL_TRUE : GL_FALSE);
        // A retained name belongs to the caller, so the test has to delete it.
        if (retain) engine::ccGLDeleteTexture(name);
    }
}

TEST_F(PvrLoad, AnErrorLeftByEarlierCodeIsReportedAndNotTakenForTheLoads) {
    const std::string path = write("tex.pvr", v2Rgba8888(2, 2).bytes());
    enginetest::LogCapture log;
    gl::api().glEnable(0x7FFF);  // GL_INVALID_ENUM, left pending
    RefPtr<CCTexturePVR> pvr = load(path);
    EXPECT_TRUE(pvr);
    // GL holds an error until somebody reads it. The load reads and logs the old one first, so its
    // own check afterwards sees only errors from its uploads.
    EXPECT_TRUE(log.contains("OpenGL error 0x0500")) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// With PVRTC switched on in the configuration the file passes the checks, but Mesa has no
// PVRTC decoder: the upload's GL error fails the load, and the loader deletes its texture.
TEST_F(PvrLoad, AGLErrorFailsTheLoadAndFreesTheTexture) {
    ScopedGPUFacts pvrtc(ScopedGPUFacts::addExtension(kPVRTCExtension));
    // The facts object has replaced the configuration, so the shared one is fetched again here.
    ASSERT_TRUE(CCConfiguration::sharedConfiguration()->supportsPVRTC());
    PvrV2Writer writer;
    writer.width = 64;
    writer.height = 64;
    writer.pixelType = enginetest::kPvrV2PVRTC4;
    writer.bitsPerPixel = 4;
    writer.data = enginetest::pvrMipChain(PvrLayout::PVRTC4, 64, 64, 4, 7);
    const std::string path = write("compressed.pvr", writer.bytes());

    const int64_t liveBefore = engine::CCObject::liveObjectCount();
    gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Record);
    EXPECT_FALSE(load(path));
    EXPECT_EQ(recorder.count("glGenTextures"), 1u);
    // The file has seven levels, yet one upload is seen: the loader stops at the first level that
    // fails.
    EXPECT_EQ(recorder.count("glCompressedTexImage2D"), 1u);
    EXPECT_EQ(recorder.count("glDeleteTextures"), 1u);
    // The pool is not drained before this count, so the loader must be gone as soon as the load
    // returns.
    EXPECT_EQ(engine::CCObject::liveObjectCount(), liveBefore);
    EXPECT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PvrLoad, RefusedFilesMakeNoGLCallFreeTheLoaderAndLogNothing) {
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    // The size cases are built from this limit plus one, and the three unsupported-format cases
    // below are refused only while PVRTC and BGRA are off. The checks make a driver that breaks
    // these assumptions fail here, not in a puzzling case later.
    ASSERT_GT(configuration->getMaxTextureSize(), 0);
    ASSERT_FALSE(configuration->supportsPVRTC());
    ASSERT_FALSE(configuration->supportsBGRA8888());

    struct Refused {
        std::string name;
        std::string fileName;
        std::string bytes;
    };
    std::vector<Refused> cases;
    for (MalformedCase& c : malformedCases(static_cast<uint32_t>(configuration->getMaxTextureSize()))) {
        cases.push_back({c.name, c.name + ".pvr", c.bytes});
    }
    const std::string good = v2Rgba8888(2, 2).bytes();
    PvrV2Writer pvrtc4;
    pvrtc4.width = 64;
    pvrtc4.height = 64;
    pvrtc4.pixelType = enginetest::kPvrV2PVRTC4;
    // These pixels are a complete 64 × 64 level, shared with the version 3 file, so missing PVRTC
    // support is the reason for the refusal.
    pvrtc4.data = enginetest::pvrMipChain(PvrLayout::PVRTC4, 64, 64, 4, 1);
    PvrV3Writer pvrtcV3;
    pvrtcV3.width = 64;
    pvrtcV3.height = 64;
    pvrtcV3.pixelFormat = enginetest::kPvrV3PVRTC4RGBA;
    pvrtcV3.data = pvrtc4.data;
    PvrV2Writer bgra = v2Rgba8888(2, 2);
    bgra.pixelType = enginetest::kPvrV2BGRA8888;
    cases.push_back({"v2_pvrtc4_without_support", "pvrtc.pvr", pvrtc4.bytes()});
    cases.push_back({"v3_format_3_without_support", "pvrtc3.pvr", pvrtcV3.bytes()});
    cases.push_back({"bgra_without_the_extension", "bgra.pvr", bgra.bytes()});
    cases.push_back({"plain_file_named_ccz", "plain.pvr.ccz", good});
    cases.push_back({"ccz_file_named_plain", "wrapped.pvr", cczOf(good)});
    // The gzip stream itself is valid, but it unpacks to 40 bytes, fewer than the 52 of a header.
    cases.push_back({"gzip_of_a_short_file", "short.pvr.gz", enginetest::GzipWriter::compress(good.substr(0, 40))});

    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.fileName, c.bytes);
        // The count is taken after the file is written and just before the load, so a difference
        // can only come from loading.
        const int64_t liveBefore = engine::CCObject::liveObjectCount();
        enginetest::LogCapture log;
        gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
        EXPECT_FALSE(load(path));
        // Without a name the recorder counts every GL call, so even a harmless query before the
        // refusal would fail the case.
        EXPECT_EQ(recorder.count(), 0u);
        // Objects waiting in the pool still count as live and would look like leaks.
        enginetest::drainPool();
        EXPECT_EQ(engine::CCObject::liveObjectCount(), liveBefore);
        EXPECT_EQ(ownLines(log), std::vector<std::string>());
    }
    // A missing file and no path at all.
    for (const char* path : {"/nonexistent/folder/missing.pvr", "/nonexistent/missing.pvr.gz",
                             "/nonexistent/missing.pvr.ccz"}) {
        EXPECT_FALSE(load(path)) << path;
    }
    // load() takes a std::string, which cannot be built from a null pointer, so init is called
    // directly. The failed init releases the loader, hence no delete.
    auto* pvr = new CCTexturePVR();
    EXPECT_FALSE(pvr->initWithContentsOfFile(nullptr));
}

}  // namespace
