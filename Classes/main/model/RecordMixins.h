#pragma once
// The small parts that several record families share.  None has a base class or a virtual
// operation; each is default-constructed with its record.
#include <string>

#include "Classes/main/model/RecordFields.h"
#include "Classes/main/model/SortAble.h"

#define QUALITYABLE_FIELDS(X) X(std::string, quality, "")
#define ILLUSTRATIONDATA_FIELDS(X) X(std::string, gallaryIndex, "")
// The id of the character or companion that wears the piece; "0" for nobody.
#define EQUIPEABLE_FIELDS(X) X(std::string, equiptorid, "0")
#define SELECTOBJECTDATA_FIELDS(X) X(bool, selected, false) X(int, selectIndex, -1)

class QualityAble {
public:
    QUALITYABLE_FIELDS(RECORD_DECLARE_FIELD)
};

class IllustrationData {
public:
    ILLUSTRATIONDATA_FIELDS(RECORD_DECLARE_FIELD)
};

class EquipeAble {
public:
    EQUIPEABLE_FIELDS(RECORD_DECLARE_FIELD)
};

// The selection of a record on the choice-list screens.
class SelectObjectData {
public:
    SelectObjectData() = default;
    SelectObjectData(const SelectObjectData&) = default;
    SelectObjectData& operator=(const SelectObjectData&) = default;
    // Logs "SelectObjectData进入析构函数": every destroyed equipment piece, magic weapon, mount
    // or character leaves that line.
    ~SelectObjectData();

    void setSelected(bool value) { selected = value; }
    bool isSelected() const { return selected; }
    void setSelectIndex(int value) { selectIndex = value; }
    int getSelectIndex() const { return selectIndex; }

    SELECTOBJECTDATA_FIELDS(RECORD_DECLARE_FIELD)
};
