// The JSON accessors on damaged input: for each accessor a missing member, a null, the wrong
// kind, an integer beyond int, a number beyond float and an index past the end give the
// default or the shared null, never a stop; wrong kinds are counted and logged once per file.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::extension::DictionaryHelper;

const char kDoc[] = R"({
  "i": 7, "neg": -3, "big": 99999999999, "frac": 2.5, "huge": 1e40, "tiny": -1e40,
  "s": "text", "t": true, "f": false, "nul": null, "obj": {"k": 1},
  "arr": [1.5, "two", null, {"x": 1}], "empty": []
})";

class DictionaryHelperTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(DictionaryHelper::parse(doc_, kDoc, std::strlen(kDoc))); }

    rapidjson::Document doc_;
    DictionaryHelper* h_ = DictionaryHelper::getInstance();
};

TEST_F(DictionaryHelperTest, IntegersOnlyFromIntegersThatFit) {
    struct Row {
        const char* key;
        int expected;
    };
    const Row rows[] = {{"i", 7},     {"neg", -3},  {"big", -1}, {"frac", -1}, {"huge", -1},
                        {"s", -1},    {"t", -1},    {"nul", -1}, {"missing", -1},
                        {"obj", -1},  {"arr", -1}};
    for (const Row& row : rows) EXPECT_EQ(h_->getIntValue(doc_, row.key, -1), row.expected) << row.key;
}

TEST_F(DictionaryHelperTest, FloatsFromAnyNumberClamped) {
    struct Row {
        const char* key;
        float expected;
    };
    const Row rows[] = {{"i", 7.0f},       {"frac", 2.5f},       {"big", 99999999999.0f},
                        {"huge", FLT_MAX}, {"tiny", -FLT_MAX},   {"s", -1.0f},
                        {"t", -1.0f},      {"nul", -1.0f},       {"missing", -1.0f}};
    for (const Row& row : rows) EXPECT_EQ(h_->getFloatValue(doc_, row.key, -1.0f), row.expected) << row.key;
}

TEST_F(DictionaryHelperTest, BooleansAndTexts) {
    EXPECT_TRUE(h_->getBooleanValue(doc_, "t", false));
    EXPECT_FALSE(h_->getBooleanValue(doc_, "f", true));
    for (const char* key : {"i", "s", "nul", "missing"}) {
        EXPECT_TRUE(h_->getBooleanValue(doc_, key, true)) << key;
        EXPECT_FALSE(h_->getBooleanValue(doc_, key, false)) << key;
    }
    EXPECT_STREQ(h_->getStringValue(doc_, "s", "d"), "text");
    for (const char* key : {"i", "t", "nul", "missing", "obj"}) {
        EXPECT_STREQ(h_->getStringValue(doc_, key, "d"), "d") << key;
    }
    EXPECT_EQ(h_->getStringValue(doc_, "missing"), nullptr);
}

TEST_F(DictionaryHelperTest, ArraysAndElements) {
    EXPECT_EQ(h_->getArrayCount(doc_, "arr", -1), 4);
    EXPECT_EQ(h_->getArrayCount(doc_, "empty", -1), 0);
    for (const char* key : {"obj", "s", "nul", "missing"}) EXPECT_EQ(h_->getArrayCount(doc_, key, -1), -1) << key;

    EXPECT_EQ(h_->getFloatValueFromArray(doc_, "arr", 0, -1), 1.5f);
    EXPECT_STREQ(h_->getStringValueFromArray(doc_, "arr", 1, "d"), "two");
    struct Row {
        const char* key;
        int index;
    };
    // Wrong kind, null element, past the end, negative index, not an array, missing.
    const Row rows[] = {{"arr", 1}, {"arr", 2}, {"arr", 4}, {"arr", -1}, {"obj", 0}, {"missing", 0}, {"arr", 3}};
    for (const Row& row : rows) {
        EXPECT_EQ(h_->getFloatValueFromArray(doc_, row.key, row.index, -1), -1.0f) << row.key << "[" << row.index << "]";
        if (!(row.key == std::string("arr") && row.index == 1)) {
            EXPECT_STREQ(h_->getStringValueFromArray(doc_, row.key, row.index, "d"), "d")
                << row.key << "[" << row.index << "]";
        }
    }

    const rapidjson::Value& nul = DictionaryHelper::nullValue();
    EXPECT_EQ(&h_->getSubDictionaryAt(doc_, "arr", 4), &nul);
    EXPECT_EQ(&h_->getSubDictionaryAt(doc_, "arr", -1), &nul);
    EXPECT_EQ(&h_->getSubDictionaryAt(doc_, "obj", 0), &nul);
    EXPECT_EQ(h_->getIntValue(h_->getSubDictionaryAt(doc_, "arr", 3), "x", 0), 1);
    EXPECT_EQ(h_->getIntValue(h_->getDictionaryFromArray(doc_, "arr", 3), "x", 0), 1);
    EXPECT_EQ(&h_->getSubDictionaryByIndex(doc_["arr"], 9), &nul);
    EXPECT_EQ(&h_->getSubDictionaryByIndex(doc_, 0), &nul);  // the root is no array
    EXPECT_TRUE(h_->getSubDictionaryByIndex(doc_["arr"], 1).IsString());
}

