// A fresh machine starts from nothing: what the last run left behind is not on it, and its
// handles are numbered from the start. The objects of the last run keep working on their own
// machine.
#include "DirectDrawFixture.h"

#include <heapuse.h>
#include <user32/Activation.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ddtest;
using standin::ddraw::liveObjects;

namespace {

namespace fs = std::filesystem;

int g_activationsHeard = 0;
std::vector<LPVOID> g_blocksLeftBehind;

// Uses a facility and leaves what it made behind; what it saw tells what the machine held.
struct Facility {
    const char* name;
    std::function<std::string()> use;
};

std::string handleText(const void* handle) {
    return std::to_string(reinterpret_cast<uintptr_t>(handle));
}

const Facility kFacilities[] = {
    {"GDI objects", [] { return handleText(CreateSolidBrush(RGB(1, 2, 3))); }},
    {"windows and classes",
     [] {
         int windows = 0;
         EnumWindows([](HWND, LPARAM count) { return ++*reinterpret_cast<int*>(count), TRUE; },
                     reinterpret_cast<LPARAM>(&windows));
         WNDCLASSA wc{};
         wc.lpfnWndProc = DefWindowProcA;
         wc.lpszClassName = "Fresh";
         const ATOM atom = RegisterClassA(&wc);
         const HWND hwnd =
             CreateWindowExA(0, "Fresh", "left behind", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                             nullptr, nullptr, nullptr, nullptr);
         return std::to_string(windows) + " windows, atom " + std::to_string(atom) + ", window " +
                handleText(hwnd);
     }},
    {"open files",
     [] {
         // Opened without sharing: a file still open on the machine refuses the second open.
         const HANDLE file = CreateFileA("E:\\open.bin", GENERIC_WRITE, 0, nullptr,
                                         OPEN_ALWAYS, 0, nullptr);
         return file == INVALID_HANDLE_VALUE ? "refused" : handleText(file);
     }},
    {"heap blocks",
     [] {
         const SIZE_T blocks = GetProcessHeapUse().blocks;
         g_blocksLeftBehind.push_back(HeapAlloc(GetProcessHeap(), 0, 16));
         return std::to_string(blocks) + " blocks";
     }},
    {"activation listeners",
     [] {
         g_activationsHeard = 0;
         standin::user32::addActivationListener([](HWND) { ++g_activationsHeard; });
         CreateWindowExA(0, "Static", "active", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                         nullptr, nullptr, nullptr);
         return std::to_string(g_activationsHeard) + " heard";
     }},
    {"DirectDraw objects",
     [] {
         const size_t live = liveObjects().size();
         IDirectDraw* dd = nullptr;
         DirectDrawCreate(nullptr, &dd, nullptr);
         return std::to_string(live) + " live, id " + std::to_string(liveObjects().back().id);
     }},
};

class FreshMachine : public DirectDrawTest {
protected:
    void SetUp() override {
        DirectDrawTest::SetUp();
        // ctest runs each test in a process of its own, side by side: one folder each.
        root = fs::path(testing::TempDir()) / ("standin-fresh-" + std::to_string(getpid()));
        fs::create_directories(root);
    }
    void TearDown() override {
        for (LPVOID block : g_blocksLeftBehind) HeapFree(GetProcessHeap(), 0, block);
        g_blocksLeftBehind.clear();
        DirectDrawTest::TearDown();
        fs::remove_all(root);
    }

    standin::machine::Machine& reset() {
        machine = &standin::machine::Machine::resetForTest();
        machine->profile().set("drives", "E:fixed:" + root.string());
        return *machine;
    }

    fs::path root;
};

TEST_F(FreshMachine, StartsEveryFacilityFromNothing) {
    for (const Facility& facility : kFacilities) {
        SCOPED_TRACE(facility.name);
        reset();
        const std::string first = facility.use();
        reset();
        EXPECT_EQ(facility.use(), first);
    }
}

TEST_F(FreshMachine, ObjectsOfTheLastRunWorkOnTheirOwnMachine) {
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* surface = create(dd, plain(8, 8, DDSCAPS_OFFSCREENPLAIN, 8));
    reset();

    setPixel(surface, 3, 4, 0x5A);
    EXPECT_EQ(pixelAt(surface, 3, 4), 0x5Au);
    EXPECT_EQ(surface->IsLost(), DD_OK);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    const RECT corner{0, 0, 2, 2};
    EXPECT_TRUE(FillRect(dc, &corner, HBRUSH(GetStockObject(WHITE_BRUSH))));
    EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
    EXPECT_NE(pixelAt(surface, 1, 1), 0u);
    EXPECT_TRUE(liveObjects().empty()); // they are not the new machine's
    EXPECT_EQ(surface->Release(), 0u);
    EXPECT_EQ(dd->Release(), 0u);
}

} // namespace
