/*
 * Checks packed library files: opening them by name, reading their table of contents, and reading
 * entries through streams that see only their own bytes. The fixture resets the machine for each
 * test, and its helper opens a library with a counter on OnOpen. Files are written into a
 * temporary folder, many of them built by library() and some then damaged byte by byte. The later
 * tests cover the path prefixes, design-time behaviour and copying of file sources.
 */
#include "FileLib.h"
#include "LibraryFile.h"

#include <kernel32/Paths.h>

#include <testing/TempDir.h>

#include <vcl/DesignIntf.h>
#include <vcl/SysUtils.h>

#include <machine/Machine.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

// Values wrap at 256. counting(100, 1) gives 1 to 100, so each byte tells its own position:
// hero[50] is 51.
Bytes counting(int n, uint8_t from = 0) {
    Bytes b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) b[size_t(i)] = uint8_t(from + i);
    return b;
}

struct TOpenCounter : TObject {
    int opens = 0;
    void LibraryOpen(TObject*) { ++opens; }
};

class FileLib : public ::testing::Test {
protected:
    // A fresh machine keeps drives or a program folder set by one test from reaching the next.
    void SetUp() override { standin::machine::Machine::resetForTest(); }
    // The design environment is a global pointer that one test aims at a local object, so it must
    // not stay set after that test.
    void TearDown() override { SetDesignEnvironment(nullptr); }

    std::unique_ptr<TFileLibrary> open(const std::string& name) {
        auto lib = std::make_unique<TFileLibrary>(nullptr);
        // Attached before the name is set, because SetFilename opens the library at once and that
        // first OnOpen has to be counted.
        lib->SetOnOpen(Bind<&TOpenCounter::LibraryOpen>(&counter));
        lib->SetFilename(name);
        return lib;
    }
    std::string read(TFileLibrary& lib, const std::string& entry) {
        TFileLibStream s;
        lib.OpenEntry(entry, &s);
        std::string text(size_t(s.Size()), '\0');
        // ReadBuffer raises when it gets fewer bytes than asked, so a short entry fails the test
        // instead of returning text padded with zeros.
        s.ReadBuffer(text.data(), int(text.size()));
        return text;
    }

    TempDir dir;
    // Libraries hold a handler bound to this counter; they are locals of the tests and so are
    // destroyed before it.
    TOpenCounter counter;
};

} // namespace

TEST_F(FileLib, EntriesReadBackThroughTheirWindowsAndTheFirstOfAnEqualNameWins) {
    const Bytes hero = counting(100, 1);
    auto lib = open(dir.write(
        "game.lib",
        library({{"Hero.bmp", hero}, {"hero.BMP", Bytes{'x'}}, {"notes.txt", Bytes{'h', 'i'}}})));
    ASSERT_TRUE(lib->Opened());
    ASSERT_EQ(lib->TOC()->Count(), 3);
    EXPECT_EQ(lib->TOC()->Strings(2), "notes.txt");
    EXPECT_EQ(read(*lib, "NOTES.TXT"), "hi");

    TFileLibStream s;
    // The name matches two entries without regard to case. A size of 100 shows the first was
    // taken, as the second holds a single byte.
    lib->OpenEntry("HERO.BMP", &s);
    EXPECT_EQ(s.Size(), 100);
    EXPECT_EQ(s.Position(), 0);
    uint8_t buffer[200];
    EXPECT_EQ(s.Seek(50, soFromBeginning), 50);
    // Only bytes 50 to 99 are left, so a request for 200 returns 50, and the next one returns 0 at
    // the end.
    EXPECT_EQ(s.Read(buffer, 200), 50);
    EXPECT_EQ(buffer[0], hero[50]);
    EXPECT_EQ(buffer[49], hero[99]);
    EXPECT_EQ(s.Read(buffer, 200), 0);
    EXPECT_EQ(s.Seek(0, soFromEnd), 100);
    // Targets are held within 0 and the size: -10 becomes 0 and 150 becomes 100. From 70, a step
    // of -100 would reach -30 and stops at 0.
    EXPECT_EQ(s.Seek(-10, soFromBeginning), 0);
    EXPECT_EQ(s.Seek(150, soFromBeginning), 100);
    EXPECT_EQ(s.Seek(-30, soFromEnd), 70);
    EXPECT_EQ(s.Seek(-100, soFromCurrent), 0);
    EXPECT_EQ(s.Seek(5, 7), 0); // an unknown origin stays put
    // Unlike Read, ReadBuffer is all or nothing: 101 bytes cannot come from an entry of 100.
    EXPECT_THROW(s.ReadBuffer(buffer, 101), EReadError);

    // The entry stream has its own handle: it reads on after the library is gone.
    lib.reset();
    // Set anew after the failed read above. Two bytes remain from 98, so buffer[1] is the entry's
    // last byte.
    s.SetPosition(98);
    EXPECT_EQ(s.Read(buffer, 10), 2);
    EXPECT_EQ(buffer[1], hero[99]);
}

