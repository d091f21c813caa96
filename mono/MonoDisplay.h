#pragma once
// Drives the text screen of the monochrome display as a debugging aid: characters with
// attributes go straight into the adapter's memory, a cursor serves running output, and a table
// of watched variables is redrawn at fixed places on request. Nothing is buffered.
#include <windef.h>

#include <cstdint>

enum WatchType : int {
    WATCH_CHAR = 0,
    WATCH_UCHAR = 1,
    WATCH_SHORT = 2,
    WATCH_USHORT = 3,
    WATCH_INT = 4,
    WATCH_UINT = 5,
    WATCH_STRING = 6,
    WATCH_HEXSTRING = 7,
    WATCH_FLOAT = 8,
    WATCH_PTR = 9,
};

struct WatchEntry {
    char name[32];
    const void* data;
    WatchType type;
    int column;
    int row;
    int width;
};

class MonoDisplay {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;
    static constexpr int kMaxWatches = 64;
    // The longest watch line, trailing spaces included.
    static constexpr int kMaxLine = 255;

    MonoDisplay();
    ~MonoDisplay();

    void Print(const char* text);
    void PrintAt(const char* text, int column, int row, int attribute);
    void SetCursor(int column, int row);
    void GetCursor(int* column, int* row) const;
    void SetAttribute(int attribute);
    void Enable() { enabled = TRUE; }
    void Disable() { enabled = FALSE; }
    void Scroll(int rows);
    void Clear();
    void ClearWatches();
    int AddWatch(const char* name, const void* data, WatchType type, int column, int row,
                 int width);
    void RefreshWatches();

    int column;
    int row;
    int attribute;
    BOOL enabled;
    uint16_t* cells;
    int watchCount;
    WatchEntry watches[kMaxWatches];

private:
    void PutCell(int column, int row, unsigned char character, int attribute);
    // The watch's line with its padding, or false when it has nothing to show.
    bool FormatWatch(const WatchEntry& watch, char (&line)[kMaxLine + 1]) const;
};
