#include "tests/assets/SceneContracts.h"

#include <utility>

namespace assetstest {

namespace {

const char* const kCommonSheet = "image/ui/common/commonUI.plist";
const char* const kLoginSheet = "image/ui/login/login.plist";
const char* const kHeroSheet = "image/ui/login/heroCreate.plist";
const char* const kFrameFile = "ccb/CommonInfo.ccbi";
const char* const kSettlementFolder = "ccb/FightSettlement/";
const char* const kSettlementSheet = "image/ui/fight/fightSettlement.plist";
const char* const kMonsterHeadSheet = "image/element/character/renwuHead1.plist";
const char* const kHomeSheet = "image/ui/homepage/homePage.plist";

std::vector<SceneContract> build() {
    std::vector<SceneContract> rows;

    SceneContract common;
    common.file = "CommonInfo";
    common.members = {{"m_pMenu", "CCMenu"},          {"m_sTitle", "CCSprite"},        {"m_pCloseBtn", "CCMenuItemImage"},
                      {"m_pScale9Bg", "CCScale9Sprite"}, {"m_pLeftBtn", "CCMenuItemImage"}, {"m_pMiddleBtn", "CCMenuItemImage"},
                      {"m_pRightBtn", "CCMenuItemImage"}, {"m_pLeftFont", "CCSprite"},     {"m_pMiddleFont", "CCSprite"},
                      {"m_pRightFont", "CCSprite"},     {"m_lSubTitle", "CCLabelTTF"},   {"m_Basemap", "CCScale9Sprite"}};
    common.selectors = {"callBackBtn"};
    common.tags = {{"m_pMiddleBtn", 0}, {"m_pCloseBtn", 1}, {"m_pLeftBtn", 2}, {"m_pRightBtn", 3}};
    common.buttons = {{"m_pMenu", {}, 0, {"callBackBtn"}},
                      {"m_pMenu", {}, 1, {"callBackBtn"}},
                      {"m_pMenu", {}, 2, {"callBackBtn"}},
                      {"m_pMenu", {}, 3, {"callBackBtn"}}};
    common.sheets = {kCommonSheet};
    rows.push_back(common);

    SceneContract box;
    box.file = "MessageBox";
    box.members = {{"msg", "CCLabelTTF"},         {"m_pMenu", "CCMenu"},          {"m_cMenu", "CCMenu"},
                   {"head", "CCSprite"},          {"m_pMsgOneLabel", "CCSprite"}, {"m_pMsgTwoLabel", "CCSprite"},
                   {"m_pCloseLabel", "CCSprite"}, {"m_sBG", "CCScale9Sprite"},    {"m_pBGLayer", "CCLayerColor"},
                   {"m_pCloseMenu", "CCMenu"},    {"m_pCloseBtn", "CCMenuItemImage"}};
    box.selectors = {"close", "callBackExit", "sure", "cancel"};
    // One button closes; of two, the first is the affirmative answer.
    box.buttons = {{"m_pMenu", {}, -1, {"close"}},
                   {"m_cMenu", {}, -1, {"sure", "cancel"}},
                   {"m_pCloseMenu", {}, -1, {"callBackExit"}}};
    box.sheets = {kCommonSheet};
    rows.push_back(box);

    SceneContract head;
    head.file = "ListHeadLayer";
    head.members = {{"fourNode", "CCNode"},        {"fiveNode", "CCNode"},        {"headNode", "CCNode"},
                    {"sortFont", "CCSprite"},      {"fourMenu", "CCMenu"},        {"fiveMenu", "CCMenu"},
                    {"headMenu", "CCMenu"},        {"m_lTitle", "CCLabelTTF"},    {"oneNode", "CCNode"},
                    {"oneNodeTitle", "CCSprite"},  {"headNodeBg", "CCScale9Sprite"}, {"oneNodeBg", "CCScale9Sprite"}};
    head.selectors = {"onMenuClick", "onSort"};
    // Each tab form: tag 0 the tab menu, tag 1 the image holders, tag 2 the notice dots, one per tab.
    for (const auto& [form, tabs] : {std::pair<const char*, int>{"fourNode", 4}, {"fiveNode", 5}}) {
        head.tagPaths.push_back({form, {0}, "CCMenu"});
        head.tagPaths.push_back({form, {1}, "CCNode"});
        head.tagPaths.push_back({form, {2}, "CCNode"});
        for (int tab = 0; tab < tabs; ++tab) {
            head.tagPaths.push_back({form, {0, tab}, "CCMenuItemImage"});
            head.tagPaths.push_back({form, {1, tab}, "CCNode"});
            head.tagPaths.push_back({form, {2, tab}, "CCSprite"});
            head.buttons.push_back({form, {0}, tab, {"onMenuClick"}});
        }
    }
    // The sort head's menu, tagged 1, whose first child is the sort button.
    head.tagPaths.push_back({"headNode", {1}, "CCMenu"});
    head.buttons.push_back({"headNode", {1}, -1, {"onSort"}});
    head.sheets = {kCommonSheet};
    rows.push_back(head);

    SceneContract login;
    login.file = "LoginPanel";
    login.members = {{"topNode", "CCNode"},        {"serviceLayer", "CCLayer"},     {"mainLayer", "CCLayer"},
                     {"start_s", "CCLabelTTF"},    {"start_n", "CCLabelTTF"},       {"m_lVersionLabel", "CCLabelTTF"},
                     {"nodeData", "CCNode"},       {"nodeDataBtn", "CCNode"},       {"nodeNodata", "CCNode"}};
    login.selectors = {"onAccount", "onService", "onStartGame", "onGuest", "giveInfo", "onTurnAccount"};
    login.directChildren = {"mainLayer", "serviceLayer"};
    // Sub-layers 1 to 4 and the announcement board are found among the root's children by tag.
    login.freeRootTags = {1, 2, 3, 4, 5};
    login.sheets = {kLoginSheet};
    login.texts = {{"start_n", "请选择服务器"}};
    rows.push_back(login);

    SceneContract service;
    service.file = "ServiceNewLayer";
    service.members = {{"topNode", "CCNode"}, {"m_pLastestNode", "CCNode"}, {"m_pAllNode", "CCNode"}};
    service.selectors = {"callBackBtn"};
    service.tagPaths = {{"m_pLastestNode", {0}, "CCScale9Sprite"},
                        {"m_pLastestNode", {1}, "CCNode"},
                        {"m_pAllNode", {0}, "CCScale9Sprite"},
                        {"m_pAllNode", {1}, "CCNode"}};
    for (int slot = 0; slot < 4; ++slot) {
        service.tagPaths.push_back({"m_pLastestNode", {1, slot}, "CCNode"});
        service.tagPaths.push_back({"m_pLastestNode", {1, slot, 0}, "CCNode"});
        service.tagPaths.push_back({"m_pLastestNode", {1, slot, 1}, "CCLabelTTF"});
        service.tagPaths.push_back({"m_pLastestNode", {1, slot, 2}, "CCLabelTTF"});
        service.tagPaths.push_back({"m_pLastestNode", {1, slot, 6}, "CCSprite"});
        service.buttons.push_back({"m_pLastestNode", {1, slot}, slot, {"callBackBtn"}});
    }
    service.sheets = {kLoginSheet};
    rows.push_back(service);

    SceneContract cell;
    cell.file = "ServiceNewCell";
    cell.members = {{"m_pCell0", "CCNode"}, {"m_pCell1", "CCNode"}};
    cell.selectors = {"callBackBtn"};
    for (const char* half : {"m_pCell0", "m_pCell1"}) {
        cell.tagPaths.push_back({half, {0}, "CCNode"});
        cell.tagPaths.push_back({half, {1}, "CCLabelTTF"});
        cell.tagPaths.push_back({half, {2}, "CCLabelTTF"});
        cell.tagPaths.push_back({half, {6}, "CCSprite"});
    }
    // The button's tag tells the halves apart: 0 left, anything else right.
    cell.buttons = {{"m_pCell0", {}, 0, {"callBackBtn"}}, {"m_pCell1", {}, 1, {"callBackBtn"}}};
    cell.sheets = {kLoginSheet};
    rows.push_back(cell);

    SceneContract announce;
    announce.file = "AnnounceOfLogin";
    announce.members = {{"m_pMenu", "CCMenu"}, {"m_pInfo", "CommonInfo"}};
    announce.subFiles = {{"m_pInfo", kFrameFile}};
    rows.push_back(announce);

    SceneContract account;
    account.file = "LoginAccountLayer";
    account.members = {{"accountNode", "CCNode"}, {"passwordNode", "CCNode"}, {"m_pInfo", "CommonInfo"}};
    account.subFiles = {{"m_pInfo", kFrameFile}};
    // The boxes go where the markers stand, converted as if the markers were the layer's own
    // children: they must be.
    account.directChildren = {"accountNode", "passwordNode"};
    account.sheets = {kLoginSheet};
    rows.push_back(account);

    SceneContract regist;
    regist.file = "LoginRegistLayer";
    regist.members = {{"accountNode", "CCNode"},
                      {"passwordNode", "CCNode"},
                      {"repasswordNode", "CCNode"},
                      {"m_pInfo", "CommonInfo"}};
    regist.subFiles = {{"m_pInfo", kFrameFile}};
    regist.directChildren = {"accountNode", "passwordNode", "repasswordNode"};
    regist.sheets = {kLoginSheet};
    rows.push_back(regist);

    SceneContract hero;
    hero.file = "HeroCreatePanel";
    hero.members = {{"m_sHeroPic", "CCSprite"},        {"m_pMenu", "CCMenu"},
                    {"m_pHeroMan", "CCMenuItemImage"}, {"m_pHeroLady", "CCMenuItemImage"},
                    {"m_lHeroNameLabel", "CCLabelTTF"}, {"m_pNameBtn", "CCMenuItemImage"},
                    {"typeName", "CCSprite"},          {"m_FtName", "CCLabelTTF"}};
    hero.selectors = {"onSelectHero", "callBackStart", "callBackRandomName", "callBackName"};
    hero.tags = {{"m_pHeroMan", 1}, {"m_pHeroLady", 2}};
    // Every button sits in the menu the code switches off while a creation request waits.
    hero.buttons = {{"m_pMenu", {}, 1, {"onSelectHero"}},
                    {"m_pMenu", {}, 2, {"onSelectHero"}},
                    {"m_pMenu", {}, -1, {"callBackName", "callBackRandomName", "callBackStart"}}};
    hero.sheets = {kHeroSheet};
    hero.images = {"image/ui/common/disable/bg_026.png"};
    // The panel starts on sex 1 and swaps the picture only on a change.
    hero.frames = {{"m_sHeroPic", "bg_juese_05.png"}};
    rows.push_back(hero);

    // The settlement screen: eight fighter rows placed by tag, the outcome panels with their
    // rows by tag, and the buttons of each outcome's menu.
    SceneContract settlement;
    settlement.file = "FightSettlementLayer";
    settlement.folder = kSettlementFolder;
    settlement.members = {{"winNode", "CCNode"},  {"failNode", "CCNode"}, {"cellNode", "CCNode"},
                          {"basicNode", "CCNode"}, {"menu", "CCMenu"},    {"failMenu", "CCMenu"}};
    settlement.selectors = {"onClose", "onReplay", "onAdjustTeam", "onRecruitNpc", "onUpgrade"};
    for (int row = 0; row < 8; ++row) {
        settlement.tagPaths.push_back({"cellNode", {row}, "CCNode"});
        settlement.subFiles.push_back({"", std::string(kSettlementFolder) + "FightSettlementCell.ccbi"});
    }
    settlement.tagPaths.push_back({"winNode", {0, 0}, "CCSprite"});
    settlement.tagPaths.push_back({"winNode", {0, 1}, "CCSprite"});
    settlement.tagPaths.push_back({"winNode", {1, 0}, "CCLabelTTF"});
    for (int star = 0; star < 3; ++star) settlement.tagPaths.push_back({"winNode", {2, star}, "CCSprite"});
    settlement.tagPaths.push_back({"winNode", {3}, "CCNode"});
    settlement.tagPaths.push_back({"failNode", {3}, "CCNode"});
    settlement.buttons = {{"menu", {}, -1, {"onClose", "onReplay"}},
                          {"failMenu", {}, -1, {"onAdjustTeam", "onRecruitNpc", "onUpgrade", "onClose", "onReplay"}}};
    settlement.sheets = {kSettlementSheet, kCommonSheet};
    rows.push_back(settlement);

    SceneContract settlementCell;
    settlementCell.file = "FightSettlementCell";
    settlementCell.folder = kSettlementFolder;
    settlementCell.members = {{"introLabel", "CCLabelTTF"}, {"outputLabel", "CCLabelTTF"}, {"iconBg", "CCSprite"},
                              {"iconImg", "CCSprite"}};
    // The head sheet holds the portrait every fighter without its own falls back to.
    settlementCell.sheets = {kCommonSheet, kMonsterHeadSheet};
    settlementCell.frames = {{"iconImg", "friend001_b.png"}};
    rows.push_back(settlementCell);

    // The home screen's top bar: the VIP and the resource blocks with their coin and dollar
    // blocks by tag (label child 0, icon child 1), and the player-info button.
    SceneContract topBar;
    topBar.file = "TopMenuLayer";
    topBar.members = {{"expNode", "CCNode"},     {"normalNode", "CCNode"}, {"taskNode", "CCNode"},
                      {"m_pExpSprite", "CCSprite"}, {"m_pLv", "CCLabelTTF"},  {"m_pName", "CCLabelTTF"},
                      {"m_pMenu", "CCMenu"},       {"m_topBottom", "CCSprite"}, {"m_VipNum", "CCLabelTTF"}};
    topBar.selectors = {"callBackBaseInfo"};
    topBar.tagPaths.push_back({"normalNode", {0, 0}, "CCLabelTTF"});
    topBar.tagPaths.push_back({"normalNode", {0, 1}, "CCSprite"});
    topBar.tagPaths.push_back({"taskNode", {0, 0}, "CCLabelTTF"});
    topBar.tagPaths.push_back({"taskNode", {0, 1}, "CCSprite"});
    for (const char* block : {"normalNode", "taskNode"}) {
        for (int money = 1; money <= 2; ++money) {
            topBar.tagPaths.push_back({block, {money, 0}, "CCLabelTTF"});
            topBar.tagPaths.push_back({block, {money, 1}, "CCSprite"});
        }
    }
    topBar.buttons = {{"m_pMenu", {}, -1, {"callBackBaseInfo"}}};
    topBar.sheets = {kCommonSheet};
    rows.push_back(topBar);

    // The home panel: the layout nodes, the nine members, the twelve buttons, the three
    // dotted items of the top menu and the three chat dots.
    SceneContract home;
    home.file = "MainInterface";
    home.members = {{"topNode", "CCNode"},      {"middleNode", "CCNode"},     {"bottomNode", "CCNode"},
                    {"speakNode", "CCNode"},    {"powerTTF", "CCLabelTTF"},   {"staminaTTF", "CCLabelTTF"},
                    {"energyTTF", "CCLabelTTF"}, {"m_pTopMenu", "CCMenu"},     {"m_pTempleName", "CCLabelTTF"},
                    {"m_pBGNode", "CCNode"},    {"m_hero", "CCSprite"},       {"effectNode", "CCNode"}};
    home.selectors = {"onEquip", "onMagicTool", "onHorse",    "onProp", "onFriends", "onDisciple",
                      "onMail",  "onChat",      "onActivity", "onKarma", "onFane",   "callBackBaseInfo"};
    for (int dot = 1; dot <= 3; ++dot) home.tagPaths.push_back({"speakNode", {dot}, "CCSprite"});
    home.buttons = {{"m_pTopMenu", {}, 1, {"onFriends"}},
                    {"m_pTopMenu", {}, 2, {"onActivity"}},
                    {"m_pTopMenu", {}, 3, {"onMail"}}};
    home.sheets = {kHomeSheet};
    home.frames = {{"m_hero", "bg_zhujiemian_010.png"}};
    rows.push_back(home);

    // ---- The main screen's pop-ups: player info, settings, rename and the level-up award ----
    const char* const kSystemSheet = "image/ui/system/system.plist";
    const char* const kLevelUpSheet = "image/ui/guide/shengjiPlist.plist";

    SceneContract baseInfo;
    baseInfo.file = "BaseInfo";
    baseInfo.members = {{"m_pInfo", "CommonInfo"}, {"menu", "CCMenu"}, {"m_pIconBG", "CCSprite"}, {"m_pIcon", "CCSprite"}};
    for (const char* label : {"teamTTF", "levelTTF", "expTTF", "vipTTF", "meritTTF", "staminaTTF", "magicTTF",
                              "energyTTF", "nameTTF", "timeTTF", "staminaDes", "magicDes", "energyDes", "idTTF",
                              "believerTTF"}) {
        baseInfo.members.push_back({label, "CCLabelTTF"});
    }
    baseInfo.selectors = {"onTurnName"};
    baseInfo.buttons = {{"menu", {}, -1, {"onTurnName"}}};
    baseInfo.subFiles = {{"m_pInfo", kFrameFile}};
    baseInfo.sheets = {kSystemSheet, kCommonSheet, kMonsterHeadSheet};
    rows.push_back(baseInfo);

    SceneContract setting;
    setting.file = "SystemSetting";
    setting.members = {{"m_pInfo", "CommonInfo"},     {"music_lable", "CCLabelTTF"}, {"effect_lable", "CCLabelTTF"},
                       {"infoNode", "CCNode"},        {"musicStatus", "CCSprite"},   {"effectStatus", "CCSprite"}};
    setting.selectors = {"onMusic", "onEffect", "onAnnounce", "onCDKey"};
    const char* const kRowSelectors[] = {"onMusic", "onEffect", "onAnnounce", "onCDKey"};
    for (int row = 0; row < 4; ++row) {
        setting.tagPaths.push_back({"infoNode", {row}, "CCNode"});
        setting.tagPaths.push_back({"infoNode", {row, 2}, "CCMenu"});
        setting.buttons.push_back({"infoNode", {row, 2}, -1, {kRowSelectors[row]}});
    }
    setting.subFiles = {{"m_pInfo", kFrameFile}};
    setting.sheets = {kSystemSheet, kCommonSheet};
    rows.push_back(setting);

    SceneContract rename;
    rename.file = "BaseInfoChangeName";
    rename.members = {{"m_pInfo", "CommonInfo"}, {"menu", "CCMenu"}, {"editBack", "CCScale9Sprite"},
                      {"nameNode", "CCNode"},    {"itemCount", "CCLabelTTF"}};
    rename.selectors = {"onFresh"};
    rename.buttons = {{"menu", {}, -1, {"onFresh"}}};
    // The box goes where the marker stands, converted as a child of the pop-up: it must be one.
    rename.directChildren = {"nameNode"};
    // The edit box is found among the root's children by its tag.
    rename.freeRootTags = {250};
    rename.subFiles = {{"m_pInfo", kFrameFile}};
    rename.sheets = {kSystemSheet};
    rows.push_back(rename);

    SceneContract levelUp;
    levelUp.file = "LvUpAwardPanel";
    levelUp.members = {{"awardNode", "CCNode"}, {"explainNode", "CCNode"}, {"node1", "CCNode"}, {"node2", "CCNode"},
                       {"vip", "CCLabelTTF"},   {"jiangli", "CCLabelTTF"}, {"m1", "CCMenu"},    {"m2", "CCMenu"}};
    for (int slot = 0; slot < 4; ++slot) {
        levelUp.members.push_back({"itemBg" + std::to_string(slot), "CCMenuItemImage"});
        levelUp.members.push_back({"itemIcon" + std::to_string(slot), "CCSprite"});
        levelUp.members.push_back({"name" + std::to_string(slot), "CCLabelTTF"});
        // A slot's tag is the index of its award.
        levelUp.tags.push_back({"itemBg" + std::to_string(slot), slot});
        levelUp.buttons.push_back({"m1", {}, slot, {"callBackIcon"}});
    }
    levelUp.selectors = {"close", "callBackIcon"};
    for (int piece = 0; piece <= 6; ++piece) levelUp.tagPaths.push_back({"explainNode", {piece}, "CCNode"});
    levelUp.tagPaths.push_back({"explainNode", {2}, "CCLabelTTF"});
    for (const char* line : {"node1", "node2"}) {
        levelUp.tagPaths.push_back({line, {0}, "CCLabelTTF"});
        levelUp.tagPaths.push_back({line, {1}, "CCLabelTTF"});
    }
    levelUp.buttons.push_back({"m2", {}, -1, {"close"}});
    levelUp.sheets = {kLevelUpSheet, kCommonSheet, kMonsterHeadSheet};
    rows.push_back(levelUp);

    // The new-function pop-up: the frame, the function's title image, picture and line; the
    // code replaces all three, so the file's own are the temple's.
    SceneContract newFun;
    newFun.file = "NewFunPanel";
    newFun.members = {{"m_pInfo", "CommonInfo"}, {"newFunNameLabel", "CCSprite"}, {"icon", "CCSprite"}, {"l1", "CCLabelTTF"}};
    newFun.subFiles = {{"m_pInfo", kFrameFile}};
    newFun.sheets = {kCommonSheet};
    newFun.images = {"image/ui/common/disable/bg_048.jpg"};
    newFun.frames = {{"newFunNameLabel", "ft_xinshou_007.png"}};
    newFun.texts = {{"l1", "帮助信徒，获得珍惜装备"}};
    rows.push_back(newFun);
    // ---- end of the main screen's pop-ups ----

    // ---- Mail, friends and chat ----
    const char* const kSocialSheet = "image/ui/friendAndMail/friendAndMail.plist";
    const char* const kHeadSheet = "image/element/character/renwuHead1.plist";

    SceneContract mailCell;
    mailCell.file = "MailCell";
    mailCell.members = {{"m_pTitleLabel", "CCLabelTTF"}, {"m_pContentLabel", "CCLabelTTF"}, {"m_pSender", "CCLabelTTF"},
                        {"m_pResBtn", "CCMenuItemImage"}, {"m_sRightBtnFont", "CCLabelTTF"}, {"m_pTimeLabel", "CCLabelTTF"}};
    mailCell.selectors = {"callBackBtnMail"};
    mailCell.buttons = {{"m_pResBtn", {}, -1, {"callBackBtnMail"}}};
    mailCell.sheets = {kSocialSheet, kCommonSheet};
    rows.push_back(mailCell);

    SceneContract sendMail;
    sendMail.file = "SendMailPanel";
    sendMail.members = {{"m_pSendToTitle", "CCLabelTTF"}, {"m_pInfo", "CommonInfo"}};
    sendMail.subFiles = {{"m_pInfo", kFrameFile}};
    sendMail.images = {"image/ui/common/disable/bg_006.png"};
    rows.push_back(sendMail);

    // The right and sub buttons only call back: the menu (tag 1) holds them in file order.
    SceneContract friendsCell;
    friendsCell.file = "FriendsCell";
    friendsCell.members = {{"m_pName", "CCLabelTTF"}, {"m_pLevel", "CCLabelTTF"}, {"m_pBtnLeft", "CCMenuItemImage"},
                           {"m_sLeftBtnFont", "CCLabelTTF"}, {"m_sRightBtnFont", "CCLabelTTF"}};
    friendsCell.selectors = {"callBackBtnLeft", "callBackBtn", "callBackSubBtn"};
    friendsCell.tagPaths = {{"", {1}, "CCMenu"}};
    friendsCell.buttons = {{"", {1}, -1, {"callBackSubBtn", "callBackBtnLeft", "callBackBtn"}}};
    friendsCell.sheets = {kSocialSheet, kCommonSheet};
    friendsCell.texts = {{"m_pLevel", "30"}};
    rows.push_back(friendsCell);

    // The player pop-up of the friend list, the chat and the arena (each binds the same names).
    SceneContract playerPopup;
    playerPopup.file = "FriendSubInfo";
    playerPopup.members = {{"m_pMenu", "CCMenu"},
                           {"m_pBtnFirst", "CCMenuItemImage"},
                           {"m_pBtnSecond", "CCMenuItemImage"},
                           {"m_pBtnThird", "CCMenuItemImage"},
                           {"m_pBtnFourth", "CCMenuItemImage"},
                           {"m_pInfo", "CommonInfo"},
                           {"m_sBtnFirstFont", "CCSprite"},
                           {"m_sBtnSecondFont", "CCSprite"},
                           {"m_sBtnThirdFont", "CCSprite"},
                           {"m_sBtnFourthFont", "CCSprite"},
                           {"name", "CCLabelTTF"}};
    playerPopup.selectors = {"callBackBtn"};
    playerPopup.tags = {{"m_pBtnFirst", 0}, {"m_pBtnSecond", 1}, {"m_pBtnThird", 2}, {"m_pBtnFourth", 3}};
    for (int tag = 0; tag < 4; ++tag) playerPopup.buttons.push_back({"m_pMenu", {}, tag, {"callBackBtn"}});
    playerPopup.subFiles = {{"m_pInfo", kFrameFile}};
    playerPopup.sheets = {kCommonSheet};
    playerPopup.frames = {{"m_sBtnFourthFont", "ft_normal_012.png"}};
    rows.push_back(playerPopup);

    SceneContract chatCell;
    chatCell.file = "ChatCell";
    chatCell.members = {{"m_pOthersChat", "CCLayer"},     {"m_sOthersIconBG", "CCSprite"},   {"m_sOthersIcon", "CCSprite"},
                        {"m_sOthersChatBG", "CCSprite"},  {"m_lOthersName", "CCLabelTTF"},   {"m_lOthersContent", "CCLabelTTF"},
                        {"m_pOthersBtn", "CCMenuItemImage"}, {"m_pMenu", "CCMenu"},        {"m_pMyselfChat", "CCLayer"},
                        {"m_sMyselfIconBG", "CCSprite"},  {"m_sMyselfIcon", "CCSprite"},     {"m_sMyselfChatBG", "CCSprite"},
                        {"m_lMyselfName", "CCLabelTTF"},  {"m_lMyselfContent", "CCLabelTTF"}, {"m_pSystemChat", "CCLayer"},
                        {"m_sSystemBg", "CCScale9Sprite"}, {"m_lSystemContent", "CCLabelTTF"}, {"m_lSystemName", "CCLabelTTF"}};
    chatCell.selectors = {"callBackBtn"};
    chatCell.buttons = {{"m_pMenu", {}, -1, {"callBackBtn"}}};
    chatCell.sheets = {kSocialSheet, kCommonSheet, kHeadSheet};
    rows.push_back(chatCell);
    // ---- end of mail, friends and chat ----

    // ---- The temple ----
    // The task dialogue: no buttons, the whole layer answers touches.
    SceneContract templeWish;
    templeWish.file = "TempleRun_wish";
    templeWish.members = {{"dialogueNode", "CCNode"}, {"leftSprite", "CCSprite"}, {"rightSprite", "CCSprite"},
                          {"des", "CCLabelTTF"},      {"leftName", "CCLabelTTF"}, {"rightName", "CCLabelTTF"}};
    templeWish.images = {"image/ui/shenmiao/rw/npc10001_a.png", "image/ui/shenmiao/disable/bg_shendian_005.png",
                         "image/ui/common/disable/bg_003.png"};
    rows.push_back(templeWish);

    const char* const kTempleSheet = "image/ui/shenmiao/shenmiao.plist";
    const char* const kTemplePlate = "image/ui/common/disable/bg_007.png";
    // The award pop-ups: the doubled line's background (0), its four pieces (2 the companion's
    // name); each file resolves only its own selector.
    for (const char* file : {"TempleAwardOne", "TempleAwardTwo"}) {
        SceneContract award;
        award.file = file;
        award.members = {{"m_pInfo", "CommonInfo"},
                         {"believerLabel", "CCLabelTTF"},
                         {"meritLabel", "CCLabelTTF"},
                         {"m_pDoubleAwardNode", "CCNode"},
                         {"awardExplain", "CCLabelTTF"}};
        award.subFiles = {{"m_pInfo", kFrameFile}};
        award.tagPaths = {{"m_pDoubleAwardNode", {0}, "CCScale9Sprite"}, {"m_pDoubleAwardNode", {1}, "CCLabelTTF"},
                          {"m_pDoubleAwardNode", {2}, "CCLabelTTF"},     {"m_pDoubleAwardNode", {3}, "CCLabelTTF"},
                          {"m_pDoubleAwardNode", {4}, "CCLabelTTF"}};
        award.sheets = {kTempleSheet, kCommonSheet};
        award.images = {kTemplePlate};
        if (std::string(file) == "TempleAwardOne") {
            award.sheets = {kTempleSheet};
            award.selectors = {"close"};
        } else {
            award.members.push_back({"m_pMenu", "CCMenu"});
            award.members.push_back({"m_sIconBG", "CCMenuItemImage"});
            award.members.push_back({"m_lName", "CCLabelTTF"});
            award.members.push_back({"m_sIcon", "CCSprite"});
            award.selectors = {"callBackInfo"};
            award.buttons = {{"m_pMenu", {}, -1, {"callBackInfo"}}};
        }
        rows.push_back(award);
    }

    SceneContract catchHorse;
    catchHorse.file = "TempleCatchHorse";
    catchHorse.members = {{"m_pInfo", "CommonInfo"},       {"m_pMenu", "CCMenu"},          {"m_pLeftBtn", "CCMenuItemImage"},
                          {"m_pRightBtn", "CCMenuItemImage"}, {"m_sIconBG", "CCMenuItemImage"}, {"m_sIcon", "CCSprite"},
                          {"m_lTalentLabel", "CCLabelTTF"},  {"m_sQuality", "CCSprite"},     {"m_lName", "CCLabelTTF"},
                          {"m_lLeftLabel", "CCLabelTTF"},    {"m_lRightLabel", "CCLabelTTF"}};
    catchHorse.selectors = {"callBackLeftBtn", "callBackRightBtn", "callBackInfo"};
    catchHorse.buttons = {{"m_pMenu", {}, -1, {"callBackInfo", "callBackLeftBtn", "callBackRightBtn"}}};
    catchHorse.subFiles = {{"m_pInfo", kFrameFile}};
    catchHorse.sheets = {kTempleSheet, kCommonSheet};
    catchHorse.images = {kTemplePlate};
    rows.push_back(catchHorse);

    // The screen: its labels, figure, manifest picture and button, the ranking and guardians
    // buttons, the tutorial's shade and the fire's holder, in the panel's four layout nodes.
    SceneContract templeRun;
    templeRun.file = "TempleRun";
    templeRun.members = {{"believerLabel", "CCLabelTTF"},     {"background", "CCSprite"},
                         {"name", "CCLabelTTF"},              {"man", "CCSprite"},
                         {"xianLing", "CCSprite"},            {"templeLevel", "CCLabelTTF"},
                         {"gongdeLabel", "CCLabelTTF"},       {"m1", "CCMenu"},
                         {"m_pAllBtnMenu", "CCMenu"},         {"newPlayerGuideLayer", "CCLayerColor"},
                         {"m_pTempleRankBtn", "CCMenuItemImage"}, {"fireEffect", "CCNode"},
                         {"topNode", "CCNode"},               {"middleNode", "CCNode"},
                         {"bottomNode", "CCNode"},            {"backNode", "CCNode"}};
    templeRun.selectors = {"onXianLingClick", "paihang", "hufa"};
    templeRun.buttons = {{"m1", {}, -1, {"onXianLingClick"}}, {"m_pAllBtnMenu", {}, -1, {"paihang", "hufa"}}};
    templeRun.sheets = {kTempleSheet};
    templeRun.images = {"image/ui/common/disable/bg_052.jpg", "image/ui/shenmiao/rw/npc10001.png"};
    rows.push_back(templeRun);

    // The believer ranking: its believer line (0 and 2 captions, 1 the number holder).
    SceneContract templeRank;
    templeRank.file = "TempleRun_rank";
    templeRank.members = {{"m_pInfo", "CommonInfo"},        {"believerLabel", "CCLabelTTF"},
                          {"rankLabel", "CCLabelTTF"},      {"m_pMenu", "CCMenu"},
                          {"m_pBtn", "CCMenuItemImage"},    {"m_pIconBg", "CCMenuItemImage"},
                          {"m_sIcon", "CCSprite"},          {"countLabel", "CCLabelTTF"},
                          {"believerNode", "CCNode"},       {"btnLabel", "CCSprite"},
                          {"timeLabel", "CCLabelTTF"},      {"hasTakenSprite", "CCSprite"}};
    templeRank.selectors = {"callBackBtn", "callBackIcon"};
    templeRank.buttons = {{"m_pMenu", {}, -1, {"callBackIcon", "callBackBtn"}}};
    templeRank.tagPaths = {{"believerNode", {0}, "CCNode"}, {"believerNode", {1}, "CCLabelTTF"},
                           {"believerNode", {2}, "CCNode"}};
    templeRank.subFiles = {{"m_pInfo", kFrameFile}};
    templeRank.sheets = {kTempleSheet, kCommonSheet};
    rows.push_back(templeRank);

    SceneContract rankRow;
    rankRow.file = "TempleRun_rankContent";
    rankRow.members = {{"m_pMenu", "CCMenu"},        {"m_pBtn", "CCMenuItemImage"}, {"m_sNameSprite", "CCSprite"},
                       {"rank", "CCLabelTTF"},       {"name", "CCLabelTTF"},        {"btnFont", "CCSprite"},
                       {"xinTuNum", "CCLabelTTF"},   {"awardNum", "CCLabelTTF"},    {"levelLabel", "CCLabelTTF"}};
    rankRow.selectors = {"onClick"};
    rankRow.buttons = {{"m_pMenu", {}, -1, {"onClick"}}};
    rankRow.sheets = {kTempleSheet};
    rows.push_back(rankRow);

    SceneContract robbery;
    robbery.file = "RobbyInfoPanel";
    robbery.members = {{"m1", "CCMenu"}};
    robbery.selectors = {"close"};
    robbery.buttons = {{"m1", {}, -1, {"close"}}};
    robbery.sheets = {kTempleSheet, kCommonSheet};
    rows.push_back(robbery);

    SceneContract robberyRow;
    robberyRow.file = "RobbyInfoCell";
    robberyRow.members = {{"name", "CCLabelTTF"}, {"s1", "CCSprite"}, {"s2", "CCSprite"},
                          {"l1", "CCLabelTTF"},   {"m_sGongdeSprite", "CCSprite"}, {"m_lGongdeLabel", "CCLabelTTF"}};
    robberyRow.sheets = {kTempleSheet};
    rows.push_back(robberyRow);

    // The guardians: slot buttons 1-8, holders 0-7 with portrait, frame and level line.
    SceneContract protect;
    protect.file = "TempleRun_protect";
    protect.members = {{"baseInfoNode", "CCNode"}, {"name", "CCSprite"},      {"m_pMenu", "CCMenu"},
                       {"quitMenu", "CCMenu"},     {"closeFont", "CCSprite"}, {"iconNode", "CCNode"},
                       {"tableViewNode", "CCNode"}};
    protect.selectors = {"onClick", "onCloseClick"};
    for (int slot = 1; slot <= 8; ++slot) protect.tagPaths.push_back({"m_pMenu", {slot}, "CCMenuItemImage"});
    for (int holder = 0; holder < 8; ++holder) {
        protect.tagPaths.push_back({"iconNode", {holder, 0}, "CCSprite"});
        protect.tagPaths.push_back({"iconNode", {holder, 1}, "CCSprite"});
        protect.tagPaths.push_back({"iconNode", {holder, 2}, "CCLabelTTF"});
    }
    protect.buttons = {{"quitMenu", {}, -1, {"onCloseClick"}}};
    protect.sheets = {kTempleSheet, kCommonSheet};
    protect.images = {"image/ui/common/disable/bg_052.jpg"};
    rows.push_back(protect);

    SceneContract unactive;
    unactive.file = "TempleUnActiveCell";
    unactive.members = {{"npcNameLabel", "CCLabelTTF"}, {"talentNameLabel", "CCLabelTTF"}};
    unactive.sheets = {kTempleSheet};
    rows.push_back(unactive);

    SceneContract teamCell;
    teamCell.file = "TempleTeamCell";
    teamCell.members = {{"m_pMenu", "CCMenu"},
                        {"m_pIconBg", "CCMenuItemImage"},
                        {"m_sIcon", "CCSprite"},
                        {"perfectMatchNode1", "CCNode"},
                        {"perfectMatchNode2", "CCNode"}};
    teamCell.selectors = {"callBackIconBtn"};
    teamCell.buttons = {{"m_pMenu", {}, -1, {"callBackIconBtn"}}};
    for (const char* hint : {"perfectMatchNode1", "perfectMatchNode2"}) {
        teamCell.tagPaths.push_back({hint, {1, 0}, "CCLabelTTF"});
        teamCell.tagPaths.push_back({hint, {1, 1}, "CCLabelTTF"});
    }
    teamCell.sheets = {kTempleSheet, kCommonSheet, kHeadSheet};
    rows.push_back(teamCell);
    // ---- end of the temple ----

    // The screens-kit demo's pop-up: the frame, a companion's icon in colour and its twin that
    // the demo greys, the digit holder and the icon the demo gives its fallback frame.
    SceneContract kitDemo;
    kitDemo.file = "KitDemoPopup";
    kitDemo.members = {{"m_pInfo", "CommonInfo"}, {"m_pColour", "CCSprite"}, {"m_pGrey", "CCSprite"},
                       {"m_pDigits", "CCLabelTTF"}, {"m_pIcon", "CCSprite"}};
    kitDemo.subFiles = {{"m_pInfo", kFrameFile}};
    kitDemo.sheets = {"image/element/character/renwuHead.plist", kMonsterHeadSheet};
    kitDemo.frames = {{"m_pColour", "npc10001_b.png"}, {"m_pGrey", "npc10001_b.png"}, {"m_pIcon", "friend160_b.png"}};
    kitDemo.texts = {{"m_pDigits", " "}};
    rows.push_back(kitDemo);

    return rows;
}

}  // namespace

const std::vector<SceneContract>& sceneContracts() {
    static const std::vector<SceneContract> rows = build();
    return rows;
}

bool satisfies(const std::string& fileClass, const std::string& required) {
    if (fileClass == required || required == "CCNode") return true;
    if (required == "CCLayer") {
        return fileClass == "CCMenu" || fileClass == "CCLayerColor" || fileClass == "CCLayerGradient";
    }
    return false;
}

}  // namespace assetstest