TEST_F(FileLib, EntryStreamsRefuseWritingAndResizing) {
    auto lib = open(dir.write("game.lib", library({{"a", Bytes{1}}})));
    TFileLibStream s;
    lib->OpenEntry("a", &s);
    try {
        s.WriteBuffer("x", 1);
        // FAIL returns from the test without throwing, so the handler below cannot swallow it.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot write to a packed file stream.");
    }
    try {
        s.SetSize(0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot set the size for a TFileLibStream.");
    }
    EXPECT_EQ(dir.read("game.lib"), library({{"a", Bytes{1}}}));
}

TEST_F(FileLib, OpeningAnEntryNeedsAnOpenLibraryAndAKnownName) {
    auto lib = open(dir.write("game.lib", library({{"a", Bytes{1}}})));
    TFileLibStream s;
    // The closed case must come last, as the library is not opened again. It asks for the existing
    // entry "a", so the message can only be about the library being closed.
    for (auto [closed, name, text] : {std::tuple{false, "b", "Entry name not found."},
                                      std::tuple{true, "a", "No library file opened."}}) {
        if (closed) lib->Close();
        try {
            lib->OpenEntry(name, &s);
            FAIL() << text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), text);
        }
    }
    EXPECT_EQ(lib->TOC()->Count(), 1); // the table survives closing
    try {
        s.Open(dir.file("gone.lib"), 0, 1);
        // Opened directly, a stream words its error with a closing full stop, which the library's
        // own message for a file it cannot open lacks.
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + dir.file("gone.lib") + ".");
    }
}

TEST_F(FileLib, AMissingLibraryIsCreatedEmptyAndAnOpenOneKeepsWritersOut) {
    const std::string name = dir.file("new.lib");
    auto lib = open(name);
    EXPECT_TRUE(lib->Opened());
    EXPECT_EQ(counter.opens, 1);
    EXPECT_EQ(lib->TOC()->Count(), 0);
    EXPECT_TRUE(FileExists(name));
    // The new file holds not even a signature. It still opens, like a file shorter than the
    // signature, as a library without entries.
    EXPECT_EQ(dir.read("new.lib").size(), 0u);

    auto other = open(dir.write("other.lib", library({{"a", Bytes{1, 2}}})));
    // This writer denies nothing to others, so the refusal comes from the sharing mode of the
    // handle the library keeps open.
    EXPECT_THROW(TFileStream(other->FilePath(), fmOpenReadWrite | fmShareDenyNone), EFOpenError);
    EXPECT_EQ(read(*other, "a"), std::string("\1\2", 2)); // readers are let in
}

TEST_F(FileLib, AReadOnlyLibraryOpensForReadingAndListsItsEntries) {
    const std::string name = dir.write("cd.lib", library({{"a", Bytes{7}}}));
    ::chmod(name.c_str(), 0444);
    // The file's mode is now 0444, so opening has to work without write access.
    auto lib = open(name);
    ASSERT_TRUE(lib->Opened());
    EXPECT_EQ(read(*lib, "a"), "\7");
}

TEST_F(FileLib, OpenErrorsLeaveTheLibraryClosed) {
    const std::string held = dir.write("held.lib", library({{"a", Bytes{7}}}));
    // The writer lets everyone share, yet the library fails to open: it does not accept a file
    // that another handle can write.
    TFileStream writer(held, fmOpenReadWrite | fmShareDenyNone);
    const std::string noFolder = dir.file("no/folder.lib");
    // The flag tells which error is due: an existing file fails on opening, while a missing one is
    // to be created and fails there because its folder does not exist.
    for (auto [name, created] : {std::pair{held, false}, std::pair{noFolder, true}}) {
        TFileLibrary lib(nullptr);
        try {
            lib.SetFilename(name);
            FAIL() << name;
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(created);
            EXPECT_EQ(e.Message(), "Cannot create file " + name);
        } catch (const EFOpenError& e) {
            EXPECT_FALSE(created);
            EXPECT_EQ(e.Message(), "Cannot open file " + name);
        }
        EXPECT_FALSE(lib.Opened());
        EXPECT_EQ(lib.FileStream(), nullptr);
    }
}

