/*
 * Keeps a numbered log of events in memory, mirrors it to a file on request and passes each event
 * to hooks. Events share one counter, but presents go into a ring of fixed size and the others
 * into a growing list, so a search has to merge the two by number. File lines collect in a
 * FileSink buffer, which is written out by a detached thread, when it fills, on flush, on closing
 * and at process exit. The sink's mutex guards that buffer; the event lists and hooks take no lock
 * here, so calls on one log must not overlap.
 */
#include "machine/EventLog.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace standin::machine {
namespace {

// The buffer goes to the file when it holds this much, whatever the time.
constexpr size_t kBufferBytes = 64 * 1024;
constexpr auto kFlushInterval = std::chrono::seconds(1);

// Matches against the category, a space and the text, so a search may span both. The caller passes
// joined in so that its storage is reused from record to record.
bool holds(const EventRecord& r, std::string_view text, std::string& joined) {
    joined.assign(r.category);
    joined += ' ';
    joined += r.text;
    return joined.find(text) != std::string::npos;
}

} // namespace

// An open log file and the lines not yet written to it. A thread of its own writes them out
// once a second; at exit every open file gets what is left.
struct EventLog::FileSink {
    // Guards buffer and closed, and keeps writes to fd whole and in order.
    std::mutex mutex;
    std::condition_variable wake;
    int fd = -1;
    std::string buffer;
    bool closed = false;

    ~FileSink() {
        if (fd >= 0) ::close(fd);
    }

    // With mutex held. A file that takes no more loses the rest: there is nobody to tell.
    void writeOut() {
        size_t done = 0;
        // write may take part of the data, so the loop goes on from done; an interrupted call is
        // tried again.
        while (done < buffer.size()) {
            const ssize_t n = ::write(fd, buffer.data() + done, buffer.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        buffer.clear();
    }

    static void flushAllAtExit() {
        // The list's mutex is taken before a sink's. Code that needs both must keep this order, or
        // two threads could wait for each other.
        std::lock_guard lock(openMutex());
        for (const auto& weak : open())
            if (const auto sink = weak.lock()) {
                std::lock_guard sinkLock(sink->mutex);
                sink->writeOut();
            }
    }

    static void keep(const std::shared_ptr<FileSink>& sink) {
        static const bool registered = [] { return std::atexit(flushAllAtExit) == 0; }();
        (void)registered;
        std::lock_guard lock(openMutex());
        std::erase_if(open(), [](const auto& weak) { return weak.expired(); });
        open().push_back(sink);
        // The thread owns a share of the sink, so the sink outlives its EventLog until the thread
        // sees closed. The list holds weak pointers and so does not keep finished sinks alive.
        std::thread([sink] {
            std::unique_lock sinkLock(sink->mutex);
            while (!sink->closed) {
                // The wait releases the mutex, which lets record append meanwhile. Waking early
                // does no harm: it just writes sooner.
                sink->wake.wait_for(sinkLock, kFlushInterval);
                sink->writeOut();
            }
        }).detach();
    }

private:
    static std::mutex& openMutex() {
        // Allocated and never freed, so the mutex is still there when the exit handler and
        // detached threads run during shutdown.
        static auto* m = new std::mutex;
        return *m;
    }
    static std::vector<std::weak_ptr<FileSink>>& open() {
        static auto* sinks = new std::vector<std::weak_ptr<FileSink>>;
        return *sinks;
    }
};

EventLog::~EventLog() {
    if (!file_) return;
    std::lock_guard lock(file_->mutex);
    file_->writeOut();
    // Set under the mutex after the last write. The thread then leaves its loop, and whoever drops
    // the last share closes the descriptor.
    file_->closed = true;
    file_->wake.notify_all();
}

void EventLog::openFile(const std::string& path) {
    // The new file is opened before the old one is let go, so a failure throws with the old log
    // still in use. An existing file is emptied.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write the event log " + path);
    if (file_) {
        std::lock_guard lock(file_->mutex);
        file_->writeOut();
        file_->closed = true;
        file_->wake.notify_all();
    }
    file_ = std::make_shared<FileSink>();
    file_->fd = fd;
    // The extra room lets a line that crosses the limit fit without the buffer growing.
    file_->buffer.reserve(kBufferBytes + 256);
    FileSink::keep(file_);
}

void EventLog::flush() {
    if (!file_) return;
    std::lock_guard lock(file_->mutex);
    file_->writeOut();
}

void EventLog::record(uint32_t ms, std::string_view category, std::string_view text) {
    const uint64_t number = ++count_;
    EventRecord* r;
    if (category == kPresent) {
        ++presentCount_;
        if (presents_.size() < kRecentPresents) {
            r = &presents_.emplace_back(
                EventRecord{number, ms, std::string(category), std::string(text)});
        } else {
            // The ring's slots keep their strings: a present costs no allocation.
            r = &presents_[(presentCount_ - 1) % kRecentPresents];
            r->number = number;
            r->ms = ms;
            r->category.assign(category);
            r->text.assign(text);
        }
    } else {
        r = &records_.emplace_back(
            EventRecord{number, ms, std::string(category), std::string(text)});
    }
    if (file_) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, ms).ptr;
        // Held to the end of this block and released before the hooks run, so a hook can record
        // again without deadlock.
        std::lock_guard lock(file_->mutex);
        std::string& b = file_->buffer;
        b.append(digits, end);
        b += ' ';
        b += category;
        b += ' ';
        b += text;
        b += '\n';
        if (b.size() >= kBufferBytes) file_->writeOut();
    }
    if (!hooks_.empty()) {
        // A hook may record, add or remove hooks: it sees a copy, and a copy of the hooks runs.
        const EventRecord seen = *r;
        const auto hooks = hooks_;
        for (const auto& [id, hook] : hooks) hook(seen);
    }
}

