/*
 * Builds one announcement as a stack of text labels and measures itself while doing so. The path
 * is create(), then init() for the title label and the sizes, then setData() for the content. A
 * running height, m_fHeight, links the steps of setData(): each label is placed at its current
 * value and then raises it, so the final value becomes the cell's own height. Because that height
 * is not reset, a second fill would stack above the first.
 */
#include "Classes/ui/panel/tips/AnnounceOneCell.h"

#include <cstdio>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/GameLogin/BindRetained.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCLog.h"

using namespace engine;

namespace {
constexpr const char* kFont = "Helvetica-Bold";
constexpr float kTitleSize = 24;
constexpr float kContentSize = 20;
const ccColor3B kContentColour = {246, 237, 235};
const ccColor3B kTitleColour = {255, 255, 255};
constexpr float kTitleGap = 10;
}  // namespace

AnnounceOneCell* AnnounceOneCell::create() {
    return loginui::createAutoreleased<AnnounceOneCell>();
}

AnnounceOneCell::~AnnounceOneCell() {
    CCLog("AnnounceOneCell进入析构函数");
}

bool AnnounceOneCell::init() {
    if (!CommonLayer::init()) return false;
    // Its user stacks cells by their content size, which only the text gives.
    setContentSize(CCSize(0, 0));
    m_nLineSpacing = kLineSpacing;
    m_fTextWidth = kTextWidth;
    m_fCellWidth = kCellWidth;
    const char* placeholder = LangMgr::getInstance()->getString(296);
    // The text lookup may give null, which is replaced by an empty string before the label is
    // made.
    m_pTitle = CCLabelTTF::create(placeholder != nullptr ? placeholder : "", kFont, kTitleSize);
    if (m_pTitle == nullptr) return false;
    m_pTitle->setPosition(CCPoint(0, 0));
    // From here the layer owns the label, and m_pTitle is a plain pointer that stays usable while
    // the label is a child.
    addChild(m_pTitle);
    return true;
}

void AnnounceOneCell::setData(int /*kind*/, CCObject* data) {
    auto* record = dynamic_cast<Announce*>(data);
    // The cast gives null for null data as well as for another type, so the cell then keeps its
    // placeholder title and zero size.
    if (record == nullptr) return;
    m_pRecord = record;

    // Upward from y = 0: the last paragraph at the bottom, the title on top.
    for (auto entry = record->content.rbegin(); entry != record->content.rend(); ++entry) {
        CCLabelTTF* label = CCLabelTTF::createEmpty();
        if (label == nullptr) continue;
        label->setAnchorPoint(CCPoint(0, 0));
        label->setString(entry->c_str());
        // A height of 0 leaves the label free to grow downwards in lines, with only the width
        // fixed.
        label->setDimensions(CCSize(m_fTextWidth, 0));
        label->setHorizontalAlignment(kCCTextAlignmentLeft);
        label->setFontName(kFont);
        label->setFontSize(kContentSize);
        label->setColor(kContentColour);
        label->setPosition(CCPoint(0, m_fHeight));
        addChild(label);
        // The height is read after text, width, font and size are set, since each of them changes
        // it. Two paragraphs 24 high start at y = 0 and y = 44 and leave m_fHeight at 88.
        m_fHeight += label->getContentSize().height;
        m_fHeight += static_cast<float>(m_nLineSpacing);
    }

    GameHelper::setServerText(m_pTitle, record->subject);
    m_pTitle->setDimensions(CCSize(m_fTextWidth, 0));
    m_pTitle->setHorizontalAlignment(kCCTextAlignmentLeft);
    m_pTitle->setFontName(kFont);
    m_pTitle->setFontSize(kTitleSize);
    m_pTitle->setColor(kTitleColour);
    m_fHeight += kTitleGap;
    // With m_fHeight at 88 the gap makes it 98, so the title goes to (235, 98). A title 30 high
    // then gives a cell of 470 x 128.
    m_pTitle->setPosition(CCPoint(m_fCellWidth / 2, m_fHeight));
    const CCSize title = m_pTitle->getContentSize();
    std::printf("title.width = %g, title.height = %g\n", static_cast<double>(title.width),
                static_cast<double>(title.height));
    m_fHeight += title.height;
    setContentSize(CCSize(m_fCellWidth, m_fHeight));
}
