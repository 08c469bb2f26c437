#pragma once
// Told which check box of a group became selected.
class CheckBoxNotify {
public:
    virtual void checkBoxChanged(unsigned int index) = 0;

protected:
    ~CheckBoxNotify() = default;
};
