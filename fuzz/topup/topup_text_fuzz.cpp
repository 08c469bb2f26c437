// The texts the top-up screens take from tables and players: a VIP level's description, a
// reward row's award text and a typed gift code, from the bytes split at NUL bytes (missing
// fields empty).  GL-free; nothing is sent.
//
// Checks: the privilege lines are exactly five, the first ones numbered 1. to 5. in order and
// the rest the empty-line mark, never more parts shown than the description has; the award
// text parses into records of which the award box shows at most four; a gift code is accepted
// only when it is 1 to 20 ASCII letters and digits.
#include "fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/Recharge/RechargeAward.h"
#include "Classes/ui/panel/Recharge/VIPCell.h"
#include "Classes/ui/panel/Settings/CDKeyPanel.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"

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

}  // namespace

ENGINE_FUZZ_INITIALIZE(topup_text_fuzz)(int*, char***) {
    static engine::DiscardLogSink quiet;
    engine::setLogSink(&quiet);
    return 0;
}

ENGINE_FUZZ_TARGET(topup_text_fuzz)(const uint8_t* data, size_t size) {
    std::vector<std::string> fields(3);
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

    engine::CCArray* awards = engine::CCArray::create();
    awards->retain();
    GameHelper::parseAwardList(awards, awardText);
    const unsigned int shown = awards->count() < RechargeAward::kSlotCount ? awards->count() : RechargeAward::kSlotCount;
    check(shown <= 4, "more than four award slots");
    awards->release();

    check(CDKeyPanel::isValidCode(code) == alphabet(code), "a gift code check that disagrees with its alphabet");
    return 0;
}

}  // namespace topup_text_fuzz
