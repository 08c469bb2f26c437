/*
 * Lists, scene file by scene file, what is expected inside each CocosBuilder file: named nodes
 * with their classes, callback names, nodes reached by tag paths, buttons, embedded files, sheets
 * and pictures. build() fills one SceneContract after another and appends a copy of it to a
 * vector; addLineupSlots() and a few local lambdas add structure that several rows share.
 * sceneContracts() runs build() on its first call and then hands out the same list. satisfies()
 * stands apart from the list: it decides whether the class a file gives a node meets the class a
 * row asks for.
 */
#include "tests/assets/SceneContracts.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace assetstest {

namespace {

// The second const fixes the pointer as well as the text, so no row can redirect a path that the
// rows after it use. The sheet lists hold std::string, so each use makes a copy of its own.
const char* const kCommonSheet = "image/ui/common/commonUI.plist";
const char* const kLoginSheet = "image/ui/login/login.plist";
const char* const kHeroSheet = "image/ui/login/heroCreate.plist";
// The frame is named here with its folder and ending, while its own row says just "CommonInfo" in
// the file field. Both speak of the same scene, so renaming it means changing both.
const char* const kFrameFile = "ccb/CommonInfo.ccbi";
// The slash at the end matters, because the settlement row glues a file name straight onto it:
// "ccb/FightSettlement/" plus "FightSettlementCell.ccbi". Without it the folder and the file name
// would run together.
const char* const kSettlementFolder = "ccb/FightSettlement/";
const char* const kSettlementSheet = "image/ui/fight/fightSettlement.plist";
// The same path is also written out in several later rows and in kHeadSheet, so moving the sheet
// means changing those strings too.
const char* const kMonsterHeadSheet = "image/element/character/renwuHead1.plist";
const char* const kHomeSheet = "image/ui/homepage/homePage.plist";
const char* const kShopSheet = "image/ui/shop/shop.plist";

// The slot, glow, relation, bar and battle-power structure the line-up screen and the viewed
// line-up pop-up share.
void addLineupSlots(SceneContract& c) {
    // The first pair spells out its type so that the compiler can deduce the element type of the
    // list; the second can then be a bare brace pair. One pass handles a holder with its callback,
    // so wuqiNode goes with "zhuangbeiS:" and magicNode with "wugongS:". The colon belongs to the
    // callback name and is repeated in the selectors of both callers.
    for (const auto& [slots, selector] : {std::pair<const char*, const char*>{"wuqiNode", "zhuangbeiS:"},
                                          {"magicNode", "wugongS:"}}) {
        // A path lists tags from the named holder downwards: {0} is the menu, {0, slot} a button
        // in it, and {1, slot, n} part n of that slot's display. For slot 2 the button is at {0,
        // 2} and the label at {1, 2, 1}.
        c.tagPaths.push_back({slots, {0}, "CCMenu"});
        for (int slot = 0; slot < 3; ++slot) {
            c.tagPaths.push_back({slots, {0, slot}, "CCMenuItemImage"});
            c.tagPaths.push_back({slots, {1, slot, 0}, "CCSprite"});
            c.tagPaths.push_back({slots, {1, slot, 1}, "CCLabelTTF"});
            c.tagPaths.push_back({slots, {1, slot, 2}, "CCSprite"});
            // CCNode is the loosest demand: satisfies() accepts whatever class the file gives. The
            // node has to exist at {1, slot, 3}, but its kind is left open.
            c.tagPaths.push_back({slots, {1, slot, 3}, "CCNode"});
            // The three buttons of a holder share one callback, so the tag, equal to the slot
            // number, is what tells them apart. Renumbering the buttons in the scene would send a
            // tap to a different slot.
            c.buttons.push_back({slots, {0}, slot, {selector}});
        }
    }
    // The effect holders are members of their own and have the slots as direct children. Their
    // paths are therefore one number long, without the menu or display level that the slots above
    // have.
    for (int slot = 0; slot < 3; ++slot) {
        c.tagPaths.push_back({"wuqiEffect", {slot}, "CCNode"});
        c.tagPaths.push_back({"magicEffect", {slot}, "CCNode"});
    }
    // There is one slot here, so the slot level drops out of the paths: the button is at {0, 0}
    // and the parts at {1, 0} to {1, 3}, where the other holders have {1, slot, 0} to {1, slot,
    // 3}.
    c.tagPaths.push_back({"horseNode", {0, 0}, "CCMenuItemImage"});
    c.buttons.push_back({"horseNode", {0}, 0, {"callBackHorseBtn"}});
    c.tagPaths.push_back({"horseNode", {1, 0}, "CCSprite"});
    c.tagPaths.push_back({"horseNode", {1, 1}, "CCLabelTTF"});
    c.tagPaths.push_back({"horseNode", {1, 2}, "CCSprite"});
    c.tagPaths.push_back({"horseNode", {1, 3}, "CCNode"});
    for (int line = 0; line < 6; ++line) {
        c.tagPaths.push_back({"infoNode", {0, line}, "CCNode"});
        c.tagPaths.push_back({"infoNode", {1, line}, "CCLabelTTF"});
        c.tagPaths.push_back({"infoNode", {2, line}, "CCNode"});
    }
    c.tagPaths.push_back({"progressNode", {0}, "CCSprite"});
    c.tagPaths.push_back({"progressNode", {1}, "CCLabelTTF"});
    // This completes 64 tag paths and 7 buttons per call: 32 paths from the pair loop, 6 for the
    // effects, 5 for horseNode, 18 for the lines, 2 for the bar and this one. They are appended,
    // so entries the caller has already put in its row stay.
    c.tagPaths.push_back({"battlePowerNode", {0}, "CCNode"});
}

// Works through the scenes one by one: a local contract is filled and push_back copies it into
// rows, so a change made to the local after that line would be lost. Fields that a section does
// not touch keep their default. A field filled with = loses what it held, while push_back extends
// it, so within a section the assignment has to come before the appends to the same field.
std::vector<SceneContract> build() {
    std::vector<SceneContract> rows;

    // Other rows embed this frame: they ask for a member of class "CommonInfo" and name kFrameFile
    // in subFiles. satisfies() wants that class name exactly, so a plain CCNode in its place does
    // not pass.
    SceneContract common;
    common.file = "CommonInfo";
    common.members = {{"m_pMenu", "CCMenu"},          {"m_sTitle", "CCSprite"},        {"m_pCloseBtn", "CCMenuItemImage"},
                      {"m_pScale9Bg", "CCScale9Sprite"}, {"m_pLeftBtn", "CCMenuItemImage"}, {"m_pMiddleBtn", "CCMenuItemImage"},
                      {"m_pRightBtn", "CCMenuItemImage"}, {"m_pLeftFont", "CCSprite"},     {"m_pMiddleFont", "CCSprite"},
                      {"m_pRightFont", "CCSprite"},     {"m_lSubTitle", "CCLabelTTF"},   {"m_Basemap", "CCScale9Sprite"}};
    common.selectors = {"callBackBtn"};
    // The four buttons share callBackBtn, so the tag is what separates them. The numbers do not
    // run from left to right: 0 is the middle button, 1 the close button, 2 the left and 3 the
    // right.
    common.tags = {{"m_pMiddleBtn", 0}, {"m_pCloseBtn", 1}, {"m_pLeftBtn", 2}, {"m_pRightBtn", 3}};
    // These rows tie the same numbers to the callback, where tags ties them to member names;
    // renumbering a button means editing both lists. The empty path stops at m_pMenu itself.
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
    // The four callbacks have different names, so the button rows can give -1 for the tag: the
    // name alone tells which button was pressed. In the frame above one callback serves four
    // buttons, and there the tags are needed.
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
        // A tab is spread over three branches, so tab 2 is {0, 2}, {1, 2} and {2, 2}. The form
        // with four tabs yields 3 + 12 = 15 paths and the one with five 3 + 15 = 18; with the sort
        // menu below, the row holds 34.
        head.tagPaths.push_back({form, {0}, "CCMenu"});
        head.tagPaths.push_back({form, {1}, "CCNode"});
        head.tagPaths.push_back({form, {2}, "CCNode"});
        for (int tab = 0; tab < tabs; ++tab) {
            head.tagPaths.push_back({form, {0, tab}, "CCMenuItemImage"});
            head.tagPaths.push_back({form, {1, tab}, "CCNode"});
            head.tagPaths.push_back({form, {2, tab}, "CCSprite"});
            // Both forms answer the same callback with the same numbering from 0, so a tag means
            // the same tab in either. Tag 4 exists in fiveNode alone, because the bound comes from
            // the pair.
            head.buttons.push_back({form, {0}, tab, {"onMenuClick"}});
        }
    }
    // The sort head's menu, tagged 1, whose first child is the sort button.
    head.tagPaths.push_back({"headNode", {1}, "CCMenu"});
    // The sort button has a callback of its own, so no tag is needed to identify it and the row
    // gives -1.
    head.buttons.push_back({"headNode", {1}, -1, {"onSort"}});
    head.sheets = {kCommonSheet};
    rows.push_back(head);

    SceneContract login;
    login.file = "LoginPanel";
    login.members = {{"topNode", "CCNode"},        {"serviceLayer", "CCLayer"},     {"mainLayer", "CCLayer"},
                     {"start_s", "CCLabelTTF"},    {"start_n", "CCLabelTTF"},       {"m_lVersionLabel", "CCLabelTTF"},
                     {"nodeData", "CCNode"},       {"nodeDataBtn", "CCNode"},       {"nodeNodata", "CCNode"}};
    login.selectors = {"onAccount", "onService", "onStartGame", "onGuest", "giveInfo", "onTurnAccount"};
    // Being bound by name is not enough for these two: directChildren adds that they hang straight
    // from the root, with no other node in between.
    login.directChildren = {"mainLayer", "serviceLayer"};
    // Sub-layers 1 to 4 and the announcement board are found among the root's children by tag.
    login.freeRootTags = {1, 2, 3, 4, 5};
    login.sheets = {kLoginSheet};
    // The expected starting text asks the player to choose a server. It is what the label shows
    // until something sets another text.
    login.texts = {{"start_n", "请选择服务器"}};
    rows.push_back(login);

    SceneContract service;
    service.file = "ServiceNewLayer";
    service.members = {{"topNode", "CCNode"}, {"m_pLastestNode", "CCNode"}, {"m_pAllNode", "CCNode"}};
    service.selectors = {"callBackBtn"};
    // The four fixed paths are set with =, so this has to stay ahead of the loop: in the other
    // order the assignment would throw away the twenty paths that the loop adds.
    service.tagPaths = {{"m_pLastestNode", {0}, "CCScale9Sprite"},
                        {"m_pLastestNode", {1}, "CCNode"},
                        {"m_pAllNode", {0}, "CCScale9Sprite"},
                        {"m_pAllNode", {1}, "CCNode"}};
    // Five paths per slot on top of the four above make 24. The slots are asked for under
    // m_pLastestNode; for m_pAllNode the contract stops at its children 0 and 1.
    for (int slot = 0; slot < 4; ++slot) {
        service.tagPaths.push_back({"m_pLastestNode", {1, slot}, "CCNode"});
        service.tagPaths.push_back({"m_pLastestNode", {1, slot, 0}, "CCNode"});
        service.tagPaths.push_back({"m_pLastestNode", {1, slot, 1}, "CCLabelTTF"});
        service.tagPaths.push_back({"m_pLastestNode", {1, slot, 2}, "CCLabelTTF"});
        // The part numbers jump from 2 to 6. The row makes no demand about 3, 4 and 5, so do not
        // close the gap by renumbering.
        service.tagPaths.push_back({"m_pLastestNode", {1, slot, 6}, "CCSprite"});
        // The path leads to the slot node, and the button's tag repeats the slot number: slot 3 is
        // {1, 3} with tag 3. The four slots share one callback, so that number carries the choice.
        service.buttons.push_back({"m_pLastestNode", {1, slot}, slot, {"callBackBtn"}});
    }
    service.sheets = {kLoginSheet};
    rows.push_back(service);

    SceneContract cell;
    cell.file = "ServiceNewCell";
    cell.members = {{"m_pCell0", "CCNode"}, {"m_pCell1", "CCNode"}};
    cell.selectors = {"callBackBtn"};
    for (const char* half : {"m_pCell0", "m_pCell1"}) {
        // The part numbers 0, 1, 2 and 6 and their classes are those of a slot in ServiceNewLayer.
        // Keep the two rows in step, so that code that fills the one also fits the other.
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
    // Two entries describe one embedded frame: members gives the class expected under m_pInfo, and
    // subFiles says which scene is loaded there. The class name alone would not pin down the file.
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
    // The rule of the account layer, with a third marker. A child's position is relative to its
    // parent, so a marker at 20 inside a holder at 100 would still read 20, and the box would land
    // 100 too far to one side.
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
    // Both figures answer onSelectHero and are told apart by tag. Number 1 is also the sex the
    // panel starts on, so swapping the tags would not just be a change of order.
    hero.tags = {{"m_pHeroMan", 1}, {"m_pHeroLady", 2}};
    // Every button sits in the menu the code switches off while a creation request waits.
    hero.buttons = {{"m_pMenu", {}, 1, {"onSelectHero"}},
                    {"m_pMenu", {}, 2, {"onSelectHero"}},
                    {"m_pMenu", {}, -1, {"callBackName", "callBackRandomName", "callBackStart"}}};
    hero.sheets = {kHeroSheet};
    // An images entry is a picture file of its own and is named by its full path. A frames entry,
    // as below, gives a member and the bare name of a picture that is cut from a sheet.
    hero.images = {"image/ui/common/disable/bg_026.png"};
    // The panel starts on sex 1 and swaps the picture only on a change.
    hero.frames = {{"m_sHeroPic", "bg_juese_05.png"}};
    rows.push_back(hero);

    // The settlement screen: eight fighter rows placed by tag, the outcome panels with their
    // rows by tag, and the buttons of each outcome's menu.
    SceneContract settlement;
    settlement.file = "FightSettlementLayer";
    // Two rows set a folder, this one and FightSettlementCell; the others leave the field at its
    // default. The two must agree, because this screen embeds the cell from that folder.
    settlement.folder = kSettlementFolder;
    settlement.members = {{"winNode", "CCNode"},  {"failNode", "CCNode"}, {"cellNode", "CCNode"},
                          {"basicNode", "CCNode"}, {"menu", "CCMenu"},    {"failMenu", "CCMenu"}};
    settlement.selectors = {"onClose", "onReplay", "onAdjustTeam", "onRecruitNpc", "onUpgrade"};
    // Eight passes also add eight equal subFiles entries, one for each cell placed. Their member
    // name is empty because members has no name for a single cell; the cells are reached by tag,
    // from {0} to {7} under cellNode.
    for (int row = 0; row < 8; ++row) {
        settlement.tagPaths.push_back({"cellNode", {row}, "CCNode"});
        // kSettlementFolder is a bare pointer and a literal turns into one too, and C++ has no +
        // for two pointers. Making the folder a std::string first is what lets the names be
        // joined.
        settlement.subFiles.push_back({"", std::string(kSettlementFolder) + "FightSettlementCell.ccbi"});
    }
    settlement.tagPaths.push_back({"winNode", {0, 0}, "CCSprite"});
    settlement.tagPaths.push_back({"winNode", {0, 1}, "CCSprite"});
    settlement.tagPaths.push_back({"winNode", {1, 0}, "CCLabelTTF"});
    for (int star = 0; star < 3; ++star) settlement.tagPaths.push_back({"winNode", {2, star}, "CCSprite"});
    // Win and loss both keep a holder at tag 3, so one lookup works with either outcome's node.
    // The sprites, the label and the three stars are asked of winNode alone.
    settlement.tagPaths.push_back({"winNode", {3}, "CCNode"});
    settlement.tagPaths.push_back({"failNode", {3}, "CCNode"});
    // onClose and onReplay appear in both menus, as either outcome can be closed or replayed,
    // while the selectors list has them once. With -1 as the tag, the names in their order
    // describe the menu's buttons.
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
    // Child 0 of both nodes is written out above, and this loop adds children 1 and 2, each again
    // with a label at 0 and an icon at 1. That makes 4 + 8 = 12 paths, for example {2, 1} for the
    // icon of the last block.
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
    // The dots count from 1, and so do the tagged buttons of m_pTopMenu just below; neither set
    // uses 0. A loop from 0 to 2 would ask for a dot that the contract does not promise and miss
    // the third.
    for (int dot = 1; dot <= 3; ++dot) home.tagPaths.push_back({"speakNode", {dot}, "CCSprite"});
    // These three items are pinned by tag and callback together: 1 with onFriends, 2 with
    // onActivity, 3 with onMail. The other nine of the twelve callbacks are asked for by name in
    // selectors.
    home.buttons = {{"m_pTopMenu", {}, 1, {"onFriends"}},
                    {"m_pTopMenu", {}, 2, {"onActivity"}},
                    {"m_pTopMenu", {}, 3, {"onMail"}}};
    home.sheets = {kHomeSheet};
    home.frames = {{"m_hero", "bg_zhujiemian_010.png"}};
    rows.push_back(home);

    // ---- The main screen's pop-ups: player info, settings, rename and the level-up award ----
    const char* const kSystemSheet = "image/ui/system/system.plist";
    // Declared inside build() because the rows that use it are here. A local pointer is enough,
    // since the sheets lists copy the text into strings of their own.
    const char* const kLevelUpSheet = "image/ui/guide/shengjiPlist.plist";

    SceneContract baseInfo;
    baseInfo.file = "BaseInfo";
    baseInfo.members = {{"m_pInfo", "CommonInfo"}, {"menu", "CCMenu"}, {"m_pIconBG", "CCSprite"}, {"m_pIcon", "CCSprite"}};
    // Fifteen labels share one class, so a loop appends them behind the four members assigned
    // above, 19 in all. A name that needs another class must go into the assigned list instead.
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
    // The index is the row: entry 2 is onAnnounce and belongs to the menu at {2, 2}. Inserting a
    // name in the middle would move the callbacks after it to other rows.
    const char* const kRowSelectors[] = {"onMusic", "onEffect", "onAnnounce", "onCDKey"};
    // The bound equals the number of names in kRowSelectors. A fifth row needs a fifth name first,
    // or the last pass would read past the end of the array.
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
    // One button with a callback of its own, so the tag stays -1. The frame's buttons are not
    // listed here: they belong to the CommonInfo row.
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
        // The number is turned into text and added to the prefix, giving itemBg0 to itemBg3 and
        // likewise for the icon and the name. Together with the eight fixed members the row
        // reaches 20.
        levelUp.members.push_back({"itemBg" + std::to_string(slot), "CCMenuItemImage"});
        levelUp.members.push_back({"itemIcon" + std::to_string(slot), "CCSprite"});
        levelUp.members.push_back({"name" + std::to_string(slot), "CCLabelTTF"});
        // A slot's tag is the index of its award.
        levelUp.tags.push_back({"itemBg" + std::to_string(slot), slot});
        // The four buttons share callBackIcon, and their tags repeat the numbers set for itemBg0
        // to itemBg3 just above, so tag 2 leads to award 2. The closing button sits in the other
        // menu, m2.
        levelUp.buttons.push_back({"m1", {}, slot, {"callBackIcon"}});
    }
    levelUp.selectors = {"close", "callBackIcon"};
    // Piece 2 gets two demands: CCNode from this loop and CCLabelTTF from the line after it.
    // satisfies() takes a label for both, so the second is the one that decides the class, while
    // the loop makes sure that pieces 0 to 6 exist.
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

