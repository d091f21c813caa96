#include "machine/EventLog.h"

#include <algorithm>
#include <stdexcept>

namespace standin::machine {

EventLog::~EventLog() {
    if (file_) std::fclose(file_);
}

void EventLog::openFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write the event log " + path);
    if (file_) std::fclose(file_);
    file_ = f;
}

void EventLog::record(uint32_t ms, std::string_view category, std::string_view text) {
    records_.push_back({ms, std::string(category), std::string(text)});
    if (file_) {
        std::fprintf(file_, "%u %.*s %.*s\n", ms, int(category.size()), category.data(),
                     int(text.size()), text.data());
        std::fflush(file_);
    }
    // A hook may add or remove hooks; walk a copy.
    const auto hooks = hooks_;
    for (const auto& [id, hook] : hooks) hook(records_.back());
}

int EventLog::addHook(Hook hook) {
    hooks_.emplace_back(nextHookId_, std::move(hook));
    return nextHookId_++;
}

void EventLog::removeHook(int id) {
    std::erase_if(hooks_, [id](const auto& entry) { return entry.first == id; });
}

std::vector<EventRecord> EventLog::recordsOf(std::string_view category) const {
    std::vector<EventRecord> out;
    for (const auto& r : records_)
        if (r.category == category) out.push_back(r);
    return out;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            static const char digits[] = "01234567";
            out += '\\';
            out += digits[(c >> 6) & 7];
            out += digits[(c >> 3) & 7];
            out += digits[c & 7];
        } else {
            out += char(c);
        }
    }
    out += '"';
    return out;
}

} // namespace standin::machine
