#pragma once
// The error an operation fails with when it is used in a state that does not allow it
// (a service used before its initialisation, or initialised twice).
#include <stdexcept>

namespace tessel::game
{
class InvalidOperationError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};
} // namespace tessel::game
