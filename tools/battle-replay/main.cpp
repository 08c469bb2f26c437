// battle-replay: replays a battle on the battle screen without a window and prints the trace of
// its notifications.
//
//   battle-replay [--body FILE | --battle tutorial|showcase|synthetic:R:N] [--seed S] [--step SEC]
//                 [--frames MAX] [--trace FILE|-] [--input-script FILE] [--write-seeds DIR]
//
// Exit 0 when the result tip was reached, 1 when it was not (a body that does not parse, or
// MAX frames passed) or a screenshot was not written, 2 for usage (also a script that cannot be
// read or holds a bad line).  Engine lines go to standard error.
//
// The script is the client's --input-script format.  Without screenshot lines the replay
// draws nothing; with them every frame is drawn off-screen at 640 x 960, and the frames that no
// screenshot line reads make all their GL calls under an empty scissor box, so that the driver
// rasterises only the pictures written (the battle screen redraws its whole picture each
// frame, so no frame depends on the pixels of another).  With a script the
// replay goes on past the result tip up to the script's last frame; when a tap on the result
// tip has opened the settlement screen, the trace ends with its line after the "end" line:
// "settlement rows=R stars=S win=W".
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/ScissorClip.h"
#include "proj.linux/ClientRun.h"
#include "proj.linux/InputScript.h"
#include "proj.linux/ScriptPlayer.h"
#include "tools/battle-replay/BattleHarness.h"
#include "tools/common/StderrLog.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: battle-replay [--body FILE | --battle tutorial|showcase|synthetic:R:N] [--seed S] [--step SEC]\n"
                 "                     [--frames MAX] [--trace FILE|-] [--input-script FILE] [--write-seeds DIR]\n");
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
    std::string body, battle = "tutorial", tracePath, scriptPath;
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
        } else if (arg == "--input-script") {
            scriptPath = value;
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

    // The script is read and checked whole before anything is made.
    std::unique_ptr<ScriptPlayer> player;
    int lastScriptFrame = 0;
    if (!scriptPath.empty()) {
        inputscript::Script script;
        std::string error;
        if (!inputscript::load(scriptPath, static_cast<int>(frames), &script, &error)) {
            std::fprintf(stderr, "battle-replay: %s\n", error.c_str());
            return 2;
        }
        if (!script.commands.empty()) lastScriptFrame = script.commands.back().frame;
        player = std::make_unique<ScriptPlayer>(std::move(script), scriptPath);
    }

    tools::StderrLogInstaller log;
    std::unique_ptr<engine::platform::GLSurface> surface;
    if (player && player->hasPresentCommands()) {
        std::string error;
        surface = engine::platform::createOffscreenSurface(battlereplay::kDrawWidth, battlereplay::kDrawHeight, &error);
        if (!surface) {
            std::fprintf(stderr, "battle-replay: %s\n", error.c_str());
            return 1;
        }
    }
    engine::CCPoolManager::sharedPoolManager()->push();
    int status = 1;
    {
        battlereplay::Harness harness(static_cast<uint32_t>(seed), true, surface.get(), player != nullptr);
        if (player) {
            harness.setBeforeFrame([&player, &surface](int frame) {
                player->deliverUpTo(frame);
                if (surface) engine::rasteriseDrawing(player->hasScreenshotAt(frame));
            });
        }
        if (surface) {
            surface->setBeforePresentHook([&player, &harness]() {
                player->beforePresent(harness.frame(), [](const std::string& path) {
                    std::vector<uint8_t> rgb;
                    const int w = battlereplay::kDrawWidth, h = battlereplay::kDrawHeight;
                    return readFrameRGB(w, h, &rgb) &&
                           engine::platform::writePng(path, rgb.data(), w, h, engine::platform::PngFormat::RGB);
                });
            });
        }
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
            while (harness.frame() < lastScriptFrame && harness.frame() < frames) harness.step(step);
            harness.addSettlementLine();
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
    if (surface) engine::rasteriseDrawing(true);
    if (surface) surface->setBeforePresentHook(nullptr);
    if (player) {
        for (const std::string& problem : player->problems()) {
            std::fprintf(stderr, "battle-replay: %s\n", problem.c_str());
            status = 1;
        }
    }
    return status;
}
