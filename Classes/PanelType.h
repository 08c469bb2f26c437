#pragma once
// The screen types: which full-screen panel the hub shows.  Any screen asks for another panel
// by posting "uiChangePanel" with a CCInteger of the type.  Types 19 to 28 are sub-screens
// opened from a main screen; the hub never remembers them as its current type, so
// "uiBackPanel" returns to the main screen that opened them.
enum PanelType {
    PanelType_Interface = 0,
    PanelType_RenWu = 1,
    PanelType_Task = 2,
    PanelType_Lilian = 3,
    PanelType_Adventrue = 4,
    PanelType_PK = 5,
    PanelType_Macket = 6,
    PanelType_Package = 7,
    PanelType_Mail = 8,
    PanelType_Friend = 9,
    PanelType_Chat = 10,
    PanelType_Setting = 11,
    PanelType_Xianyou = 12,
    PanelType_Equip = 13,
    PanelType_Wugong = 14,
    PanelType_Horse = 15,
    PanelType_Liudao = 16,
    PanelType_TempleRun = 17,
    PanelType_OpenServiceActivities = 18,
    PanelType_MagicLevelUp = 19,
    PanelType_Advance = 20,
    PanelType_Huashen = 21,
    PanelType_Salvation = 22,
    PanelType_CombinePanel = 23,
    PanelType_Team = 24,
    PanelType_TempleTeam = 25,
    PanelType_EquipChoice = 26,
    PanelType_MagicChoice = 27,
    PanelType_HorseChoice = 28,
};

constexpr int kPanelTypeCount = 29;

// The display names the touch logs print after "panelName==": each is the enumerator's own
// source line as the screens have always logged it, blanks included (entries 17 and 18 have
// eight blanks; the others line "//" up at the 30th character).  One table for the whole
// program.
inline constexpr const char* PanelTypeNames[kPanelTypeCount] = {
    "PanelType_Interface,         //主界面",
    "PanelType_RenWu,             //阵容",
    "PanelType_Task,              //江湖",
    "PanelType_Lilian,            //历练",
    "PanelType_Adventrue,         //奇遇",
    "PanelType_PK,                //竞技场",
    "PanelType_Macket,            //集市",
    "PanelType_Package,           //包裹",
    "PanelType_Mail,              //传书",
    "PanelType_Friend,            //恩怨",
    "PanelType_Chat,              //聊天",
    "PanelType_Setting,           //设置",
    "PanelType_Xianyou,           //伙伴",
    "PanelType_Equip,             //装备",
    "PanelType_Wugong,            //法宝",
    "PanelType_Horse,             //坐骑",
    "PanelType_Liudao,            //六道",
    "PanelType_TempleRun,        //神殿",
    "PanelType_OpenServiceActivities,        //开服活动",
    "PanelType_MagicLevelUp,      //法宝强化",
    "PanelType_Advance,           //进阶",
    "PanelType_Huashen,           //化神",
    "PanelType_Salvation,         //超度",
    "PanelType_CombinePanel,      //合体",
    "PanelType_Team,              //换阵",
    "PanelType_TempleTeam,        //护法换人",
    "PanelType_EquipChoice,       //装备选择",
    "PanelType_MagicChoice,       //法宝选择",
    "PanelType_HorseChoice,       //坐骑更换",
};

// The entry of `type`, or "" for a value outside 0 to 28 (a panel whose type was never set
// logs an empty name rather than reading past the table).
inline const char* panelTypeName(int type) {
    return (type >= 0 && type < kPanelTypeCount) ? PanelTypeNames[type] : "";
}
