#pragma once
#include "machine/Profile.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace standin::machine {

// The monochrome display adapter: its text memory of 80 x 25 cells of 16 bits, mapped at its
// first use from the shared file the profile names (mda.file), so that a viewer outside the
// program sees it and it keeps its cells after the program ends. The memory lies at the
// adapter's own address when that is free; only one mapping can hold it, so a later machine
// (tests) maps its file elsewhere. A file that cannot be had leaves the adapter memory of its
// own, with a message: the program still runs, unseen.
class MdaAdapter {
public:
    static constexpr int kCells = 80 * 25;
    static constexpr size_t kBytes = kCells * 2;
    static constexpr uintptr_t kAddress = 0xB0000;

    explicit MdaAdapter(const Profile& profile) : profile_(profile) {}
    MdaAdapter(const MdaAdapter&) = delete;
    MdaAdapter& operator=(const MdaAdapter&) = delete;

    // The cells, the same for the life of the adapter.
    uint16_t* cells();

private:
    uint16_t* map();

    const Profile& profile_;
    uint16_t* cells_ = nullptr;
    std::array<uint16_t, kCells> unseen_{}; // when the file cannot be mapped
};

} // namespace standin::machine