    // ---- The equipment, magic weapon and mount rows and pop-ups ----
    const std::vector<std::string> gearSheets = {kCommonSheet, kMonsterHeadSheet};
    using Members = std::vector<SceneContract::Member>;
    // Appends one CCLabelTTF entry for each name to the list it is given by reference. The caller
    // has to assign that list before the call, since a later = would drop the labels again.
    // Calling it twice with the same name would add the entry twice; nothing is filtered.
    const auto labels = [](Members& into, std::initializer_list<const char*> names) {
        for (const char* name : names) into.push_back({name, "CCLabelTTF"});
    };
    // Both ends count: "node" from 1 to 3 gives node1, node2 and node3, and 0 to 4 gives five
    // entries. If last is below first, nothing is added. The scenes do not agree on where
    // numbering starts, so each call states its own range.
    const auto numbered = [](Members& into, const std::string& prefix, int first, int last, const char* cls) {
        for (int i = first; i <= last; ++i) into.push_back({prefix + std::to_string(i), cls});
    };

    SceneContract equipCell;
    equipCell.file = "EquipCell";
    equipCell.members = {{"pic", "CCSprite"},         {"eclass", "CCSprite"},         {"m_nTypes", "CCSprite"},
                         {"m1", "CCMenuItemImage"},   {"m_pSubLayer", "CCLayer"},     {"m_sTalentSprite", "CCSprite"},
                         {"resolveNode", "CCNode"},   {"strengthenNode", "CCNode"},   {"m_sTalentBg", "CCScale9Sprite"},
                         {"strengthBtn", "CCMenuItemImage"}};
    labels(equipCell.members, {"name", "equipTo", "m_lv", "value", "m_lTalentLabel", "equipToExplain"});
    // Neither callback nor button row has tags here: qianghua, callBackLeftBtn and callBackIconBtn
    // are three different names, and the name alone settles which button it was.
    equipCell.selectors = {"qianghua", "callBackLeftBtn", "callBackIconBtn"};
    // The strengthen caption the code tints.
    equipCell.tagPaths = {{"strengthenNode", {0}, "CCLabelTTF"}};
    // The first entry has neither member nor path, so it starts from the root and lists the three
    // callbacks of the row in order. The next two tie qianghua and callBackLeftBtn to their
    // holders, strengthenNode and resolveNode, so a button moved out of its holder would no longer
    // fit.
    equipCell.buttons = {{"", {}, -1, {"callBackIconBtn", "qianghua", "callBackLeftBtn"}},
                         {"strengthenNode", {}, -1, {"qianghua"}},
                         {"resolveNode", {}, -1, {"callBackLeftBtn"}}};
    equipCell.sheets = gearSheets;
    rows.push_back(equipCell);

    SceneContract equipTeam;
    equipTeam.file = "EquipTeamCell";
    // Names differ even between near relatives: nClass here, eclass in EquipCell. They are demands
    // on one file each, so making them uniform would change the contract and not just tidy it.
    equipTeam.members = {{"pic", "CCSprite"},          {"nClass", "CCSprite"},          {"m_nTypes", "CCSprite"},
                         {"m_sIconBG", "CCMenuItemImage"}, {"m_pSubLayer", "CCLayer"},   {"m_pMenu", "CCMenu"},
                         {"m_pSelectedBtn", "CCMenuItemImage"}, {"m_sSelectSprite", "CCSprite"},
                         {"m_sTalentSprite", "CCSprite"}, {"m_sTalentBg", "CCScale9Sprite"}};
    labels(equipTeam.members, {"name", "lv", "m_lTalentLabel", "person", "value", "equipToExplain"});
    equipTeam.selectors = {"callBackSelected", "showInfo"};
    // The information button comes first and the selecting one second. HorseChoiceCell and
    // MagicTeamCell use the same pair in the same order, so a change to one of the selection rows
    // should be weighed against the other two.
    equipTeam.buttons = {{"m_pMenu", {}, -1, {"showInfo", "callBackSelected"}}};
    equipTeam.sheets = gearSheets;
    rows.push_back(equipTeam);

    SceneContract magicInfo;
    magicInfo.file = "MagicInfoPanel";
    magicInfo.members = {{"m_pInfo", "CommonInfo"}, {"middleNode", "CCNode"}, {"m_sQuality", "CCSprite"},
                         {"m_sIconBg", "CCSprite"}, {"m_sIcon", "CCSprite"},   {"attType", "CCSprite"}};
    labels(magicInfo.members, {"name", "des", "lv"});
    // The three calls cover the same range, 1 to 3, and add nine entries to the six members and
    // three labels before them, which makes 18. Keep the ranges equal when a further number is
    // added.
    numbered(magicInfo.members, "node", 1, 3, "CCNode");
    numbered(magicInfo.members, "s", 1, 3, "CCSprite");
    numbered(magicInfo.members, "v", 1, 3, "CCLabelTTF");
    magicInfo.subFiles = {{"m_pInfo", kFrameFile}};
    magicInfo.sheets = gearSheets;
    rows.push_back(magicInfo);

    SceneContract magicCell;
    magicCell.file = "MagicCell";
    magicCell.members = {{"pic", "CCSprite"},          {"eclass", "CCSprite"}, {"attType", "CCSprite"},
                         {"funBtn", "CCMenuItemImage"}, {"m1", "CCMenuItemImage"}, {"m_pSubLayer", "CCLayer"}};
    labels(magicCell.members, {"name", "person", "lv", "btnFont", "equipTo"});
    numbered(magicCell.members, "s", 1, 3, "CCSprite");
    numbered(magicCell.members, "v", 1, 3, "CCLabelTTF");
    magicCell.selectors = {"qianghua", "callBackIconBtn"};
    // An empty member name with an empty path again means the root as the starting point. Unlike
    // EquipCell, this row has no second entry that ties a callback to a holder.
    magicCell.buttons = {{"", {}, -1, {"callBackIconBtn", "qianghua"}}};
    magicCell.sheets = gearSheets;
    rows.push_back(magicCell);

    // Four slots, each with its pictures, mark and texts by tag and one button tagged 100 + slot.
    SceneContract levelUpCell;
    levelUpCell.file = "MagicLevelUpCell";
    // No members are assigned first, so the list starts empty and holds just m_pCell0 to m_pCell3
    // after this call. Everything inside a slot is reached by tag.
    numbered(levelUpCell.members, "m_pCell", 0, 3, "CCNode");
    levelUpCell.selectors = {"callBackBtn"};
    for (int slot = 0; slot < 4; ++slot) {
        const std::string cell = "m_pCell" + std::to_string(slot);
        for (int tag : {1, 2, 5}) levelUpCell.tagPaths.push_back({cell, {tag}, "CCSprite"});
        // Tag 6 may be of a free class here, while the salvation cell, which uses the same numbers
        // in its entries, wants a CCSprite there. Copying one row over the other would change what
        // is asked.
        levelUpCell.tagPaths.push_back({cell, {6}, "CCNode"});
        levelUpCell.tagPaths.push_back({cell, {7}, "CCLabelTTF"});
        levelUpCell.tagPaths.push_back({cell, {8}, "CCLabelTTF"});
        // The offset of 100 keeps the button tags, 100 to 103, clear of the part tags 1 to 8 in
        // the same cell. Subtracting 100 from the tag gives back the slot.
        levelUpCell.buttons.push_back({cell, {}, 100 + slot, {"callBackBtn"}});
    }
    levelUpCell.sheets = gearSheets;
    rows.push_back(levelUpCell);

    // The talent pop-up: the select and activate buttons of talent slot s (1 to 4) carry s - 1.
    SceneContract talent;
    talent.file = "HorseTalentInfo";
    talent.members = {{"m_sIconBG", "CCSprite"},          {"m_sIcon", "CCSprite"},       {"m_lAddType", "CCSprite"},
                      {"m_pMenu", "CCMenu"},              {"m_pLeftBtn", "CCMenuItemImage"},
                      {"m_pRightBtn", "CCMenuItemImage"}, {"m_pMidBtn", "CCMenuItemImage"},
                      {"m_sQuality", "CCSprite"},         {"m_pInfo", "CommonInfo"},     {"m_pBottonMenu", "CCMenu"},
                      {"m_sSelectSprite", "CCSprite"}};
    labels(talent.members, {"m_lName", "m_lLvFont", "m_lTalentLabel", "m_lMagicFont", "m_lTimesLabel",
                            "m_lSpecialCost", "m_lInterfereCount"});
    // The ranges are not the same on purpose of the names: the descriptions run from 0 to 4, which
    // is five, the four families after them from 0 to 3, and m_start from 1 to 5.
    numbered(talent.members, "m_lTalentDes", 0, 4, "CCLabelTTF");
    numbered(talent.members, "m_sTalentSelected", 0, 3, "CCSprite");
    numbered(talent.members, "m_pTalentSelectBtn", 0, 3, "CCMenuItemImage");
    numbered(talent.members, "m_pActiveBtn", 0, 3, "CCMenuItemImage");
    numbered(talent.members, "m_lBtnFont", 0, 3, "CCSprite");
    numbered(talent.members, "m_start", 1, 5, "CCSprite");
    talent.selectors = {"callBackLeftBtn", "callBackRightBtn", "callBackMinBtn", "callBackActive",
                        "callBackTalentSelect"};
    for (int row = 0; row < 4; ++row) {
        talent.tags.push_back({"m_pTalentSelectBtn" + std::to_string(row), row});
        talent.tags.push_back({"m_pActiveBtn" + std::to_string(row), row});
        // Two buttons in the same menu carry the same tag, so a button is named by tag and
        // callback together: tag 2 with callBackTalentSelect is m_pTalentSelectBtn2, tag 2 with
        // callBackActive is m_pActiveBtn2. A lookup by tag alone would stop at the first of the
        // two.
        talent.buttons.push_back({"m_pMenu", {}, row, {"callBackTalentSelect", "callBackActive"}});
    }
    // The menu of the bottom buttons is separate from m_pMenu, so its three buttons cannot be
    // mixed up with the eight numbered ones. Their callbacks differ, hence -1 and no entries in
    // tags.
    talent.buttons.push_back({"m_pBottonMenu", {}, -1, {"callBackLeftBtn", "callBackMinBtn", "callBackRightBtn"}});
    talent.subFiles = {{"m_pInfo", kFrameFile}};
    talent.sheets = gearSheets;
    rows.push_back(talent);

    SceneContract horseCell;
    horseCell.file = "HorseCell";
    // m_abandonNode and m_talentNode are asked for as CCLayer. satisfies() meets that with CCLayer
    // itself, CCMenu, CCLayerColor or CCLayerGradient, but a plain CCNode holder does not pass.
    horseCell.members = {{"m_pIcon", "CCSprite"},      {"m_pHorseClass", "CCSprite"}, {"m_pIconBtn", "CCMenuItemImage"},
                         {"m_pSubLayer", "CCLayer"},   {"m_abandonNode", "CCLayer"},  {"m_talentNode", "CCLayer"},
                         {"m_pReleaseBtn", "CCMenuItemImage"}};
    labels(horseCell.members, {"m_pHorseName", "m_lv", "m_lTalentLabel", "m_pEquipTo", "m_magicAdd", "equipToExplain",
                               "abandonFont", "talentFont"});
    horseCell.selectors = {"onAbandon", "onTalent", "callBackHorseInfoBtn"};
    // The same arrangement as in EquipCell: first the callbacks of the whole row in order, then
    // two of them again with the holder they must be in.
    horseCell.buttons = {{"", {}, -1, {"callBackHorseInfoBtn", "onAbandon", "onTalent"}},
                         {"m_abandonNode", {}, -1, {"onAbandon"}},
                         {"m_talentNode", {}, -1, {"onTalent"}}};
    horseCell.sheets = gearSheets;
    rows.push_back(horseCell);

    SceneContract horseChoice;
    horseChoice.file = "HorseChoiceCell";
    // The portrait member is called head here and pic in the equipment and magic weapon selection
    // rows, although the selecting parts, m_pMenu, m_pSelectedBtn and m_sSelectSprite, have the
    // same names in all three.
    horseChoice.members = {{"head", "CCSprite"},       {"nClass", "CCSprite"},    {"m_sIconBG", "CCMenuItemImage"},
                           {"m_pSubLayer", "CCLayer"}, {"m_pMenu", "CCMenu"},     {"m_pSelectedBtn", "CCMenuItemImage"},
                           {"m_sSelectSprite", "CCSprite"}};
    labels(horseChoice.members, {"name", "lv", "m_lEquipToLabel", "m_lTalentLabel", "magicAdd", "equipToExplain"});
    horseChoice.selectors = {"callBackSelected", "showInfo"};
    horseChoice.buttons = {{"m_pMenu", {}, -1, {"showInfo", "callBackSelected"}}};
    horseChoice.sheets = gearSheets;
    rows.push_back(horseChoice);

    SceneContract magicTeam;
    magicTeam.file = "MagicTeamCell";
    magicTeam.members = {{"pic", "CCSprite"},       {"eclass", "CCSprite"}, {"m1", "CCMenuItemImage"},
                         {"attType", "CCSprite"},   {"m_pSubLayer", "CCLayer"}, {"m_pMenu", "CCMenu"},
                         {"m_pSelectedBtn", "CCMenuItemImage"}, {"m_sSelectSprite", "CCSprite"}};
    labels(magicTeam.members, {"name", "lv", "person", "equipToExplain"});
    numbered(magicTeam.members, "s", 1, 3, "CCSprite");
    numbered(magicTeam.members, "v", 1, 3, "CCLabelTTF");
    magicTeam.selectors = {"callBackSelected", "showInfo"};
    magicTeam.buttons = {{"m_pMenu", {}, -1, {"showInfo", "callBackSelected"}}};
    magicTeam.sheets = gearSheets;
    rows.push_back(magicTeam);

    SceneContract equipInfo;
    equipInfo.file = "EquipInfoPanel";
    equipInfo.members = {{"m_pInfo", "CommonInfo"}, {"middleNode", "CCNode"}, {"m_sQuality", "CCSprite"},
                         {"aType", "CCSprite"},     {"m_sTalentBg", "CCScale9Sprite"}, {"m_sTalentSprite", "CCSprite"},
                         {"m_sIconBg", "CCSprite"}, {"m_sIcon", "CCSprite"}};
    labels(equipInfo.members, {"name", "lv", "value", "des", "m_lTalentLabel"});
    // The pop-up has no selectors and no buttons of its own. The buttons that come with the
    // embedded frame are covered by the CommonInfo row, so they are not repeated here.
    equipInfo.subFiles = {{"m_pInfo", kFrameFile}};
    equipInfo.sheets = gearSheets;
    rows.push_back(equipInfo);

    // The strengthening pop-up: the icon button in the first menu, the two mode buttons in the
    // second.
    SceneContract strengthen;
    strengthen.file = "EquipStrengthenInfo";
    strengthen.members = {{"m_pInfo", "CommonInfo"},          {"m_pMenu1", "CCMenu"},
                          {"m_pIconBtn", "CCMenuItemImage"},  {"m_pIcon", "CCSprite"},
                          {"m_pQuality", "CCSprite"},         {"m_pType", "CCSprite"},
                          {"m_sTalentStar", "CCSprite"},      {"m_pType1", "CCSprite"},
                          {"m_pType2", "CCSprite"},           {"m_sScaleBg1", "CCScale9Sprite"},
                          {"m_sScaleBg2", "CCScale9Sprite"},  {"m_pCostBg", "CCScale9Sprite"},
                          {"m_pMenu2", "CCMenu"},             {"m_pLeftBtn", "CCMenuItemImage"},
                          {"m_pRightBtn", "CCMenuItemImage"}, {"m_sSelectSprite", "CCSprite"},
                          {"m_sTalentBg", "CCScale9Sprite"}};
    // The labels m_pValue1 and m_pValue2 follow the numbering of m_pType1, m_pType2 and the two
    // m_sScaleBg members above. A third would need an entry in each of these families.
    labels(strengthen.members, {"m_pName", "m_pLevelLabel", "m_pMagicAdd", "m_lTalentLabel", "m_pValue1", "m_pValue2",
                                "m_pCost", "m_pStrengthCount"});
    strengthen.selectors = {"callBackIconBtn", "callBackLeftBtn", "callBackRightBtn"};
    strengthen.buttons = {{"m_pMenu1", {}, -1, {"callBackIconBtn"}},
                          {"m_pMenu2", {}, -1, {"callBackLeftBtn", "callBackRightBtn"}}};
    strengthen.subFiles = {{"m_pInfo", kFrameFile}};
    strengthen.sheets = gearSheets;
    rows.push_back(strengthen);

    SceneContract horseInfo;
    horseInfo.file = "HorseInfo";
    horseInfo.members = {{"m_sQuality", "CCSprite"}, {"m_pInfo", "CommonInfo"}, {"m_sIconBg", "CCSprite"},
                         {"m_sIcon", "CCSprite"}};
    labels(horseInfo.members, {"m_pHorseName", "m_pMPValueLabel", "des", "m_pLevelLabel"});
    // The same five names, 0 to 4, as in the talent pop-up. Here they are display only as far as
    // the contract goes, since the row asks for no callback.
    numbered(horseInfo.members, "m_lTalentDes", 0, 4, "CCLabelTTF");
    horseInfo.subFiles = {{"m_pInfo", kFrameFile}};
    horseInfo.sheets = gearSheets;
    rows.push_back(horseInfo);
    // ---- end of the gear rows and pop-ups ----

