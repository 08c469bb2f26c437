#pragma once
// The sort key of owned pieces and companions: the protocol battle power as decimal text,
// compared as an integer by the list sorts.  A plain part of the records that list it among
// their bases: no base class, no virtual operation.
#include <string>

#include "Classes/main/model/RecordFields.h"

#define SORTABLE_FIELDS(X) X(std::string, battlepower, "")

class SortAble {
public:
    SORTABLE_FIELDS(RECORD_DECLARE_FIELD)
};
