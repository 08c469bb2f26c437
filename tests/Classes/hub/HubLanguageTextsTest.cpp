// Every language text the hub and the bridges show is in the sample language file, with
// exactly the conversions the code passes (the gate and award toasts go through the hub's own
// toast helpers, which the general scan of literal ids does not see).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Classes/main/manager/LangMgr.h"
#include "engine/support/FormatGuard.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(HubLanguageTexts, EveryIdIsInTheSampleFileWithItsConversions) {
    const std::string xml = enginetest::readFile(enginetest::gameResourceSourceDir() + "/lang/zh.xml");
    ASSERT_FALSE(xml.empty());
    const std::map<int, std::string> texts = LangMgr::parse(xml.data(), xml.size());
    const struct {
        int id;
        const char* kinds;  // null: shown as it is
    } uses[] = {
        {63, "d"},     {15, "d"},     {8, "d"},      {568, "s"},    {349, "s"},    {333, "s"},    {157, "s"},
        {577, nullptr}, {158, nullptr}, {565, nullptr}, {378, nullptr}, {400, nullptr}, {216, nullptr},
        {65, nullptr},  {649, nullptr}, {650, nullptr}, {51, nullptr},  {338, nullptr}, {438, nullptr},
    };
    for (const auto& use : uses) {
        const auto text = texts.find(use.id);
        ASSERT_NE(text, texts.end()) << use.id;
        if (use.kinds != nullptr) {
            EXPECT_TRUE(engine::formatMatches(text->second.c_str(), use.kinds)) << use.id << ": " << text->second;
        } else {
            EXPECT_TRUE(engine::formatMatches(text->second.c_str(), "")) << use.id << " has no conversion";
        }
    }
}

}  // namespace
