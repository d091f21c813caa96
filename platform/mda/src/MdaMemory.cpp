/*
 * Connects the monochrome adapter to its users: a script step that dumps the display as text, and
 * the function that gives a program the adapter's cells. Asking for the cells also starts the
 * monitor that shows them.
 */
#include "MdaMonitor.h"
#include "mda.h"
#include "mda/MdaText.h"
#include "mda/Startup.h"

#include <machine/Machine.h>

#include <cstdio>
#include <string>

namespace {

static_assert(standin::machine::MdaAdapter::kCells == kMdaCells &&
                  standin::machine::MdaAdapter::kBytes == kMdaBytes &&
                  standin::machine::MdaAdapter::kAddress == kMdaPhysicalAddress,
              "the programs see the adapter the machine has");

// dump mda <file.txt>: writes the display as 25 lines of text.
constexpr standin::machine::Step g_dumpMda("dump mda", [](standin::machine::Machine& m,
                                                   const standin::machine::ScriptLine& line,
                                                   standin::machine::StepState&) {
    // The step's name is two of the words, so the file name is the third.
    if (line.words.size() != 3) throw standin::machine::ScriptError("dump mda takes a file name");
    std::FILE* f = std::fopen(line.words[2].c_str(), "w");
    if (!f) throw standin::machine::ScriptError("cannot write " + line.words[2]);
    const std::string text = mdaCellsAsText(m.mda().cells());
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The file is closed even after a short write, and a failed close counts as an error because
    // buffered text may only reach the disk then.
    if (std::fclose(f) != 0 || !written)
        throw standin::machine::ScriptError("cannot write " + line.words[2]);
    return standin::machine::StepResult::Done;
});

} // namespace

void standin::mda::start() {
    machine::registerSteps({g_dumpMda});
}

uint16_t* MdaTextMemory() {
    standin::machine::Machine& machine = standin::machine::Machine::current();
    uint16_t* cells = machine.mda().cells();
    // Repeated calls are harmless: the monitor is created on the first one only.
    startMdaMonitor(machine);
    return cells;
}
