#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace standin::machine {

struct EventRecord {
    uint32_t ms;          // machine time of the record
    std::string category; // box, dialog, mode, present, window, fault, script, ...
    std::string text;     // the record's fields
};

// The ordered record of what the programs did that a person would have seen: boxes, dialogs,
// mode changes, presents, windows. Written one line a record to a file when one is set.
class EventLog {
public:
    using Hook = std::function<void(const EventRecord&)>;

    EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog();

    // Opens (truncates) the file the records go to; throws std::runtime_error when it cannot.
    void openFile(const std::string& path);

    void record(uint32_t ms, std::string_view category, std::string_view text);

    int addHook(Hook hook);
    void removeHook(int id);

    const std::vector<EventRecord>& records() const { return records_; }
    // Records of one category, in order.
    std::vector<EventRecord> recordsOf(std::string_view category) const;

private:
    std::vector<EventRecord> records_;
    std::vector<std::pair<int, Hook>> hooks_;
    int nextHookId_ = 1;
    std::FILE* file_ = nullptr;
};

// "text" with backslash, quote and control bytes escaped, for one-line log fields.
std::string quoted(std::string_view text);

} // namespace standin::machine
