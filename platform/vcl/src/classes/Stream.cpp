/*
 * Byte streams over file handles and over memory, on a base whose helpers need only Read, Write
 * and Seek. Read and Write may handle fewer bytes than asked and return the number; ReadBuffer and
 * WriteBuffer turn a shortfall into an exception, and copying, loading and saving go through them.
 * A file stream holds its handle from constructor to destructor, while a memory stream pairs a
 * vector with a position that may lie beyond its end.
 */
#include "vcl/Exceptions.h"
#include "vcl/Stream.h"

#include <winbase.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace standin::vcl {

int64_t TStream::Size() {
    const int64_t position = Seek(0, soFromCurrent);
    const int64_t size = Seek(0, soFromEnd);
    Seek(position, soFromBeginning);
    return size;
}

void TStream::ReadBuffer(void* Buffer, int Count) {
    // A Count of 0 never reaches Read, so Buffer may then be null, as an empty vector's data can
    // be.
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* Buffer, int Count) {
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(SWriteError);
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
    // A caller whose computed count comes to 0 gets the whole source, rewound to its start, and
    // not an empty copy.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    uint8_t buffer[65536];
    int64_t copied = 0;
    while (copied < Count) {
        // 100000 bytes go as 65536 and then 34464. A source that ends early raises EReadError
        // after the earlier blocks have been written.
        const int n = int(std::min<int64_t>(Count - copied, sizeof buffer));
        Source->ReadBuffer(buffer, n);
        WriteBuffer(buffer, n);
        copied += n;
    }
    return copied;
}

int THandleStream::Read(void* Buffer, int Count) {
    const int n = FileRead(FHandle, Buffer, Count);
    // A failed read looks the same as the end of the file.
    return n < 0 ? 0 : n;
}

int THandleStream::Write(const void* Buffer, int Count) {
    const int n = FileWrite(FHandle, Buffer, Count);
    return n < 0 ? 0 : n;
}

int64_t THandleStream::Seek(int64_t Offset, uint16_t Origin) {
    return FileSeek(FHandle, Offset, Origin);
}

// SetEndOfFile cuts or extends at the current position, so the seek must come first; the position
// is left at the new end.
void THandleStream::SetSize(int64_t NewSize) {
    if (NewSize < 0 || Seek(NewSize, soFromBeginning) != NewSize ||
        !SetEndOfFile(reinterpret_cast<HANDLE>(intptr_t(FHandle))))
        throw EWriteError(SWriteError);
}

// The base starts with -1 and the body opens the file. When that fails the constructor throws and
// the destructor does not run, so no invalid handle is closed.
TFileStream::TFileStream(const std::string& FileName, uint16_t Mode)
    : THandleStream(-1), FFileName(FileName) {
    if (Mode == fmCreate) {
        FHandle = FileCreate(FileName);
        if (FHandle < 0) throw EFCreateError(SFCreateError, {FileName});
    } else {
        FHandle = FileOpen(FileName, Mode);
        if (FHandle < 0) throw EFOpenError(SFOpenError, {FileName});
    }
}

TFileStream::~TFileStream() {
    FileClose(FHandle);
}

int TMemoryStream::Read(void* Buffer, int Count) {
    const int64_t size = int64_t(bytes_.size());
    if (Count <= 0 || position_ < 0 || position_ >= size) return 0;
    const int n = int(std::min<int64_t>(Count, size - position_));
    std::memcpy(Buffer, bytes_.data() + position_, size_t(n));
    position_ += n;
    return n;
}

int TMemoryStream::Write(const void* Buffer, int Count) {
    if (Count <= 0 || position_ < 0) return 0;
    const int64_t end = position_ + Count;
    // Growing also fills a gap left by Seek with zeros: with 4 bytes and the position at 10,
    // writing 3 makes 13 bytes, of which those at 4 to 9 are zero.
    if (end > int64_t(bytes_.size())) SetSize(end);
    std::memcpy(bytes_.data() + position_, Buffer, size_t(Count));
    position_ = end;
    return Count;
}

// The result is not limited to the contents; outside them Read returns 0. An unknown Origin leaves
// the position as it was.
int64_t TMemoryStream::Seek(int64_t Offset, uint16_t Origin) {
    switch (Origin) {
    case soFromBeginning:
        position_ = Offset;
        break;
    case soFromCurrent:
        position_ += Offset;
        break;
    case soFromEnd:
        position_ = int64_t(bytes_.size()) + Offset;
        break;
    }
    return position_;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    // The class library's streams count in 32 bits.
    if (NewSize < 0 || NewSize > INT_MAX) throw EStreamError(SMemoryStreamError);
    bytes_.resize(size_t(NewSize));
    if (position_ > NewSize) position_ = NewSize;
}

void TMemoryStream::Clear() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    Stream->SetPosition(0);
    const int64_t size = Stream->Size();
    // The bytes are read into a separate vector and swapped in last, so a failed read leaves the
    // old contents in place.
    std::vector<uint8_t> bytes;
    if (size < 0 || size > INT_MAX) throw EStreamError(SMemoryStreamError);
    bytes.resize(size_t(size));
    Stream->ReadBuffer(bytes.data(), int(size));
    bytes_.swap(bytes);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TMemoryStream::SaveToStream(TStream* Stream) {
    Stream->WriteBuffer(bytes_.data(), int(bytes_.size()));
}

void TMemoryStream::SaveToFile(const std::string& FileName) {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

} // namespace standin::vcl
