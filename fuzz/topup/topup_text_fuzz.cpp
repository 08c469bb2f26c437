// The texts the top-up screens take from tables, the server and players: a VIP level's
// description, a reward row's award text, a typed gift code and, when the bytes hold all its
// fields, a notice (subject, content lines split at line feeds, its go type and sequence
// bytes), from the bytes split at NUL bytes (missing fields empty).  No frame is drawn (textures are counted, not made); nothing is sent.
// The award box and the notice row are read from the game bundle's scene files.
//
// Checks: the privilege lines are exactly five, the first ones numbered 1. to 5. in order and
// the rest the empty-line mark, never more parts shown than the description has; the award
// box shows at most four slots, one for each of its first four records; a gift code is
// accepted only when it is 1 to 20 ASCII letters and digits; the notice row holds a line per
// content entry, stacked upwards, and its height is the sum of its parts.
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/panel/Recharge/RechargeAward.h"
#include "Classes/ui/panel/Recharge/VIPCell.h"
#include "Classes/ui/panel/Settings/CDKeyPanel.h"
#include "Classes/ui/tips/announcements/AnnouncementPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/GLRecorderLimits.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/MainThread.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "fuzz/FuzzApp.h"

namespace topup_text_fuzz {

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "topup_text_fuzz: %s\n", what);
        abort();
    }
}

