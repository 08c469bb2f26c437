// The screen types' display names, byte for byte: each is the enumerator's own source line
// (enumerator, comma, blanks, "//", label), with "//" at the 30th character except entries 17
// and 18, which carry eight blanks.
#include <gtest/gtest.h>

#include <string>

#include "Classes/PanelType.h"

namespace {

// Checks the screen-type name table against labels and enumerator names written out again here, so
// that a change on either side shows up. The first test rebuilds each table entry from its two
// parts and a computed run of blanks. The others pin enumerator values and the lookup function's
// answer for an index outside the table.
struct NameRow {
    const char* enumerator;
    const char* label;
};

const NameRow kNames[kPanelTypeCount] = {
    {"PanelType_Interface", "主界面"},   {"PanelType_RenWu", "阵容"},
    {"PanelType_Task", "江湖"},          {"PanelType_Lilian", "历练"},
    {"PanelType_Adventrue", "奇遇"},     {"PanelType_PK", "竞技场"},
    {"PanelType_Macket", "集市"},        {"PanelType_Package", "包裹"},
    {"PanelType_Mail", "传书"},          {"PanelType_Friend", "恩怨"},
    {"PanelType_Chat", "聊天"},          {"PanelType_Setting", "设置"},
    {"PanelType_Xianyou", "伙伴"},       {"PanelType_Equip", "装备"},
    {"PanelType_Wugong", "法宝"},        {"PanelType_Horse", "坐骑"},
    {"PanelType_Liudao", "六道"},        {"PanelType_TempleRun", "神殿"},
    {"PanelType_OpenServiceActivities", "开服活动"},
    {"PanelType_MagicLevelUp", "法宝强化"},
    {"PanelType_Advance", "进阶"},       {"PanelType_Huashen", "化神"},
    {"PanelType_Salvation", "超度"},     {"PanelType_CombinePanel", "合体"},
    {"PanelType_Team", "换阵"},          {"PanelType_TempleTeam", "护法换人"},
    {"PanelType_EquipChoice", "装备选择"},
    {"PanelType_MagicChoice", "法宝选择"},
    {"PanelType_HorseChoice", "坐骑更换"},
};

TEST(PanelTypeTest, NamesAreTheEnumeratorLinesByteForByte) {
    for (int type = 0; type < kPanelTypeCount; ++type) {
        const std::string head = std::string(kNames[type].enumerator) + ",";
        // The blanks fill the line to 29 characters: "PanelType_PK," has 13, so 16 blanks follow
        // and the slashes start at the 30th. Entry 18 has 32 characters with its comma, and 29 -
        // 32 would wrap round in size_t, hence the fixed 8.
        const size_t blanks = (type == 17 || type == 18) ? 8 : 29 - head.size();
        const std::string expected = head + std::string(blanks, ' ') + "//" + kNames[type].label;
        EXPECT_EQ(std::string(PanelTypeNames[type]), expected) << "type " << type;
    }
    // These two lines are spelled out whole, so the irregular entries are also checked without the
    // padding rule above.
    EXPECT_EQ(std::string(PanelTypeNames[17]), "PanelType_TempleRun,        //神殿");
    EXPECT_EQ(std::string(PanelTypeNames[18]), "PanelType_OpenServiceActivities,        //开服活动");
}

TEST(PanelTypeTest, EnumeratorsCountFromZeroInTableOrder) {
    EXPECT_EQ(PanelType_Interface, 0);
    EXPECT_EQ(PanelType_Setting, 11);
    EXPECT_EQ(PanelType_Xianyou, 12);
    EXPECT_EQ(PanelType_TempleRun, 17);
    EXPECT_EQ(PanelType_MagicLevelUp, 19);
    EXPECT_EQ(PanelType_TempleTeam, 25);
    EXPECT_EQ(PanelType_HorseChoice, 28);
}

// Both sides of the range are tried: -1, and 29, one past PanelType_HorseChoice. EXPECT_STREQ
// tells a null pointer from "", so the lookup has to return a real empty string.
TEST(PanelTypeTest, NameOutsideTheTableIsEmpty) {
    EXPECT_STREQ(panelTypeName(-1), "");
    EXPECT_STREQ(panelTypeName(29), "");
    EXPECT_STREQ(panelTypeName(5), PanelTypeNames[5]);
}

}  // namespace