    // ---- the magic weapon level-up screen ----
    // The weapon's head (three attribute rows under infoNode, the bar and its text under
    // progressNode), the two swallow buttons, and the exit or confirm and cancel buttons.
    SceneContract levelUpPanel;
    levelUpPanel.file = "MagicLevelUpPanel";
    // With the two labels and nine numbered entries added below, these 22 members make 33.
    // topNode, middleNode, bottomNode and backNode are the same four layout names that the
    // line-up, salvation and transformation screens use.
    levelUpPanel.members = {{"topNode", "CCNode"},        {"middleNode", "CCNode"},       {"bottomNode", "CCNode"},
                            {"backNode", "CCNode"},       {"m_sQuality", "CCSprite"},     {"m_sIconBg", "CCSprite"},
                            {"m_sIcon", "CCSprite"},      {"m_pType", "CCSprite"},        {"m_pType2", "CCSprite"},
                            {"c1", "CCSprite"},           {"c2", "CCSprite"},             {"m_pLeftFont", "CCSprite"},
                            {"m_pRightFont", "CCSprite"}, {"m_pExitFont", "CCSprite"},    {"m_sNextSprite", "CCSprite"},
                            {"infoNode", "CCNode"},       {"progressNode", "CCNode"},     {"nodeHead", "CCNode"},
                            {"backImg", "CCScale9Sprite"}, {"m_pMenuNormal", "CCMenu"},   {"m_pMenuSelected", "CCMenu"},
                            {"m_pSelectAllMenu", "CCMenu"}};
    labels(levelUpPanel.members, {"m_pName", "m_pPreLvLabel"});
    numbered(levelUpPanel.members, "s", 1, 3, "CCSprite");
    numbered(levelUpPanel.members, "vb", 1, 3, "CCLabelTTF");
    numbered(levelUpPanel.members, "va", 1, 3, "CCLabelTTF");
    levelUpPanel.selectors = {"callBackOK", "callBackCancel", "callBackExit", "swallowAll", "swallowPart"};
    // The rows are asked for as plain nodes that must exist at 0, 1 and 2. Their contents are
    // bound by name through the numbered members above, so no deeper paths are needed.
    for (int row = 0; row < 3; ++row) levelUpPanel.tagPaths.push_back({"infoNode", {row}, "CCNode"});
    // Child 0 a sprite and child 1 a label: the same two paths that addLineupSlots() writes for
    // the line-up's progressNode.
    levelUpPanel.tagPaths.push_back({"progressNode", {0}, "CCSprite"});
    levelUpPanel.tagPaths.push_back({"progressNode", {1}, "CCLabelTTF"});
    // Confirm and cancel share one menu and exit has another, so either set can be shown or hidden
    // by switching a single node. Moving a button across menus would break that split.
    levelUpPanel.buttons = {{"m_pMenuSelected", {}, -1, {"callBackOK", "callBackCancel"}},
                            {"m_pMenuNormal", {}, -1, {"callBackExit"}},
                            {"m_pSelectAllMenu", {}, -1, {"swallowAll", "swallowPart"}}};
    levelUpPanel.sheets = gearSheets;
    rows.push_back(levelUpPanel);
    // ---- end of the magic weapon level-up screen ----


    // ---- The line-up screens ----
    SceneContract teamCell;
    teamCell.file = "TeamCell";
    teamCell.members = {{"head", "CCSprite"},    {"nClass", "CCSprite"}, {"headBG", "CCSprite"},
                        {"m_pBattlePowerExplain", "CCSprite"}, {"selectIcon", "CCSprite"},
                        {"m_pMenu", "CCMenu"}};
    labels(teamCell.members, {"name", "lv", "bp", "inPos", "grade"});
    teamCell.selectors = {"callBackIconBtn", "callBackSelect"};
    teamCell.buttons = {{"m_pMenu", {}, -1, {"callBackIconBtn", "callBackSelect"}}};
    teamCell.sheets = gearSheets;
    rows.push_back(teamCell);

    SceneContract teamChange;
    teamChange.file = "TeamChangeCell";
    // m_sSelectSprite is a CCScale9Sprite here and a CCSprite in the gear selection rows.
    // satisfies() does not take the one for the other, so the class cannot be copied from a
    // neighbouring row.
    teamChange.members = {{"head", "CCSprite"}, {"nClass", "CCSprite"}, {"headBG", "CCSprite"},
                          {"m1", "CCMenu"},     {"m_sSelectSprite", "CCScale9Sprite"}};
    labels(teamChange.members, {"name", "lv", "l1", "grade", "bp"});
    teamChange.selectors = {"huan"};
    teamChange.buttons = {{"m1", {}, -1, {"huan"}}};
    teamChange.sheets = gearSheets;
    rows.push_back(teamChange);

    // The line-up screen: the member's labels, badge, slots, relation lines, bar and buttons in
    // the panel's four layout nodes (the pager and the strip are made by the code).
    SceneContract dizi;
    dizi.file = "diziListLayer";
    dizi.members = {{"bgImg", "CCSprite"}, {"nClass", "CCSprite"}, {"mc1", "CCMenu"},
                    {"topNode", "CCNode"}, {"middleNode", "CCNode"}, {"bottomNode", "CCNode"}, {"backNode", "CCNode"}};
    labels(dizi.members, {"lv", "name", "bp", "gongCount", "fangCount", "xueCount", "neiCount", "grade"});
    // The holders have to be bound by name because the paths added by addLineupSlots() start from
    // them: without an entry for wuqiNode, for example, its 16 paths would hang on a name that
    // members does not promise.
    for (const char* holder : {"infoNode", "progressNode", "magicEffect", "wuqiEffect", "horseEffect", "nodeHead",
                               "m_pScrollNode", "wuqiNode", "magicNode", "horseNode", "autoNode", "battlePowerNode"}) {
        dizi.members.push_back({holder, "CCNode"});
    }
    dizi.selectors = {"zhuangbeiS:", "wugongS:", "callBackHorseBtn", "ccbShowInfo", "changePerson"};
    // The call appends to tagPaths and buttons and nothing else. The holders in members and the
    // callbacks in selectors are therefore the row's own task, as done just above.
    addLineupSlots(dizi);
    // Children 0 and 2 are needed, and nothing is said about 1. The paths are appended after the
    // shared ones, so the order of these lines and the call does not matter.
    dizi.tagPaths.push_back({"autoNode", {0}, "CCNode"});
    dizi.tagPaths.push_back({"autoNode", {2}, "CCNode"});
    dizi.buttons.push_back({"mc1", {}, -1, {"ccbShowInfo", "changePerson"}});
    // Number 300 has to stay unused under m_pScrollNode. A file node with that tag could be
    // returned first by a lookup meant for the child that the code makes there.
    dizi.freeTags = {{"m_pScrollNode", 300}};
    dizi.sheets = {kCommonSheet, "image/ui/zhenrong/zhenrong.plist"};
    dizi.images = {"image/ui/common/disable/bg_011.png"};
    rows.push_back(dizi);

    // The viewed line-up pop-up in the common frame: the line-up screen's slots and lines (the
    // pager and the head strip are made by the code).
    SceneContract playerInfo;
    playerInfo.file = "PlayerInfo";
    playerInfo.members = {{"nClass", "CCSprite"}, {"m_pInfo", "CommonInfo"}};
    // The same eight labels as in the line-up row, which allows one routine to fill the figures of
    // either screen. A label added to one of the lists belongs in the other as well if that is to
    // stay so.
    labels(playerInfo.members, {"lv", "name", "bp", "gongCount", "fangCount", "xueCount", "neiCount", "grade"});
    for (const char* holder : {"infoNode", "magicNode", "wuqiNode", "horseNode", "titleNode", "magicEffect",
                               "wuqiEffect", "horseEffect", "m_pScrollNode", "progressNode", "battlePowerNode"}) {
        playerInfo.members.push_back({holder, "CCNode"});
    }
    playerInfo.selectors = {"zhuangbeiS:", "wugongS:", "callBackHorseBtn"};
    // Brings in the same 64 paths and 7 buttons as for the line-up screen, so the two cannot drift
    // apart. What differs is stated in the rows: autoNode, ccbShowInfo and changePerson belong to
    // the line-up screen alone.
    addLineupSlots(playerInfo);
    playerInfo.freeTags = {{"m_pScrollNode", 300}};
    playerInfo.subFiles = {{"m_pInfo", kFrameFile}};
    playerInfo.sheets = {kCommonSheet, "image/ui/zhenrong/zhenrong.plist"};
    rows.push_back(playerInfo);

    // The salvation screen: merit labels, the button sets and their label images, the
    // select-all marks and the exchange button (the two lists are made by the code).
    SceneContract salvation;
    salvation.file = "XianyouSalvationPanel";
    salvation.members = {{"topNode", "CCNode"}, {"middleNode", "CCNode"}, {"bottomNode", "CCNode"}, {"backNode", "CCNode"},
                         {"m_pExchangeBtn", "CCMenuItemImage"}};
    labels(salvation.members, {"m_pExplainLabel", "m_pCountLabel", "m_pCount", "m_pCurrentValue"});
    // Members are added in groups by class: five assigned, four labels, six sprites here and four
    // menus after them, 19 in total. A name put into the wrong group would demand the wrong class,
    // and satisfies() makes no allowance between sprites, labels and menus.
    for (const char* sprite : {"m_pLeftBtnFont", "m_pRightBtnFont", "m_pExitFont", "m_pLine", "c1", "c2"}) {
        salvation.members.push_back({sprite, "CCSprite"});
    }
    for (const char* menu : {"m_pMenu", "m_pSubMenu", "m_pSelectAllMenu", "m_pExchangeMenu"}) {
        salvation.members.push_back({menu, "CCMenu"});
    }
    salvation.selectors = {"callBackLeftBtn",       "callBackRightBtn",        "callBackExit",
                           "callBackSelectAllLeft", "callBackSelectAllRight", "onExchange"};
    // The four menus answer six different callbacks, so no tags are needed. In the two menus with
    // a pair, the left button is listed before the right one.
    salvation.buttons = {{"m_pMenu", {}, -1, {"callBackLeftBtn", "callBackRightBtn"}},
                         {"m_pSubMenu", {}, -1, {"callBackExit"}},
                         {"m_pSelectAllMenu", {}, -1, {"callBackSelectAllLeft", "callBackSelectAllRight"}},
                         {"m_pExchangeMenu", {}, -1, {"onExchange"}}};
    salvation.sheets = {kCommonSheet};
    salvation.images = {"image/ui/common/disable/bg_011.png"};
    rows.push_back(salvation);

    // A salvation row: two entry nodes with their tagged parts and one button each.
    SceneContract salvationCell;
    salvationCell.file = "XianyouSalvationCell";
    salvationCell.members = {{"m_pCell0", "CCNode"}, {"m_pCell1", "CCNode"}};
    salvationCell.selectors = {"callBackBtn"};
    for (int entry = 0; entry < 2; ++entry) {
        const std::string member = entry == 0 ? "m_pCell0" : "m_pCell1";
        // One list of numbers serves the four sprites; the remaining parts follow one by one
        // because their classes differ. Together the tags 1 to 8 are used without a gap, eight
        // paths per entry and 16 for the row.
        for (int tag : {1, 2, 5, 6}) salvationCell.tagPaths.push_back({member, {tag}, "CCSprite"});
        salvationCell.tagPaths.push_back({member, {4}, "CCNode"});
        salvationCell.tagPaths.push_back({member, {7}, "CCLabelTTF"});
        salvationCell.tagPaths.push_back({member, {8}, "CCLabelTTF"});
        salvationCell.tagPaths.push_back({member, {3}, "CCMenu"});
        // The path ends at the menu with tag 3, and the tag is 100 for the left entry and 101 for
        // the right. MagicLevelUpCell uses the same offset, but its button rows stop at the cell
        // itself.
        salvationCell.buttons.push_back({member, {3}, 100 + entry, {"callBackBtn"}});
    }
    salvationCell.sheets = {kCommonSheet, kMonsterHeadSheet};
    rows.push_back(salvationCell);

    // The salvation count pop-up in the common frame: its labels and four step buttons.
    SceneContract countInfo;
    countInfo.file = "SalvationCountInfo";
    countInfo.members = {{"m_pInfo", "CommonInfo"}, {"m_pMenu", "CCMenu"}};
    labels(countInfo.members, {"m_lCotent", "m_lTotalCount", "m_lCurrentCount", "m_lGongdeValue"});
    countInfo.selectors = {"callBackBtn"};
    // Four step buttons share callBackBtn, so the tags 0 to 3 are what gives each its step. The
    // purchase pop-up numbers its step buttons the same way.
    for (int tag = 0; tag < 4; ++tag) countInfo.buttons.push_back({"m_pMenu", {}, tag, {"callBackBtn"}});
    countInfo.subFiles = {{"m_pInfo", kFrameFile}};
    countInfo.sheets = {kCommonSheet};
    rows.push_back(countInfo);

    // The companion detail page: its body (moved by the code into its scrolling area), the
    // weapon's button and the common frame.
    SceneContract npcInfo;
    npcInfo.file = "NPCInfo";
    // groundImg is asked for as CCNode, so a sprite, a scale-9 sprite or a bare holder would do.
    // content must be a layer class that satisfies() lists, and m_pInfo must be exactly
    // CommonInfo.
    npcInfo.members = {{"m_pInfo", "CommonInfo"}, {"content", "CCLayer"}, {"nodeSubHead", "CCNode"},
                       {"groundImg", "CCNode"}, {"m_pInfoMenu", "CCMenu"}};
    for (const char* sprite : {"m_pIcon", "m_pExpSprite", "m_pClass", "m_pAttackType", "m_pWeaponIconBG", "m_pWeaponIcon",
                               "m_sAttackSprite", "m_sBuffSprite", "m_sMagicAttackSprite"}) {
        npcInfo.members.push_back({sprite, "CCSprite"});
    }
    labels(npcInfo.members, {"m_pAttack", "m_pDefense", "m_pHp", "m_pMagic", "m_pName", "m_pLv", "m_pExpLabel",
                             "m_pWeaponName", "m_pDes", "m_pXianliValue", "m_lAttackFont", "m_lBuffFont",
                             "m_lMagicAttackFont", "grade"});
    npcInfo.selectors = {"callBackMagicInfo"};
    npcInfo.buttons = {{"m_pInfoMenu", {}, -1, {"callBackMagicInfo"}}};
    npcInfo.subFiles = {{"m_pInfo", kFrameFile}};
    npcInfo.sheets = {kCommonSheet, "image/element/character/renwuHead1.plist"};
    npcInfo.images = {"image/element/character/renwu/friend010_a.png"};
    rows.push_back(npcInfo);

    // The transformation panel: heads, texts and buttons in the panel's four layout nodes.
    SceneContract huashen;
    huashen.file = "HuashenPanel";
    huashen.members = {{"topNode", "CCNode"}, {"middleNode", "CCNode"}, {"bottomNode", "CCNode"}, {"backNode", "CCNode"}};
    for (const char* sprite : {"m_sIcon", "m_sQuality", "m_sNextIcon", "m_sCurrentIcon", "m_pRightBtnFont"}) {
        huashen.members.push_back({sprite, "CCSprite"});
    }
    for (const char* button : {"m_pIconBtn", "m_pNextBtn", "m_pCurrentIconBtn", "m_pHuashenBtn"}) {
        huashen.members.push_back({button, "CCMenuItemImage"});
    }
    for (const char* menu : {"m_pIconMenu", "m_pNextMenu", "m_pCurrentMenu", "m_pSubMenu"}) {
        huashen.members.push_back({menu, "CCMenu"});
    }
    // The labels for the present and the next state come in matching pairs: title, HP, attack,
    // defense and magic exist once with m_pCurr and once with m_pNext. A new figure needs a label
    // on both sides.
    labels(huashen.members, {"name", "m_pLv", "m_pHuaDanCount", "m_pGongDe", "m_pHuaLv", "m_lHuashenExp", "m_pCurrTitle",
                             "m_pNextTitle", "m_pCurrentHP", "m_pCurrentAttack", "m_pCurrentDefense", "m_pCurrentMagic",
                             "m_pNextHP", "m_pNextAttack", "m_pNextDefense", "m_pNextMagic", "m_pExplain", "m_pNeedLabel",
                             "m_pNeedCount", "m_pNeedGongdeLabel", "m_pNeedGongdeCount"});
    huashen.selectors = {"callBackIconBtn", "callBackCurrentIcon", "callBackNextIcon", "callBackRightBtn", "callBackLeftBtn"};
    // The three portraits sit in menus of their own, one callback each, so they can be told apart
    // without tags and switched one at a time. The bottom menu has the left button before the
    // right one.
    huashen.buttons = {{"m_pIconMenu", {}, -1, {"callBackIconBtn"}},
                       {"m_pCurrentMenu", {}, -1, {"callBackCurrentIcon"}},
                       {"m_pNextMenu", {}, -1, {"callBackNextIcon"}},
                       {"m_pSubMenu", {}, -1, {"callBackLeftBtn", "callBackRightBtn"}}};
    huashen.sheets = {kCommonSheet, "image/element/character/renwuHead1.plist"};
    huashen.images = {"image/ui/common/disable/bg_011.png"};
    rows.push_back(huashen);
    // ---- end of the line-up screens ----

    // ---- Mail, friends and chat ----
    const char* const kSocialSheet = "image/ui/friendAndMail/friendAndMail.plist";
    const char* const kHeadSheet = "image/element/character/renwuHead1.plist";

    SceneContract mailCell;
    mailCell.file = "MailCell";
    mailCell.members = {{"m_pTitleLabel", "CCLabelTTF"}, {"m_pContentLabel", "CCLabelTTF"}, {"m_pSender", "CCLabelTTF"},
                        {"m_pResBtn", "CCMenuItemImage"}, {"m_sRightBtnFont", "CCLabelTTF"}, {"m_pTimeLabel", "CCLabelTTF"}};
    mailCell.selectors = {"callBackBtnMail"};
    // The row starts at the button's own member, not at a menu: m_pResBtn is itself the
    // CCMenuItemImage. The empty path then means that the named node is the button.
    mailCell.buttons = {{"m_pResBtn", {}, -1, {"callBackBtnMail"}}};
    mailCell.sheets = {kSocialSheet, kCommonSheet};
    rows.push_back(mailCell);