bool alphabet(const std::string& code) {
    if (code.empty() || code.size() > 20) return false;
    for (char c : code) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The notice row's gaps: under the lines and between them, and above the title.
constexpr float kLineGap = 20;
constexpr float kTopGap = 10;
constexpr size_t kMostContentLines = 8;
// A notice's texts as the server bounds them (the subject at most 100 bytes); a content entry
// is cut at 160 bytes, about four wrapped lines, so each input stays cheap to draw.
constexpr size_t kMostSubjectBytes = 100;
constexpr size_t kMostEntryBytes = 160;

RechargeAward* g_box = nullptr;

// The award box's slots shown.
unsigned int shownSlots() {
    unsigned int shown = 0;
    for (int i = 0; i < RechargeAward::kSlotCount + 2; ++i) {
        engine::CCNode* slot = g_box->getSlot(i);
        if (slot != nullptr && slot->isVisible()) ++shown;
    }
    return shown;
}

void checkNotice(const std::string& subject, const std::string& content, uint8_t goByte, uint8_t sequence) {
    auto* record = new Announce();
    record->subject = subject.substr(0, kMostSubjectBytes);
    size_t start = 0;
    while (start <= content.size() && record->content.size() < kMostContentLines && !content.empty()) {
        const size_t end = content.find('\n', start);
        const size_t length = end == std::string::npos ? content.size() - start : end - start;
        record->content.push_back(content.substr(start, std::min(length, kMostEntryBytes)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    record->gotopanel = static_cast<int>(goByte % 31) - 1;
    record->seq = sequence;
    auto* cell = dynamic_cast<GongGaoCell*>(
        GameHelper::createCellFromCCB("GongGaoCell", GongGaoCellLoader::loader(), nullptr));
    check(cell != nullptr, "the notice row's scene file did not read");
    cell->retain();
    engine::CCLayer* goLayer = cell->getGoLayer();
    const float goHeight = record->gotopanel != -1 && goLayer != nullptr ? goLayer->getContentSize().height : 0;
    cell->setData(1, record);
    check(cell->getGoType() == record->gotopanel && cell->getPage() == record->seq, "the row copied another go");
    check(cell->getLines().size() == record->content.size(), "not a line per content entry");
    float sum = goHeight + kLineGap;
    float below = -1;
    for (engine::CCLabelTTF* line : cell->getLines()) {
        check(line->getPositionY() == sum && line->getPositionY() > below, "a line out of its place");
        below = line->getPositionY();
        sum += line->getContentSize().height + kLineGap;
    }
    if (cell->getTitle() != nullptr) sum += cell->getTitle()->getContentSize().height;
    if (cell->getBackground() != nullptr) {
        check(cell->getBackground()->getPreferredSize().height == sum, "a plate that is not the row's height");
    }
    sum += kTopGap;
    check(cell->getHeight() == sum, "a notice row whose height is not the sum of its parts");
    check(cell->getContentSize().height == sum, "a notice row whose size is not its height");
    cell->release();
    record->release();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(topup_text_fuzz)(int* argc, char*** argv) {
    static engine::DiscardLogSink quiet;
    engine::setLogSink(&quiet);
    engine::markMainThread();
    fuzzsupport::useGameBundle(argc, argv, "ccb/GongGaoCell.ccbi", TOPUP_FUZZ_BUNDLE);
    static ConfigHelper reader;
    loadAllConfigTables(&reader);
    LangMgr::getInstance()->loadLangFile();
    // No frame is drawn, but pictures still become (counted) textures.
    static engine::gl::ScopedRecorder recorder(engine::gl::ScopedRecorder::Mode::Count);
    engine::gl::answerPhoneLimits();
    engine::CCSpriteFrameCache* sheets = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : {"image/ui/common/commonUI.plist", "image/ui/recharge/Recharge.plist",
                              "image/ui/gonggao/gonggao.plist"}) {
        sheets->addSpriteFramesWithFile(sheet);
    }
    loadGameSheets();
    g_box = dynamic_cast<RechargeAward*>(
        GameHelper::createNodeFromCCB("ccb/", "RechargeAward", RechargeAwardLoader::loader(), nullptr));
    if (g_box == nullptr) {
        std::fprintf(stderr, "topup_text_fuzz: the award box's scene file did not read\n");
        std::abort();
    }
    g_box->retain();
    return 0;
}

ENGINE_FUZZ_TARGET(topup_text_fuzz)(const uint8_t* data, size_t size) {
    std::vector<std::string> fields(6);
    size_t field = 0;
    for (size_t i = 0; i < size && field < fields.size(); ++i) {
        if (data[i] == 0) {
            ++field;
        } else {
            fields[field].push_back(static_cast<char>(data[i]));
        }
    }
    const std::string& description = fields[0];
    const std::string& awardText = fields[1];
    const std::string& code = fields[2];

    const std::vector<std::string> parts = VIPCell::privilegeParts(description);
    for (const std::string& part : parts) {
        check(!part.empty() && part.find('|') == std::string::npos, "an empty part or one holding a separator");
    }
    const auto lines = VIPCell::privilegeLines(description);
    check(lines.size() == 5, "not five privilege lines");
    const std::string empty = std::to_string(VIPCell::kEmptyLine);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i < parts.size()) {
            check(lines[i] == std::to_string(i + 1) + "." + parts[i], "a line that is not its numbered part");
        } else {
            check(lines[i] == empty, "a line past the parts that is not empty");
        }
    }

    // The daily award has no bonus entry: every record shown is the text's.
    engine::CCArray* awards = engine::CCArray::create();
    awards->retain();
    GameHelper::parseAwardList(awards, awardText);
    g_box->showAward(awardText, !description.empty(), true);
    const unsigned int records = g_box->getAwards()->count();
    const unsigned int shown = shownSlots();
    check(shown <= 4, "more than four award slots");
    check(shown == (records < 4 ? records : 4u), "a slot shown without its record or a record without its slot");
    check(records == awards->count() + (g_box->getKind() == RechargeAward::kDaily ? 0u : 1u),
          "the box's records are not the bonus entry and the text's");
    awards->release();

    check(CDKeyPanel::isValidCode(code) == alphabet(code), "a gift code check that disagrees with its alphabet");

    // A notice is read only from bytes that end in its whole record: the go type and sequence
    // bytes after its subject and content (drawing a notice's texts is by far the dearest step,
    // so the other inputs stay quick).
    const std::string& go = fields[5];
    if (field == 5 && go.size() == 2) {
        checkNotice(fields[3], fields[4], static_cast<uint8_t>(go[0]), static_cast<uint8_t>(go[1]));
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}

}  // namespace topup_text_fuzz