TEST_F(FileLib, WritingTheNameReopensOnlyWhenItChangesOrTheLibraryIsClosed) {
    const std::string a = dir.write("a.lib", library({{"x", Bytes{1}}}));
    const std::string b = dir.write("b.lib", library({{"y", Bytes{2}}, {"z", Bytes{3}}}));
    auto lib = open(a);
    // The same name on an open library does nothing, so the count stays at 1; once closed, the
    // same name opens it again.
    lib->SetFilename(a);
    EXPECT_EQ(counter.opens, 1);
    lib->Close();
    lib->SetFilename(a);
    EXPECT_EQ(counter.opens, 2);
    lib->SetFilename(b);
    EXPECT_EQ(counter.opens, 3);
    // The table is replaced, not added to: two entries from b.lib, not three.
    EXPECT_EQ(lib->TOC()->Count(), 2);
    lib->Open(); // already open: no second OnOpen
    EXPECT_EQ(counter.opens, 3);

    TFileLibrary designed(nullptr);
    designed.SetDesigning(true);
    // At design time setting the name only stores it; the table is read on an explicit Open.
    designed.SetFilename(a);
    EXPECT_FALSE(designed.Opened());
    designed.Open();
    EXPECT_EQ(designed.TOC()->Count(), 1);
}

TEST_F(FileLib, DamagedTablesAreReadAsFarAsTheyGo) {
    Bytes shortFile(FileLibSignature, FileLibSignature + 20);
    Bytes wrongSignature = library({{"a", Bytes{1}}});
    wrongSignature[0] = 'k';
    Bytes lastLacksSize = library({{"a", Bytes{1}}, {"b", Bytes{2}}});
    // The table ends the file and an entry's size is its last field, so cutting 4 bytes removes
    // just the size of "b".
    lastLacksSize.resize(lastLacksSize.size() - 4);
    Bytes tableBeforeStart = library({{"a", Bytes{1}}});
    // Bytes 31 to 34 hold the table's offset, lowest byte first: FB FF FF FF reads as -5.
    tableBeforeStart[31] = 0xFB,
    tableBeforeStart[32] = tableBeforeStart[33] = tableBeforeStart[34] = 0xFF; // -5
    Bytes tableMinusOne = library({{"a", Bytes{1}}});
    std::fill(tableMinusOne.begin() + 31, tableMinusOne.begin() + 35, 0xFF);
    Bytes tableAfterEnd = library({{"a", Bytes{1}}});
    // Setting the highest byte to 7F keeps the offset positive but puts it at 0x7F000000 or more,
    // far past the end.
    tableAfterEnd[34] = 0x7F;
    // A file without a valid signature, or with a count of 0 or less, opens with no entries. When
    // reading runs off the table, the library is left closed but keeps the names read so far; "b"
    // is listed although its size is missing.
    const struct {
        const char* what;
        Bytes file;
        bool opened;
        std::vector<std::string> names;
    } cases[] = {
        {"shorter than the signature", shortFile, true, {}},
        {"wrong signature", wrongSignature, true, {}},
        {"count 0", library({{"a", Bytes{1}}}, 0), true, {}},
        {"negative count", library({{"a", Bytes{1}}}, -3), true, {}},
        {"last entry without its size", lastLacksSize, false, {"a", "b"}},
        {"count beyond the table", library({{"a", Bytes{1}}}, INT_MAX), false, {"a"}},
        {"table offset -5", tableBeforeStart, false, {}},
        {"table offset -1, what a failed seek returns", tableMinusOne, false, {}},
        {"table offset past the end", tableAfterEnd, false, {}},
    };
    for (const auto& c : cases) {
        counter.opens = 0;
        // Each case rewrites the same file, which works because the previous library is destroyed
        // at the end of its turn of the loop.
        auto lib = open(dir.write("damaged.lib", c.file));
        EXPECT_EQ(lib->Opened(), c.opened) << c.what;
        // OnOpen fires once even where the table is damaged and Opened is false.
        EXPECT_EQ(counter.opens, 1) << c.what;
        std::vector<std::string> names;
        for (int i = 0; i < lib->TOC()->Count(); ++i) names.push_back(lib->TOC()->Strings(i));
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST_F(FileLib, EntryWindowsOutsideTheFileAreCutToTheFile) {
    const Bytes data = counting(10);
    const struct {
        const char* what;
        // An empty value leaves the entry's true offset or size in place.
        std::optional<int32_t> offset, size;
        // A window starting before the file is empty, not shortened: offset -4 with size 8 gives 0
        // bytes, not 4. INT_MAX plus INT_MAX would wrap to -2 in 32 bits, so the cut cannot rest
        // on a 32-bit sum.
        int64_t expected;
    } cases[] = {
        {"size -1", {}, -1, 0},
        {"negative offset", -4, 8, 0},
        {"size past the end", {}, 1000, -1}, // -1: up to the end of the file
        {"offset past the end", INT_MAX, INT_MAX, 0},
        {"huge size", {}, INT_MAX, -1},
    };
    for (const auto& c : cases) {
        const Bytes file = library({{"e", data, c.offset, c.size}});
        auto lib = open(dir.write("window.lib", file));
        TFileLibStream s;
        lib->OpenEntry("e", &s);
        // The entry's data starts at byte 35, after the signature and the 4-byte table offset. A
        // window that runs too long therefore takes in the 10 data bytes and the table behind
        // them.
        const int64_t expected = c.expected < 0 ? int64_t(file.size()) - 35 : c.expected;
        EXPECT_EQ(s.Size(), expected) << c.what;
        std::vector<uint8_t> buffer(2000);
        EXPECT_EQ(s.Read(buffer.data(), 2000), expected) << c.what;
        // A negative count reads nothing and raises no error.
        EXPECT_EQ(s.Read(buffer.data(), -5), 0) << c.what;
    }
}

TEST_F(FileLib, PrefixesStandForTheProgramFolderAndTheFirstOpticalDrive) {
    standin::machine::Machine::current().profile().set("program.dir", dir.path());
    dir.write("sprites.lib", library({{"s", Bytes{9}}}));
    auto lib = open("$APPPATH\\sprites.lib");
    EXPECT_EQ(lib->FilePath(), standin::kernel32::windowsPath(dir.path()) + "\\sprites.lib");
    EXPECT_EQ(lib->TOC()->Count(), 1);

    // Only upper case at the very start counts as a prefix.
    auto plain = std::make_unique<TFileLibrary>(nullptr);
    EXPECT_THROW(plain->SetFilename(dir.file("x/$APPPATH.lib")), EFCreateError);
    // The path is stored even though opening failed.
    EXPECT_EQ(plain->FilePath(), dir.file("x/$APPPATH.lib"));

    auto& profile = standin::machine::Machine::current().profile();
    // C: is skipped as a fixed drive, and of the two optical drives the first listed wins.
    profile.set("drives", "C:fixed:/;E:cdrom:;F:cdrom:");
    EXPECT_EQ(FindCDROMDrive(), "E:");
    profile.set("drives", "C:fixed:/");
    EXPECT_EQ(FindCDROMDrive(), "");
}

TEST_F(FileLib, APrefixThatStandsForNothingOpensNothingAndCreatesNoFile) {
    standin::machine::Machine::current().profile().set("drives", "C:fixed:/");
    TFileLibrary lib(nullptr);
    try {
        lib.SetFilename("$CDROM\\vcl-test-stray.lib");
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file $CDROM\\vcl-test-stray.lib");
    }
    EXPECT_FALSE(lib.Opened());
    // Had the prefix simply been replaced by nothing, the rest of the name would point at the root
    // folder, and a missing library is created; this makes sure no such file appeared.
    EXPECT_FALSE(FileExists("/vcl-test-stray.lib"));

    lib.SetDesigning(true);
    // Raises nothing yet, since at design time the name is only stored; the unresolved prefix
    // shows up in Open.
    lib.SetFilename("$APPPATH\\vcl-test-stray.lib");
    EXPECT_THROW(lib.Open(), EFOpenError); // no development environment
    EXPECT_FALSE(FileExists("/vcl-test-stray.lib"));
}

TEST_F(FileLib, AtDesignTimeTheProjectsOutputFolderStandsForTheProgramFolder) {
    struct TProject : TDesignEnvironment {
        std::string output;
        std::string ProjectOption(std::string_view Name) override {
            // Raising for other names proves that the output folder is asked for under exactly
            // this option.
            if (Name != "OutputDir") throw Exception("no such option");
            return output;
        }
    } project;
    project.output = dir.path();
    SetDesignEnvironment(&project);
    // A separator is added to the folder, but an empty option stays empty below, as a lone
    // backslash would mean the root.
    EXPECT_EQ(GetProjectOutputDir(), dir.path() + "\\");
    dir.write("design.lib", library({{"d", Bytes{1}}}));
    TFileLibrary lib(nullptr);
    lib.SetDesigning(true);
    lib.SetFilename("$APPPATH\\design.lib");
    lib.Open();
    EXPECT_EQ(lib.FilePath(), dir.path() + "\\design.lib");
    EXPECT_EQ(lib.TOC()->Count(), 1);
    project.output = "";
    EXPECT_EQ(GetProjectOutputDir(), "");
}

TEST_F(FileLib, ASourceCopiesOnlyFromAnotherSource) {
    TFileLibrary lib(nullptr);
    TFileSource a, b;
    a.SetFileLibrary(&lib);
    a.SetFilename("Hero.bmp");
    b.Assign(&a);
    // The copy refers to the same library as the original and does not make one of its own.
    EXPECT_EQ(b.FileLibrary(), &lib);
    EXPECT_EQ(b.Filename(), "Hero.bmp");
    TStringList other;
    EXPECT_THROW(b.Assign(&other), EConvertError);
}
