// controller-seeds DIR: writes the seeds of controller_message_fuzz, one file per row of the
// observer tables the target covers (controllerprobe::allObserverRows): two bytes naming the row (little-endian), then a
// body of the row's class with every field set (the protocol tests' generated builders), or
// no body for a row that parses nothing.  Files are named "<row>-<message name>".  Exit 0, 1
// when a file cannot be written, 2 for bad usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/main/protocol/generated_builders.h"
#include "tools/common/StderrLog.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

const q7prototest::RoundTripRow* roundTripRow(const std::string& className) {
    const std::string prefix = "Q7.Protocol.";
    if (className.compare(0, prefix.size(), prefix) != 0) return nullptr;
    const std::string name = className.substr(prefix.size());
    for (size_t t = 0; t < q7prototest::gen::kAllTableCount; ++t) {
        const q7prototest::RoundTripTable* table = q7prototest::gen::kAllTables[t];
        for (size_t i = 0; i < table->count; ++i) {
            if (name == table->rows[i].name) return &table->rows[i];
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: controller-seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::vector<controllerprobe::AnyObserverRow>& rows = controllerprobe::allObserverRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string bytes;
        bytes += static_cast<char>(i & 0xff);
        bytes += static_cast<char>((i >> 8) & 0xff);
        if (*rows[i].messageClass != '\0') {
            const q7prototest::RoundTripRow* row = roundTripRow(rows[i].messageClass);
            if (row == nullptr) {
                std::fprintf(stderr, "controller-seeds: no builder for %s\n", rows[i].messageClass);
                return 1;
            }
            std::unique_ptr<google::protobuf::MessageLite> message(row->create());
            row->build(message.get());
            std::string body;
            if (!q7proto::serialize(*message, &body)) return 1;
            bytes += body;
        }
        char name[32];
        std::snprintf(name, sizeof name, "%02zu-", i);
        const std::filesystem::path file = dir / (std::string(name) + rows[i].name);
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "controller-seeds: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
