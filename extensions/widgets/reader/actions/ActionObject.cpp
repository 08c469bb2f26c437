/*
 * Reads one named action from either a JSON record or a binary node tree and fills the same fields
 * from both. Each track is created, initialised against the root object and passed to addNode(),
 * which hands it the unit time and tracks the longest span. The readers multiply that span by the
 * unit time at the end, so the unit time must be known before the first track is added.
 */
#include "extensions/widgets/reader/actions/ActionObject.h"

#include <cstring>

#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/reader/WidgetReader.h"

namespace engine {
namespace extension {

void ActionObject::setUnitTime(float unitTime) {
    m_unitTime = unitTime;
    for (const RefPtr<ActionNode>& node : m_nodes) node->setUnitTime(unitTime);
}

void ActionObject::addNode(ActionNode* node, int64_t* longestSpan) {
    node->setUnitTime(m_unitTime);
    m_nodes.push_back(RefPtr<ActionNode>(node));
    // Widened to 64 bits before subtracting, so extreme indices cannot overflow. The span counts
    // from the track's own first frame, not from zero: frames 5 to 30 give 25, which at 0.1 s per
    // frame makes 2.5 s.
    const int64_t span = static_cast<int64_t>(node->getLastFrameIndex()) - node->getFirstFrameIndex();
    if (span > *longestSpan) *longestSpan = span;
}

void ActionObject::initWithDictionary(const rapidjson::Value& record, CCObject* root) {
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    setName(d.getStringValue(record, "name", ""));
    setLoop(d.getBooleanValue(record, "loop"));
    setUnitTime(d.getFloatValue(record, "unittime"));
    // Starting at 0 means a track with a negative span cannot make the total time negative.
    int64_t longest = 0;
    const int count = d.getArrayCount(record, "actionnodelist");
    for (int i = 0; i < count; ++i) {
        ActionNode* node = new ActionNode();
        node->autorelease();
        node->initWithDictionary(d.getSubDictionaryAt(record, "actionnodelist", i), root);
        addNode(node, &longest);
    }
    m_totalTime = static_cast<float>(longest) * m_unitTime;
}

void ActionObject::initWithBinary(ExportLoader* loader, const ExportNode* node, CCObject* root) {
    const int count = node != nullptr ? node->GetChildNum(loader) : 0;
    const ExportNode* children = count > 0 ? node->GetChildArray(loader) : nullptr;
    // Only remembered in the loop and read after it, because the unit time may follow the list
    // among the children.
    const ExportNode* nodeList = nullptr;
    for (int i = 0; i < count; ++i) {
        const char* key = children[i].GetName(loader);
        const char* value = children[i].GetValue(loader);
        if (std::strcmp(key, "name") == 0) {
            setName(value);
        } else if (std::strcmp(key, "loop") == 0) {
            setLoop(WidgetReader::valueToInt(value) == 1);
        } else if (std::strcmp(key, "unittime") == 0) {
            setUnitTime(WidgetReader::valueToFloat(value));
        } else if (std::strcmp(key, "actionnodelist") == 0) {
            nodeList = &children[i];
        }
    }
    // Without a track list the total time keeps its previous value.
    if (nodeList == nullptr) return;
    int64_t longest = 0;
    const int nodeCount = nodeList->GetChildNum(loader);
    const ExportNode* items = nodeCount > 0 ? nodeList->GetChildArray(loader) : nullptr;
    for (int i = 0; i < nodeCount; ++i) {
        ActionNode* actionNode = new ActionNode();
        actionNode->autorelease();
        actionNode->initWithBinary(loader, &items[i], root);
        addNode(actionNode, &longest);
    }
    m_totalTime = static_cast<float>(longest) * m_unitTime;
}

}  // namespace extension
}  // namespace engine
