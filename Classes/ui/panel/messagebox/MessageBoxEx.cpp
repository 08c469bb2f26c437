/*
 * Turns a prompt record into positioned label nodes inside one container, then lets the plain box
 * set the buttons and the callback. setMsg picks a builder by its type argument; the builder wraps
 * each piece in a node sized to its contents and passes it to place, after or below, the last two
 * deriving the position from an earlier piece. Prices come from the record, counts and VIP limits
 * from the player and the VIP table. A shortage prompt builds no pieces and uses the plain box's
 * text label. The box's own type, which callBackSure reads, is set through setType, not by setMsg.
 */
#include "Classes/ui/panel/messagebox/MessageBoxEx.h"

#include <climits>
#include <cstdio>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "engine/support/NumberParse.h"

namespace {

constexpr const char* kFont = "Helvetica-Bold";
constexpr float kFontSize = 30;
const engine::ccColor3B kTextColour = {255, 255, 255};
const engine::ccColor3B kValueColour = {233, 158, 61};
constexpr size_t kLineBytes = 512;

std::string getText(int id) { return LangMgr::getInstance()->getText(id); }

// Sixteen bytes hold the longest int, "-2147483648": 11 characters and the terminator.
std::string number(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

// The wrapper node takes its label's size because after() and below() measure the node, not the
// label inside it. Left at width 0, it would let the next piece start 5 points on, over this text.
engine::CCNode* pieceNode(const std::string& text, const engine::ccColor3B& colour) {
    engine::CCNode* node = engine::CCNode::create();
    engine::CCLabelTTF* label = engine::CCLabelTTF::create(text.c_str(), kFont, kFontSize);
    label->setColor(colour);
    label->setAnchorPoint(engine::CCPoint(0, 0.5f));
    label->setPosition(engine::CCPointZero);
    node->addChild(label);
    node->setAnchorPoint(engine::CCPoint(0, 0.5f));
    node->setContentSize(label->getContentSize());
    return node;
}

Person* player() { return PersonManager::getInstance()->getPerson(); }

// The limit column of a VIP row; 0 without a row, as a level the table lacks allows nothing.
int limitOf(VIPData* row) { return row != nullptr ? engine::c_atoi(row->buyStaminaLimit.c_str()) : 0; }

// Falls back to 0 with a log line when the record holds no integer under the price key, so the
// prompt still opens and shows a price of 0.
int price(DT_MessageEx* record) {
    int value = 0;
    if (record == nullptr || !record->intArg(DT_MessageEx::kPriceKey, &value)) {
        CCLog("MessageBoxEx: prompt %d without a price", record != nullptr ? record->getType() : 0);
    }
    return value;
}

}  // namespace

MessageBoxEx* MessageBoxEx::create() {
    auto* box = new MessageBoxEx();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

MessageBoxEx::~MessageBoxEx() = default;

engine::CCNode* MessageBoxEx::createTextLabel(const std::string& text) { return pieceNode(text, kTextColour); }

engine::CCNode* MessageBoxEx::createValueLabel(const std::string& text, bool withIcon) {
    engine::CCNode* node = pieceNode(text, kValueColour);
    if (!withIcon) return node;
    engine::CCSprite* icon = engine::CCSprite::createWithSpriteFrameName("bg_016.png");
    if (icon == nullptr) return node;  // the sprite layer logs the missing frame
    const engine::CCSize label = node->getContentSize();
    icon->setAnchorPoint(engine::CCPoint(0, 0.5f));
    icon->setPosition(engine::CCPoint(label.width + kIconGap, 0));
    node->addChild(icon);
    // The widened size makes after() clear the icon as well: a label 40 wide and an icon 30 wide
    // give 40 + 10 + 30 = 80.
    node->setContentSize(engine::CCSize(label.width + kIconGap + icon->getContentSize().width, label.height));
    return node;
}

// The cool-down type is tested first because 7 lies outside the range 1 to 4 checked next. A type
// outside that range is logged but still gets the general text.
std::string MessageBoxEx::shortageText(int shortType) {
    if (shortType == kCoolDown) return getText(208);
    if (shortType < kAttackTimes || shortType > kBuyGodStamina) {
        CCLog("MessageBoxEx: shortage of prompt %d", shortType);
    }
    return getText(472);
}

engine::CCNode* MessageBoxEx::place(engine::CCNode* piece, engine::CCPoint at) {
    piece->setPosition(at);
    m_content->addChild(piece);
    return piece;
}

// Continues a line at the same height: after a piece at x -260 that is 100 wide, the next starts
// at -260 + 100 + 5 = -155.
engine::CCNode* MessageBoxEx::after(engine::CCNode* piece, engine::CCNode* previous) {
    const engine::CCPoint p = previous->getPosition();
    return place(piece, engine::CCPoint(p.x + previous->getContentSize().width + kPieceGap, p.y));
}

// Starts a new line at the same x: under a piece at y 40 that is 30 high, it lies at 40 - 5 - 30 =
// 5.
engine::CCNode* MessageBoxEx::below(engine::CCNode* piece, engine::CCNode* lineStart) {
    const engine::CCPoint p = lineStart->getPosition();
    return place(piece, engine::CCPoint(p.x, p.y - kPieceGap - lineStart->getContentSize().height));
}

void MessageBoxEx::buildAttackTimesLines(DT_MessageEx* record) {
    engine::CCNode* a = place(createTextLabel(getText(327)), engine::CCPoint(-260, 40));
    after(createValueLabel(number(price(record)), true), a);
    below(createTextLabel(getText(114)), a);
}

// `kind` is the prompt type less one: 1 for stamina, 2 for qi, and the last branch for god
// stamina. Without a player the lines are still built, with a count of 0 and VIP level 0.
void MessageBoxEx::buildPurchaseLines(DT_MessageEx* record, int kind) {
    Person* person = player();
    std::string name;
    const char* count = "0";
    if (kind == 1) {
        name = getText(124);
        // `count` borrows the player's own string, so that string must stay unchanged until p6 is
        // built from it below.
        if (person != nullptr) count = person->buystaminatime.c_str();
    } else if (kind == 2) {
        name = getText(151);
        if (person != nullptr) count = person->buyqitime.c_str();
    } else {
        name = getText(33);
        if (person != nullptr) count = person->buygodstaminatime.c_str();
    }
    const std::string vipText = person != nullptr ? person->vip : "0";
    const int vip = engine::c_atoi(vipText.c_str());
    PersonManager* persons = PersonManager::getInstance();
    const int current = limitOf(persons->findVipData(vipText));
    // The VIP level is the server's text: at the largest int there is no next level to show.
    const int next = vip < INT_MAX ? limitOf(persons->getVipData(vip + 1)) : 0;

    LangMgr* lang = LangMgr::getInstance();
    engine::CCNode* p0 = place(createTextLabel(getText(357)), engine::CCPoint(-240, 80));
    engine::CCNode* p1 = after(createValueLabel(number(price(record)), true), p0);
    engine::CCNode* p2 = after(createTextLabel(getText(251)), p1);
    engine::CCNode* p3 = after(createValueLabel("10", false), p2);
    after(createTextLabel(lang->formatText(138, "s", kLineBytes, name.c_str())), p3);
    // The second line starts one empty line lower than the layout's own spacing.
    const engine::CCPoint start = p0->getPosition();
    // With p0 at (-240, 80) this line starts at (-240, -15), as 80 - 95 = -15.
    engine::CCNode* p5 = place(createTextLabel(getText(411)), engine::CCPoint(start.x, start.y - kSecondLineDrop));
    engine::CCNode* p6 = after(createValueLabel(count, false), p5);
    after(createTextLabel(lang->formatText(470, "s", kLineBytes, number(current).c_str())), p6);
    char level[24];
    // Adding in long long avoids overflow at the largest int: 2147483647 gives "VIP2147483648", 13
    // characters, which fits the 24 bytes.
    std::snprintf(level, sizeof level, "VIP%lld", static_cast<long long>(vip) + 1);
    engine::CCNode* p8 = below(createValueLabel(level, false), p5);
    after(createTextLabel(lang->formatText(437, "s", kLineBytes, number(next).c_str())), p8);
}

void MessageBoxEx::buildVipLines() {
    engine::CCNode* a = place(createTextLabel(getText(164)), engine::CCPoint(-270, 40));
    after(createValueLabel("VIP", false), a);
    below(createTextLabel(getText(560)), a);
}

void MessageBoxEx::buildCoolDownLines(DT_MessageEx* record) {
    engine::CCNode* a = place(createTextLabel(getText(357)), engine::CCPoint(-240, 0));
    engine::CCNode* b = after(createValueLabel(number(price(record)), true), a);
    after(createTextLabel(getText(13)), b);
}

// The values 0, 50 and 5 are fixed here; a price in the record has no effect on this prompt.
void MessageBoxEx::buildReviveLines() {
    engine::CCNode* r0 = place(createTextLabel(getText(471)), engine::CCPoint(-200, 75));
    engine::CCNode* r1 = after(createValueLabel("0", false), r0);
    after(createTextLabel(getText(445)), r1);
    engine::CCNode* r3 = place(createTextLabel(getText(357)), engine::CCPoint(-237, -35));
    engine::CCNode* r4 = after(createValueLabel("50", true), r3);
    engine::CCNode* r5 = after(createTextLabel(getText(135)), r4);
    engine::CCNode* r6 = after(createValueLabel("5", false), r5);
    after(createTextLabel(getText(254)), r6);
}

void MessageBoxEx::setMsg(MessageBoxArg arg, int type, MessageBoxCallBack* callback, bool, bool) {
    auto* record = dynamic_cast<DT_MessageEx*>(arg.record());
    if (record == nullptr) {
        CCLog("MessageBoxEx: no prompt record");
        // A null text makes the plain box return before it stores the callback or touches the
        // buttons, so those and any lines laid out earlier stay as they were.
        MessageBox::setMsg(nullptr, type, callback, true, true);
        return;
    }
    if (m_content == nullptr) {
        m_content = engine::CCNode::create();
        addChild(m_content, 0);
    } else {
        // A box filled again keeps its container but drops the old pieces, which would otherwise
        // show through the new ones.
        m_content->removeAllChildrenWithCleanup(true);
    }
    std::string message;
    switch (type) {
        case kAttackTimes: buildAttackTimesLines(record); break;
        case kBuyStamina:
        case kBuyQi:
        case kBuyGodStamina: buildPurchaseLines(record, type - 1); break;
        case kVipTooLow: buildVipLines(); break;
        case kShortage: {
            int shortType = 0;
            // A missing key leaves shortType at 0, which shortageText logs and answers with the
            // general text.
            record->intArg(DT_MessageEx::kShortTypeKey, &shortType);
            message = shortageText(shortType);
            break;
        }
        case kCoolDown: buildCoolDownLines(record); break;
        case kRevive: buildReviveLines(); break;
        default: CC_ASSERT(false, "false"); break;
    }
    // For types other than the shortage `message` is empty but its pointer is not null, so the
    // plain box still sets its callback and buttons. Mode 1 selects the two-button layout.
    MessageBox::setMsg(message.c_str(), 1, callback, true, true);
}

void MessageBoxEx::callBackSure(engine::CCObject* sender) {
    const int type = getType();
    if (type >= kBuyStamina && type <= kBuyGodStamina) {
        // Kept open: the centre replaces it with its next prompt.
        retain();
        // The callback may take the panel off the scene and so drop the last other reference to
        // this box; the extra one keeps it valid until release().
        if (getCallback() != nullptr) getCallback()->msgBoxCallBackOK(nullptr);
        release();
        return;
    }
    MessageBox::callBackSure(sender);
}
