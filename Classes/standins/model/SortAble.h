#pragma once
// Stand-in for the sortable-record part of companions and items: the sort text.
#include <string>

class SortAble {
public:
    std::string battlepower;
};
