#pragma once
// Shared pieces of the widget reader tests: a fresh director, files written by widget_writers
// and read through GUIReader's data entries in each form, and small builders of options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Widget.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "tests/scene/SceneFixture.h"
#include "tests/support/BundleFixture.h"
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

class ReaderTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // 480 x 320 points, the window the adapt-screen rows expect.
        director_->setWinSizeInPoints(engine::CCSize(480, 320));
    }
};

}  // namespace readertest
