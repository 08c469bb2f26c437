#pragma once
// A compiled scene file of the built bundle (SCENE_BUNDLE_DIR), decoded for the tests that read
// what the scene compiler wrote.
#include <gtest/gtest.h>

#include <string>

#include "extensions/CCBReader/format/Decoder.h"
#include "tests/support/TestSupport.h"

namespace assetstest {

// `relative`: the file's bundle path, e.g. "ccb/TianyuanInfo.ccbi".  A file missing or not
// decoded fails the calling test; what was decoded is answered all the same.
inline ccbi::File decodeCompiledScene(const std::string& relative) {
    const std::string path = std::string(SCENE_BUNDLE_DIR) + "/" + relative;
    const std::string bytes = enginetest::readFile(path);
    ccbi::File file;
    ccbi::Error error;
    EXPECT_FALSE(bytes.empty()) << path;
    EXPECT_TRUE(ccbi::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file, error)) << path;
    return file;
}

}  // namespace assetstest