    SceneContract sendMail;
    sendMail.file = "SendMailPanel";
    // Besides the title label and the frame no further node is bound by name. There is no
    // selectors entry either, as the pop-up's own file has no callback that the contract asks for.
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
    // The menu has no member name, so an empty name starts the path at the root and {1} leads to
    // it. The order of the three callbacks in the next line matters, because m_pBtnLeft is the
    // only one of the buttons with a name.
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
    // The tags are one less than the names suggest: first is 0 and fourth is 3. The four buttons
    // share callBackBtn, so the loop below asks for the same four numbers in m_pMenu.
    playerPopup.tags = {{"m_pBtnFirst", 0}, {"m_pBtnSecond", 1}, {"m_pBtnThird", 2}, {"m_pBtnFourth", 3}};
    for (int tag = 0; tag < 4; ++tag) playerPopup.buttons.push_back({"m_pMenu", {}, tag, {"callBackBtn"}});
    playerPopup.subFiles = {{"m_pInfo", kFrameFile}};
    playerPopup.sheets = {kCommonSheet};
    playerPopup.frames = {{"m_sBtnFourthFont", "ft_normal_012.png"}};
    rows.push_back(playerPopup);

    SceneContract chatCell;
    chatCell.file = "ChatCell";
    // Three layers repeat similar parts under separate names: others', own and system messages.
    // One cell can then serve for each kind by showing the layer that fits. The system part has no
    // icon, and its background is a CCScale9Sprite where the other two ask for a CCSprite.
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
    // ---- The shop, recruiting and bag screens ----
    // The shop's item row: the eleven members; the buy button and the icon button in m_pMenu.
    SceneContract shopCell;
    shopCell.file = "ShopCell";
    shopCell.members = {{"m_pTitleLabel", "CCLabelTTF"},      {"m_pExplainLabel", "CCLabelTTF"},
                        {"m_pIcon", "CCSprite"},              {"m_pMenu", "CCMenu"},
                        {"m_lDollar", "CCLabelTTF"},          {"m_sCountBG", "CCScale9Sprite"},
                        {"m_lCountLabel", "CCLabelTTF"},      {"m_sGoldSprite", "CCSprite"},
                        {"m_sIconbBtn", "CCMenuItemImage"},   {"m_sRightBtnFont", "CCSprite"},
                        {"m_pPriceBg", "CCScale9Sprite"}};
    shopCell.selectors = {"callBackRightBtn", "callBackIcon"};
    // The icon button is listed first and the buy button second; the gift and sale rows keep that
    // order. With -1 for the tag, the callback name decides what a tap does.
    shopCell.buttons = {{"m_pMenu", {}, -1, {"callBackIcon", "callBackRightBtn"}}};
    shopCell.sheets = {kShopSheet, kCommonSheet, kMonsterHeadSheet};
    // The expected text is one space and not an empty string; the two do not compare equal. The
    // other rows that give " " as a text mean the same.
    shopCell.texts = {{"m_lDollar", " "}};
    rows.push_back(shopCell);

    // The shop's gift pack row: the twelve members; the buy and icon buttons in m_pMenu.
    SceneContract giftsCell;
    giftsCell.file = "GiftsCell";
    // The caption m_sBtnFont is a label in this row, while the shop and sale rows have a sprite
    // named m_sRightBtnFont. The one takes text, the other a picture, so the classes are worth
    // checking before code is shared between them.
    giftsCell.members = {{"m_pTitle", "CCSprite"},          {"m_pExplainLabel", "CCLabelTTF"},
                         {"m_pSpecialOffer", "CCLabelTTF"}, {"m_pIcon", "CCSprite"},
                         {"m_pSpecialGold", "CCSprite"},    {"m_pMenu", "CCMenu"},
                         {"m_pBtn", "CCMenuItemImage"},     {"m_sBtnFont", "CCLabelTTF"},
                         {"m_lVIPLvLabel", "CCLabelTTF"},   {"m_sIconbBtn", "CCMenuItemImage"},
                         {"m_sDiscountSprite", "CCSprite"}, {"m_pPriceBg", "CCScale9Sprite"}};
    giftsCell.selectors = {"callBackBtn", "callBackIcon"};
    giftsCell.buttons = {{"m_pMenu", {}, -1, {"callBackIcon", "callBackBtn"}}};
    giftsCell.sheets = {kShopSheet, kCommonSheet, kMonsterHeadSheet};
    giftsCell.texts = {{"m_lVIPLvLabel", " "}};
    rows.push_back(giftsCell);

    // The shop's sale row: the thirteen members; the icon and buy buttons in m_pMenu.
    SceneContract saleCell;
    saleCell.file = "SaleItemCell";
    // Mind the spelling of the icon button: m_sIconBtn here, m_sIconbBtn in the shop and gift
    // rows. The extra letter belongs to those names and must not be evened out in either
    // direction.
    saleCell.members = {{"m_pTitleLabel", "CCLabelTTF"},     {"m_pExplainLabel", "CCLabelTTF"},
                        {"m_pMenu", "CCMenu"},               {"m_pRightBtn", "CCMenuItemImage"},
                        {"m_sIconBtn", "CCMenuItemImage"},   {"m_pIcon", "CCSprite"},
                        {"m_sCountBG", "CCScale9Sprite"},    {"m_lCountLabel", "CCLabelTTF"},
                        {"m_lSaleCount", "CCLabelTTF"},      {"m_sRightBtnFont", "CCSprite"},
                        {"m_pPriceBg", "CCScale9Sprite"},    {"m_lDollar", "CCLabelTTF"},
                        {"m_sGoldSprite", "CCSprite"}};
    saleCell.selectors = {"callBackRightBtn", "callBackIcon"};
    saleCell.buttons = {{"m_pMenu", {}, -1, {"callBackIcon", "callBackRightBtn"}}};
    saleCell.sheets = {kShopSheet, kCommonSheet, kMonsterHeadSheet};
    rows.push_back(saleCell);

    // A recruiting row: the six members; the draw button under the button node, where the
    // draw effect plays; the low tier's own background.
    SceneContract cardsCell;
    cardsCell.file = "CardsCell";
    cardsCell.members = {{"m_pSpriteBg", "CCSprite"},  {"m_pCountLabel", "CCLabelTTF"}, {"m_pGoldNeed", "CCLabelTTF"},
                         {"m_sGoalSprite", "CCSprite"}, {"m_lItemLabel", "CCLabelTTF"},  {"btnNode", "CCNode"}};
    cardsCell.selectors = {"callBackBtn"};
    // The path names the holder and not a menu, as btnNode is a plain node and the row binds no
    // menu by name. Replacing the holder with a menu member would need a change in members first.
    cardsCell.buttons = {{"btnNode", {}, -1, {"callBackBtn"}}};
    cardsCell.sheets = {kShopSheet, kCommonSheet};
    cardsCell.images = {"image/ui/shop/bg_shangcheng_021.jpg"};
    rows.push_back(cardsCell);

    // A bag row: the editor's names; the icon button and the use button (useNode, with its
    // caption btnFont) in the menu "fun".
    SceneContract bagCell;
    bagCell.file = "BagCell";
    bagCell.members = {{"pic", "CCSprite"},        {"name", "CCLabelTTF"},           {"des", "CCLabelTTF"},
                       {"num", "CCLabelTTF"},      {"fun", "CCMenu"},                {"m_sIconBG", "CCSprite"},
                       {"m_NumLableBack", "CCScale9Sprite"}, {"useNode", "CCNode"}, {"btnFont", "CCLabelTTF"}};
    bagCell.selectors = {"callBackIconBtn", "onUse"};
    bagCell.buttons = {{"fun", {}, -1, {"callBackIconBtn", "onUse"}}};
    bagCell.sheets = {kShopSheet, kCommonSheet, kMonsterHeadSheet};
    rows.push_back(bagCell);

    // The purchase pop-up: the frame, the name line, the count and the total with its icon;
    // the step buttons tagged 0 to 3 and the count button in m_pMenu.
    SceneContract buy;
    buy.file = "BuyItemInfo";
    buy.members = {{"m_pInfo", "CommonInfo"},      {"m_lCotent", "CCLabelTTF"}, {"m_lItemDollar", "CCLabelTTF"},
                   {"m_lItemCount", "CCLabelTTF"}, {"m_pMenu", "CCMenu"},       {"m_pGoldSprite", "CCSprite"},
                   {"totalPriceNode", "CCNode"}};
    buy.selectors = {"callBackBtn", "callBackNum"};
    // Tags 0 to 3 go to callBackBtn, as in the salvation count pop-up. The count button takes the
    // next number, 4, and has callBackNum for itself, so the step callback does not have to deal
    // with it.
    for (int step = 0; step < 4; ++step) buy.buttons.push_back({"m_pMenu", {}, step, {"callBackBtn"}});
    buy.buttons.push_back({"m_pMenu", {}, 4, {"callBackNum"}});
    buy.subFiles = {{"m_pInfo", kFrameFile}};
    buy.sheets = {kShopSheet, kCommonSheet};
    rows.push_back(buy);

    // The item details: the frame, the icon in its quality frame, the held count and the texts.
    SceneContract itemInfo;
    itemInfo.file = "ItemInfo";
    itemInfo.members = {{"m_pInfo", "CommonInfo"}, {"middleNode", "CCNode"},  {"name", "CCLabelTTF"},
                        {"des", "CCLabelTTF"},     {"m_sIconBg", "CCSprite"}, {"m_sIcon", "CCSprite"},
                        {"m_sCountBG", "CCScale9Sprite"}, {"m_lCountLabel", "CCLabelTTF"}};
    itemInfo.subFiles = {{"m_pInfo", kFrameFile}};
    itemInfo.sheets = {kShopSheet, kCommonSheet, kMonsterHeadSheet};
    rows.push_back(itemInfo);

    // The opening pop-up: the header's tagged children, the award slots (icons 10 to 14, marks
    // 20 to 24, buttons 0 to 4) and the two cost rows, each a container of icon and label.
    SceneContract bagOpen;
    bagOpen.file = "BagOpen";
    bagOpen.members = {{"iconNode", "CCNode"},   {"awardNode", "CCNode"},  {"btnNode", "CCNode"},
                       {"m_pInfo", "CommonInfo"}, {"m_sIconBG", "CCSprite"}, {"m_pMenu", "CCMenu"},
                       {"name", "CCLabelTTF"}};
    bagOpen.selectors = {"callBackIcon"};
    bagOpen.tagPaths = {{"iconNode", {1}, "CCSprite"}, {"iconNode", {2}, "CCLabelTTF"}, {"iconNode", {3}, "CCLabelTTF"}};
    // The tens tell the kind and the units the slot: slot 3 has its icon at 13 and its mark at 23
    // under awardNode, and button 3 in m_pMenu. The scheme holds for up to ten slots; with an
    // eleventh, icon 20 would collide with mark 20.
    for (int slot = 0; slot < 5; ++slot) {
        bagOpen.tagPaths.push_back({"awardNode", {10 + slot}, "CCSprite"});
        bagOpen.tagPaths.push_back({"awardNode", {20 + slot}, "CCNode"});
        bagOpen.buttons.push_back({"m_pMenu", {}, slot, {"callBackIcon"}});
    }
    // Row 1 has its container at {1, 0}, the icon at {1, 0, 0} and the label at {1, 0, 1}. The
    // levels in between are listed as well, so a missing container is named as such and not just
    // as a missing icon.
    for (int row = 0; row < 2; ++row) {
        bagOpen.tagPaths.push_back({"btnNode", {row}, "CCNode"});
        bagOpen.tagPaths.push_back({"btnNode", {row, 0}, "CCNode"});
        bagOpen.tagPaths.push_back({"btnNode", {row, 0, 0}, "CCSprite"});
        bagOpen.tagPaths.push_back({"btnNode", {row, 0, 1}, "CCLabelTTF"});
    }
    bagOpen.subFiles = {{"m_pInfo", kFrameFile}};
    bagOpen.sheets = {kCommonSheet, kMonsterHeadSheet};
    rows.push_back(bagOpen);

    // The ten-draw pop-up: the thirteen members and its two draw buttons.
    SceneContract tenDraw;
    tenDraw.file = "ShilianchouLayer";
    // The parts for one draw and for ten come in pairs that end in One and Ten, a label and a
    // sprite each. The two buttons are named by side instead, left and right, and so are their
    // callbacks.
    tenDraw.members = {{"m_pMenu", "CCMenu"},                {"m_pLeftBtn", "CCMenuItemImage"},
                       {"m_pRightBtn", "CCMenuItemImage"},   {"m_lExplainFont", "CCLabelTTF"},
                       {"m_lCountLabel", "CCLabelTTF"},      {"m_pFontOne", "CCLabelTTF"},
                       {"m_pFontTen", "CCLabelTTF"},         {"m_lXunxianlingCount", "CCLabelTTF"},
                       {"m_sGoalSpriteOne", "CCSprite"},     {"m_sGoalSpriteTen", "CCSprite"},
                       {"m_pInfo", "CommonInfo"},            {"m_pExplainNode", "CCNode"},
                       {"m_sCountBg", "CCScale9Sprite"}};
    tenDraw.selectors = {"callBackLeftBtn", "callBackRightBtn"};
    tenDraw.buttons = {{"m_pMenu", {}, -1, {"callBackLeftBtn", "callBackRightBtn"}}};
    tenDraw.subFiles = {{"m_pInfo", kFrameFile}};
    tenDraw.sheets = {kShopSheet, kCommonSheet};
    rows.push_back(tenDraw);
    // ---- end of the shop, recruiting and bag screens ----

    // ---- top-up, VIP and the award pop-ups ----
    const char* const kRechargeSheet = "image/ui/recharge/Recharge.plist";
    // The detail pop-up: the icon's quality frame is the item that opens the information.
    SceneContract awardOne;
    awardOne.file = "AwardInfoOne";
    awardOne.members = {{"m_pInfo", "CommonInfo"},       {"m_lSubTitle", "CCLabelTTF"},   {"m_lItemName", "CCLabelTTF"},
                        {"m_lDes", "CCLabelTTF"},        {"m_sIconSprite", "CCSprite"},   {"m_sIconSpriteBG", "CCSprite"},
                        {"fragmentSprite", "CCSprite"},  {"m_pMenu", "CCMenu"}};
    awardOne.selectors = {"callBackInfo"};
    // The menu holds one button with its own callback, so no tag is given. AwardCell has the same
    // arrangement with callBackIcon as the name.
    awardOne.buttons = {{"m_pMenu", {}, -1, {"callBackInfo"}}};
    awardOne.subFiles = {{"m_pInfo", kFrameFile}};
    awardOne.sheets = {kCommonSheet, kMonsterHeadSheet};
    rows.push_back(awardOne);

    SceneContract awardCell;
    awardCell.file = "AwardCell";
    awardCell.members = {{"m_sIconBG", "CCMenuItemImage"}, {"m_sIcon", "CCSprite"},  {"m_lName", "CCLabelTTF"},
                         {"m_lCount", "CCLabelTTF"},       {"m_lValue", "CCLabelTTF"}, {"m_pMenu", "CCMenu"},
                         {"fragmentSprite", "CCSprite"}};
    awardCell.selectors = {"callBackIcon"};
    awardCell.buttons = {{"m_pMenu", {}, -1, {"callBackIcon"}}};
    awardCell.sheets = {kCommonSheet, kMonsterHeadSheet};
    rows.push_back(awardCell);

    // The goods row: the picture button, then the buy button; the bonus line's three parts and
    // the price row's mark between amount and price.
    SceneContract rechargeCell;
    rechargeCell.file = "RechargeCell";
    rechargeCell.members = {{"m_pMenu", "CCMenu"},           {"m_pIconBtn", "CCMenuItemImage"}, {"diamondExNode", "CCNode"},
                            {"m_pBtnFont", "CCLabelTTF"},    {"m_sIcon", "CCSprite"},           {"m_sFirstRecharge", "CCSprite"},
                            {"rmbFlipLabel", "CCLabelTTF"},  {"priceNode", "CCNode"},           {"rmbNeedLabel", "CCLabelTTF"},
                            {"dollarSubNode", "CCNode"}};
    rechargeCell.selectors = {"onIconClick", "onRecharge"};
    rechargeCell.buttons = {{"m_pMenu", {}, -1, {"onIconClick", "onRecharge"}}};
    // Pieces 0 and 2 may be of a free class, but piece 1 must be a label because it takes text.
    // titleNode in VIPCell and believerNode in the temple ranking follow the same pattern of 0, 1
    // and 2.
    rechargeCell.tagPaths = {{"diamondExNode", {0}, "CCNode"},
                             {"diamondExNode", {1}, "CCLabelTTF"},
                             {"diamondExNode", {2}, "CCNode"},
                             {"dollarSubNode", {1}, "CCSprite"}};
    rechargeCell.sheets = {kRechargeSheet, kCommonSheet};
    rows.push_back(rechargeCell);

