#pragma once
// Shared pieces of the widget reader tests: a fresh director, files written by widget_writers
// and read through GUIReader's data entries in each form, and small builders of options.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCConfiguration.h"
#include "engine/labels/CCLabelBMFont.h"
#include "engine/platform/GLRecorder.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/widgets/Layout.h"

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Widget.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/widgets/WidgetTestSupport.h"
#include "tools/widgets/WidgetWriter.h"

namespace readertest {

using widgetwriters::ExportValue;

enum class Form { Json, Stored, Compressed };

inline const char* formName(Form form) {
    switch (form) {
    case Form::Json: return "json";
    case Form::Stored: return "csb";
    case Form::Compressed: return "csb-z";
    }
    return "?";
}

// The bytes of a file tree in one form.
inline std::string bytesOf(const ExportValue& file, Form form) {
    if (form == Form::Json) return widgetwriters::toWidgetJson(file);
    std::string error;
    std::string bytes = widgetwriters::toWidgetCsb(file, form == Form::Compressed, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// Reads bytes through the data entry of their form.
inline engine::ui::Widget* readBytes(const std::string& bytes, Form form, const char* fileName = "ui/test.json",
                                     const std::string& folder = "/bundle/ui/") {
    engine::extension::GUIReader* reader = engine::extension::GUIReader::getInstance();
    if (form == Form::Json) return reader->widgetFromJsonData(bytes.data(), bytes.size(), fileName, folder);
    return reader->widgetFromBinaryData(bytes.data(), bytes.size(), fileName, folder);
}

inline engine::ui::Widget* readFile(const ExportValue& file, Form form, const char* fileName = "ui/test.json",
                                    const std::string& folder = "/bundle/ui/") {
    return readBytes(bytesOf(file, form), form, fileName, folder);
}

// A file of version 1.2.0.0 with a 480 x 320 design size around one tree.
inline ExportValue fileWith(ExportValue tree, ExportValue animation = ExportValue()) {
    return widgetwriters::widgetFile("1.2.0.0", 480, 320, {}, std::move(tree), std::move(animation));
}

// Options from (key, value) pairs.
inline ExportValue options(widgetwriters::Members members = {}) { return ExportValue::object(std::move(members)); }
inline ExportValue num(double value) { return ExportValue::number(value); }
inline ExportValue str(const std::string& text) { return ExportValue::string(text); }
inline ExportValue flag(bool value) { return ExportValue::boolean(value); }

// A widget class with options (no children).
inline engine::ui::Widget* readOne(const std::string& classname, ExportValue opts, Form form) {
    return readFile(fileWith(widgetwriters::widget(classname, std::move(opts))), form);
}

inline bool sameColour(const engine::ccColor3B& a, const engine::ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// A bundle folder of the test's own, a fresh director with a 480 x 320 window, a pool.
class ReaderBundleTest : public enginetest::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        enginetest::ensurePool();
        engine::CCDirector::sharedDirector()->setWinSizeInPoints(engine::CCSize(480, 320));
    }
    void TearDown() override {
        enginetest::drainPool();
        engine::CCDirector::sharedDirector()->purgeDirector();
        BundleFixture::TearDown();
    }
};

// Images and fonts of a bundle folder "ui/" written at run time, under a recorder standing
// in for GL; every widget is read as the only child of a 480 x 320 root layout.
class ImageReaderTest : public ReaderBundleTest {
protected:
    void SetUp() override {
        ReaderBundleTest::SetUp();
        // Textures check their size against the GPU's limit: a stand-in answers it.
        previousProvider_ = engine::CCConfiguration::setGPUInfoProvider([](engine::GPUInfo& info) {
            info.maxTextureSize = 1024;
            return true;
        });
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        folder_ = bundle.path() + "/ui/";
        std::filesystem::create_directories(folder_);
        const unsigned char red[4] = {255, 0, 0, 255};
        ASSERT_TRUE(widgetstest::writeSolidPng(folder_ + "n.png", 100, 50, red));
        ASSERT_TRUE(widgetstest::writeSolidPng(folder_ + "p.png", 20, 40, red));
        ASSERT_TRUE(widgetstest::writeSolidPng(folder_ + "bar.png", 200, 20, red));
        ASSERT_TRUE(widgetstest::writeSolidPng(folder_ + "track.png", 290, 10, red));
        ASSERT_TRUE(widgetstest::writeSolidPng(folder_ + "digits.png", 240, 32, red));
        ASSERT_TRUE(widgetstest::writeDigitsFont(folder_, "digits.fnt"));
        recorder_ = std::make_unique<engine::gl::ScopedRecorder>(engine::gl::ScopedRecorder::Mode::Count);
    }
    void TearDown() override {
        engine::CCLabelBMFont::purgeCachedData();
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine::CCTextureCache::purgeSharedTextureCache();
        recorder_.reset();
        ReaderBundleTest::TearDown();
        engine::CCConfiguration::setGPUInfoProvider(previousProvider_);
        engine::CCConfiguration::purgeConfiguration();
    }
    template <typename T>
    T* read(const std::string& classname, ExportValue opts, Form form) {
        const ExportValue tree =
            widgetwriters::widget("Layout", options({{"width", num(480)}, {"height", num(320)}}),
                                  {widgetwriters::widget(classname, std::move(opts))});
        engine::ui::Widget* root = readFile(fileWith(tree), form, "ui/kinds.json", folder_);
        if (root == nullptr || root->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<T*>(root->getChildren()->objectAtIndex(0));
    }
    std::string file(const char* name) const { return folder_ + name; }

    std::string folder_;
    engine::CCConfiguration::GPUInfoProvider previousProvider_;
    std::unique_ptr<engine::gl::ScopedRecorder> recorder_;
};

class ReaderTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // 480 x 320 points, the window the adapt-screen rows expect.
        director_->setWinSizeInPoints(engine::CCSize(480, 320));
    }
};

}  // namespace readertest
