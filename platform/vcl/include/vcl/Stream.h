#pragma once
// Streams of bytes: the reading and writing every file, memory block and library entry shares.
#include "vcl/Files.h"
#include "vcl/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin::vcl {

// Every reader goes through the virtual Read and Seek, so a stream that is a window of a file
// reads like a whole file.
class TStream : public TObject {
public:
    // Bytes read into Buffer, at most Count; 0 at the end.
    virtual int Read(void* Buffer, int Count) = 0;
    virtual int Write(const void* Buffer, int Count) = 0;
    // Moves by Offset from the start, the current position or the end (soFrom...); the new
    // position.
    virtual int64_t Seek(int64_t Offset, uint16_t Origin) = 0;
    virtual void SetSize(int64_t NewSize) = 0;

    int64_t Position() { return Seek(0, soFromCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soFromBeginning); }
    // The end's position, found by seeking there; the position is restored.
    int64_t Size();

    // Exactly Count bytes, or EReadError "Stream read error" / EWriteError "Stream write error".
    void ReadBuffer(void* Buffer, int Count);
    void WriteBuffer(const void* Buffer, int Count);
    // Copies Count bytes of Source from its position (the whole of Source when Count is 0);
    // the bytes copied.
    int64_t CopyFrom(TStream* Source, int64_t Count);
};

// A stream over a file handle it does not own.
class THandleStream : public TStream {
public:
    explicit THandleStream(int AHandle) : FHandle(AHandle) {}
    int Handle() const { return FHandle; }

    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    int64_t Seek(int64_t Offset, uint16_t Origin) override;
    // Cuts or extends the file; EWriteError when the file refuses.
    void SetSize(int64_t NewSize) override;

protected:
    int FHandle;
};

// A stream over a named file, opened with an open mode (fmOpen... combined with fmShare...) or
// created anew (fmCreate). EFOpenError "Cannot open file <name>" / EFCreateError "Cannot create
// file <name>" when that fails.
class TFileStream : public THandleStream {
public:
    TFileStream(const std::string& FileName, uint16_t Mode);
    ~TFileStream() override;
    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
};

// A stream in memory that grows as it is written.
class TMemoryStream : public TStream {
public:
    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    int64_t Seek(int64_t Offset, uint16_t Origin) override;
    void SetSize(int64_t NewSize) override;

    const uint8_t* Memory() const { return bytes_.data(); }
    uint8_t* Memory() { return bytes_.data(); }
    void Clear();
    // Replaces the contents by the whole of Stream (from its start); the position goes to 0.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const std::string& FileName);
    // Writes the whole contents to Stream at its position.
    void SaveToStream(TStream* Stream);
    void SaveToFile(const std::string& FileName);

private:
    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
};

} // namespace standin::vcl
