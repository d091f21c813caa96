#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin::machine {

struct EventRecord {
    uint64_t number;      // the record's place in the log, from 1
    uint32_t ms;          // machine time of the record
    std::string category; // box, dialog, mode, present, window, fault, script, ...
    std::string text;     // the record's fields
};

// The ordered record of what the programs did that a person would have seen: boxes, dialogs,
// mode changes, presents, windows. Every record is kept but presents, which a long run makes
// by the million: of those the log keeps a count and the most recent ones. Written one line a
// record to a file when one is set, through a buffer that reaches the file at least once a
// second, when it fills, on flush() and at exit.
class EventLog {
public:
    using Hook = std::function<void(const EventRecord&)>;

    static constexpr std::string_view kPresent = "present";
    static constexpr size_t kRecentPresents = 4096;

    EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog();

    // Opens (truncates) the file the records go to; throws std::runtime_error when it cannot.
    void openFile(const std::string& path);
    // Writes what the buffer holds to the file now.
    void flush();

    void record(uint32_t ms, std::string_view category, std::string_view text);

    int addHook(Hook hook);
    void removeHook(int id);

    // Every record but the presents, in order.
    const std::vector<EventRecord>& records() const { return records_; }
    // The most recent presents (at most kRecentPresents), oldest first.
    std::vector<EventRecord> recentPresents() const;
    uint64_t presentCount() const { return presentCount_; }
    // The number of the last record, 0 before the first.
    uint64_t count() const { return count_; }
    // Records of one category, in order (for presents: the recent ones).
    std::vector<EventRecord> recordsOf(std::string_view category) const;
    // The number of the first record after record number `after` whose category and fields,
    // joined by a space, contain text; none when no kept record does. Records of the category
    // passed over are left out.
    std::optional<uint64_t> find(uint64_t after, std::string_view text,
                                 std::string_view passedOver = {}) const;

private:
    struct FileSink;

    std::vector<EventRecord> records_;
    std::vector<EventRecord> presents_; // a ring once it holds kRecentPresents
    uint64_t presentCount_ = 0;
    uint64_t count_ = 0;
    std::vector<std::pair<int, Hook>> hooks_;
    int nextHookId_ = 1;
    std::shared_ptr<FileSink> file_; // shared with the thread that flushes it once a second
};

// "text" with backslash, quote and control bytes escaped, for one-line log fields.
std::string quoted(std::string_view text);

} // namespace standin::machine
