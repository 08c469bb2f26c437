#pragma once
// Hook points through which a script engine could receive object removals, node events,
// touches, notifications and scheduled calls.  This program never installs one: the manager
// always answers null, and every hook point falls back to the engine's own behaviour.
#include "engine/base/CCObject.h"

namespace engine {

class CCNotificationCenter;

enum ccScriptType {
    kScriptTypeNone = 0,
    kScriptTypeLua,
    kScriptTypeJavascript,
};

// What a script engine would offer the hook points.  Nothing implements it here.
class CCScriptEngineProtocol {
public:
    virtual ~CCScriptEngineProtocol() = default;

    virtual ccScriptType getScriptType() = 0;
    // An object the script side refers to is being destroyed.
    virtual void removeScriptObjectByCCObject(CCObject* pObj) = 0;
    // A handler id is no longer used.
    virtual void removeScriptHandler(int nHandler) = 0;
    // A notification was posted to an observer registered from script.
    virtual int executeNotificationEvent(CCNotificationCenter* pNotificationCenter,
                                         const char* pszName) = 0;
};

class CCScriptEngineManager {
public:
    // The one manager, made on first use and kept for the run.
    static CCScriptEngineManager* sharedManager();
    // Always null: no script engine is ever installed.
    CCScriptEngineProtocol* getScriptEngine() { return m_pScriptEngine; }

private:
    CCScriptEngineManager() = default;
    CCScriptEngineProtocol* m_pScriptEngine = nullptr;
};

// A script handler registration.  Entry ids run from 1, one process-wide sequence.
class CCScriptHandlerEntry : public CCObject {
public:
    // Autoreleased, with the next entry id.
    static CCScriptHandlerEntry* create(int nHandler);
    // A handler other than 0 is handed back to the script engine (when there is one).
    ~CCScriptHandlerEntry() override;

    int getHandler() const { return m_nHandler; }
    int getEntryId() const { return m_nEntryId; }

protected:
    explicit CCScriptHandlerEntry(int nHandler);

    int m_nHandler;
    int m_nEntryId;
};

// A layer's touch registration made from script.
class CCTouchScriptHandlerEntry : public CCScriptHandlerEntry {
public:
    // Autoreleased, with the next entry id.
    static CCTouchScriptHandlerEntry* create(int nHandler, bool bIsMultiTouches, int nPriority,
                                             bool bSwallowsTouches);

    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    CCTouchScriptHandlerEntry(int nHandler, bool bIsMultiTouches, int nPriority,
                              bool bSwallowsTouches);

    bool m_bIsMultiTouches;
    int m_nPriority;
    bool m_bSwallowsTouches;
};

}  // namespace engine
