#pragma once
// A bundle holding the project's sample data ("game.cfg", the language file and every table
// under "config/"), loaded through the real loaders in start-up order.  A test may drop
// language texts first, to see what an absent text gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ModelFixture.h"

namespace modeltest {

class SampleDataFixture : public enginetest::BundleFixture {
protected:
    void SetUp() override {
        enginetest::BundleFixture::SetUp();
        enginetest::ensurePool();
        namespace fs = std::filesystem;
        const fs::path source = enginetest::gameBundleDir();
        fs::copy(source / "config", fs::path(bundle.path()) / "config", fs::copy_options::recursive);
        fs::copy_file(source / "game.cfg", fs::path(bundle.path()) / "game.cfg");
        fs::create_directories(fs::path(bundle.path()) / "lang");
        fs::copy_file(source / "lang" / "zh.xml", fs::path(bundle.path()) / "lang" / "zh.xml");
    }

    // Removes the entries of `ids` from the bundle's language file (before load()).
    void dropTexts(const std::set<int>& ids) {
        const std::string path = bundle.path() + "/lang/zh.xml";
        std::string xml = enginetest::readFile(path);
        for (int id : ids) {
            const std::string open = "<t key=\"" + std::to_string(id) + "\">";
            const size_t start = xml.find(open);
            ASSERT_NE(start, std::string::npos) << id;
            const size_t end = xml.find("</t>", start);
            xml.erase(start, end + 4 - start);
        }
        ASSERT_TRUE(enginetest::writeFile(path, xml));
    }

    // Replaces the first `from` in a bundle file (before load()).
    void rewrite(const std::string& relative, const std::string& from, const std::string& to) {
        const std::string path = bundle.path() + "/" + relative;
        std::string data = enginetest::readFile(path);
        const size_t at = data.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        data.replace(at, from.size(), to);
        ASSERT_TRUE(enginetest::writeFile(path, data));
    }

    // Loads the language file and every table; the log lines of the load are not kept.  What
    // an earlier case of the process loaded is dropped first: a reload only adds text ids, so
    // a text dropped from this bundle would otherwise still read (tables: clearLoadedTables).
    void load() {
        enginetest::LogCapture quiet;
        LangMgr::getInstance()->resetForTesting();
        LangMgr::getInstance()->loadLangFile();
        clearLoadedTables();
        loadAllConfigTables(&reader);
    }

    ConfigHelper reader;
};

}  // namespace modeltest
