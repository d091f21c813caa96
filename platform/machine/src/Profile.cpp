/*
 * Holds the machine's settings as text by key and converts them when they are read. defaults()
 * fills in a complete set, then loadFile(), applyOverrides() and set() replace single values, the
 * last one winning. Because conversion happens on reading, a malformed number is reported by the
 * reader, not by set(). Each change raises a revision by which others can tell that values they
 * derived are stale.
 */
#include "machine/Profile.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace standin::machine {
namespace {

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string defaultMdaFile() {
    // An empty variable counts as unset. The fallback name carries the user id, so users do not
    // share one file.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/standin-mda.bin";
    return "/tmp/standin-mda-" + std::to_string(getuid()) + ".bin";
}

} // namespace

// Values stay unparsed here; words such as "auto" and "host" are for the code that reads the key.
Profile Profile::defaults() {
    Profile p;
    // A late-1990s PC on which all three programs start.
    p.set("display.memory", "8388608");
    p.set("display.vidmem_reported", "auto");
    p.set("display.modes", "320x200x8,320x240x8,640x480x8,640x480x16,640x480x24,640x480x32,"
                           "800x600x8,800x600x16,800x600x24,800x600x32,"
                           "1024x768x8,1024x768x16,1024x768x24,1024x768x32,"
                           "1280x1024x8,1280x1024x16");
    p.set("display.rgb16", "565");
    p.set("display.refresh", "60");
    p.set("display.refresh_reported", "auto");
    p.set("display.pitch_align", "8");
    p.set("display.pitch_extra", "0");
    p.set("ddraw.system_back_buffers", "false");
    p.set("desktop.mode", "1024x768x16");
    p.set("desktop.background", "0x008080");
    p.set("system.palette_use", "static");
    p.set("memory.physical", "host");
    p.set("drives", "C:fixed:/;D:cdrom:");
    p.set("files.readonly", "");
    p.set("env.D3DPATH", "");
    p.set("dialogs.change_cwd", "true");
    p.set("clock.mode", "real");
    p.set("clock.start_ms", "0");
    p.set("cost.video_to_video_mbps", "400");
    p.set("cost.system_to_video_mbps", "100");
    p.set("cost.fill_mbps", "800");
    p.set("cost.gdi_mbps", "50");
    p.set("cost.loop_us", "50");
    p.set("restore.pattern", "0");
    p.set("input.double_click_ms", "500");
    p.set("mda.file", defaultMdaFile());
    p.set("mda.phosphor", "green"); // the monochrome monitor's colour: green or amber
    p.set("locale.decimal_separator", ".");
    p.set("fonts.dir", "/usr/share/fonts/truetype/dejavu");
    p.set("fonts.antialias", "false");
    p.set("automation.unanswered", "default");
    p.set("automation.step_timeout_ms", "60000");
    return p;
}

void Profile::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the machine profile " + path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string_view rest = trim(line);
        // A '#' starts a comment only at the beginning of a line; after a value it belongs to the
        // value.
        if (rest.empty() || rest.front() == '#') continue;
        // The first '=' divides the line, so a value may contain more of them.
        const auto eq = rest.find('=');
        if (eq == std::string_view::npos || trim(rest.substr(0, eq)).empty())
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": expected 'key = value'");
        set(trim(rest.substr(0, eq)), trim(rest.substr(eq + 1)));
    }
}

// Applies the entries in order, so those before a bad one are already set when it throws. A value
// cannot hold a ';': "drives=C:fixed:/;D:cdrom:" is cut after the first drive, and the rest throws
// for lack of '='. Such a value must come from a file or from set().
void Profile::applyOverrides(std::string_view list) {
    while (!list.empty()) {
        const auto end = list.find(';');
        const std::string_view entry = trim(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
        if (entry.empty()) continue;
        const auto eq = entry.find('=');
        if (eq == std::string_view::npos || trim(entry.substr(0, eq)).empty())
            throw std::runtime_error("machine setting '" + std::string(entry) +
                                     "' is not key=value");
        set(trim(entry.substr(0, eq)), trim(entry.substr(eq + 1)));
    }
}

void Profile::set(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    // Rises even when the value is the same, which costs a reader no more than a needless refresh.
    ++revision_;
}

void Profile::erase(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    ++revision_;
}

bool Profile::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string Profile::text(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

// Base 0 accepts prefixes: 0x10 is 16 and 010 is 8. The fallback is only for a missing key; a key
// with unreadable text throws.
int64_t Profile::number(std::string_view key, int64_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string& v = it->second;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    const long long n = std::strtoll(v.c_str(), &end, 0);
    // An empty text needs its own test, as its end is reached without a digit.
    if (v.empty() || *end != '\0' || errno == ERANGE)
        throw std::runtime_error("machine setting " + std::string(key) + " = '" + v +
                                 "' is not a number");
    return n;
}

bool Profile::flag(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string& v = it->second;
    if (v == "true" || v == "yes" || v == "on" || v == "1") return true;
    if (v == "false" || v == "no" || v == "off" || v == "0") return false;
    throw std::runtime_error("machine setting " + std::string(key) + " = '" + v +
                             "' is not true or false");
}

// Trims the items and drops empty ones: "a, ,b" gives a and b. A key that is present but empty
// gives an empty list, not the fallback.
std::vector<std::string> Profile::list(std::string_view key, char separator,
                                       std::string_view fallback) const {
    const auto it = values_.find(key);
    std::string_view rest = it == values_.end() ? fallback : std::string_view(it->second);
    std::vector<std::string> items;
    while (!rest.empty()) {
        const size_t end = rest.find(separator);
        const std::string_view item = trim(rest.substr(0, end));
        if (!item.empty()) items.emplace_back(item);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return items;
}

std::vector<std::string> Profile::keysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    // Keys are sorted, so those with the prefix stand together. With the defaults, "cost."
    // collects five keys and stops at ddraw.system_back_buffers.
    for (auto it = values_.lower_bound(prefix); it != values_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        keys.push_back(it->first);
    }
    return keys;
}

} // namespace standin::machine
