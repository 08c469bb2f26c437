// battle-replay: replays a battle on the battle screen without a window and prints the trace of
// its notifications.
//
//   battle-replay [--body FILE | --battle tutorial|showcase|synthetic:R:N] [--seed S] [--step SEC]
//                 [--frames MAX] [--trace FILE|-] [--write-seeds DIR]
//
// Exit 0 when the result tip was reached, 1 when it was not (a body that does not parse, or
// MAX frames passed), 2 for usage.  Engine lines go to standard error.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/base/CCAutoreleasePool.h"
#include "tools/battle-replay/BattleHarness.h"
#include "tools/common/StderrLog.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: battle-replay [--body FILE | --battle tutorial|showcase|synthetic:R:N] [--seed S] [--step SEC]\n"
                 "                     [--frames MAX] [--trace FILE|-] [--write-seeds DIR]\n");
    return 2;
}

bool parseInt(const std::string& text, long min, long max, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < min || value > max) return false;
    *out = value;
    return true;
}

// At most kMaxBodyBytes + 1 bytes of a regular file; false for anything else or a larger file.
bool readBody(const std::string& path, std::string* out) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(q7proto::kMaxBodyBytes + 1, '\0');
    in.read(&(*out)[0], static_cast<std::streamsize>(out->size()));
    out->resize(static_cast<size_t>(in.gcount()));
    return out->size() <= q7proto::kMaxBodyBytes;
}

}  // namespace

int main(int argc, char** argv) {
    std::string body, battle = "tutorial", tracePath;
    long seed = 7, frames = 20000;
    double step = 1.0 / 30;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--body") {
            body = value;
        } else if (arg == "--battle") {
            battle = value;
        } else if (arg == "--seed") {
            if (!parseInt(value, 0, 0x7fffffff, &seed)) return usage();
        } else if (arg == "--frames") {
            if (!parseInt(value, 1, 10000000, &frames)) return usage();
        } else if (arg == "--step") {
            char* end = nullptr;
            step = std::strtod(value.c_str(), &end);
            if (*end != '\0' || !(step > 0 && step <= 1)) return usage();
        } else if (arg == "--trace") {
            tracePath = value;
        } else if (arg == "--write-seeds") {
            if (!battlereplay::writeSeeds(value)) {
                std::fprintf(stderr, "battle-replay: cannot write seeds into %s\n", value.c_str());
                return 1;
            }
            return 0;
        } else {
            return usage();
        }
    }
    long rounds = 0, perSide = 0;
    const bool synthetic = battle.rfind("synthetic:", 0) == 0;
    if (synthetic) {
        const std::string spec = battle.substr(10);
        const size_t colon = spec.find(':');
        if (colon == std::string::npos || !parseInt(spec.substr(0, colon), 0, 100000, &rounds) ||
            !parseInt(spec.substr(colon + 1), 1, 64, &perSide)) {
            return usage();
        }
    } else if (battle != "tutorial" && battle != "showcase" && body.empty()) {
        return usage();
    }

    tools::StderrLogInstaller log;
    engine::CCPoolManager::sharedPoolManager()->push();
    int status = 1;
    {
        battlereplay::Harness harness(static_cast<uint32_t>(seed));
        DT_BattleResult* record = nullptr;
        if (!body.empty()) {
            std::string bytes;
            Q7::Protocol::BattleResult message;
            if (!readBody(body, &bytes)) {
                std::fprintf(stderr, "battle-replay: %s: not a readable body of at most %zu bytes\n", body.c_str(),
                             q7proto::kMaxBodyBytes);
            } else if (q7proto::parse(bytes.data(), bytes.size(), &message) != q7proto::ParseResult::Ok) {
                std::fprintf(stderr, "battle-replay: %s: not a battle result\n", body.c_str());
            } else {
                record = DT_BattleResult::fromProto(message);
            }
        } else if (synthetic) {
            record = battlereplay::syntheticRecord(static_cast<int>(rounds), static_cast<int>(perSide));
        } else if (battle == "showcase") {
            record = battlereplay::showcaseRecord();
        } else {
            record = battlereplay::tutorialRecord();
        }
        if (record != nullptr) {
            harness.show(record);
            status = harness.runUntilFinished(static_cast<int>(frames), step) ? 0 : 1;
            std::string text;
            for (const std::string& line : harness.trace()) text += line + "\n";
            if (tracePath == "-") {
                std::fputs(text.c_str(), stdout);
            } else if (!tracePath.empty()) {
                std::ofstream out(tracePath, std::ios::binary);
                out << text;
                if (!out) {
                    std::fprintf(stderr, "battle-replay: cannot write %s\n", tracePath.c_str());
                    status = 1;
                }
            }
        }
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return status;
}
