#pragma once
// What the pop-up host asks of the shared info pop-ups it opens by notification.  The
// pop-up classes belong to the feature screens, which implement these ports; the host only
// casts the read pop-up to its port and fills it from a template record during the call (the
// pop-up copies what it shows: the host releases the template right after).
namespace sClient {
class Item;
}  // namespace sClient
class Equipe;
class MagicWeapon;
class HorseData;

class ItemInfoPort {
public:
    virtual void showTemplate(sClient::Item* item) = 0;

protected:
    ~ItemInfoPort() = default;
};

class EquipInfoPort {
public:
    virtual void showTemplate(Equipe* equipe) = 0;

protected:
    ~EquipInfoPort() = default;
};

class MagicInfoPort {
public:
    virtual void showTemplate(MagicWeapon* magic) = 0;

protected:
    ~MagicInfoPort() = default;
};

class HorseInfoPort {
public:
    // 1: the template view.
    virtual void setShowType(int type) = 0;
    virtual void setHorseData(HorseData* horse) = 0;

protected:
    ~HorseInfoPort() = default;
};
