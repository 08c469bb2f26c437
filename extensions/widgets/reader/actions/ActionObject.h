#pragma once
// One named action of a widget file: its per-widget tracks (action nodes) on a common
// timeline with a unit time in seconds.  Nothing plays an action object as a whole; its nodes
// play and stop.
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/CCObject.h"
#include "engine/base/RefPtr.h"
#include "extensions/studio/Armature/utils/ExportLoader.h"
#include "extensions/widgets/reader/actions/ActionNode.h"

namespace engine {
namespace extension {

class ActionObject : public CCObject {
public:
    void initWithDictionary(const rapidjson::Value& record, CCObject* root);
    void initWithBinary(ExportLoader* loader, const ExportNode* node, CCObject* root);

    void setName(const char* name) { m_name = name != nullptr ? name : ""; }
    const char* getName() const { return m_name.c_str(); }
    void setLoop(bool loop) { m_loop = loop; }
    bool getLoop() const { return m_loop; }
    // Stores the unit time and hands it to every node (each rebuilds its action).
    void setUnitTime(float unitTime);
    float getUnitTime() const { return m_unitTime; }
    float getTotalTime() const { return m_totalTime; }
    const std::vector<RefPtr<ActionNode>>& getActionNodeList() const { return m_nodes; }

private:
    // Takes a read node: gives it the unit time and widens the total time.
    void addNode(ActionNode* node, int64_t* longestSpan);

    std::vector<RefPtr<ActionNode>> m_nodes;
    std::string m_name;
    bool m_loop = false;
    float m_unitTime = 0.1f;
    float m_totalTime = 0.0f;
};

}  // namespace extension
}  // namespace engine
