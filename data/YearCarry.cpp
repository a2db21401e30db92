#include "data/YearCarry.h"

namespace {

YearCarry &registered()
{
    // Built on first use: registrations run during static initialisation.
    static YearCarry carry;
    return carry;
}

} // namespace

YearCarryRegistration::YearCarryRegistration(YearCarry carry) { registered() = std::move(carry); }

const YearCarry *registeredYearCarry()
{
    const YearCarry &carry = registered();
    return carry ? &carry : nullptr;
}
