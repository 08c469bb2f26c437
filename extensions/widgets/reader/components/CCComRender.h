#pragma once
// The editor's render component: owns one drawable node built from its record (a sprite from
// a file or a sheet, a tile map, a particle system, an armature, or a widget file inside a
// widget host layer) and puts it into its owner while it is added.  The one way into the
// widget file reader.  Registered as "CCComRender".
#include <string>

#include "engine/base/CCComponent.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"

namespace engine {
class CCNode;

namespace extension {

class CCComRender : public CCComponent {
public:
    CCComRender();
    ~CCComRender() override;
    static CCComRender* create();
    static CCObject* createInstance();

    // Adds the node to the owner (when there are both).
    void onEnter() override;
    // Removes it with clean-up.
    void onExit() override;
    // A SerializeData record: builds and keeps the node it names; true when one was built.
    // A second call replaces the node.
    bool serialize(void* record) override;
    virtual CCNode* getNode();
    // Releases the current node, then keeps the given one (null: none).
    virtual void setNode(CCNode* node);

    // Reads and parses a JSON file at a full path; false when nothing was read or it does
    // not parse.
    static bool readJson(const char* fileName, rapidjson::Document& document);

private:
    CCNode* m_pRender = nullptr;
};

}  // namespace extension
}  // namespace engine