    SceneContract vipCell;
    vipCell.file = "VIPCell";
    // The five award labels are written out and not generated, yet their numbers run without a gap
    // from 0 to 4. A sixth line in the scene would need m_pVIPAward5 here.
    vipCell.members = {{"m_pVIPAward0", "CCLabelTTF"}, {"m_pVIPAward1", "CCLabelTTF"}, {"m_pVIPAward2", "CCLabelTTF"},
                       {"m_pVIPAward3", "CCLabelTTF"}, {"m_pVIPAward4", "CCLabelTTF"}, {"m_pMenu", "CCMenu"},
                       {"m_pBtn", "CCMenuItemImage"},  {"m_sBtnFont", "CCSprite"},     {"titleNode", "CCNode"},
                       {"btnFlipLabel", "CCSprite"}};
    vipCell.selectors = {"callBackBtn"};
    vipCell.buttons = {{"m_pMenu", {}, -1, {"callBackBtn"}}};
    vipCell.tagPaths = {{"titleNode", {0}, "CCNode"}, {"titleNode", {1}, "CCLabelTTF"}, {"titleNode", {2}, "CCNode"}};
    vipCell.sheets = {kRechargeSheet, kCommonSheet};
    rows.push_back(vipCell);
    // The award box: four slots of frame, name and icon, the icon buttons 11 to 14 in the menu
    // tagged 10, the claim button in its own menu.
    SceneContract rechargeAward;
    rechargeAward.file = "RechargeAward";
    rechargeAward.members = {{"titleNode", "CCNode"},   {"m_sTitle", "CCSprite"},         {"awardsNode", "CCNode"},
                             {"awardNode1", "CCNode"},  {"awardNode2", "CCNode"},         {"awardNode3", "CCNode"},
                             {"awardNode4", "CCNode"},  {"btnNode", "CCNode"},            {"m_pMenu", "CCMenu"},
                             {"menuFont", "CCSprite"},  {"m_pGetBtn", "CCMenuItemImage"}, {"m_pBg", "CCScale9Sprite"}};
    rechargeAward.selectors = {"callBackAwardIcon", "callBackBtn"};
    rechargeAward.tagPaths.push_back({"awardsNode", {10}, "CCMenu"});
    // Slot 2 has its frame at {2, 0}, the name at {2, 1} and the icon at {2, 2}, while its button
    // is {10, 12} in the menu. The menu's number 10 lies outside the slot numbers 1 to 4, so menu
    // and slots can be children of the same node.
    for (int slot = 1; slot <= 4; ++slot) {
        rechargeAward.tagPaths.push_back({"awardsNode", {slot, 0}, "CCSprite"});
        rechargeAward.tagPaths.push_back({"awardsNode", {slot, 1}, "CCLabelTTF"});
        rechargeAward.tagPaths.push_back({"awardsNode", {slot, 2}, "CCSprite"});
        rechargeAward.tagPaths.push_back({"awardsNode", {10, slot + 10}, "CCMenuItemImage"});
        // The same button appears in two lists: tagPaths asks for its place and class, this row
        // for its callback. Both use slot + 10, so a change to the numbering must be made in both
        // lines.
        rechargeAward.buttons.push_back({"awardsNode", {10}, slot + 10, {"callBackAwardIcon"}});
    }
    rechargeAward.buttons.push_back({"m_pMenu", {}, -1, {"callBackBtn"}});
    rechargeAward.sheets = {kRechargeSheet, kCommonSheet, kMonsterHeadSheet};
    rows.push_back(rechargeAward);
    // The top-up screen: the bar's picture lies under "baseNode", the flip and close buttons
    // in "menu".
    SceneContract rechargeInfo;
    rechargeInfo.file = "RechargeInfo";
    rechargeInfo.members = {{"vipCurLabel", "CCLabelTTF"}, {"vipNeedLabel", "CCLabelTTF"}, {"menu", "CCMenu"},
                            {"rechargeNode", "CCNode"},     {"vipNode", "CCNode"},          {"baseNode", "CCNode"},
                            {"exp", "CCSprite"},            {"expBG", "CCSprite"},          {"m_pCommonInfo", "CommonInfo"},
                            {"btnFlipLabel", "CCSprite"},   {"vipExpLabel", "CCLabelTTF"}};
    rechargeInfo.selectors = {"onNormal", "onClose"};
    rechargeInfo.buttons = {{"menu", {}, -1, {"onNormal", "onClose"}}};
    // The frame is bound as m_pCommonInfo here and not as m_pInfo. subFiles has to repeat the very
    // name that members gives, otherwise the file would be tied to a member the row does not have.
    rechargeInfo.subFiles = {{"m_pCommonInfo", kFrameFile}};
    rechargeInfo.sheets = {kRechargeSheet, kCommonSheet};
    rechargeInfo.texts = {{"vipCurLabel", " "}};
    rows.push_back(rechargeInfo);
    SceneContract cdKey;
    cdKey.file = "CDKeyPanel";
    cdKey.members = {{"m_pInfo", "CommonInfo"}, {"cdkeyNode", "CCNode"}};
    cdKey.subFiles = {{"m_pInfo", kFrameFile}};
    cdKey.sheets = {kCommonSheet};
    rows.push_back(cdKey);
    // A notice: the go button in "m1" inside "menu_font_parent".
    SceneContract notice;
    notice.file = "GongGaoCell";
    notice.members = {{"m1", "CCMenu"}, {"title", "CCLabelTTF"}, {"bg", "CCScale9Sprite"}, {"menu_font_parent", "CCLayer"}};
    notice.selectors = {"go"};
    notice.buttons = {{"m1", {}, -1, {"go"}}};
    notice.sheets = {"image/ui/gonggao/gonggao.plist", kCommonSheet};
    rows.push_back(notice);
    // ---- end of top-up ----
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
        // Created anew on each pass, so what the second pop-up adds cannot leak into the first
        // one's row. push_back at the end of the body stores a copy before the local goes away.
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
        award.sheets = {kCommonSheet};
        award.images = {kTemplePlate};
        // file is a const char*, and == between two such pointers compares addresses, not letters.
        // Making one side a std::string is what compares the text.
        if (std::string(file) == "TempleAwardOne") {
            award.selectors = {"close"};
        } else {
            // Four more members join the five that both pop-ups share, so these are appended and
            // not assigned; an = here would lose the shared five. selectors and buttons are still
            // empty at this point and can be assigned.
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
    // Three buttons in one menu, the icon's first, then left and right. Their callbacks are
    // different, so the order is enough and no tags are asked for.
    catchHorse.buttons = {{"m_pMenu", {}, -1, {"callBackInfo", "callBackLeftBtn", "callBackRightBtn"}}};
    catchHorse.subFiles = {{"m_pInfo", kFrameFile}};
    catchHorse.sheets = {kTempleSheet, kCommonSheet};
    catchHorse.images = {kTemplePlate};
    rows.push_back(catchHorse);

    // The screen: its labels, figure, manifest picture and button, the ranking and guardians
    // buttons, the tutorial's shade and the fire's holder, in the panel's four layout nodes.
    SceneContract templeRun;
    templeRun.file = "TempleRun";
    // newPlayerGuideLayer must be exactly CCLayerColor. satisfies() accepts a colour layer where
    // CCLayer is required, but not a CCLayer where the colour layer is.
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
    // Captions 0 and 2 are left open in class, as a picture or a text would serve, and the holder
    // in the middle has to be a label.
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
    rankRow.sheets = {kCommonSheet, kTempleSheet};
    rows.push_back(rankRow);

    SceneContract robbery;
    robbery.file = "RobbyInfoPanel";
    robbery.members = {{"m1", "CCMenu"}};
    robbery.selectors = {"close"};
    robbery.buttons = {{"m1", {}, -1, {"close"}}};
    robbery.sheets = {kCommonSheet};
    rows.push_back(robbery);

    SceneContract robberyRow;
    robberyRow.file = "RobbyInfoCell";
    // The row asks for no callback: selectors and buttons stay empty. The pop-up above it has the
    // one button, close, in its menu m1.
    robberyRow.members = {{"name", "CCLabelTTF"}, {"s1", "CCSprite"}, {"s2", "CCSprite"},
                          {"l1", "CCLabelTTF"},   {"m_sGongdeSprite", "CCSprite"}, {"m_lGongdeLabel", "CCLabelTTF"}};
    robberyRow.sheets = {kCommonSheet, kTempleSheet};
    rows.push_back(robberyRow);

    // The guardians: slot buttons 1-8, holders 0-7 with portrait, frame and level line.
    SceneContract protect;
    protect.file = "TempleRun_protect";
    // name is a sprite here, while the team and gear rows use the same name for a label. The class
    // has to be read from the row, not guessed from the name.
    protect.members = {{"baseInfoNode", "CCNode"}, {"name", "CCSprite"},      {"m_pMenu", "CCMenu"},
                       {"quitMenu", "CCMenu"},     {"closeFont", "CCSprite"}, {"iconNode", "CCNode"},
                       {"tableViewNode", "CCNode"}};
    protect.selectors = {"onClick", "onCloseClick"};
    // The two numberings are shifted by one: eight buttons from 1 to 8, eight holders from 0 to 7.
    // A single loop for both would go wrong at one end, as button 0 and holder 8 are not part of
    // the contract.
    for (int slot = 1; slot <= 8; ++slot) protect.tagPaths.push_back({"m_pMenu", {slot}, "CCMenuItemImage"});
    for (int holder = 0; holder < 8; ++holder) {
        // Three parts in each of the eight holders add 24 paths to the eight button paths, 32 in
        // all. Holder 7, the last, has its level line at {7, 2}.
        protect.tagPaths.push_back({"iconNode", {holder, 0}, "CCSprite"});
        protect.tagPaths.push_back({"iconNode", {holder, 1}, "CCSprite"});
        protect.tagPaths.push_back({"iconNode", {holder, 2}, "CCLabelTTF"});
    }
    protect.buttons = {{"quitMenu", {}, -1, {"onCloseClick"}}};
    protect.sheets = {kCommonSheet, kTempleSheet};
    protect.images = {"image/ui/common/disable/bg_052.jpg"};
    rows.push_back(protect);

    SceneContract unactive;
    unactive.file = "TempleUnActiveCell";
    unactive.members = {{"npcNameLabel", "CCLabelTTF"}, {"talentNameLabel", "CCLabelTTF"}};
    unactive.sheets = {kCommonSheet};
    rows.push_back(unactive);

    SceneContract templeTeamCell;
    templeTeamCell.file = "TempleTeamCell";
    templeTeamCell.members = {{"m_pMenu", "CCMenu"},
                        {"m_pIconBg", "CCMenuItemImage"},
                        {"m_sIcon", "CCSprite"},
                        {"perfectMatchNode1", "CCNode"},
                        {"perfectMatchNode2", "CCNode"}};
    templeTeamCell.selectors = {"callBackIconBtn"};
    templeTeamCell.buttons = {{"m_pMenu", {}, -1, {"callBackIconBtn"}}};
    // The two labels lie one level down, in child 1 of either hint, at {1, 0} and {1, 1}. The
    // contract says nothing about a child 0.
    for (const char* hint : {"perfectMatchNode1", "perfectMatchNode2"}) {
        templeTeamCell.tagPaths.push_back({hint, {1, 0}, "CCLabelTTF"});
        templeTeamCell.tagPaths.push_back({hint, {1, 1}, "CCLabelTTF"});
    }
    templeTeamCell.sheets = {kMonsterHeadSheet, kCommonSheet};
    rows.push_back(templeTeamCell);
    // ---- end of the temple ----

    // The screens-kit demo's pop-up: the frame, a companion's icon in colour and its twin that
    // the demo greys, the digit holder and the icon the demo gives its fallback frame.
    SceneContract kitDemo;
    kitDemo.file = "KitDemoPopup";
    kitDemo.members = {{"m_pInfo", "CommonInfo"}, {"m_pColour", "CCSprite"}, {"m_pGrey", "CCSprite"},
                       {"m_pDigits", "CCLabelTTF"}, {"m_pIcon", "CCSprite"}};
    kitDemo.subFiles = {{"m_pInfo", kFrameFile}};
    // The first sheet is renwuHead.plist, the second renwuHead1.plist: they differ by one digit
    // and are separate files, so neither entry is a repeat of the other.
    kitDemo.sheets = {"image/element/character/renwuHead.plist", kMonsterHeadSheet};
    // m_pColour and m_pGrey start with the same frame, so a difference between them on the screen
    // comes from what the demo does to the second one and not from the artwork.
    kitDemo.frames = {{"m_pColour", "npc10001_b.png"}, {"m_pGrey", "npc10001_b.png"}, {"m_pIcon", "friend160_b.png"}};
    kitDemo.texts = {{"m_pDigits", " "}};
    rows.push_back(kitDemo);

    // ---- The event hub's pages and their rows ----
    const char* const kActivitySheet = "image/ui/activity/activityImg.plist";
    // The gift page and the monthly card share the row of four award slots: slots tagged 1 to 4
    // (quality frame 0, caption 1, icon 2) and the menu 10 with the buttons 11 to 14.
    auto giftSlots = [](SceneContract& row) {
        // One call appends 21 paths, the menu and five for each of the four slots, and four
        // buttons. The caller must not assign tagPaths or buttons afterwards, and it has to supply
        // awardsNode in members and callBackAwardIcon in selectors itself.
        row.tagPaths.push_back({"awardsNode", {10}, "CCMenu"});
        for (int slot = 1; slot <= 4; ++slot) {
            row.tagPaths.push_back({"awardsNode", {slot}, "CCNode"});
            row.tagPaths.push_back({"awardsNode", {slot, 0}, "CCSprite"});
            row.tagPaths.push_back({"awardsNode", {slot, 1}, "CCLabelTTF"});
            row.tagPaths.push_back({"awardsNode", {slot, 2}, "CCSprite"});
            // Slot and button numbers lie 10 apart, so slot 4 is {4} and its button {10, 14}.
            // RechargeAward uses the same numbers but writes its entries in its own loop, so a
            // change here does not reach it.
            row.tagPaths.push_back({"awardsNode", {10, 10 + slot}, "CCMenuItemImage"});
            row.buttons.push_back({"awardsNode", {10}, 10 + slot, {"callBackAwardIcon"}});
        }
    };

    SceneContract gift;
    gift.file = "RechargeActivityPanel";
    gift.members = {{"m_pBtn", "CCMenuItemImage"}, {"m_sBtnFont", "CCSprite"},
                    {"awardsNode", "CCNode"},      {"topDefNode", "CCNode"},
                    {"middleDefNode", "CCNode"},   {"awardNumLabel", "CCLabelTTF"}};
    gift.selectors = {"callBackBtn", "callBackAwardIcon"};
    giftSlots(gift);
    // Number 5 follows the slots 1 to 4 and stays clear of the menu at 10, so the extra sprite can
    // be a child of the same holder. The monthly card has no such entry.
    gift.tagPaths.push_back({"awardsNode", {5}, "CCSprite"});
    // Both holders have the same three children, 0 to 2, so one index can choose in the top and in
    // the middle part alike. A fourth variant would have to be added to both.
    for (int variant = 0; variant <= 2; ++variant) {
        gift.tagPaths.push_back({"topDefNode", {variant}, "CCNode"});
        gift.tagPaths.push_back({"middleDefNode", {variant}, "CCNode"});
    }
    gift.buttons.push_back({"m_pBtn", {}, -1, {"callBackBtn"}});
    gift.sheets = {kActivitySheet, kCommonSheet};
    gift.images = {"image/ui/activity/disable/bg_yunying_01.png"};
    rows.push_back(gift);

    // The two milestone lists: the same page and row on two events.
    for (const char* page : {"ChongzhiAwardPanel", "LeijiPayLayer"}) {
        // As far as the contract goes the two pages differ in nothing but the file name, so one
        // body fills both rows. A demand that holds for one of them alone would need a branch, as
        // in the temple's award loop.
        SceneContract list;
        list.file = page;
        list.members = {{"m_lCurrentRecharge", "CCLabelTTF"},
                        {"m_sDollar", "CCSprite"},
                        {"timeLabel", "CCLabelTTF"},
                        {"rechargeMenu", "CCMenu"}};
        list.selectors = {"callBackRecharge"};
        list.buttons = {{"rechargeMenu", {}, -1, {"callBackRecharge"}}};
        list.sheets = {kActivitySheet, kCommonSheet};
        rows.push_back(list);
    }
    for (const char* cell : {"ChongzhiAwardCell", "LeijiPayCell"}) {
        SceneContract row;
        row.file = cell;
        // Three award places exist, but their names do not line up: the buttons are item, item1
        // and item2, the backgrounds itemBg, itemBg1 and itemBg2, while iconFrame and
        // fragmentSprite are numbered from 1 to 3.
        row.members = {{"item", "CCMenuItemImage"},
                       {"m1", "CCMenuItemImage"},
                       {"itemBg", "CCSprite"},
                       {"des", "CCNode"},
                       {"its", "CCLabelTTF"},
                       {"s1", "CCLabelTTF"},
                       {"s2", "CCSprite"},
                       {"item1", "CCMenuItemImage"},
                       {"item2", "CCMenuItemImage"},
                       {"itemBg1", "CCSprite"},
                       {"itemBg2", "CCSprite"},
                       {"its1", "CCLabelTTF"},
                       {"its2", "CCLabelTTF"},
                       {"iconFrame1", "CCSprite"},
                       {"iconFrame2", "CCSprite"},
                       {"iconFrame3", "CCSprite"},
                       {"fragmentSprite1", "CCSprite"},
                       {"fragmentSprite2", "CCSprite"},
                       {"fragmentSprite3", "CCSprite"}};
        row.selectors = {"info", "lingqu"};
        // The tag is one higher than the number in the name: item has 1, item1 has 2 and item2 has
        // 3. The three share the callback info, so these numbers are what it can go by.
        row.tags = {{"item", 1}, {"item1", 2}, {"item2", 3}};
        // Children 0 to 3 must exist, and the next line asks for child 1 a second time as a label.
        // The two demands do not clash, because satisfies() lets a label pass as a CCNode.
        for (int child = 0; child <= 3; ++child) row.tagPaths.push_back({"des", {child}, "CCNode"});
        row.tagPaths.push_back({"des", {1}, "CCLabelTTF"});
        // The three info buttons are looked for from the root by tag, so no menu needs a name.
        // lingqu has no tag and is found through its own member, m1.
        row.buttons = {
            {"", {}, 1, {"info"}}, {"", {}, 2, {"info"}}, {"", {}, 3, {"info"}}, {"m1", {}, -1, {"lingqu"}}};
        row.sheets = {kActivitySheet, kCommonSheet};
        rows.push_back(row);
    }

    SceneContract vipShop;
    vipShop.file = "VIPShopPanel";
    // Go by the class and not the name: m_lExplainLabel is asked for as a sprite. The m_lBaseLabel
    // and m_sBaseSprite members share one numbering, labels at 0, 2, 4 and 6 and sprites at 1 and
    // 5, and there is no 3.
    vipShop.members = {
        {"lvb", "CCLabelTTF"},           {"lva", "CCLabelTTF"},           {"cost", "CCLabelTTF"},
        {"m_lExplainLabel", "CCSprite"}, {"m_lBaseLabel0", "CCLabelTTF"}, {"m_sBaseSprite1", "CCSprite"},
        {"m_lBaseLabel2", "CCLabelTTF"}, {"m_lBaseLabel4", "CCLabelTTF"}, {"m_sBaseSprite5", "CCSprite"},
        {"m_lBaseLabel6", "CCLabelTTF"}, {"rechargeMenu", "CCMenu"}};
    vipShop.selectors = {"chongzhi"};
    vipShop.buttons = {{"rechargeMenu", {}, -1, {"chongzhi"}}};
    vipShop.sheets = {kActivitySheet, kCommonSheet};
    rows.push_back(vipShop);

    SceneContract vipItem;
    vipItem.file = "VIPShopCell";
    vipItem.members = {
        {"itemBg", "CCSprite"},    {"itemBg1", "CCSprite"},       {"item", "CCMenuItemImage"},
        {"m1", "CCMenuItemImage"}, {"item1", "CCMenuItemImage"},  {"m_sBtnFont", "CCSprite"},
        {"its", "CCLabelTTF"},     {"its1", "CCLabelTTF"},        {"m_pVIPLvBuyNode", "CCNode"},
        {"btnFont", "CCLabelTTF"}, {"fragmentSprite", "CCSprite"}};
    vipItem.selectors = {"info", "lingqu"};
    // The item tagged 1 opens nothing; the award's icon carries another tag.
    vipItem.tags = {{"item", 1}, {"item1", 2}};
    for (int child = 0; child <= 2; ++child)
        vipItem.tagPaths.push_back({"m_pVIPLvBuyNode", {child}, "CCNode"});
    vipItem.tagPaths.push_back({"m_pVIPLvBuyNode", {1}, "CCLabelTTF"});
    // item1 with tag 2 and item with tag 1 both lead to info, so the callback depends on the tag
    // to ignore the one and open the other. Dropping the numbers from these rows would lose that
    // distinction.
    vipItem.buttons = {{"item1", {}, 2, {"info"}}, {"item", {}, 1, {"info"}}, {"m1", {}, -1, {"lingqu"}}};
    vipItem.sheets = {kActivitySheet, kCommonSheet};
    rows.push_back(vipItem);

    SceneContract card;
    card.file = "VipYuekaPanel";
    card.members = {{"m_roleNode", "CCNode"},       {"m_statusNode", "CCNode"}, {"m_pMenu", "CCMenu"},
                    {"m_pBtn", "CCMenuItemImage"},  {"m_sBtnFont", "CCSprite"}, {"awardsNode", "CCNode"},
                    {"m_lAlreadyGet", "CCLabelTTF"}};
    card.selectors = {"callBackBtn", "callBackAwardIcon"};
    // Runs while tagPaths and buttons are still empty, and the lines after it just append, so its
    // 21 paths and four buttons stay in place.
    giftSlots(card);
    // The bounds differ: six children under m_roleNode and seven under m_statusNode. Children 1
    // and 4 of both are asked for again below as labels. That adds 6 + 7 + 4 = 17 paths to the 21
    // from giftSlots, 38 in all.
    for (int child = 0; child <= 5; ++child) card.tagPaths.push_back({"m_roleNode", {child}, "CCNode"});
    for (int child = 0; child <= 6; ++child) card.tagPaths.push_back({"m_statusNode", {child}, "CCNode"});
    for (const char* line : {"m_roleNode", "m_statusNode"}) {
        card.tagPaths.push_back({line, {1}, "CCLabelTTF"});
        card.tagPaths.push_back({line, {4}, "CCLabelTTF"});
    }
    card.buttons.push_back({"m_pMenu", {}, -1, {"callBackBtn"}});
    card.sheets = {kActivitySheet, kCommonSheet};
    card.images = {"image/ui/activity/disable/bg_yunying_02.png"};
    rows.push_back(card);

    SceneContract treasure;
    treasure.file = "ShopXianbao";
    treasure.members = {{"timeLabel", "CCLabelTTF"},
                        {"topNode", "CCNode"},
                        {"middleNode", "CCNode"},
                        {"bottomNode", "CCNode"},
                        {"backNode", "CCNode"}};
    treasure.sheets = {kActivitySheet};
    rows.push_back(treasure);

    SceneContract rule;
    rule.file = "ShopXianbaoCell";
    rule.members = {{"firstNode", "CCNode"},   {"secondNode", "CCNode"},   {"finalNode", "CCNode"},
                    {"m1", "CCMenuItemImage"}, {"m_lcount", "CCLabelTTF"}, {"s1", "CCLabelTTF"}};
    rule.selectors = {"info", "lingqu"};
    // Counts along with the node names: firstNode is 0, secondNode 1 and finalNode 2. The number
    // serves as the item's tag and also decides, through icon < 2, whether the node is treated as
    // a cost.
    int icon = 0;
    for (const char* node : {"firstNode", "secondNode", "finalNode"}) {
        const bool cost = icon < 2;
        rule.tagPaths.push_back({node, {0}, "CCSprite"});
        rule.tagPaths.push_back({node, {1}, "CCMenu"});
        // The menu has tag 1 in each of the three nodes, but the item inside is numbered across
        // them: {1, 0}, {1, 1} and {1, 2}. They share the callback info, so the running number
        // tells which icon was tapped.
        rule.tagPaths.push_back({node, {1, icon}, "CCMenuItemImage"});
        rule.tagPaths.push_back({node, {3}, "CCLabelTTF"});
        rule.tagPaths.push_back({node, {4}, "CCSprite"});
        // The two cost nodes have a label at 2 and a background at 5 that finalNode is not asked
        // for. This gives 7 + 7 + 5 = 19 paths; asking for all parts everywhere would make demands
        // on finalNode that the row does not intend.
        if (cost) {
            rule.tagPaths.push_back({node, {2}, "CCLabelTTF"});
            rule.tagPaths.push_back({node, {5}, "CCScale9Sprite"});
        }
        rule.buttons.push_back({node, {1}, icon, {"info"}});
        // Has to stay at the end of the body, because cost, the item path and the button row are
        // all built from the current value.
        ++icon;
    }
    rule.buttons.push_back({"m1", {}, -1, {"lingqu"}});
    rule.sheets = {kActivitySheet, kCommonSheet};
    rows.push_back(rule);

    SceneContract bowl;
    bowl.file = "TreasureBowlPanel";
    bowl.members = {{"chanceLabel", "CCLabelTTF"}, {"numNode", "CCNode"},       {"m_pMenu", "CCMenu"},
                    {"m_pBtn", "CCMenuItemImage"}, {"timeLabel", "CCLabelTTF"}, {"dollar", "CCLabelTTF"},
                    {"btnLabel", "CCLabelTTF"},    {"btnNode", "CCNode"}};
    bowl.selectors = {"callBackBtn"};
    // The button is looked for through its holder btnNode, although m_pMenu and m_pBtn are bound
    // as well. The holder is thereby part of the contract: the button has to stay inside it.
    bowl.buttons = {{"btnNode", {}, -1, {"callBackBtn"}}};
    bowl.sheets = {kActivitySheet, kCommonSheet};
    bowl.images = {"image/ui/activity/disable/bg_yunying_03.png"};
    rows.push_back(bowl);

    SceneContract collection;
    collection.file = "CollectHeroPanel";
    collection.members = {{"timeLabel", "CCLabelTTF"}};
    collection.sheets = {kActivitySheet};
    rows.push_back(collection);

    SceneContract achievement;
    achievement.file = "CollectHeroAwardCell";
    achievement.members = {{"item", "CCSprite"},
                           {"m1", "CCMenuItemImage"},
                           {"itemBg", "CCMenuItemImage"},
                           {"desNode", "CCNode"},
                           {"progress", "CCLabelTTF"},
                           {"its", "CCLabelTTF"},
                           {"s1", "CCLabelTTF"},
                           {"s2", "CCSprite"},
                           {"numLabel", "CCLabelTTF"},
                           {"fragmentSprite", "CCSprite"},
                           {"m_NumLableBack", "CCScale9Sprite"}};
    achievement.selectors = {"info", "lingqu"};
    // Here itemBg is the button that opens the information and item the plain sprite. In the
    // milestone rows it is the other way round, so the two layouts must not be merged by name.
    achievement.buttons = {{"itemBg", {}, -1, {"info"}}, {"m1", {}, -1, {"lingqu"}}};
    achievement.sheets = {kActivitySheet, kCommonSheet};
    rows.push_back(achievement);

    SceneContract rank;
    rank.file = "XiaohaoAwardCell";
    rank.members = {{"s_BG", "CCSprite"},
                    {"tx_ranknum", "CCLabelTTF"},
                    {"tx_des", "CCLabelTTF"},
                    {"m_pMenu", "CCMenu"},
                    {"m_iteminfo", "CCMenuItemImage"}};
    // The callback starts with a capital letter, unlike info in the neighbouring rows. These are
    // two different strings, and the button row below repeats this one.
    rank.selectors = {"Info"};
    rank.buttons = {{"m_pMenu", {}, -1, {"Info"}}};
    rank.sheets = {kActivitySheet, kCommonSheet};
    rows.push_back(rank);
    // ---- end of the event hub ----
    // ---- The adventure holder's pages and the fate collection's entry panel ----
    const char* const kFateSheet = "image/ui/homepage/TianyuanRes.plist";
    SceneContract peach;
    peach.file = "PeachPanel";
    peach.members = {{"infoNode", "CCNode"}, {"btnNode", "CCNode"}};
    // The holders {0} and {1} are listed beside the labels inside them, {0, 0} and {1, 0}. Child 0
    // of btnNode is the control button itself, with no menu around it.
    peach.tagPaths = {{"infoNode", {0}, "CCNode"},     {"infoNode", {0, 0}, "CCLabelTTF"},
                      {"infoNode", {1}, "CCNode"},     {"infoNode", {1, 0}, "CCLabelTTF"},
                      {"btnNode", {0}, "CCControlButton"}};
    // A CCControlButton is not a menu item: cocos2d-x reports it through control events, and
    // CocosBuilder files resolve such callbacks separately from menu ones. That is why onEat is in
    // controlSelectors and the row has no buttons entry.
    peach.controlSelectors = {"onEat"};
    peach.sheets = {kCommonSheet};
    rows.push_back(peach);

    SceneContract worship;
    worship.file = "BaiShenLayer";
    worship.members = {{"btnNode", "CCNode"}, {"awardNode", "CCNode"}, {"m_pBg", "CCSprite"}};
    worship.selectors = {"onMobai", "onIcon"};
    // The nodes 995 and 996 are children of the root without a member name and must be present in
    // the file. That is the reverse of freeRootTags, where the listed numbers must be absent.
    worship.tagPaths = {{"", {995}, "CCNode"},          {"", {996}, "CCNode"},
                        {"btnNode", {0}, "CCMenu"},     {"btnNode", {1}, "CCNode"},
                        {"btnNode", {2}, "CCSprite"},   {"btnNode", {3}, "CCSprite"},
                        {"awardNode", {0, 0}, "CCLabelTTF"}, {"awardNode", {1}, "CCNode"}};
    // Four slots with sprites at 0 and 1 and a label at 4. NoviceWelfareCell uses the same part
    // numbers one level higher, since its slots are direct children of awardNode, while here they
    // lie inside child 1.
    for (int slot = 0; slot <= 3; ++slot) {
        worship.tagPaths.push_back({"awardNode", {1, slot, 0}, "CCSprite"});
        worship.tagPaths.push_back({"awardNode", {1, slot, 1}, "CCSprite"});
        worship.tagPaths.push_back({"awardNode", {1, slot, 4}, "CCLabelTTF"});
        // The four icons share a callback and have -1 as the tag, so a slot is identified by its
        // path: {1, 3} is the last one. The worship button is added after the loop with a path of
        // its own.
        worship.buttons.push_back({"awardNode", {1, slot}, -1, {"onIcon"}});
    }
    worship.buttons.push_back({"btnNode", {0}, -1, {"onMobai"}});
    worship.sheets = {kCommonSheet};
    worship.images = {"image/ui/qiyu/bg_qiyu_shenxiang.png"};
    rows.push_back(worship);

    for (const char* page : {"VipLingPanel", "NoviceWelfarePanel"}) {
        SceneContract list;
        list.file = page;
        // The sheet is all that these two pages are held to: no members, callbacks or tags. Being
        // on the list, the files themselves are still part of the contract.
        list.sheets = {kCommonSheet};
        rows.push_back(list);
    }

    auto takeButton = [](SceneContract& row) {
        // Appends two paths and a button but assigns freeRootTags, so numbers a caller had
        // reserved before would be replaced. btnNode in members and onLingqu in selectors are not
        // added here; both callers list them.
        row.tagPaths.push_back({"btnNode", {0}, "CCMenu"});
        row.tagPaths.push_back({"btnNode", {1}, "CCLabelTTF"});
        row.buttons.push_back({"btnNode", {0}, -1, {"onLingqu"}});
        // The taken mark is the row's own child 11.
        row.freeRootTags = {11};
    };
    SceneContract levelRow;
    levelRow.file = "VipLingCell";
    levelRow.members = {{"vipNode", "CCNode"}, {"npcNode", "CCNode"}, {"levelNode", "CCNode"}, {"btnNode", "CCNode"}};
    levelRow.selectors = {"onLingqu", "onIcon"};
    levelRow.tagPaths = {{"vipNode", {1}, "CCNode"},       {"vipNode", {1, 0}, "CCLabelTTF"},
                         {"vipNode", {1, 1}, "CCNode"},    {"npcNode", {0, 0}, "CCSprite"},
                         {"npcNode", {0, 1}, "CCSprite"},  {"npcNode", {1, 0}, "CCLabelTTF"},
                         {"levelNode", {0}, "CCLabelTTF"}, {"levelNode", {1}, "CCLabelTTF"},
                         {"levelNode", {2}, "CCLabelTTF"}};
    levelRow.buttons = {{"npcNode", {0}, -1, {"onIcon"}}};
    // Comes after tagPaths and buttons have been assigned. Placed before them, the entries it
    // appends would be wiped out by the two assignments.
    takeButton(levelRow);
    levelRow.sheets = {kCommonSheet, kMonsterHeadSheet};
    rows.push_back(levelRow);

    SceneContract dayRow;
    dayRow.file = "NoviceWelfareCell";
    dayRow.members = {{"desNode", "CCNode"}, {"awardNode", "CCNode"}, {"btnNode", "CCNode"}};
    dayRow.selectors = {"onIcon", "onLingqu"};
    // One index serves two holders: the labels of desNode are direct children, while the award
    // parts lie one level down. Three passes give 12 paths and 3 buttons, and takeButton() adds 2
    // paths and 1 button.
    for (int child = 0; child <= 2; ++child) {
        dayRow.tagPaths.push_back({"desNode", {child}, "CCLabelTTF"});
        dayRow.tagPaths.push_back({"awardNode", {child, 0}, "CCSprite"});
        dayRow.tagPaths.push_back({"awardNode", {child, 1}, "CCSprite"});
        dayRow.tagPaths.push_back({"awardNode", {child, 4}, "CCLabelTTF"});
        dayRow.buttons.push_back({"awardNode", {child}, -1, {"onIcon"}});
    }
    takeButton(dayRow);
    dayRow.sheets = {kCommonSheet};
    rows.push_back(dayRow);

    SceneContract fate;
    fate.file = "TianyuanInfo";
    fate.members = {{"m_pNPCMenu", "CCMenu"},
                    {"m_pAwardMenu", "CCMenu"},
                    {"m_pAwardIconBtn0", "CCMenuItemImage"},
                    {"m_pAwardIconBtn1", "CCMenuItemImage"},
                    {"m_sAwardIcon0", "CCSprite"},
                    {"m_sAwardIcon1", "CCSprite"},
                    {"m_lAwardCountLabel0", "CCLabelTTF"},
                    {"m_lAwardCountLabel1", "CCLabelTTF"}};
    fate.selectors = {"callBackNPCIconBtn", "callBackAwardIconBtn"};
    // Buttons count from 0 and slot nodes from 1: the first pass pairs m_pIconBtn0, tag 0, with
    // node1, and the last pairs m_pIconBtn7, tag 7, with node8. With the eight members above, the
    // row reaches 24.
    for (int i = 0; i < 8; ++i) {
        const std::string button = "m_pIconBtn" + std::to_string(i);
        const std::string slot = "node" + std::to_string(i + 1);
        fate.members.push_back({button, "CCMenuItemImage"});
        fate.members.push_back({slot, "CCNode"});
        fate.tags.push_back({button, i});
        fate.buttons.push_back({"m_pNPCMenu", {}, i, {"callBackNPCIconBtn"}});
        // The parts have the numbers 2, 3, 5 and 6; the gaps are not covered by the contract. The
        // last two are asked for as CCNode and may be of whatever class suits the scene.
        fate.tagPaths.push_back({slot, {2}, "CCSprite"});
        fate.tagPaths.push_back({slot, {3}, "CCLabelTTF"});
        fate.tagPaths.push_back({slot, {5}, "CCNode"});
        fate.tagPaths.push_back({slot, {6}, "CCNode"});
    }
    // The award buttons are tagged one higher than their names: m_pAwardIconBtn0 has 1 and
    // m_pAwardIconBtn1 has 2. The buttons above use 1 and 2 as well, but they sit in another menu
    // and answer another callback, so the numbers do not clash.
    fate.tags.push_back({"m_pAwardIconBtn0", 1});
    fate.tags.push_back({"m_pAwardIconBtn1", 2});
    fate.buttons.push_back({"m_pAwardMenu", {}, 1, {"callBackAwardIconBtn"}});
    fate.buttons.push_back({"m_pAwardMenu", {}, 2, {"callBackAwardIconBtn"}});
    fate.sheets = {kCommonSheet, kMonsterHeadSheet, kFateSheet};
    fate.images = {"image/ui/homepage/disable/bg_chengjiu_006.png"};
    rows.push_back(fate);
    // ---- end of the adventure holder ----
    // ---- The stage screen: the list row, the stage details and a sweep round ----
    const char* const kBackgrounds[] = {"image/ui/common/disable/bg_070.png", "image/ui/common/disable/bg_019.png",
                                        "image/ui/common/disable/bg_071.png"};

    // A row: the stage and award rows' content (icon holder with its menu, stage part with
    // the name and exactly three stars, award part, the two backgrounds the frame style
    // re-skins), the extra stage row's title, and the button node where the code puts its own
    // menu at tag 0.
    SceneContract stageRow;
    stageRow.file = "TaskCell";
    stageRow.members = {{"taskNode", "CCNode"}, {"taskExNode", "CCNode"}, {"btnNode", "CCNode"}, {"btnLabel", "CCLabelTTF"}};
    stageRow.selectors = {"onIcon"};
    stageRow.tagPaths = {{"taskNode", {0}, "CCNode"},          {"taskNode", {0, 0}, "CCSprite"},
                     {"taskNode", {0, 1}, "CCSprite"},     {"taskNode", {0, 2}, "CCMenu"},
                     {"taskNode", {1}, "CCNode"},          {"taskNode", {1, 0}, "CCLabelTTF"},
                     {"taskNode", {1, 2}, "CCNode"},       {"taskNode", {2}, "CCNode"},
                     {"taskNode", {3}, "CCScale9Sprite"},  {"taskNode", {4}, "CCScale9Sprite"},
                     {"taskExNode", {1}, "CCLabelTTF"}};
    // A count is stricter than a tag path: the path shows that a node is there, the count also
    // rules out an extra one. Three sprites are wanted under {1, 2} and a single item in the menu
    // at {0, 2}.
    stageRow.childCounts = {{"taskNode", {1, 2}, 3, "CCSprite"}, {"taskNode", {0, 2}, 1, "CCMenuItemImage"}};
    stageRow.buttons = {{"taskNode", {0, 2}, -1, {"onIcon"}}};
    // The opposite of a tag path. In TaskInfo and the take button rows, child 0 of btnNode has to
    // be the file's own menu; here that number has to be vacant.
    stageRow.freeTags = {{"btnNode", 0}};
    stageRow.sheets = {kCommonSheet, kMonsterHeadSheet};
    stageRow.images = {kBackgrounds[0], kBackgrounds[1], kBackgrounds[2]};
    rows.push_back(stageRow);

    // The details: the cost line, the fixed awards with the two award slots (the icon item
    // tagged 1 in slot 0 and 2 in slot 1), and the sweep button with its caption node,
    // countdown and indicator.
    SceneContract info;
    info.file = "TaskInfo";
    info.members = {{"useNode", "CCNode"}, {"awardNode", "CCNode"}, {"btnNode", "CCNode"}, {"titleLabel", "CCLabelTTF"}};
    // The odd spelling of callBakcBtn is part of the contract and comes back in the button row
    // further down. Correcting it in one place would make the two disagree.
    info.selectors = {"callBakcBtn", "onIcon"};
    for (int tag = 0; tag <= 2; ++tag) info.tagPaths.push_back({"useNode", {tag}, "CCLabelTTF"});
    info.tagPaths.push_back({"awardNode", {0}, "CCLabelTTF"});
    info.tagPaths.push_back({"awardNode", {1}, "CCLabelTTF"});
    info.tagPaths.push_back({"awardNode", {2}, "CCNode"});
    for (int slot = 0; slot <= 1; ++slot) {
        info.tagPaths.push_back({"awardNode", {2, slot, 0}, "CCSprite"});
        info.tagPaths.push_back({"awardNode", {2, slot, 1}, "CCMenu"});
        // The last number is the slot plus one, giving {2, 0, 1, 1} and {2, 1, 1, 2}. Both slots
        // use onIcon, which can tell them apart by the tags 1 and 2; the tag of the menu, 1, is
        // the same in both.
        info.tagPaths.push_back({"awardNode", {2, slot, 1, slot + 1}, "CCMenuItemImage"});
        info.tagPaths.push_back({"awardNode", {2, slot, 2}, "CCLabelTTF"});
        info.tagPaths.push_back({"awardNode", {2, slot, 3}, "CCNode"});
        info.tagPaths.push_back({"awardNode", {2, slot, 5}, "CCNode"});
        // With a count of one per menu there is no second item that could carry the same tag or
        // cover the first. The sweep button's menu gets the same limit below.
        info.childCounts.push_back({"awardNode", {2, slot, 1}, 1, "CCMenuItemImage"});
        info.buttons.push_back({"awardNode", {2, slot, 1}, slot + 1, {"onIcon"}});
    }
    info.tagPaths.push_back({"btnNode", {0}, "CCMenu"});
    info.tagPaths.push_back({"btnNode", {1}, "CCNode"});
    info.tagPaths.push_back({"btnNode", {2}, "CCLabelTTF"});
    info.tagPaths.push_back({"btnNode", {3}, "CCNode"});
    info.childCounts.push_back({"btnNode", {0}, 1, "CCMenuItemImage"});
    info.buttons.push_back({"btnNode", {0}, -1, {"callBakcBtn"}});
    info.sheets = {kCommonSheet, kMonsterHeadSheet};
    info.images = {kBackgrounds[0]};
    rows.push_back(info);

    // A sweep round: the award's head (quality frame, icon, companion mark) and the round's
    // experience and coins.  No callback at all.
    SceneContract round;
    round.file = "TaskAttackCell";
    round.members = {{"headNode", "CCNode"}, {"basicAwardNode", "CCNode"}, {"titleLabel", "CCLabelTTF"},
                     {"desLabel", "CCLabelTTF"}};
    // The three sprites of the head are 0, 1 and 2. Just the first of the three backgrounds is
    // asked for in this row and in TaskInfo, while the list row needs all of them.
    for (int tag = 0; tag <= 2; ++tag) round.tagPaths.push_back({"headNode", {tag}, "CCSprite"});
    round.tagPaths.push_back({"basicAwardNode", {0}, "CCLabelTTF"});
    round.tagPaths.push_back({"basicAwardNode", {1}, "CCLabelTTF"});
    round.sheets = {kCommonSheet, kMonsterHeadSheet};
    round.images = {kBackgrounds[0]};
    rows.push_back(round);

    // The arena list's row: the action button and the head's button in the menu "fun".
    SceneContract arenaRow;
    arenaRow.file = "PKMeCell";
    arenaRow.members = {{"bg", "CCScale9Sprite"},        {"m_sIcon", "CCSprite"},           {"m_sIconBG", "CCSprite"},
                        {"m_sLuckSprite", "CCSprite"},   {"m_sNameSprite", "CCSprite"},     {"m_lBattlePower", "CCLabelTTF"},
                        {"m_pBaseInfoLayer", "CCLayer"}, {"fun", "CCMenu"},                 {"l1", "CCLabelTTF"},
                        {"l2", "CCLabelTTF"},            {"l4", "CCLabelTTF"},              {"lv", "CCLabelTTF"},
                        {"name", "CCLabelTTF"},          {"rank", "CCLabelTTF"}};
    arenaRow.selectors = {"refresh", "callBackBtn"};
    // Two different callbacks in one menu, so the tag stays -1. The menu's member name is fun, as
    // in BagCell.
    arenaRow.buttons = {{"fun", {}, -1, {"refresh", "callBackBtn"}}};
    arenaRow.sheets = {kCommonSheet, "image/element/character/renwuHead1.plist"};
    arenaRow.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(arenaRow);

    // The arena screen's award row, read by the point exchange's and the rank award's rows.
    SceneContract awardRow;
    awardRow.file = "LingJiangLayer";
    awardRow.members = {{"name", "CCLabelTTF"},      {"des", "CCLabelTTF"},          {"head", "CCSprite"},
                        {"fl1", "CCLabelTTF"},       {"m1", "CCMenu"},               {"m_sIconBG", "CCMenuItemImage"},
                        {"m_pBtn", "CCMenuItemImage"}, {"m_sGetSprite", "CCSprite"}, {"fragmentSprite", "CCSprite"}};
    // fun is a callback in this row, whereas BagCell and the arena row use it as the member name
    // of a menu. The two lists are separate, so the same word can stand in both without a clash.
    awardRow.selectors = {"fun", "callBackIcon"};
    awardRow.buttons = {{"m1", {}, -1, {"callBackIcon", "fun"}}};
    awardRow.sheets = {kCommonSheet, "image/element/character/renwuHead1.plist", "image/ui/jingjichang/jingjichang.plist"};
    awardRow.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(awardRow);

    // The ranked position fights' page: its plate, the time label under timeNode and the rules
    // button; the positions' list is the code's.
    SceneContract rankedPage;
    rankedPage.file = "PVPFightPanel";
    rankedPage.members = {{"m_lPVPFirstName", "CCLabelTTF"}, {"lvLabel", "CCLabelTTF"}, {"m_lPVPFirstGanwu", "CCLabelTTF"},
                          {"m_lPVPValue", "CCLabelTTF"},     {"m_lItemValue", "CCLabelTTF"}, {"m_pMenu", "CCMenu"},
                          {"timeNode", "CCNode"},            {"m_lv", "CCSprite"}};
    rankedPage.selectors = {"callBackRuleBtn"};
    rankedPage.tagPaths = {{"timeNode", {0}, "CCLabelTTF"}};
    rankedPage.buttons = {{"m_pMenu", {}, -1, {"callBackRuleBtn"}}};
    rankedPage.sheets = {kCommonSheet};
    rankedPage.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(rankedPage);

    // One alchemy recipe: the title row, the two ingredients and the product (each: a menu
    // whose item 0 opens the info pop-up, the icon, the count background, the count and the
    // name), the build menu and the lock plate with its digit holder.
    SceneContract alchemyRow;
    alchemyRow.file = "AlchemyCell";
    alchemyRow.members = {{"m_pTitleNode", "CCNode"}, {"m_pContentNode", "CCNode"}, {"m_pMenu", "CCMenu"},
                          {"m_pItemNode0", "CCNode"}, {"m_pItemNode1", "CCNode"},   {"m_pItemNode2", "CCNode"},
                          {"btnNode", "CCNode"}};
    alchemyRow.selectors = {"callBackBuild", "callBackItemOne", "callBackItemTwo", "callBackItemThree"};
    alchemyRow.tagPaths = {{"m_pTitleNode", {0}, "CCLabelTTF"}, {"m_pTitleNode", {2}, "CCLabelTTF"},
                           {"btnNode", {0}, "CCMenu"},          {"btnNode", {1}, "CCNode"},
                           {"btnNode", {1, 0}, "CCNode"}};
    // Labels occupy 0 and 2 of m_pTitleNode, and the number between them has to stay unused in the
    // file. Renumbering the second label to 1 would close the gap but break this demand.
    alchemyRow.freeTags = {{"m_pTitleNode", 1}};
    const char* const itemSelectors[] = {"callBackItemOne", "callBackItemTwo", "callBackItemThree"};
    // The index picks both the member and its callback: pass 1 covers m_pItemNode1 with
    // callBackItemTwo. Six paths per pass and the five above make 23.
    for (int i = 0; i < 3; ++i) {
        const std::string member = "m_pItemNode" + std::to_string(i);
        alchemyRow.tagPaths.push_back({member, {0}, "CCMenu"});
        alchemyRow.tagPaths.push_back({member, {0, 0}, "CCMenuItemImage"});
        alchemyRow.tagPaths.push_back({member, {1}, "CCSprite"});
        alchemyRow.tagPaths.push_back({member, {2}, "CCScale9Sprite"});
        alchemyRow.tagPaths.push_back({member, {3}, "CCLabelTTF"});
        alchemyRow.tagPaths.push_back({member, {4}, "CCLabelTTF"});
        // The item has tag 0 in each of the three nodes, so the number does not tell them apart;
        // the separate callbacks do. itemSelectors must therefore keep the order of the nodes.
        alchemyRow.buttons.push_back({member, {0}, 0, {itemSelectors[i]}});
    }
    alchemyRow.buttons.push_back({"btnNode", {0}, -1, {"callBackBuild"}});
    alchemyRow.sheets = {kCommonSheet};
    alchemyRow.images = {"image/ui/common/disable/bg_023.png", "image/ui/risk/disable/bg_lianjin_001.png"};
    rows.push_back(alchemyRow);

    // The duel hall's worship page: the figure and its button, the name and level labels, the
    // countdown and the worship button with its caption.
    SceneContract worshipPage;
    worshipPage.file = "PVPCanbaiPanel";
    worshipPage.members = {{"m_lHourLabel", "CCLabelTTF"},      {"m_pAdmireBtn", "CCMenuItemImage"},
                           {"m_pIconBtn", "CCMenuItemImage"},   {"m_pMenu", "CCMenu"},
                           {"m_sBtnFont", "CCSprite"},          {"m_sIconSprite", "CCSprite"},
                           {"nameNode", "CCNode"}};
    worshipPage.selectors = {"callBackCanbaiBtn", "callBackIconBtn"};
    // Both children of nameNode are labels on this page, so text can be set on either directly.
    worshipPage.tagPaths = {{"nameNode", {0}, "CCLabelTTF"}, {"nameNode", {1}, "CCLabelTTF"}};
    worshipPage.buttons = {{"m_pMenu", {}, -1, {"callBackIconBtn", "callBackCanbaiBtn"}}};
    worshipPage.sheets = {kCommonSheet, "image/ui/risk/NewPVPRes.plist"};
    worshipPage.images = {"image/ui/common/disable/bg_070.png", "image/element/character/renwu/friend010_a.png"};
    rows.push_back(worshipPage);

    // One position of the ranked fights: the picture holder, the name and level holders.
    SceneContract positionRow;
    positionRow.file = "PVPFightCell";
    positionRow.members = {{"m_pIconBtn", "CCMenuItemImage"}, {"m_sIconSprite", "CCSprite"}, {"m_lTimeLabel", "CCLabelTTF"},
                           {"m_lStatusLabel", "CCLabelTTF"},  {"m_lAwardLabel", "CCLabelTTF"}, {"btnNode", "CCNode"},
                           {"m_sFrameSprite", "CCSprite"},    {"nameNode", "CCNode"},         {"titleNode", "CCNode"}};
    positionRow.selectors = {"callBackBtn", "callBackFightBtn"};
    // nameNode differs from the one on the worship page: child 0 is a label in both, but child 1
    // is a holder of open class here. Code written for the one page cannot take the other's child
    // 1 for a label.
    positionRow.tagPaths = {{"titleNode", {0}, "CCNode"}, {"nameNode", {0}, "CCLabelTTF"}, {"nameNode", {1}, "CCNode"}};
    positionRow.sheets = {kCommonSheet, "image/element/character/renwuHead1.plist"};
    positionRow.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(positionRow);

    // The ranked fights' rules, in the common frame.
    SceneContract rules;
    rules.file = "PVPRuleInfo";
    rules.members = {{"m_pInfo", "CommonInfo"}};
    rules.subFiles = {{"m_pInfo", kFrameFile}};
    rules.sheets = {kCommonSheet};
    rows.push_back(rules);

    // The ghost-lord page's header and its summon button.
    SceneContract lordPage;
    lordPage.file = "ZhumoHeadLayer";
    lordPage.members = {{"time", "CCLabelTTF"}, {"cooldown", "CCLabelTTF"}, {"menu", "CCMenu"}};
    lordPage.selectors = {"zhaohuan"};
    lordPage.buttons = {{"menu", {}, -1, {"zhaohuan"}}};
    lordPage.sheets = {kCommonSheet};
    lordPage.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(lordPage);

    // One ghost lord.
    SceneContract lordRow;
    lordRow.file = "ZhumoCell";
    // Member names need to be distinct within one file, not across the list: ZhumoHeadLayer above
    // has a time label of its own, and lv and name occur in many rows.
    lordRow.members = {{"lv", "CCLabelTTF"},   {"health", "CCLabelTTF"}, {"time", "CCLabelTTF"},
                       {"name", "CCLabelTTF"}, {"head", "CCSprite"},     {"m_sBg", "CCSprite"}};
    lordRow.selectors = {"zhandou"};
    lordRow.sheets = {kCommonSheet, "image/element/character/renwuHead1.plist"};
    lordRow.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(lordRow);

    // The level run's screen: its start page, rank button, title bar and raised header.
    SceneContract liudao;
    liudao.file = "LiudaoLayer";
    liudao.members = {{"startNode", "CCNode"}, {"rankPosNode", "CCNode"}, {"rankNode", "CCNode"}, {"backNode", "CCNode"}};
    liudao.selectors = {"onRank", "onStart"};
    // The root's child 99 has no member name, hence the empty string. For {1, 0} under backNode
    // the step {1} is not listed, but the path cannot be followed without it, so that node is
    // needed as well.
    liudao.tagPaths = {{"", {99}, "CCNode"},
                       {"startNode", {0}, "CCNode"},
                       {"startNode", {0, 0}, "CCNode"},
                       {"startNode", {0, 1}, "CCLabelTTF"},
                       {"startNode", {0, 2}, "CCLabelTTF"},
                       {"backNode", {1, 0}, "CCLabelTTF"}};
    liudao.buttons = {{"startNode", {}, -1, {"onStart"}}, {"rankNode", {}, -1, {"onRank"}}};
    liudao.sheets = {kCommonSheet};
    liudao.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(liudao);

    // The level run's play page: the figures, the three difficulties and the next-layer button.
    SceneContract liudaoPlay;
    liudaoPlay.file = "LiudaoPlay";
    liudaoPlay.members = {{"infoNode", "CCNode"},   {"reviveNode", "CCNode"}, {"plusNode", "CCNode"},
                          {"rankPosNode", "CCNode"}, {"btnNode", "CCNode"}};
    liudaoPlay.selectors = {"onAtk", "onIcon"};
    // onNext belongs to the control button at {2, 0} from the root, while onAtk and onIcon belong
    // to menu items. The two kinds are resolved separately, so moving a name to the other list
    // changes what kind of button is expected.
    liudaoPlay.controlSelectors = {"onNext"};
    liudaoPlay.tagPaths = {{"", {0}, "CCNode"}, {"", {1}, "CCNode"}, {"", {2, 0}, "CCControlButton"}};
    // One index runs through three holders and gives nine paths per pass. For difficulty 1 the
    // icon menu is at {1, 2, 2} and the attack menu at {1, 3, 0}. With the three root paths and
    // the four of plusNode the row has 34.
    for (int tag = 0; tag < 3; ++tag) {
        liudaoPlay.tagPaths.push_back({"infoNode", {tag}, "CCLabelTTF"});
        liudaoPlay.tagPaths.push_back({"reviveNode", {tag}, "CCLabelTTF"});
        liudaoPlay.tagPaths.push_back({"btnNode", {tag, 0, 1}, "CCSprite"});
        liudaoPlay.tagPaths.push_back({"btnNode", {tag, 1, 0}, "CCLabelTTF"});
        liudaoPlay.tagPaths.push_back({"btnNode", {tag, 1, 1}, "CCLabelTTF"});
        liudaoPlay.tagPaths.push_back({"btnNode", {tag, 2, 0}, "CCSprite"});
        liudaoPlay.tagPaths.push_back({"btnNode", {tag, 2, 1}, "CCSprite"});
        liudaoPlay.tagPaths.push_back({"btnNode", {tag, 2, 2}, "CCMenu"});
        liudaoPlay.tagPaths.push_back({"btnNode", {tag, 3, 0}, "CCMenu"});
        // Exactly three sprites are wanted under child 4 of each difficulty. They are counted and
        // not numbered, so the contract says nothing about their tags.
        liudaoPlay.childCounts.push_back({"btnNode", {tag, 4}, 3, "CCSprite"});
        liudaoPlay.buttons.push_back({"btnNode", {tag, 2, 2}, -1, {"onIcon"}});
        liudaoPlay.buttons.push_back({"btnNode", {tag, 3, 0}, -1, {"onAtk"}});
    }
    // plusNode has four boxes, so it cannot share the loop of three above. The label lies inside
    // each box, at {box, 0}.
    for (int box = 0; box < 4; ++box) liudaoPlay.tagPaths.push_back({"plusNode", {box, 0}, "CCLabelTTF"});
    liudaoPlay.sheets = {kCommonSheet, "image/element/character/renwuHead1.plist"};
    liudaoPlay.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(liudaoPlay);

    // The level run's start-buff page: yesterday's figures and the four buff kinds.
    SceneContract liudaoStartBuf;
    liudaoStartBuf.file = "LiudaoStartBuf";
    liudaoStartBuf.members = {{"infoNode", "CCNode"}, {"btnNode", "CCNode"}};
    liudaoStartBuf.controlSelectors = {"onStartBuf"};
    liudaoStartBuf.tagPaths = {{"infoNode", {0}, "CCLabelTTF"}, {"infoNode", {1}, "CCLabelTTF"}};
    // A box holds its control button at 0 and a label at 2; number 1 is not mentioned. The four
    // buttons share onStartBuf, which is in controlSelectors because they are not menu items.
    for (int box = 0; box < 4; ++box) {
        liudaoStartBuf.tagPaths.push_back({"btnNode", {box, 0}, "CCControlButton"});
        liudaoStartBuf.tagPaths.push_back({"btnNode", {box, 2}, "CCLabelTTF"});
    }
    liudaoStartBuf.sheets = {kCommonSheet, "image/ui/liudao/liudaoRes.plist"};
    liudaoStartBuf.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(liudaoStartBuf);

    // The level run's buff page: the figures, the percentages and the three offers.
    SceneContract liudaoPlayBuf;
    liudaoPlayBuf.file = "LiudaoPlayBuf";
    liudaoPlayBuf.members = {{"infoNode", "CCNode"}, {"plusNode", "CCNode"}, {"btnNode", "CCNode"}};
    liudaoPlayBuf.selectors = {"onPlayBuf"};
    // The offers use a menu at {tag, 1, 0} and an ordinary selector, unlike the start-buff page
    // with its control buttons. For offer 2 that is {2, 1, 0}, with its label beside it at {2, 1,
    // 1}.
    for (int tag = 0; tag < 3; ++tag) {
        liudaoPlayBuf.tagPaths.push_back({"infoNode", {tag}, "CCLabelTTF"});
        liudaoPlayBuf.tagPaths.push_back({"btnNode", {tag, 0, 1}, "CCSprite"});
        liudaoPlayBuf.tagPaths.push_back({"btnNode", {tag, 1, 0}, "CCMenu"});
        liudaoPlayBuf.tagPaths.push_back({"btnNode", {tag, 1, 1}, "CCLabelTTF"});
        liudaoPlayBuf.buttons.push_back({"btnNode", {tag, 1, 0}, -1, {"onPlayBuf"}});
    }
    for (int box = 0; box < 4; ++box) liudaoPlayBuf.tagPaths.push_back({"plusNode", {box, 0}, "CCLabelTTF"});
    liudaoPlayBuf.sheets = {kCommonSheet, "image/ui/liudao/liudaoRes.plist"};
    liudaoPlayBuf.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(liudaoPlayBuf);

    // The level run's award page: the level's coin, the range and the two items paid.
    SceneContract liudaoAward;
    liudaoAward.file = "LiudaoAward";
    liudaoAward.members = {{"infoNode", "CCNode"}, {"startNode", "CCNode"}, {"awardNode", "CCNode"}};
    liudaoAward.controlSelectors = {"onSure"};
    liudaoAward.tagPaths = {{"infoNode", {1}, "CCLabelTTF"},
                            {"startNode", {0}, "CCLabelTTF"},
                            {"startNode", {1}, "CCLabelTTF"},
                            {"awardNode", {2, 0}, "CCControlButton"}};
    // The loop stops before 2 because child 2 of awardNode is no award: it holds the control
    // button listed above at {2, 0}. A third award would have to move that button first.
    for (int box = 0; box < 2; ++box) {
        liudaoAward.tagPaths.push_back({"awardNode", {box, 0}, "CCSprite"});
        liudaoAward.tagPaths.push_back({"awardNode", {box, 1}, "CCSprite"});
        liudaoAward.tagPaths.push_back({"awardNode", {box, 4}, "CCLabelTTF"});
    }
    liudaoAward.sheets = {kCommonSheet, "image/element/character/renwuHead1.plist"};
    liudaoAward.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(liudaoAward);

    // The level run's ranking: the own rank and the list's holder in the common frame.
    SceneContract liudaoRank;
    liudaoRank.file = "LiudaoRankLayer";
    liudaoRank.members = {{"commonInfo", "CommonInfo"}, {"rankLabel", "CCLabelTTF"}, {"listNode", "CCNode"}};
    // The member is commonInfo in this file, without the m_ prefix and with a small first letter,
    // and subFiles repeats it exactly. The player pop-up of this ranking uses the same name.
    liudaoRank.subFiles = {{"commonInfo", kFrameFile}};
    // Number 100 must not be taken by a child of listNode in the file, so that a lookup with it
    // cannot end at one of the file's own nodes.
    liudaoRank.freeTags = {{"listNode", 100}};
    rows.push_back(liudaoRank);

    // One ranked player: badge holder, four labels and the follow button.
    SceneContract liudaoRankRow;
    liudaoRankRow.file = "LiudaoRankCell";
    liudaoRankRow.members = {{"rankNode", "CCNode"}, {"infoNode", "CCNode"}};
    liudaoRankRow.selectors = {"onFollow"};
    for (int tag = 0; tag < 4; ++tag) liudaoRankRow.tagPaths.push_back({"infoNode", {tag}, "CCLabelTTF"});
    // The menu of the follow button is reached from the root through the tags 3 and 0, as no
    // member leads to it. The button row below uses the same path.
    liudaoRankRow.tagPaths.push_back({"", {3, 0}, "CCMenu"});
    liudaoRankRow.buttons = {{"", {3, 0}, -1, {"onFollow"}}};
    liudaoRankRow.sheets = {kCommonSheet};
    liudaoRankRow.images = {"image/ui/common/disable/bg_070.png"};
    rows.push_back(liudaoRankRow);

    // A ranked player's pop-up: the name and the mail, team and close buttons.
    SceneContract liudaoRankTip;
    liudaoRankTip.file = "LiudaoRankTip";
    // namelabel has a small l in the middle, where the combination screen has nameLabel. C++
    // string comparison sees two different names, so keep each as it is.
    liudaoRankTip.members = {{"commonInfo", "CommonInfo"}, {"namelabel", "CCLabelTTF"}, {"menu", "CCMenu"}};
    liudaoRankTip.selectors = {"onAsk", "onInfo", "onClose"};
    liudaoRankTip.buttons = {{"menu", {}, -1, {"onAsk", "onInfo", "onClose"}}};
    liudaoRankTip.subFiles = {{"commonInfo", kFrameFile}};
    liudaoRankTip.sheets = {kCommonSheet};
    rows.push_back(liudaoRankTip);
    // The companion screen's rows: companions (13), souls (14), transformations (15) and
    // combination recipes (19), each with its portrait button.
    SceneContract companionRow;
    companionRow.file = "XianyouCell";
    companionRow.members = {{"m_pMenu", "CCMenu"},          {"m_pBtn", "CCMenuItemImage"},  {"m_IconBtn", "CCMenuItemImage"},
                            {"m_pIcon", "CCSprite"},        {"m_pIconBG", "CCSprite"},      {"m_sQuality", "CCSprite"},
                            {"m_sTeamSprite", "CCSprite"}};
    // Labels are what the class says and not what the prefix suggests: m_sMaxGrade is added here
    // as a label, while m_sQuality and m_sTeamSprite above are sprites.
    labels(companionRow.members,
           {"m_pNameLabel", "m_pValueLabel", "m_sMaxGrade", "m_pGradeLabel", "m_lv", "m_pNeedCount"});
    companionRow.selectors = {"callBackBtn", "callBackIconBtn"};
    companionRow.buttons = {{"m_pMenu", {}, -1, {"callBackIconBtn", "callBackBtn"}}};
    companionRow.sheets = {kCommonSheet, kMonsterHeadSheet};
    rows.push_back(companionRow);

    SceneContract soulRow;
    soulRow.file = "XianyouSoulCell";
    soulRow.members = {{"m_pGetBtn", "CCMenuItemImage"}, {"m_IconBtn", "CCMenuItemImage"}, {"m_pIconBG", "CCSprite"},
                       {"m_pIcon", "CCSprite"},          {"m_sQuality", "CCSprite"},          {"m_sCanGetBg", "CCScale9Sprite"}};
    labels(soulRow.members, {"m_pNameLabel", "m_lCount", "m_lCanGetLabel", "m_pGetBtnFt"});
    // The portrait callback has the same name in the four companion rows, but the main button's
    // does not: callBackBtn for companions and transformations, callBackBtnPeiYang here and
    // callBackBtnFit for the combinations.
    soulRow.selectors = {"callBackBtnPeiYang", "callBackIconBtn"};
    soulRow.sheets = {kCommonSheet, kMonsterHeadSheet};
    rows.push_back(soulRow);

    SceneContract transformRow;
    transformRow.file = "XianyouHuashenCell";
    transformRow.members = {{"m_pIconBG", "CCSprite"}, {"m_pIcon", "CCSprite"}, {"m_sQuality", "CCSprite"}};
    labels(transformRow.members, {"m_pNameLabel", "m_lHuashenLv", "m_pBtnFt", "m_lv"});
    transformRow.selectors = {"callBackBtn", "callBackIconBtn"};
    transformRow.sheets = {kCommonSheet, kMonsterHeadSheet};
    rows.push_back(transformRow);

    SceneContract fitRow;
    fitRow.file = "XianyouFitCell";
    fitRow.members = {{"m_pMenu", "CCMenu"}, {"m_pIcon", "CCSprite"}, {"m_pIconBG", "CCSprite"}, {"m_sQuality", "CCSprite"}};
    labels(fitRow.members, {"m_pNameLabel", "m_pFitExplainLabel", "m_pFitCount", "btnFont"});
    fitRow.selectors = {"callBackBtnFit", "callBackIconBtn"};
    // The portrait button is listed before the main one, as in the companion row. The member list
    // names the menu but neither button, so the callbacks are what identifies them.
    fitRow.buttons = {{"m_pMenu", {}, -1, {"callBackIconBtn", "callBackBtnFit"}}};
    fitRow.sheets = {kCommonSheet, kMonsterHeadSheet};
    rows.push_back(fitRow);

    // The advancement screen: the AutoLayer nodes, its four members and, found by tag, the two
    // info groups (name, four figures, grade) and the three material slots (frame, icon menu,
    // count).
    SceneContract advance;
    advance.file = "XianyouAdvancePanel";
    advance.members = {{"topNode", "CCNode"},  {"middleNode", "CCNode"}, {"bottomNode", "CCNode"},
                       {"backNode", "CCNode"}, {"needNode", "CCNode"},   {"infoNode", "CCNode"},
                       {"imgNode", "CCNode"},  {"inbornLabel", "CCLabelTTF"}};
    advance.selectors = {"onClose", "onAdvance", "onIcon"};
    // Both groups have the same layout, so the same code can fill group 0 and group 1. The four
    // figures are given as a count under {group, 1}, which fixes their number and class but not
    // their tags.
    for (int group = 0; group < 2; ++group) {
        advance.tagPaths.push_back({"infoNode", {group, 0}, "CCLabelTTF"});
        advance.tagPaths.push_back({"infoNode", {group, 2}, "CCLabelTTF"});
        advance.childCounts.push_back({"infoNode", {group, 1}, 4, "CCLabelTTF"});
    }
    // Slot 1 has its frame at {1, 0}, the menu at {1, 1} and the count at {1, 2}. The three icons
    // share onIcon with no tag given, so the path through the slot is what separates them.
    for (int slot = 0; slot < 3; ++slot) {
        advance.tagPaths.push_back({"needNode", {slot, 0}, "CCSprite"});
        advance.tagPaths.push_back({"needNode", {slot, 1}, "CCMenu"});
        advance.tagPaths.push_back({"needNode", {slot, 2}, "CCLabelTTF"});
        advance.buttons.push_back({"needNode", {slot, 1}, -1, {"onIcon"}});
    }
    advance.sheets = {kCommonSheet};
    advance.images = {"image/ui/common/disable/bg_011.png"};
    rows.push_back(advance);

    // The combination screen: the AutoLayer nodes, its seven members, the eight positions by tag
    // (buttons answering "onInfo", icons and frames) and the target's button, tagged outside 0-7.
    SceneContract combine;
    combine.file = "XianyouCombinePanel";
    combine.members = {{"topNode", "CCNode"},   {"middleNode", "CCNode"}, {"bottomNode", "CCNode"},
                       {"backNode", "CCNode"},  {"iconMenu", "CCMenu"},   {"iconNode", "CCNode"},
                       {"frameNode", "CCNode"}, {"qualityBg", "CCSprite"}, {"npcImg", "CCSprite"}};
    labels(combine.members, {"nameLabel", "countLabel"});
    combine.selectors = {"onInfo", "onCombine", "onClose"};
    // A position uses the same tag in three holders: position 5 is button 5 in iconMenu, icon 5 in
    // iconNode and frame 5 in frameNode. Renumbering one holder alone would pair a button with
    // another position's picture.
    for (int k = 0; k < 8; ++k) {
        combine.tagPaths.push_back({"iconMenu", {k}, "CCMenuItemImage"});
        combine.tagPaths.push_back({"iconNode", {k}, "CCSprite"});
        combine.tagPaths.push_back({"frameNode", {k}, "CCSprite"});
        combine.buttons.push_back({"iconMenu", {}, k, {"onInfo"}});
    }
    // Eight items in all, together with the tags 0 to 7 asked for above, leave no room for an
    // extra item or a repeated number in the menu.
    combine.childCounts.push_back({"iconMenu", {}, 8, "CCMenuItemImage"});
    // The target answers onInfo like the eight positions, so it needs a number of its own: 8 is
    // the first one past them. It is reached through child 20 of middleNode, which keeps it out of
    // iconMenu and its count of eight.
    combine.buttons.push_back({"middleNode", {20}, 8, {"onInfo"}});
    // Close comes before combine in the menu at {21}. Both have callbacks of their own, so -1 is
    // enough where the target above needed a number.
    combine.buttons.push_back({"middleNode", {21}, -1, {"onClose", "onCombine"}});
    combine.sheets = {kCommonSheet, kMonsterHeadSheet};
    combine.images = {"image/element/character/renwu/friend010_a.png"};
    rows.push_back(combine);

    // The advancement's result pop-up.
    SceneContract advanced;
    advanced.file = "XianyouAdvanceSuccess";
    advanced.members = {{"m_sBg", "CCNode"}, {"pic", "CCSprite"}, {"m_pMenu", "CCMenu"}};
    // Four figures, hp, attack, defense and magic, appear twice, with the endings 1 and 2. Adding
    // a figure takes two labels; inbornLabel stands alone.
    labels(advanced.members, {"inbornLabel", "hpValue1", "hpValue2", "attackValue1", "attackValue2", "defenseValue1",
                              "defenseValue2", "magicValue1", "magicValue2"});
    advanced.selectors = {"callBackLeftBtn", "callBackRightBtn"};
    advanced.buttons = {{"m_pMenu", {}, -1, {"callBackLeftBtn", "callBackRightBtn"}}};
    advanced.sheets = {kCommonSheet};
    advanced.images = {"image/element/character/renwu/friend010_a.png"};
    rows.push_back(advanced);

    // A local vector returned by name is moved or built in place, so handing over the long list
    // does not copy its rows.
    return rows;
}

}  // namespace

