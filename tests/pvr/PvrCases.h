#pragma once
// PVR files shared by the unpacking tests (no GL) and the loading tests (GL): the malformed
// files every loader must refuse, and the GPU facts a test switches on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCConfiguration.h"
#include "tests/support/writers/PvrWriters.h"

namespace pvrtest {

using enginetest::PvrLayout;
using enginetest::PvrV2Writer;
using enginetest::PvrV3Writer;

constexpr const char* kPVRTCExtension = "GL_IMG_texture_compression_pvrtc";
// The name the configuration looks for, misspelling included.
constexpr const char* kBGRAExtension = "GL_IMG_texture_format_BGRA888";

// Installs, for its lifetime, a GPU facts provider that asks the one installed before (when
// there is one; otherwise starts from `base`) and then applies `adjust`, and gathers the facts
// into a fresh configuration.  At the end the previous provider is back, with a fresh
// configuration that has gathered its facts (none when there was no provider).
class ScopedGPUFacts {
public:
    using Adjust = std::function<void(engine::GPUInfo&)>;

    explicit ScopedGPUFacts(Adjust adjust, engine::GPUInfo base = engine::GPUInfo()) {
        using engine::CCConfiguration;
        previous_ = CCConfiguration::setGPUInfoProvider(nullptr);
        CCConfiguration::GPUInfoProvider inner = previous_;
        CCConfiguration::setGPUInfoProvider([inner, adjust, base](engine::GPUInfo& info) {
            if (inner) {
                if (!inner(info)) return false;
            } else {
                info = base;
            }
            if (adjust) adjust(info);
            return true;
        });
        CCConfiguration::purgeConfiguration();
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    ~ScopedGPUFacts() {
        engine::CCConfiguration::setGPUInfoProvider(previous_);
        engine::CCConfiguration::purgeConfiguration();
        if (previous_) engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    ScopedGPUFacts(const ScopedGPUFacts&) = delete;
    ScopedGPUFacts& operator=(const ScopedGPUFacts&) = delete;

    static Adjust addExtension(const std::string& name) {
        return [name](engine::GPUInfo& info) { info.extensions += " " + name; };
    }

private:
    engine::CCConfiguration::GPUInfoProvider previous_;
};

// A width × height single-level RGBA8888 file with distinct texel bytes.
inline PvrV2Writer v2Rgba8888(uint32_t width, uint32_t height, unsigned levels = 1) {
    PvrV2Writer writer;
    writer.width = width;
    writer.height = height;
    writer.pixelType = enginetest::kPvrV2RGBA8888;
    writer.data = enginetest::pvrMipChain(PvrLayout::Texels, width, height, 32, levels);
    return writer;
}

inline PvrV3Writer v3Rgba8888(uint32_t width, uint32_t height, unsigned levels = 1) {
    PvrV3Writer writer;
    writer.width = width;
    writer.height = height;
    writer.mipmapCount = levels;
    writer.data = enginetest::pvrMipChain(PvrLayout::Texels, width, height, 32, levels);
    return writer;
}

struct MalformedCase {
    std::string name;
    std::string bytes;
};

// Files the loader refuses whatever the GPU supports; `maxTextureSize` is the configuration's.
inline std::vector<MalformedCase> malformedCases(uint32_t maxTextureSize) {
    std::vector<MalformedCase> cases;
    const std::string goodV2 = v2Rgba8888(4, 4, 3).bytes();
    const std::string goodV3 = v3Rgba8888(4, 4, 3).bytes();
    cases.push_back({"empty", ""});
    cases.push_back({"v2_header_cut_to_51", goodV2.substr(0, 51)});
    cases.push_back({"v3_header_cut_to_51", goodV3.substr(0, 51)});
    {
        PvrV2Writer w = v2Rgba8888(4, 4, 3);
        w.tag = "PVR?";
        cases.push_back({"v2_wrong_tag", w.bytes()});
    }
    {
        PvrV3Writer w = v3Rgba8888(4, 4, 3);
        w.version = 0x04525650;
        cases.push_back({"v3_wrong_version", w.bytes()});
    }
    {
        PvrV2Writer w = v2Rgba8888(4, 4);
        w.pixelType = 0x14;
        cases.push_back({"v2_unknown_pixel_type", w.bytes()});
    }
    {
        PvrV3Writer w = v3Rgba8888(4, 4);
        w.pixelFormat = enginetest::pvrV3Channels("argb", 8, 8, 8, 8);
        cases.push_back({"v3_unknown_pixel_format", w.bytes()});
    }
    {
        PvrV2Writer w = v2Rgba8888(4, 4, 3);
        w.dataLength = static_cast<uint32_t>(w.data.size() + 1);
        cases.push_back({"v2_data_length_one_past_the_end", w.bytes()});
        w.dataLength = 0xFFFFFFFFu;
        cases.push_back({"v2_data_length_4GiB", w.bytes()});
    }
    {
        PvrV3Writer w = v3Rgba8888(4, 4, 3);
        w.metadata = std::string(12, 'm');
        w.metadataLength = static_cast<uint32_t>(w.metadata.size() + w.data.size() + 1);
        cases.push_back({"v3_metadata_one_past_the_end", w.bytes()});
        w.metadataLength = 0xFFFFFFFFu;
        cases.push_back({"v3_metadata_length_4GiB", w.bytes()});
    }
    {
        // A 1 × 1 level counts 2 × 2 texels: 17 such levels leave data after the 16th.
        PvrV2Writer w = v2Rgba8888(1, 1);
        w.data = std::string(17 * 16, 'x');
        cases.push_back({"v2_17_levels", w.bytes()});
    }
    {
        PvrV3Writer w = v3Rgba8888(1, 1, 17);
        w.data = std::string(17 * 16, 'x');
        cases.push_back({"v3_17_levels", w.bytes()});
    }
    {
        PvrV3Writer w = v3Rgba8888(4, 4, 1);
        w.mipmapCount = 0;
        cases.push_back({"v3_0_levels", w.bytes()});
        w.mipmapCount = 0xFFFFFFFFu;
        cases.push_back({"v3_4G_levels", w.bytes()});
    }
    {
        PvrV2Writer w = v2Rgba8888(4, 4, 1);
        w.dataLength = 0;
        cases.push_back({"v2_0_levels", w.bytes()});
    }
    const uint32_t hugeSizes[][2] = {{0x80000000u, 4}, {4, 0x80000000u}, {0xFFFFFFFFu, 0xFFFFFFFFu},
                                     {0, 4},           {4, 0},           {maxTextureSize + 1, 1}};
    for (const auto& size : hugeSizes) {
        const std::string suffix = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        PvrV2Writer v2 = v2Rgba8888(4, 4);
        v2.width = size[0];
        v2.height = size[1];
        cases.push_back({"v2_size_" + suffix, v2.bytes()});
        PvrV3Writer v3 = v3Rgba8888(4, 4);
        v3.width = size[0];
        v3.height = size[1];
        cases.push_back({"v3_size_" + suffix, v3.bytes()});
    }
    {
        // GL reads 64 bytes for a 4 × 4 RGBA8888 level.
        PvrV2Writer w = v2Rgba8888(4, 4);
        w.data.pop_back();
        cases.push_back({"v2_level_one_byte_short", w.bytes()});
        PvrV3Writer w3 = v3Rgba8888(4, 4);
        w3.data.pop_back();
        cases.push_back({"v3_level_one_byte_short", w3.bytes()});
    }
    {
        // The last level, 1 × 1 RGBA4444, needs its 2 bytes.
        PvrV2Writer w;
        w.width = 16;
        w.height = 16;
        w.pixelType = enginetest::kPvrV2RGBA4444;
        w.bitsPerPixel = 16;
        w.data = enginetest::pvrMipChain(PvrLayout::Texels, 16, 16, 16, 5);
        w.data.pop_back();
        cases.push_back({"v2_last_1x1_level_one_byte_short", w.bytes()});
    }
    {
        // Three levels promised, data for two.
        PvrV3Writer w = v3Rgba8888(4, 4, 2);
        w.mipmapCount = 3;
        cases.push_back({"v3_more_levels_than_data", w.bytes()});
    }
    return cases;
}

}  // namespace pvrtest
