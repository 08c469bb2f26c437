#pragma once
// What a screen class implements to receive what a scene file names: members and custom
// properties, callbacks by name, and the loaded signal of a node.  Callbacks are resolved
// only by the class's own name comparisons; nothing calls a member by name generically.
#include <typeinfo>

#include "engine/base/CCSelectors.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCControlTypes.h"

namespace engine {

class CCBValue;
class CCNode;
class CCNodeLoader;

class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() = default;
    // True when the member was taken.  The node is not retained for the receiver.
    virtual bool onAssignCCBMemberVariable(CCObject* pTarget, const char* pMemberVariableName, CCNode* pNode) = 0;
    virtual bool onAssignCCBCustomProperty(CCObject* pTarget, const char* pMemberVariableName, CCBValue* pCCBValue);
};

class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() = default;
    virtual SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject* pTarget, const char* pSelectorName) = 0;
    virtual SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject* pTarget, const char* pSelectorName);
    virtual extension::SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject* pTarget,
                                                                         const char* pSelectorName) = 0;
};

class CCNodeLoaderListener {
public:
    virtual ~CCNodeLoaderListener() = default;
    virtual void onNodeLoaded(CCNode* pNode, CCNodeLoader* pNodeLoader) = 0;
};

// Binds `node` to `member` when the member name is `expected` and the node is a T:
//   if (ccbAssign<CCMenu>(name, "m_pMenu", node, m_pMenu)) return true;
// A matching name with a node of another class logs "CCBReader: member %s is not a %s" and
// answers false, leaving the member as it was.
template <class T>
bool ccbAssign(const char* memberName, const char* expected, CCNode* node, T*& member);

}  // namespace engine

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/CCNode.h"

namespace engine {

template <class T>
bool ccbAssign(const char* memberName, const char* expected, CCNode* node, T*& member) {
    if (memberName == nullptr || expected == nullptr || std::strcmp(memberName, expected) != 0) return false;
    T* typed = dynamic_cast<T*>(node);
    if (typed == nullptr) {
        int status = 0;
        char* readable = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        const std::string className = status == 0 && readable != nullptr ? readable : typeid(T).name();
        std::free(readable);
        CCLog("CCBReader: member %s is not a %s", memberName, className.c_str());
        return false;
    }
    member = typed;
    return true;
}

}  // namespace engine