// Gives callers a read-only view of the one list. The reference, and references to rows in it,
// stay valid until the program shuts down, because nothing changes the vector after it has been
// built.
const std::vector<SceneContract>& sceneContracts() {
    // A static local is set up when control first reaches it and not again after that; since C++11
    // this holds even if several threads arrive together. If build() throws, the variable counts
    // as not set up and the next call tries again.
    static const std::vector<SceneContract> rows = build();
    return rows;
}

// The order of the arguments matters: the class found in the file comes first and the demand
// second. satisfies("CCMenu", "CCLayer") is true, but with the two swapped it is false.
bool satisfies(const std::string& fileClass, const std::string& required) {
    // An exact match passes, and a demand for CCNode passes with whatever class is given, embedded
    // frames such as CommonInfo included. Rows use CCNode where a node merely has to be present.
    if (fileClass == required || required == "CCNode") return true;
    if (required == "CCLayer") {
        // The classes are compared as text, so the inheritance known to the compiler plays no part
        // and the layer classes have to be listed by hand. Another layer class, or an embedded
        // scene's own class, fails a CCLayer demand until it is added here.
        return fileClass == "CCMenu" || fileClass == "CCLayerColor" || fileClass == "CCLayerGradient";
    }
    // All other demands need the exact class. This is stricter than inheritance: in cocos2d-x a
    // CCLabelTTF is also a CCSprite, yet a label does not pass where a row asks for a sprite.
    return false;
}

}  // namespace assetstest
