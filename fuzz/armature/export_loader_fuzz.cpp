// Bytes as a binary export: the loader attaches them (or refuses) and every accessor is called
// on every node a walk from the root reaches, as the editor UI readers will.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "extensions/studio/Armature/utils/ExportLoader.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace export_loader_fuzz {

namespace {

using engine::extension::ExportLoader;
using engine::extension::ExportNode;

size_t walk(const ExportLoader& loader, const ExportNode* node, int depth) {
    size_t sum = static_cast<size_t>(node->GetType(&loader));
    sum += std::strlen(node->GetName(&loader));
    sum += std::strlen(node->GetValue(&loader));
    const int count = node->GetChildNum(&loader);
    const ExportNode* children = node->GetChildArray(&loader);
    if (count > 0 && children == nullptr) __builtin_trap();
    if (depth > ExportLoader::kMaxDepth) __builtin_trap();
    for (int i = 0; i < count; ++i) sum += walk(loader, children + i, depth + 1);
    return sum;
}

}  // namespace

ENGINE_FUZZ_TARGET(export_loader_fuzz)(const uint8_t* data, size_t size) {
    ExportLoader loader;
    const bool attached = loader.ReadBinaryBuffer(reinterpret_cast<const char*>(data), size);
    const ExportNode* root = loader.GetRootExportNode();
    if (!attached && (root->GetType(&loader) != 0 || root->GetChildNum(&loader) != 0)) __builtin_trap();
    volatile size_t sink = walk(loader, root, 1);
    (void)sink;
    if (attached) {
        const engine::extension::ExportObjectDesc* descs = loader.GetExportObjectDescArray();
        if (descs != nullptr && loader.objectDescAt(0) != nullptr) {
            volatile size_t n = std::strlen(descs[0].GetName(&loader));
            (void)n;
            descs[0].GetAttribDescArray(&loader);
        }
    }
    return 0;
}

}  // namespace export_loader_fuzz
