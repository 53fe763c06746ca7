#pragma once

// A framework parameter that hosts may not automate; everything else behaves like T.
template <typename T>
class NonAutomatable : public T
{
public:
    using T::T;

    bool isAutomatable() const override { return false; }
};
