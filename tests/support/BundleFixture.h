#pragma once
// A fresh file-utilities instance whose bundle is a temporary folder, and helpers to put
// files into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "tests/support/TestSupport.h"

namespace enginetest {

// The captured lines other than the object construction and destruction lines.
inline std::vector<std::string> messageLines(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines()) {
        if (line.find("++++++++ :") == std::string::npos && line.find("-------- :") == std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

class BundleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::CCFileUtilsLinux::setBundleRoot(bundle.path());
        engine::CCFileUtils::purgeFileUtils();
        utils = engine::CCFileUtils::sharedFileUtils();
    }
    void TearDown() override {
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setBundleRoot("");
    }

    // Writes `data` at `relative` under `root` (folders made as needed); returns the path.
    static std::string putFile(const std::string& root, const std::string& relative, const std::string& data) {
        const std::string path = root + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(writeFile(path, data)) << path;
        return path;
    }
    std::string put(const std::string& relative, const std::string& data = "x") {
        return putFile(bundle.path(), relative, data);
    }

    TempDir bundle;
    engine::CCFileUtils* utils = nullptr;
};

}  // namespace enginetest
