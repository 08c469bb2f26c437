#include "engine/base/CCComponentContainer.h"

#include <string>

#include "engine/base/CCComponent.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCNode.h"

namespace engine {

namespace {

// The key a name is stored under: the dictionary keeps the last kMaxKeyLength bytes of a
// longer key and finds it only by that text, so every lookup goes through the same cut and
// a name of any length finds its component again.
std::string keyOf(const char* name) {
    std::string key(name);
    if (key.size() > CCDictElement::kMaxKeyLength) key.erase(0, key.size() - CCDictElement::kMaxKeyLength);
    return key;
}

}  // namespace

CCComponentContainer::CCComponentContainer(CCNode* owner) : m_pComponents(nullptr), m_pOwner(owner) {}

CCComponentContainer::~CCComponentContainer() {
    if (m_pComponents != nullptr) m_pComponents->release();
}

CCComponent* CCComponentContainer::get(const char* name) const {
    if (name == nullptr || m_pComponents == nullptr) return nullptr;
    return dynamic_cast<CCComponent*>(m_pComponents->objectForKey(keyOf(name)));
}

bool CCComponentContainer::add(CCComponent* component) {
    if (component == nullptr) return false;
    if (m_pComponents == nullptr) {
        // Owned outright (not through the pool): it goes with the container.
        m_pComponents = new CCDictionary();
    }
    if (get(component->getName()) != nullptr) return false;
    component->setOwner(m_pOwner);
    m_pComponents->setObject(component, keyOf(component->getName()));
    component->onEnter();
    return true;
}

void CCComponentContainer::detach(CCComponent* component, const char* key) {
    // Our own reference keeps the component alive through its onExit, whatever the
    // dictionary's release did.
    component->retain();
    m_pComponents->removeObjectForKey(keyOf(key));
    component->onExit();
    component->setOwner(nullptr);
    component->release();
}

bool CCComponentContainer::removeByName(const char* name) {
    CCComponent* component = get(name);
    if (component == nullptr) return false;
    detach(component, name);
    return true;
}

bool CCComponentContainer::remove(CCComponent* component) {
    if (m_pComponents == nullptr) return false;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pComponents, element) {
        if (element->getObject() == component) {
            const std::string key = element->getStrKey();
            detach(component, key.c_str());
            break;
        }
    }
    return true;
}

void CCComponentContainer::removeAll() {
    if (m_pComponents == nullptr) return;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pComponents, element) {
        CCComponent* component = dynamic_cast<CCComponent*>(element->getObject());
        const std::string key = element->getStrKey();
        if (component == nullptr) {
            m_pComponents->removeObjectForKey(key);
            continue;
        }
        detach(component, key.c_str());
    }
    if (m_pOwner != nullptr) m_pOwner->unscheduleUpdate();
}

void CCComponentContainer::visit(float dt) {
    if (m_pComponents == nullptr) return;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pComponents, element) {
        if (CCComponent* component = dynamic_cast<CCComponent*>(element->getObject())) component->update(dt);
    }
}

bool CCComponentContainer::isEmpty() const { return m_pComponents == nullptr || m_pComponents->count() == 0; }

}  // namespace engine
