/*
 * File and memory streams are tested against the file rules of the simulated machine: share modes,
 * permissions, read-only entries in the profile and injected faults. Each test starts with a reset
 * machine and its own temporary folder. Most open checks go through a helper that tries a mode and
 * closes the stream at once, so a probe does not disturb the next one. Creation is checked
 * separately because it raises a different exception.
 */
#include <testing/TempDir.h>

#include <vcl/Classes.h>
#include <vcl/SysUtils.h>

#include <machine/Machine.h>
#include <winbase.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

using namespace standin::vcl;

namespace {

class Streams : public ::testing::Test {
protected:
    void SetUp() override { standin::machine::Machine::resetForTest(); }
    TempDir dir;
};

// Only an open error counts as a refusal; anything else thrown reaches the test. The stream closes
// on return.
bool opens(const std::string& name, uint16_t mode) {
    try {
        TFileStream stream(name, mode);
        return true;
    } catch (const EFOpenError&) {
        return false;
    }
}

} // namespace

TEST_F(Streams, ADenyWriteHandleRefusesWritersAndLetsReadersIn) {
    const std::string name = dir.write("lib.dat", {1, 2, 3});
    TFileStream library(name, fmOpenReadWrite | fmShareDenyWrite);
    EXPECT_TRUE(opens(name, fmOpenRead | fmShareDenyNone));
    // The request shares everything, but the library's handle denies writing, and the sharing of
    // both sides has to agree.
    EXPECT_FALSE(opens(name, fmOpenReadWrite | fmShareDenyNone));
    EXPECT_FALSE(opens(name, fmOpenWrite | fmShareDenyNone));
    // A reader that would deny the library's own writing is refused too.
    EXPECT_FALSE(opens(name, fmOpenRead | fmShareDenyWrite));
    EXPECT_FALSE(opens(name, fmOpenRead | fmShareExclusive));
    EXPECT_THROW(TFileStream(name, fmCreate), EFCreateError);
}

TEST_F(Streams, HandlesThatShareEverythingCoexistAndClosingReleasesTheFile) {
    const std::string name = dir.write("f.dat", {1});
    {
        TFileStream a(name, fmOpenReadWrite | fmShareDenyNone);
        TFileStream b(name, fmOpenReadWrite | fmShareDenyNone);
        // Exclusive access is refused while a and b are open; after the block closes them it is
        // granted.
        EXPECT_FALSE(opens(name, fmOpenRead | fmShareExclusive));
    }
    EXPECT_TRUE(opens(name, fmOpenReadWrite | fmShareExclusive));
}

TEST_F(Streams, AFileWithoutWritePermissionOpensOnlyForReading) {
    const std::string name = dir.write("ro.dat", {1});
    ::chmod(name.c_str(), 0444);
    EXPECT_TRUE(opens(name, fmOpenRead | fmShareDenyWrite));
    EXPECT_FALSE(opens(name, fmOpenReadWrite | fmShareDenyWrite));
    EXPECT_THROW(TFileStream(name, fmCreate), EFCreateError);
}

TEST_F(Streams, OpenAndCreateErrorsNameTheFile) {
    const std::string missing = dir.file("missing.dat");
    try {
        TFileStream s(missing, fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + missing);
    }
    try {
        TFileStream s(dir.file("no/such/folder.dat"), fmCreate);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + dir.file("no/such/folder.dat"));
    }
    // The fault hits one open. The file exists and is readable, so nothing else could make this
    // open fail.
    standin::machine::Machine::current().faults().failNext("FileOpen", 1);
    EXPECT_FALSE(opens(dir.write("ok.dat", {}), fmOpenRead));
}