int EventLog::addHook(Hook hook) {
    hooks_.emplace_back(nextHookId_, std::move(hook));
    return nextHookId_++;
}

// An unknown id changes nothing. A hook removed while record is running its copy can still receive
// that one event.
void EventLog::removeHook(int id) {
    std::erase_if(hooks_, [id](const auto& entry) { return entry.first == id; });
}

std::vector<EventRecord> EventLog::recentPresents() const {
    if (presents_.size() < kRecentPresents) return presents_;
    std::vector<EventRecord> out;
    out.reserve(kRecentPresents);
    // In a full ring the next slot to be overwritten holds the oldest present. With a ring of 4
    // after 6 presents this is slot 2, and the result is presents 3, 4, 5, 6.
    const size_t oldest = presentCount_ % kRecentPresents;
    out.insert(out.end(), presents_.begin() + ptrdiff_t(oldest), presents_.end());
    out.insert(out.end(), presents_.begin(), presents_.begin() + ptrdiff_t(oldest));
    return out;
}

std::vector<EventRecord> EventLog::recordsOf(std::string_view category) const {
    if (category == kPresent) return recentPresents();
    std::vector<EventRecord> out;
    for (const auto& r : records_)
        if (r.category == category) out.push_back(r);
    return out;
}

// Returns the lowest number above after whose record matches, from the list or the ring.
// passedOver leaves out a category of the list; presents are not tested against it.
std::optional<uint64_t> EventLog::find(uint64_t after, std::string_view text,
                                       std::string_view passedOver) const {
    std::string joined;
    std::optional<uint64_t> found;
    // True for records that are not later, which is the front part partition_point skips. That
    // search relies on records_ being in rising order of number, as record appends them.
    const auto later = [after](const EventRecord& r) { return r.number <= after; };
    for (auto it = std::partition_point(records_.begin(), records_.end(), later);
         it != records_.end(); ++it)
        if (it->category != passedOver && holds(*it, text, joined)) {
            found = it->number;
            break;
        }
    // Presents newest first, down to the first that is not later than after.
    const size_t kept = presents_.size();
    for (size_t back = 0; back < kept; ++back) {
        const EventRecord& r = presents_[(presentCount_ - 1 - back) % kRecentPresents];
        if (r.number <= after) break;
        // Going backwards, each older match replaces the newer one, so the earliest is left at the
        // end.
        if ((!found || r.number < *found) && holds(r, text, joined)) found = r.number;
    }
    return found;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    // Unsigned, so bytes from 0x80 up do not count as below 0x20 and pass through unchanged.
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
            // Three octal digits every time, so a digit that follows cannot be read as part of the
            // escape: 0x1B becomes \033.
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
