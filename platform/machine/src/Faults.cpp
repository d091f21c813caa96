/*
 * Holds planned failures and hands out their codes as operations ask for them. failNext and
 * failNth queue entries; take spends them in the order they were added.
 */
#include "machine/Faults.h"

#include <algorithm>

namespace standin::machine {

void Faults::failNext(std::string_view op, int32_t code, int count, std::string_view filter) {
    if (count <= 0) return;
    entries_.push_back({std::string(op), code, count, std::string(filter), 0});
}

void Faults::failNth(std::string_view op, int nth, int32_t code, std::string_view filter) {
    if (nth <= 0) return;
    entries_.push_back({std::string(op), code, 1, std::string(filter), nth - 1});
}

std::optional<int32_t> Faults::take(std::string_view op, std::string_view args) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->op != op) continue;
        if (!it->filter.empty() && args.find(it->filter) == std::string_view::npos) continue;
        if (it->passes > 0) {
            // This call uses up one pass, and later entries still see it. With nth = 3, two
            // matching calls pass and the third fails.
            --it->passes;
            continue;
        }
        const int32_t code = it->code;
        if (--it->remaining == 0) entries_.erase(it);
        return code;
    }
    return std::nullopt;
}

// Ignores filters and passes left: an entry that is not yet due counts.
bool Faults::pending(std::string_view op) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [op](const Entry& e) { return e.op == op; });
}

} // namespace standin::machine
