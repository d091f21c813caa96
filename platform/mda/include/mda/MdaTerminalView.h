#pragma once
#include "mda.h"

#include <array>
#include <string>

// The 80 x 25 display drawn live in the terminal on standard output, on a screen of its own (the
// terminal's alternate screen, no cursor) with a line of text below it, row by row as the cells
// change. The terminal gets its own screen back when the view ends, also when a signal ends the
// program.
class MdaTerminalView {
public:
    explicit MdaTerminalView(std::string footer);
    ~MdaTerminalView();
    MdaTerminalView(const MdaTerminalView&) = delete;
    MdaTerminalView& operator=(const MdaTerminalView&) = delete;

    // Draws the rows that changed since the last update (all of them the first time).
    void update(const uint16_t* cells);

private:
    std::string footer_;
    std::array<uint16_t, kMdaCells> shown_{};
    bool first_ = true;
};
