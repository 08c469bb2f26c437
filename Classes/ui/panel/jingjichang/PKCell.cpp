/*
 * Shows one fighter of the arena list, turns presses on the row into actions, and holds the
 * formula for a rank's award. updateCell() takes a record, keeps a reference to it and derives the
 * medal, award, caption, background and head from it. refresh() and callBackBtn() later act on
 * that kept record, so a press concerns the fighter last filled in. The scene file's own head
 * images have to be put aside at load, before a fill replaces them, because showHead() returns to
 * them when a figure cannot be found.
 */
#include "Classes/ui/panel/jingjichang/PKCell.h"

#include <cstdlib>
#include <cstring>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/jingjichang/ArenaListOwner.h"
#include "Classes/ui/panel/jingjichang/ArenaPlayers.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "extensions/controls/CCScale9Sprite.h"

using engine::CCNode;
using engine::CCObject;

#define PK_CELL_MEMBER(text) text, "Classes/ui/panel/jingjichang/PKCell " text

namespace {

const char* const kMedals[3] = {"ft_019.png", "ft_020.png", "ft_021.png"};
const char* const kOwnRowBack = "image/ui/common/disable/bg_071.png";
const char* const kRivalRowBack = "image/ui/common/disable/bg_070.png";
const char* const kHeadFolder = "image/element/character/renwu/";
// The action button's caption by the opponent's status 0 to 3; the own row's.
const int kStatusCaptions[4] = {290, 397, 510, 360};
const int kOwnRowCaption = 486;
// Status 2: the button views the player's line-up; every other status challenges.
const int kViewStatus = 2;

// Stores the sprite's current frame in kept with a reference of its own. Retaining before
// releasing keeps the frame alive when it is already the kept one.
void keepFrame(engine::CCSprite* sprite, engine::CCSpriteFrame*& kept) {
    if (sprite == nullptr) return;
    engine::CCSpriteFrame* frame = sprite->displayFrame();
    if (frame != nullptr) frame->retain();
    if (kept != nullptr) kept->release();
    kept = frame;
}

}  // namespace

namespace arena {

// Integer division makes the award fall in steps. After the table for ranks 1 to 10, rank 11 gives
// 210 - 1 = 209, 100 gives 200, 101 gives 200 - 2 = 198, 1000 gives 180, 1001 gives 170 and 10000
// gives 80, which then holds for all lower places. The tests run upwards, so each needs only its
// upper bound. Ranks below 1 give 0.
int rankAward(int r) {
    static const int kTop[11] = {0, 300, 280, 265, 255, 245, 235, 230, 225, 220, 215};
    if (r <= 0) return 0;
    if (r <= 10) return kTop[r];
    if (r <= 100) return 210 - r / 10;
    if (r <= 1000) return 200 - r / 50;
    if (r <= 10000) return 180 - r / 100;
    return 80;
}

}  // namespace arena

PKMeCell* PKMeCell::create() {
    return panelCreate<PKMeCell>();
}

PKMeCell::~PKMeCell() {
    // Besides the bound members, this gives back the two kept frames, the extra node and the
    // record, all of which are retained in this class's methods.
    toolkit::releaseMembers({m_pName, m_pLevel, m_pRank, m_pL1, m_pCaption, m_pAward, m_pPower, m_pFun, m_pIcon,
                             m_pIconBG, m_pLuck, m_pMedal, m_pBaseInfoLayer, m_pBg, m_pFileIcon, m_pFileIconBG,
                             m_pExtraNode, m_pRecord});
}

bool PKMeCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, PK_CELL_MEMBER("name"), node, m_pName) ||
           bindMember(name, PK_CELL_MEMBER("lv"), node, m_pLevel) ||
           bindMember(name, PK_CELL_MEMBER("rank"), node, m_pRank) ||
           bindMember(name, PK_CELL_MEMBER("l1"), node, m_pL1) ||
           bindMember(name, PK_CELL_MEMBER("l2"), node, m_pCaption) ||
           bindMember(name, PK_CELL_MEMBER("l4"), node, m_pAward) ||
           bindMember(name, PK_CELL_MEMBER("m_lBattlePower"), node, m_pPower) ||
           bindMember(name, PK_CELL_MEMBER("fun"), node, m_pFun) ||
           bindMember(name, PK_CELL_MEMBER("m_sIcon"), node, m_pIcon) ||
           bindMember(name, PK_CELL_MEMBER("m_sIconBG"), node, m_pIconBG) ||
           bindMember(name, PK_CELL_MEMBER("m_sLuckSprite"), node, m_pLuck) ||
           bindMember(name, PK_CELL_MEMBER("m_sNameSprite"), node, m_pMedal) ||
           bindMember(name, PK_CELL_MEMBER("m_pBaseInfoLayer"), node, m_pBaseInfoLayer) ||
           bindMember(name, PK_CELL_MEMBER("bg"), node, m_pBg);
}

engine::SEL_MenuHandler PKMeCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "refresh") == 0) return menu_selector(PKMeCell::refresh);
    if (std::strcmp(name, "callBackBtn") == 0) return menu_selector(PKMeCell::callBackBtn);
    return nullptr;
}

engine::extension::SEL_CCControlHandler PKMeCell::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void PKMeCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    if (m_pLevel != nullptr) m_pLevel->setString(" ");
    if (m_pLuck != nullptr) m_pLuck->setVisible(false);
    if (m_pMedal != nullptr) m_pMedal->setVisible(false);
    keepFrame(m_pIcon, m_pFileIcon);
    keepFrame(m_pIconBG, m_pFileIconBG);
}