TEST_F(DictionaryHelperTest, SubDictionariesAndRootsThatAreNoObjects) {
    const rapidjson::Value& nul = DictionaryHelper::nullValue();
    EXPECT_EQ(&h_->getSubDictionary(doc_, "missing"), &nul);
    EXPECT_TRUE(h_->getSubDictionary(doc_, "nul").IsNull());
    EXPECT_EQ(h_->getIntValue(h_->getSubDictionary(doc_, "obj"), "k", 0), 1);
    // Reading through a number, a string, an array or null as the root.
    for (const char* key : {"i", "s", "arr", "nul"}) {
        const rapidjson::Value& root = doc_[key];
        EXPECT_EQ(&h_->getSubDictionary(root, "k"), &nul) << key;
        EXPECT_EQ(h_->getIntValue(root, "k", 4), 4) << key;
        EXPECT_EQ(h_->getFloatValue(root, "k", 4), 4.0f) << key;
        EXPECT_STREQ(h_->getStringValue(root, "k", "d"), "d") << key;
        EXPECT_FALSE(h_->checkObjectExist(root, "k")) << key;
    }
}

TEST_F(DictionaryHelperTest, Checks) {
    EXPECT_TRUE(h_->checkValueExist(doc_));
    EXPECT_FALSE(h_->checkValueExist(doc_["nul"]));
    EXPECT_TRUE(h_->checkObjectExist(doc_["i"]));
    EXPECT_FALSE(h_->checkObjectExist(DictionaryHelper::nullValue()));
    EXPECT_TRUE(h_->checkObjectExist(doc_, "nul"));  // a member holding null counts
    EXPECT_FALSE(h_->checkObjectExist(doc_, "missing"));
    EXPECT_TRUE(h_->checkArrayIndex(doc_["arr"], 3));
    EXPECT_FALSE(h_->checkArrayIndex(doc_["arr"], 4));
    EXPECT_FALSE(h_->checkArrayIndex(doc_["arr"], -1));
    EXPECT_FALSE(h_->checkArrayIndex(doc_["obj"], 0));
}

TEST_F(DictionaryHelperTest, WrongKindsAreCountedAndLoggedOncePerFile) {
    enginetest::LogCapture log;
    {
        DictionaryHelper::TypeReport report("fx/a.ExportJson");
        h_->getIntValue(doc_, "s", 0);       // first: a string for an integer
        h_->getIntValue(doc_, "frac", 0);    // a fraction for an integer
        h_->getStringValue(doc_, "i", "");   // a number for a text
        h_->getIntValue(doc_, "missing", 0); // missing and null are not counted
        h_->getIntValue(doc_, "nul", 0);
        h_->getIntValue(doc_, "i", 0);
        EXPECT_EQ(report.count(), 3);
        EXPECT_EQ(report.firstKey(), "s");
    }
    EXPECT_EQ(log.count("armature reader:"), 1u);
    EXPECT_TRUE(log.contains("armature reader: fx/a.ExportJson: 3 members of unexpected type, first \"s\""));

    log.clear();
    {
        DictionaryHelper::TypeReport clean("fx/b.ExportJson");
        h_->getIntValue(doc_, "i", 0);
    }
    EXPECT_EQ(log.count("armature reader:"), 0u);
}

TEST(DictionaryHelperParseTest, BadTextAndDeepNesting) {
    rapidjson::Document doc;
    EXPECT_FALSE(DictionaryHelper::parse(doc, "{\"a\":", 5));
    EXPECT_TRUE(doc.IsNull());
    EXPECT_FALSE(DictionaryHelper::parse(doc, nullptr, 0));
    // Deep nesting is parsed without recursion.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(DictionaryHelper::parse(doc, deep.data(), deep.size()));
    // Only the given length is read.
    EXPECT_TRUE(DictionaryHelper::parse(doc, "{}garbage", 2));
    EXPECT_TRUE(doc.IsObject());
    // Full precision: the JSON number and the same text converted as a decimal agree.
    ASSERT_TRUE(DictionaryHelper::parse(doc, "{\"x\":0.30000001192092896}", 25));
    EXPECT_EQ(DictionaryHelper::getInstance()->getFloatValue(doc, "x", 0), 0.3f);
}

}  // namespace
