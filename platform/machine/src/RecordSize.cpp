/*
 * Checks the size a program put in a record against the expected one, and logs a mismatch on the
 * current machine with both numbers.
 */
#include "machine/RecordSize.h"

#include "machine/Machine.h"

namespace standin::machine {

std::string describeWrongSize(const RecordSize& expected, uint32_t given) {
    return std::string(expected.record) + "." + expected.field + " " + std::to_string(given) +
           ", expected " + expected.sizeName + " (" + std::to_string(expected.size) + ")";
}

bool sizeFieldOk(std::string_view api, const RecordSize& expected, uint32_t given) {
    // A match returns before current() is called, so it neither logs nor creates a machine.
    if (given == expected.size) return true;
    Machine::current().record("size", std::string(api) + " " + describeWrongSize(expected, given));
    return false;
}

} // namespace standin::machine
