#pragma once
// Packed libraries: one file of named entries behind a table of contents, read through streams
// that each show one entry as a whole file.
#include <vcl/Classes.h>

#include <string>

// One entry of the table: where its data lies in the library file and how long it is.
class TTOCEntry : public standin::vcl::TObject {
public:
    int Offset = 0;
    int Size = 0;
};

// A read-only window of a file: positions count from the window's first byte and the stream
// ends at the window's end. It holds a handle of its own on the file.
class TFileLibStream : public standin::vcl::TStream {
public:
    TFileLibStream() = default;
    ~TFileLibStream() override;

    // Opens FileName for reading, shared with everybody, on the window of Size bytes at Start
    // (EFOpenError "Cannot open file <name>."); a window reaching outside the file is cut to the
    // part inside it. The file moves to the window's start.
    void Open(const std::string& FileName, int Start, int Size);

    void SetSize(int64_t NewSize) override;
    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    int64_t Seek(int64_t Offset, uint16_t Origin) override;

    int Handle() const { return FHandle; }
    int64_t Start() const { return FStart; }

private:
    int FHandle = -1;
    int64_t FStart = 0;
    int64_t FSize = 0;
};

class TFileLibrary : public standin::vcl::TComponent {
public:
    explicit TFileLibrary(standin::vcl::TComponent* AOwner);
    ~TFileLibrary() override;

    // The library's path as set; it may start with "$APPPATH" (the program's folder) or
    // "$CDROM" (the first optical drive). Writing a new name, or any name while closed, closes
    // the library and, unless it is being designed, opens it again.
    const std::string& Filename() const { return FFilename; }
    void SetFilename(const std::string& Value);
    standin::vcl::TNotifyEvent OnOpen() const { return FOnOpen; }
    void SetOnOpen(standin::vcl::TNotifyEvent Value) { FOnOpen = Value; }

    bool Opened() const { return FOpened; }
    // The path after its prefix was resolved.
    const std::string& FilePath() const { return FFilePath; }
    standin::vcl::TFileStream* FileStream() const { return FFileStream; }
    // One name per entry with its TTOCEntry as object, in file order.
    standin::vcl::TStringList* TOC() const { return FTOC; }

    // Opens the file for reading and writing while others may only read (for reading when it
    // refuses writing), creating an empty one when none exists, reads its table and fires
    // OnOpen. Nothing when already open.
    void Open();
    // Closes the file; the table stays.
    void Close();
    void ClearTOC();
    // Reads the table of an open library. A file without the signature has no entries; a table
    // cut short closes the library with the entries read so far listed.
    void ReadTOC();
    // Opens Stream on the entry called Name (the first of that name regardless of case).
    void OpenEntry(const std::string& Name, TFileLibStream* Stream);

private:
    void resolvePath();

    std::string FFilename;
    standin::vcl::TNotifyEvent FOnOpen;
    bool FOpened = false;
    std::string FFilePath;
    standin::vcl::TFileStream* FFileStream = nullptr;
    standin::vcl::TStringList* FTOC;
};

// Names one entry: a library and the entry's name.
class TFileSource : public standin::vcl::TPersistent {
public:
    TFileLibrary* FileLibrary() const { return FFileLibrary; }
    void SetFileLibrary(TFileLibrary* Value) { FFileLibrary = Value; }
    const std::string& Filename() const { return FFilename; }
    void SetFilename(const std::string& Value) { FFilename = Value; }

    // From another TFileSource: its library and entry name.
    void Assign(standin::vcl::TPersistent* Source) override;

private:
    TFileLibrary* FFileLibrary = nullptr;
    std::string FFilename;
};

// The library file's first bytes.
inline constexpr char FileLibSignature[] = "Kestrovane File Library 1.0.0.0";

// The program's folder with its trailing separator.
std::string AppPath();
// The first drive, from A: to Z:, that reports itself as a CD-ROM ("D:"), or "" when none does.
std::string FindCDROMDrive();
// The development project's output folder with a trailing backslash; "" outside a development
// environment or when it has none.
std::string GetProjectOutputDir();
