#include "FileLib.h"

#include <vcl/DesignIntf.h>
#include <vcl/SysUtils.h>

#include <winbase.h>

#include <algorithm>
#include <cstring>

using namespace standin::vcl;

namespace {

const std::string AppPathPrefix = "$APPPATH";
const std::string CDROMPrefix = "$CDROM";

// Reads exactly Count bytes of the table or raises "Unexpected end of file.".
void readTable(TStream* Stream, void* Buffer, int Count) {
    if (Stream->Read(Buffer, Count) != Count) throw Exception("Unexpected end of file.");
}

int32_t readInt32(TStream* Stream) {
    uint8_t b[4];
    readTable(Stream, b, 4);
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                   uint32_t(b[3]) << 24);
}

} // namespace

// --- TFileLibStream ---

TFileLibStream::~TFileLibStream() {
    if (FHandle >= 0) FileClose(FHandle);
}

void TFileLibStream::Open(const std::string& FileName, int Start, int Size) {
    if (FHandle >= 0) FileClose(FHandle);
    FHandle = FileOpen(FileName, fmOpenRead | fmShareDenyNone);
    if (FHandle < 0) throw EFOpenError("Cannot open file " + FileName + ".");
    // The window is whatever part of [Start, Start + Size) lies inside the file; negative values
    // from a damaged table give an empty window.
    const int64_t fileSize = std::max<int64_t>(FileSeek(FHandle, 0, soFromEnd), 0);
    FStart = std::clamp<int64_t>(Start, 0, fileSize);
    FSize = Start < 0 || Size < 0 ? 0 : std::min<int64_t>(Size, fileSize - FStart);
    FileSeek(FHandle, FStart, soFromBeginning);
}

void TFileLibStream::SetSize(int64_t) {
    throw Exception("Cannot set the size for a TFileLibStream.");
}

int TFileLibStream::Read(void* Buffer, int Count) {
    const int64_t position = Position();
    const int64_t size = Size();
    const int64_t n = std::min<int64_t>(Count, size - position);
    if (FHandle < 0 || n <= 0) return 0;
    const int read = FileRead(FHandle, Buffer, int(n));
    return read < 0 ? 0 : read;
}

int TFileLibStream::Write(const void*, int) {
    throw Exception("Cannot write to a packed file stream.");
}

int64_t TFileLibStream::Seek(int64_t Offset, uint16_t Origin) {
    if (FHandle < 0) return 0;
    const int64_t end = FStart + FSize;
    // Offsets beyond any file are held back so that the sums below cannot overflow.
    Offset = std::clamp<int64_t>(Offset, -(int64_t(1) << 48), int64_t(1) << 48);
    int64_t target;
    switch (Origin) {
    case soFromBeginning:
        target = FStart + Offset;
        break;
    case soFromCurrent:
        target = FileSeek(FHandle, 0, soFromCurrent) + Offset;
        break;
    case soFromEnd:
        target = end + Offset;
        break;
    default:
        target = FileSeek(FHandle, 0, soFromCurrent);
        break; // other origins stay put
    }
    target = std::clamp(target, FStart, end);
    FileSeek(FHandle, target, soFromBeginning);
    return target - FStart;
}

// --- TFileLibrary ---

TFileLibrary::TFileLibrary(TComponent* AOwner) : TComponent(AOwner), FTOC(new TStringList) {}

TFileLibrary::~TFileLibrary() {
    Close();
    ClearTOC();
    delete FTOC;
}

void TFileLibrary::SetFilename(const std::string& Value) {
    if (Value == FFilename && FOpened) return;
    FFilename = Value;
    Close();
    if (!ComponentState().Contains(csDesigning)) Open();
}

