#pragma once
// A named piece of behaviour attached to a node through the node's component container.
#include <string>

#include "engine/base/CCObject.h"

namespace engine {

class CCNode;

class CCComponent : public CCObject {
public:
    CCComponent();
    ~CCComponent() override;
    // An autoreleased component, or null when init fails.
    static CCComponent* create();

    // Called by the owner's update while the owner's update is scheduled.
    void update(float dt) override;
    virtual bool init();
    // On adding to / removing from a container.
    virtual void onEnter();
    virtual void onExit();
    // Reads settings from an editor document record; the base class reads nothing.
    virtual bool serialize(void* record);
    virtual bool isEnabled() const;
    virtual void setEnabled(bool enabled);

    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* name) { m_strName = name != nullptr ? name : ""; }
    CCNode* getOwner() const { return m_pOwner; }
    void setOwner(CCNode* owner) { m_pOwner = owner; }

protected:
    CCNode* m_pOwner;  // not retained
    std::string m_strName;
    bool m_bEnabled;
};

}  // namespace engine
