#pragma once
// Reading an input file for the scene-file tools: made absolute against the working
// directory, checked for size before it is read, then read through the engine's file layer.
#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "engine/platform/CCFileUtils.h"
#include "engine/platform/PathChecks.h"
#include "engine/support/CCLog.h"

namespace ccbi {

enum class ReadResult { kOk, kCannotRead, kTooLarge };

inline ReadResult readToolInput(const std::string& name, size_t limit, std::string& out) {
    const std::string path = engine::platform::absolutePath(name);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return ReadResult::kCannotRead;
    if (static_cast<unsigned long long>(info.st_size) > limit) return ReadResult::kTooLarge;
    unsigned long size = 0;
    unsigned char* data = engine::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    if (data == nullptr) return ReadResult::kCannotRead;
    out.assign(reinterpret_cast<const char*>(data), size);
    delete[] data;
    return size > limit ? ReadResult::kTooLarge : ReadResult::kOk;
}

// Runs a tool's body with the engine log discarded, so that stdout carries only the tool's
// own output, and releases the file layer afterwards.
inline int runQuietly(int (*body)(int, char**), int argc, char** argv) {
    engine::DiscardLogSink discard;
    engine::setLogSink(&discard);
    const int status = body(argc, argv);
    engine::CCFileUtils::purgeFileUtils();
    engine::setLogSink(nullptr);
    return status;
}

}  // namespace ccbi