TEST_F(Streams, CreateEmptiesAFileAndSizeRestoresThePosition) {
    const std::string name = dir.write("f.dat", {1, 2, 3, 4, 5});
    {
        // Creating over an existing file drops its five bytes and allows both reading and writing.
        TFileStream s(name, fmCreate);
        EXPECT_EQ(s.Size(), 0);
        s.WriteBuffer("abcdef", 6);
        s.SetPosition(2);
        EXPECT_EQ(s.Size(), 6);
        EXPECT_EQ(s.Position(), 2);
        char c[4];
        s.ReadBuffer(c, 4);
        EXPECT_EQ(std::string(c, 4), "cdef");
        // The four bytes from position 2 reached the end. ReadBuffer must deliver the full count,
        // so even one more byte raises an error.
        EXPECT_THROW(s.ReadBuffer(c, 1), EReadError);
        EXPECT_EQ(s.Seek(-1, soFromBeginning), -1);
    }
    EXPECT_EQ(dir.read("f.dat").size(), 6u);
}

TEST_F(Streams, MemoryStreamGrowsOnWriteAndReadsOnlyWhatItHolds) {
    TMemoryStream m;
    // Seeking past the end is allowed. The write then starts at 4, the gap is filled with zeros,
    // and the size becomes 4 + 2 = 6.
    m.Seek(4, soFromBeginning);
    m.WriteBuffer("xy", 2);
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(m.Memory()[0], 0);
    m.SetPosition(5);
    char buffer[8];
    // Position 5 of 6 leaves one byte, and Read reports what it got instead of raising an error.
    EXPECT_EQ(m.Read(buffer, 8), 1);
    EXPECT_EQ(m.Read(buffer, 8), 0);
    // From position 6 this leads to before the start, where Read finds nothing.
    m.Seek(-10, soFromCurrent);
    EXPECT_EQ(m.Read(buffer, 8), 0);
    EXPECT_THROW(m.SetSize(-1), EStreamError);

    TMemoryStream copy;
    copy.WriteBuffer("old", 3);
    // All six bytes are copied wherever the source stands; they replace "old", and the copy is
    // rewound to 0.
    copy.LoadFromStream(&m);
    EXPECT_EQ(copy.Size(), 6);
    EXPECT_EQ(copy.Position(), 0);
    const std::string name = dir.file("saved.dat");
    copy.SaveToFile(name);
    TMemoryStream back;
    back.LoadFromFile(name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.Memory()), 6),
              std::string("\0\0\0\0xy", 6));
}

TEST_F(Streams, SaveToFileEndsEveryLineWithCrLf) {
    TStringList lines;
    lines.Add("one");
    lines.Add("two");
    lines.SaveToFile(dir.file("log.txt"));
    const auto bytes = dir.read("log.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one\r\ntwo\r\n");
}

TEST_F(Streams, TheSystemsReadOnlyFilesAndWriteFaultsReachTheStreams) {
    const std::string name = dir.write("listed.dat", {1, 2});
    // The profile entry makes the file read-only for the machine, while its permissions on disk
    // stay as they were.
    standin::machine::Machine::current().profile().set("files.readonly", name);
    // Cleared first, so the code read below must come from the refused open.
    SetLastError(ERROR_SUCCESS);
    EXPECT_THROW(TFileStream(name, fmOpenReadWrite | fmShareDenyNone), EFOpenError);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << "the system refused the open";
    EXPECT_THROW(TFileStream(name, fmCreate), EFCreateError);
    EXPECT_TRUE(opens(name, fmOpenRead | fmShareDenyWrite));
    EXPECT_FALSE(DeleteFile(name));
    EXPECT_TRUE(FileExists(name));

    // Creating the file does not use up this fault; the first write does. The same write then
    // succeeds, and the size of 3 shows that the failed one added nothing.
    standin::machine::Machine::current().faults().failNext("FileWrite", ERROR_DISK_FULL);
    TFileStream out(dir.file("out.dat"), fmCreate);
    EXPECT_THROW(out.WriteBuffer("abc", 3), EWriteError);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    out.WriteBuffer("abc", 3);
    EXPECT_EQ(out.Size(), 3);
}
