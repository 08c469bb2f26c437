#pragma once
// The components of one node, keyed by name.  The dictionary is made on the first add.
namespace engine {

class CCComponent;
class CCDictionary;
class CCNode;

class CCComponentContainer {
public:
    explicit CCComponentContainer(CCNode* owner);
    virtual ~CCComponentContainer();
    CCComponentContainer(const CCComponentContainer&) = delete;
    CCComponentContainer& operator=(const CCComponentContainer&) = delete;

    // The component stored under `name`, or null.
    virtual CCComponent* get(const char* name) const;
    // False (and nothing changes) when a component of the same name is held.  The new
    // component gets the owner and its onEnter at once, whether or not the owner runs.
    virtual bool add(CCComponent* component);
    // False when nothing is stored under `name`.
    virtual bool removeByName(const char* name);
    // False only when the container never held a component.
    virtual bool remove(CCComponent* component);
    // Removes every component, then unschedules the owner's update.
    virtual void removeAll();
    // update(dt) on every component in the order they were added.
    virtual void visit(float dt);

    bool isEmpty() const;

protected:
    // Unlinks the entry, then onExit, owner null and one net release.
    void detach(CCComponent* component, const char* key);

    CCDictionary* m_pComponents;  // retained, null until the first add
    CCNode* m_pOwner;             // not retained
};

}  // namespace engine
