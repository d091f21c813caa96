/*
 * Fills event logs directly and through a whole Machine, then checks what stays in memory, what
 * can be searched and what reaches the log file. The direct test shows that only presents are
 * thinned out, while other kinds of record stay. The machine tests drive the script by alternating
 * presents and polls, then read the file back line by line and count the lines that hold a given
 * text.
 */
#include "machine/HeapBytes.h"
#include "machine/Machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace standin::machine;

namespace {

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Counts lines, not occurrences: a line that holds the part twice adds one.
size_t linesHolding(const std::vector<std::string>& lines, const std::string& part) {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    }));
}

} // namespace

TEST(EventLog, PresentsKeepTheirCountAndTheRecentOnesEveryOtherRecordStays) {
    EventLog log;
    // The ring overflows by 1000, so presents 0 to 999 drop out and the oldest one kept is "blt
    // 1000".
    const uint64_t presents = EventLog::kRecentPresents + 1000;
    for (uint64_t i = 0; i < presents; ++i) {
        if (i % 1000 == 0) log.record(uint32_t(i), "box", "n=" + std::to_string(i));
        log.record(uint32_t(i), "present", "blt " + std::to_string(i));
    }
    EXPECT_EQ(log.presentCount(), presents);
    EXPECT_EQ(log.records().size(), 6u) << "no box is dropped";
    const auto recent = log.recordsOf("present");
    ASSERT_EQ(recent.size(), EventLog::kRecentPresents);
    EXPECT_EQ(recent.front().text, "blt 1000");
    EXPECT_EQ(recent.back().text, "blt " + std::to_string(presents - 1));
    // Numbers start at 1 and run across both kinds, so the newest record's number equals the total
    // count.
    EXPECT_EQ(recent.back().number, log.count());

    // Searches go by record number across both kinds, in log order.
    const auto box = log.find(0, "box n=3000");
    // A search covers the kind and the text joined by a space, and starts after the given number.
    // That is why searching for "box" from the record n=3000 finds n=4000, the fifth box.
    ASSERT_TRUE(box);
    EXPECT_EQ(log.find(*box, "blt 3000"), *box + 1);
    EXPECT_EQ(log.find(*box, "box"), log.records()[4].number);
    EXPECT_FALSE(log.find(0, "blt 999 ")) << "a present that left the ring is not found";
    EXPECT_FALSE(log.find(log.count(), "blt"));
}

TEST(EventLog, MemoryStaysFlatOverAMillionPresentsAndWaitFramesStaysExact) {
    const std::string path = testing::TempDir() + "/presents-" + std::to_string(getpid()) + ".log";
    Machine& m = Machine::resetForTest();
    m.log().openFile(path);
    constexpr uint64_t kPresents = 1'000'000;
    m.automation().script().loadText("wait frames " + std::to_string(kPresents) +
                                     "\nconsole-key\n");
    // This poll starts the wait before any present, so that all of the million are counted.
    m.poll();

    uint64_t heapAfterWarmUp = 0;
    for (uint64_t i = 1; i < kPresents; ++i) {
        m.display().presented(i % 2 ? "blt" : "flip", 0x1000000);
        m.poll();
        // The first sample is taken after the ring has filled twice. From then on, even one byte
        // kept per present would exceed the 64 KiB allowance.
        if (i == 2 * EventLog::kRecentPresents) heapAfterWarmUp = heapBytesInUse();
    }
    EXPECT_TRUE(m.automation().consoleKeys().empty()) << "the step came true one present early";
    m.display().presented("blt", 0x1000000);
    m.poll();
    EXPECT_EQ(m.automation().consoleKeys().size(), 1u);
    const uint64_t heapAtEnd = heapBytesInUse();
    EXPECT_LT(heapAtEnd, heapAfterWarmUp + 64 * 1024)
        << "the heap grew from " << heapAfterWarmUp << " to " << heapAtEnd << " bytes";

    m.log().flush();
    const auto lines = linesOf(path);
    EXPECT_EQ(linesHolding(lines, " present "), kPresents) << "every present reaches the file";
    EXPECT_EQ(linesHolding(lines, " script "), 2u);
}

TEST(EventLog, AFailedStepLeavesEveryRecordInTheFile) {
    const std::string path = testing::TempDir() + "/failed-" + std::to_string(getpid()) + ".log";
    Machine& m = Machine::resetForTest();
    m.log().openFile(path);
    m.record("box", "owner=0 \"Out of memory\"");
    m.automation().script().loadText("frobnicate\n");
    EXPECT_THROW(m.poll(), ScriptError);
    // The file is read without a flush, so the failing poll must itself have written out the
    // earlier box record and the closing script record.
    const auto lines = linesOf(path);
    EXPECT_EQ(linesHolding(lines, "box owner=0 \"Out of memory\""), 1u);
    EXPECT_EQ(linesHolding(lines, "script end 99"), 1u);
}
