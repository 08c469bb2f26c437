// Award strings and award lists on any bytes, against the sample data: no crash, no hang, at
// most one display record per "|" piece, and every field read as C atof reads a copy of it
// (truncated and saturated), whether the field stands alone or inside a list.
#include "fuzz/FuzzTarget.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/AwardData.h"
#include "engine/base/CCArray.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"
#include "fuzz/model/ModelFuzzSupport.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace award_string_fuzz {

namespace {

// The pieces of `text` between separators, empty ones skipped, each a string of its own.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != separator) continue;
        if (i > start) out.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return out;
}

// The numbers of one award string, each field read from a copy of its own.
void referenceNumbers(const std::string& award, int numbers[3]) {
    const std::vector<std::string> fields = split(award, ':');
    for (size_t i = 0; i < fields.size() && i < 3; ++i) {
        numbers[i] = engine::truncToInt(engine::c_atof(fields[i].c_str()));
    }
}

// Keeps the lines that show the numbers read from each award of a list.
class NumberLines final : public engine::LogSink {
public:
    void write(const char* line, size_t length) override {
        const std::string text(line, length);
        if (text.rfind("Engine: m_fData==", 0) == 0) lines.push_back(text);
        if (text.find("个奖励==") != std::string::npos) pieceLines.push_back(text);
    }
    std::vector<std::string> lines;
    std::vector<std::string> pieceLines;
};

// The line naming piece `index`, as printf shows the piece's text (up to a zero byte), cut
// at the log's line limit.
std::string pieceLine(size_t index, const std::string& piece) {
    std::vector<char> message(engine::kLogMessageLimit + 1);
    const int n = snprintf(message.data(), message.size(), "第%d个奖励==%s", static_cast<int>(index), piece.c_str());
    const size_t kept = n < 0 ? 0 : std::min(static_cast<size_t>(n), engine::kLogMessageLimit);
    return "Engine: " + std::string(message.data(), kept) + "\n";
}

std::string numberLine(const int numbers[3]) {
    char line[128];
    snprintf(line, sizeof line, "Engine: m_fData==%f,%f,%f\n", static_cast<double>(numbers[0]),
             static_cast<double>(numbers[1]), static_cast<double>(numbers[2]));
    return line;
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(award_string_fuzz)(int* argc, char*** argv) {
    modelfuzz::loadSampleData(*argc > 0 ? (*argv)[0] : "");
    return 0;
}

ENGINE_FUZZ_TARGET(award_string_fuzz)(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> pieces = split(text, '|');

    auto* list = new engine::CCArray();
    NumberLines numberLines;
    engine::LogSink* quiet = engine::setLogSink(&numberLines);
    GameHelper::parseAwardList(list, text);
    engine::setLogSink(quiet);
    if (list->count() > pieces.size()) abort();
    list->release();
    if (numberLines.lines.size() != pieces.size() || numberLines.pieceLines.size() != pieces.size()) abort();
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (numberLines.pieceLines[i] != pieceLine(i, pieces[i])) abort();
        int expected[3] = {0, 0, 0};
        referenceNumbers(pieces[i], expected);
        if (numberLines.lines[i] != numberLine(expected)) abort();
    }

    int numbers[3] = {0, 0, 0};
    GameHelper::splitColonInts(text, numbers);
    int expected[3] = {0, 0, 0};
    referenceNumbers(text, expected);
    for (int i = 0; i < 3; ++i) {
        if (numbers[i] != expected[i]) abort();
    }
    if (AwardV* view = GameHelper::createAwardV(text)) view->release();
    modelfuzz::drain();
    return 0;
}

}  // namespace award_string_fuzz