void PKMeCell::setExtraNode(CCNode* node) {
    // Retained first, so that passing the node already held does not destroy it; null just lets
    // the old one go.
    if (node != nullptr) node->retain();
    if (m_pExtraNode != nullptr) m_pExtraNode->release();
    m_pExtraNode = node;
}

void PKMeCell::updateCell(CCObject* record) {
    auto* row = dynamic_cast<ArenaData*>(record);
    // The cell holds its own reference, so a press still finds the record after the list drops it.
    // Retaining first matters when the same record is filled in again. Null or a record of another
    // type clears m_pRecord, and the press handlers then do nothing.
    if (row != nullptr) row->retain();
    if (m_pRecord != nullptr) m_pRecord->release();
    m_pRecord = row;
    if (row == nullptr) return;

    // A rank text that parses to 0 gets neither medal nor number, and its award reads 0.
    const int rank = engine::c_atoi(row->rank.c_str());
    if (m_pMedal != nullptr) {
        // Ranks 1 to 3 index kMedals from 0, so rank 2 takes ft_020.png and its number is hidden.
        if (rank >= 1 && rank <= 3) screenkit::setFrameFirstOf(m_pMedal, {kMedals[rank - 1]});
        m_pMedal->setVisible(rank >= 1 && rank <= 3);
    }
    if (m_pRank != nullptr) {
        m_pRank->setVisible(rank > 3);
        m_pRank->setString(row->rank.c_str());
    }
    if (m_pLuck != nullptr) m_pLuck->setVisible(row->isLuck);
    if (m_pAward != nullptr) m_pAward->setString(std::to_string(arena::rankAward(rank)).c_str());

    const int status = engine::c_atoi(row->status.c_str());
    // Minus one stands for no caption. The own row is tested first, so its status plays no part.
    int caption = -1;
    if (row->isMe) {
        caption = kOwnRowCaption;
    } else if (status >= 0 && status <= 3) {
        caption = kStatusCaptions[status];
    }
    // An unknown status offers no caption of another row's.
    if (m_pCaption != nullptr) {
        m_pCaption->setString(caption >= 0 ? LangMgr::getInstance()->getText(caption).c_str() : "");
    }
    if (m_pBg != nullptr) {
        m_pBg->initWithFile(row->isMe ? kOwnRowBack : kRivalRowBack);
        // The size is set after initWithFile(), so both backgrounds end at 600 by 130 whatever
        // size their image has.
        m_pBg->setPreferredSize(engine::CCSize(600, 130));
    }
    screenkit::setDigits(m_pLevel, row->level, 1);
    // Names come from the server: shown as text only.
    if (m_pName != nullptr) GameHelper::setServerText(m_pName, row->name);
    if (m_pPower != nullptr) m_pPower->setString(row->battlePower.c_str());
    showHead(*row);
}

void PKMeCell::showHead(const ArenaData& row) {
    Character* figure =
        row.actorTypeIds.empty() ? nullptr : PersonManager::getInstance()->getNpcData(row.actorTypeIds.front());
    if (figure == nullptr) {
        // The file's images, never the previous row's player.
        if (m_pIcon != nullptr && m_pFileIcon != nullptr) m_pIcon->setDisplayFrame(m_pFileIcon);
        if (m_pIconBG != nullptr && m_pFileIconBG != nullptr) m_pIconBG->setDisplayFrame(m_pFileIconBG);
        return;
    }
    screenkit::setFrameFirstOf(m_pIconBG, {GameHelper::getQualityBgFromString(figure->quality)});
    screenkit::setFrameFirstOf(m_pIcon, {GameHelper::getCharacterImage(3, figure->code, kHeadFolder)});
}

void PKMeCell::refresh(CCObject*) {
    if (isClickValid()) return;
    ArenaData* row = m_pRecord;
    if (row == nullptr) return;
    auto* owner = dynamic_cast<ArenaListOwner*>(m_pPanel);
    if (row->isMe) {
        // Set before the request goes out, so the flag already stands when the new ranks arrive.
        if (owner != nullptr) owner->setRefreshOnArenaData(true);
        screenkit::Command("GetRanks").send();
        return;
    }
    // Decided before the qi test, so viewing a line-up needs no qi.
    if (engine::c_atoi(row->status.c_str()) == kViewStatus) {
        if (row->real) CCLog("查看阵容");
        arena::viewArenaTeam(*row);
        return;
    }
    Person* person = PersonManager::getInstance()->getPerson();
    if (person == nullptr || engine::c_atoi(person->qi.c_str()) < 1) {
        controllers::post("UIBuyQi", nullptr);
        return;
    }
    // An opponent below the player: the list comes back to the same place after the battle.
    if (engine::c_atoi(row->rank.c_str()) > engine::c_atoi(ArenaManager::getInstance()->myrank.c_str()) && owner != nullptr) {
        // With the player at rank 120, a row ranked 150 saves the place and one ranked 100 does
        // not.
        owner->saveTableOffset();
    }
    screenkit::Command("AttackArena").id(row->id).send();
}

void PKMeCell::callBackBtn(CCObject*) {
    if (isClickValid()) return;
    ArenaData* row = m_pRecord;
    if (row == nullptr || !row->real || m_pPanel == nullptr) return;
    // The panel may rebuild the list from here.
    retain();
    // Record and cell are both held across the call, and the local row is released afterwards
    // rather than m_pRecord, which a refill could have changed.
    row->retain();
    m_pPanel->cellCallBack(0, static_cast<CCObject*>(row));
    row->release();
    // This comes last because it may destroy the cell; no member may be used after it.
    release();
}
