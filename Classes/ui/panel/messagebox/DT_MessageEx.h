#pragma once
// One purchase-prompt request: the prompt type (1 to 8) and its arguments under integer keys
// (9 the price, 10 the stage id, 11 the type whose price the player lacked).
#include "engine/base/CCDictionary.h"
#include "engine/base/CCObject.h"

class DT_MessageEx : public engine::CCObject {
public:
    static constexpr int kPriceKey = 9;
    static constexpr int kStageKey = 10;
    static constexpr int kShortTypeKey = 11;

    // An empty autoreleased record (no data, type 0).
    static DT_MessageEx* create();
    ~DT_MessageEx() override;

    virtual engine::CCDictionary* getData() { return m_data; }
    // Retains `data` and releases the dictionary held before.
    virtual void setData(engine::CCDictionary* data);
    virtual int getType() { return m_type; }
    virtual void setType(int type) { m_type = type; }

    // The integer under `key`, or false when the data or the key is missing or no CCInteger.
    bool intArg(int key, int* value);

private:
    engine::CCDictionary* m_data = nullptr;  // retained
    int m_type = 0;
};