void TFileLibrary::resolvePath() {
    Close();
    FFilePath = FFilename;
    // A prefix that stands for nothing (no output folder, no optical drive) leaves the name as
    // it was, which then fails to open: no stray file is made at the root of a drive.
    std::string base, rest;
    if (FFilename.compare(0, AppPathPrefix.size(), AppPathPrefix) == 0) {
        base = ComponentState().Contains(csDesigning) ? GetProjectOutputDir() : AppPath();
        if (!base.empty()) base.pop_back(); // the rest begins with its own separator
        rest = FFilename.substr(AppPathPrefix.size());
    } else if (FFilename.compare(0, CDROMPrefix.size(), CDROMPrefix) == 0) {
        base = FindCDROMDrive();
        rest = FFilename.substr(CDROMPrefix.size());
    } else {
        return;
    }
    if (base.empty()) throw EFOpenError(Format(SFOpenError, {FFilename}));
    FFilePath = base + rest;
}

void TFileLibrary::Open() {
    if (FOpened) return;
    resolvePath();
    try {
        FFileStream = new TFileStream(FFilePath, fmOpenReadWrite | fmShareDenyWrite);
    } catch (const EFOpenError&) {
        if (FileExists(FFilePath)) {
            // A read-only file or medium is still read: only writing is given up.
            FFileStream = new TFileStream(FFilePath, fmOpenRead | fmShareDenyWrite);
        } else {
            FFileStream = new TFileStream(FFilePath, fmCreate);
        }
    }
    FOpened = true;
    ReadTOC();
    if (FOnOpen) FOnOpen(this);
}

void TFileLibrary::Close() {
    FOpened = false;
    delete FFileStream;
    FFileStream = nullptr;
}

void TFileLibrary::ClearTOC() {
    for (int i = 0; i < FTOC->Count(); ++i) delete FTOC->Objects(i);
    FTOC->Clear();
}

void TFileLibrary::ReadTOC() {
    if (!FOpened) return;
    ClearTOC();
    try {
        char signature[sizeof FileLibSignature - 1];
        FFileStream->SetPosition(0);
        if (FFileStream->Read(signature, int(sizeof signature)) != int(sizeof signature) ||
            std::memcmp(signature, FileLibSignature, sizeof signature) != 0)
            return;
        // A negative offset is refused before the seek: -1 is also what a failed seek returns.
        const int32_t tableOffset = readInt32(FFileStream);
        if (tableOffset < 0 || FFileStream->Seek(tableOffset, soFromBeginning) != tableOffset)
            throw Exception("Unexpected end of file.");
        const int32_t count = readInt32(FFileStream);
        // Every entry takes at least 9 bytes, so a count larger than the file ends in the
        // unexpected end long before memory runs short.
        for (int32_t i = 0; i < count; ++i) {
            uint8_t length;
            readTable(FFileStream, &length, 1);
            std::string name(length, '\0');
            readTable(FFileStream, name.data(), length);
            auto* entry = new TTOCEntry;
            FTOC->AddObject(name, entry);
            entry->Offset = readInt32(FFileStream);
            entry->Size = readInt32(FFileStream);
        }
    } catch (const std::exception&) {
        Close();
    }
}

void TFileLibrary::OpenEntry(const std::string& Name, TFileLibStream* Stream) {
    if (!FOpened) throw Exception("No library file opened.");
    const int index = FTOC->IndexOf(Name);
    if (index < 0) throw Exception("Entry name not found.");
    const auto* entry = static_cast<TTOCEntry*>(FTOC->Objects(index));
    Stream->Open(FFilePath, entry->Offset, entry->Size);
}

// --- TFileSource ---

void TFileSource::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TFileSource*>(Source)) {
        FFilename = source->FFilename;
        FFileLibrary = source->FFileLibrary;
        return;
    }
    TPersistent::Assign(Source);
}

// --- unit functions ---

std::string AppPath() {
    return ExtractFilePath(ParamStr(0));
}

std::string FindCDROMDrive() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char drive[] = {letter, ':', '\0'};
        if (GetDriveTypeA(drive) == DRIVE_CDROM) return drive;
    }
    return {};
}

std::string GetProjectOutputDir() {
    TDesignEnvironment* environment = DesignEnvironment();
    if (!environment) return {};
    try {
        const std::string dir = environment->ProjectOption("OutputDir");
        return dir.empty() ? std::string() : dir + "\\";
    } catch (const std::exception&) {
        return {};
    }
}
