// The project's own manifests (resources/assets/*.txt) against the real tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/CDAudioLoader.h"
#include "tests/support/TestSupport.h"
#include "tools/gen_game_assets/Generator.h"
#include "tools/gen_game_assets/Manifest.h"
#include "tools/gen_game_assets/Sheet.h"

namespace {

std::vector<std::string> realManifests() {
    return assetgen::manifestFilesIn(std::string(GAME_SOURCE_DIR) + "/resources/assets");
}

// Reports the error text here and also returns the result, so that a caller can stop with
// ASSERT_TRUE. ASSERT itself cannot be used in a function that returns a value.
bool readRealManifests(assetgen::Manifest* manifest) {
    assetgen::DataSources data(std::string(GAME_SOURCE_DIR) + "/resources/config");
    assetgen::Error error;
    bool ok = assetgen::readManifestFiles(realManifests(), data, manifest, &error);
    EXPECT_TRUE(ok) << error.text();
    return ok;
}

TEST(RealManifests, EverySheetPacksWithinTheLimit) {
    assetgen::Manifest manifest;
    ASSERT_TRUE(readRealManifests(&manifest));
    for (const assetgen::Sheet& sheet : manifest.sheets) {
        assetgen::Packing packing;
        std::string error;
        // EXPECT lets the loop go on, so one run reports each sheet that fails to pack.
        EXPECT_TRUE(assetgen::packSheet(sheet.path, sheet.frames, &packing, &error)) << error;
    }
}

TEST(RealManifests, EverySoundDecodesToItsLength) {
    assetgen::Manifest manifest;
    ASSERT_TRUE(readRealManifests(&manifest));
    // Only the sounds: the pictures have tests of their own.
    assetgen::Manifest sounds;
    // The other parts of this second manifest stay empty, so only sounds are generated.
    sounds.sounds = manifest.sounds;
    enginetest::TempDir dir;
    assetgen::Stats stats;
    std::string error;
    ASSERT_TRUE(assetgen::generateAssets(sounds, dir.path(), &stats, &error)) << error;
    for (const assetgen::Sound& sound : manifest.sounds) {
        std::string bytes = enginetest::readFile(dir.file(sound.path));
        audio::platform::PcmData pcm;
        // Stops at the first sound that fails to decode, since the checks below need its samples.
        ASSERT_TRUE(audio::platform::decodeMp3Memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                     bytes.size(), &pcm))
            << sound.path;
        EXPECT_EQ(pcm.frequency, assetgen::kSoundRate) << sound.path;
        long samples = pcm.size / 2;  // mono, 16-bit
        // The cast widens the product before the division by 1000. At a rate of 44100, for
        // instance, 500 ms would give 22050 samples.
        long expected = static_cast<long>(assetgen::kSoundRate) * sound.ms / 1000;
        // The decoded length may be off by up to 1152 samples either way, as MP3 stores sound in
        // whole frames and cannot hit every length exactly.
        EXPECT_LE(std::labs(samples - expected), 1152) << sound.path << ": " << samples << " of " << expected;
    }
}

}  // namespace
