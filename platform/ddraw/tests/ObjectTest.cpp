// The DirectDraw object: creation and enumeration, reference counts shared by its interfaces,
// interfaces other layers add, cooperative levels, display modes and the queries.
#include "DirectDrawFixture.h"

#include <kernel32/Modules.h>

#include <string>

using namespace ddtest;
using standin::ddraw::liveObjects;

namespace {

// What the driver callbacks saw, one entry per driver in each list, and how many drivers to accept
// before stopping.
struct Enumerated {
    bool primaryHasNullGuid = false;
    std::vector<std::string> descriptions;
    std::vector<std::string> names;
    std::vector<GUID> guids;
    int stopAfter = 100;
};

BOOL WINAPI countDriver(GUID* guid, LPSTR description, LPSTR name, LPVOID context) {
    auto* e = static_cast<Enumerated*>(context);
    // Judged on the first driver alone, while the lists are still empty.
    if (e->descriptions.empty()) e->primaryHasNullGuid = guid == nullptr;
    e->descriptions.push_back(description);
    e->names.push_back(name);
    // A null GUID is stored as zeros so that the lists keep the same length and index.
    e->guids.push_back(guid ? *guid : GUID{});
    // The driver that reaches the limit is still recorded. With stopAfter 2 the first call
    // compares 1 < 2 and goes on, the second 2 < 2 and stops, leaving two entries.
    return int(e->descriptions.size()) < e->stopAfter;
}

// The Ex form only adds a monitor, which the tests do not look at.
BOOL WINAPI countDriverEx(GUID* guid, LPSTR description, LPSTR name, LPVOID context, HMONITOR) {
    return countDriver(guid, description, name, context);
}

// The mode records a callback collected, and the number at which it cancels.
struct Modes {
    std::vector<DDSURFACEDESC> seen;
    size_t stopAfter = 1000;
};

HRESULT WINAPI collectMode(LPDDSURFACEDESC desc, LPVOID context) {
    auto* m = static_cast<Modes*>(context);
    // Copied, because the record belongs to the enumeration and need not outlast the call.
    m->seen.push_back(*desc);
    return m->seen.size() < m->stopAfter ? DDENUMRET_OK : DDENUMRET_CANCEL;
}

// Takes the newer record and checks its size on each call; the context is a plain int counter.
HRESULT WINAPI countMode2(LPDDSURFACEDESC2 desc, LPVOID context) {
    EXPECT_EQ(desc->dwSize, DWORD(DDSURFACEDESC2_SIZE));
    ++*static_cast<int*>(context);
    return DDENUMRET_OK;
}

// An interface another layer adds: it counts with the DirectDraw object it was made for.
struct AddedInterface final : IUnknown {
    // Takes no reference to the owner. The extension lives as long as the object, so a reference
    // held here would keep the object alive for good.
    explicit AddedInterface(IDirectDraw4* owner) : object(owner) {}
    // Forwarding all three methods makes this interface part of the object: queries through it
    // reach the same interfaces, and its references fall under the same count.
    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override {
        return object->QueryInterface(riid, ppvObj);
    }
    ULONG WINAPI AddRef() override { return object->AddRef(); }
    ULONG WINAPI Release() override { return object->Release(); }
    IDirectDraw4* object;
};

// Owns the added interface and counts how often one is made and destroyed. The counters are static
// and carry over from test to test, so tests compare them with a value taken beforehand.
struct AddedExtension : standin::ddraw::Extension {
    explicit AddedExtension(IDirectDraw4* object) : added(object) { ++made; }
    ~AddedExtension() override { ++destroyed; }
    // Points into this extension, so the pointer is good only until the object destroys it.
    void* interfacePointer() override { return &added; }
    AddedInterface added;
    static inline int made = 0;
    static inline int destroyed = 0;
};

constexpr IID kAddedIid = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

// Must run before the first query for kAddedIid. The function given here is called when an object
// is first asked for the interface, not at registration.
void registerAddedInterface() {
    standin::ddraw::registerObjectInterface(kAddedIid, "IAdded", [](IDirectDraw4* object) {
        return std::make_unique<AddedExtension>(object);
    });
}

} // namespace

class ObjectTest : public DirectDrawTest {};

TEST_F(ObjectTest, InterfaceVersionsShareOneCountAndTheObjectOutlivesTheFirst) {
    LPDIRECTDRAW first = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
    IDirectDraw2* second = nullptr;
    IDirectDraw4* fourth = nullptr;
    ASSERT_EQ(first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&second)), DD_OK);
    ASSERT_EQ(second->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&fourth)), DD_OK);
    // One reference from creation and one from each of the two queries.
    EXPECT_EQ(referencesOf(first), 3u);
    EXPECT_EQ(first->Release(), 2u);
    EXPECT_EQ(second->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);

    // COM's identity rule: asking any interface of an object for IUnknown gives the same pointer,
    // which is how two interfaces are known to be one object.
    IUnknown* identity = nullptr;
    ASSERT_EQ(fourth->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), DD_OK);
    IUnknown* identityAgain = nullptr;
    ASSERT_EQ(second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identityAgain)),
              DD_OK);
    EXPECT_EQ(identity, identityAgain);
    // Each query added a reference; giving both back returns the count to 2, as checked below.
    identity->Release();
    identityAgain->Release();

    ASSERT_EQ(liveObjects().size(), 1u);
    EXPECT_EQ(liveObjects()[0].references, 2u);
    EXPECT_EQ(second->Release(), 1u);
    EXPECT_EQ(fourth->Release(), 0u);
    EXPECT_TRUE(liveObjects().empty());
}

TEST_F(ObjectTest, QueriesForUnknownOrInjectedInterfacesFailWithoutAReference) {
    IDirectDraw2* dd = directDraw2();
    // Starts as a pointer that is not null, so the null found later must have been written by the
    // failing query.
    void* out = &out;
    EXPECT_EQ(dd->QueryInterface(IID_IDirectDrawPalette, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // A fault on a query is named with the interface identifier, so it hits this one interface
    // only.
    machine->faults().failNext("QueryInterface(IID_IDirectDraw4)", DDERR_GENERIC);
    EXPECT_EQ(dd->QueryInterface(IID_IDirectDraw4, &out), DDERR_GENERIC);
    EXPECT_EQ(out, nullptr);
    // A count of zero shows that neither failed query left a reference behind.
    EXPECT_EQ(dd->Release(), 0u);
}

TEST_F(ObjectTest, AnInterfaceAnotherLayerAddsIsMadeOnceAndCountsWithTheObject) {
    registerAddedInterface();
    IDirectDraw4* dd = directDraw4();
    // Read after the object exists and before the first query, so the difference counts this
    // test's extensions only.
    const int madeBefore = AddedExtension::made;
    IUnknown* added = nullptr;
    ASSERT_EQ(dd->QueryInterface(kAddedIid, reinterpret_cast<void**>(&added)), DD_OK);
    IUnknown* again = nullptr;
    ASSERT_EQ(dd->QueryInterface(kAddedIid, reinterpret_cast<void**>(&again)), DD_OK);
    EXPECT_EQ(added, again);
    EXPECT_EQ(AddedExtension::made, madeBefore + 1);
    // One reference from directDraw4 and two from the queries, although both queries returned the
    // same pointer.
    EXPECT_EQ(referencesOf(dd), 3u);
    again->Release();

    // The object survives the release of its first interface through the added one.
    EXPECT_EQ(dd->Release(), 1u);
    const int destroyedBefore = AddedExtension::destroyed;
    // The last reference goes through the added interface, and destroying the object destroys the
    // extension with it.
    EXPECT_EQ(added->Release(), 0u);
    EXPECT_EQ(AddedExtension::destroyed, destroyedBefore + 1);
    EXPECT_TRUE(liveObjects().empty());
}

TEST_F(ObjectTest, CreationTakesThePrimaryDriverOrAKnownGuidAndRefusesTheRest) {
    // Two drivers: the primary, and a second one with a fixed mode of its own.
    machine->profile().set("ddraw.drivers", "display|Primary Display Driver|0x80000;"
                                            "voodoo|3D Accelerator|0|800x600x16");
    Enumerated e;
    ASSERT_EQ(DirectDrawEnumerateA(countDriver, &e), DD_OK);
    ASSERT_EQ(e.guids.size(), 2u);

    struct Case {
        const char* what;
        GUID* guid;
        IUnknown* outer;
        HRESULT expected;
    };
    GUID zero{};
    // Taken from the enumeration, as a program would do it, so the GUID reported there must also
    // be accepted for creation.
    GUID secondary = e.guids[1];
    GUID unknown = {1, 2, 3, {4}};
    // Any pointer that is not null will do. It leads to no real object, so creation has to refuse
    // it without calling it.
    IUnknown* outer = reinterpret_cast<IUnknown*>(&zero);
    for (const Case& c :
         {Case{"NULL", nullptr, nullptr, DD_OK}, Case{"zero", &zero, nullptr, DD_OK},
          Case{"secondary", &secondary, nullptr, DD_OK},
          Case{"unknown", &unknown, nullptr, DDERR_INVALIDDIRECTDRAWGUID},
          Case{"aggregated", nullptr, outer, DDERR_INVALIDPARAMS}}) {
        // Starts as a pointer that is not null: the refused cases must clear it, or the check
        // below would see an object.
        LPDIRECTDRAW dd = reinterpret_cast<LPDIRECTDRAW>(&zero);
        EXPECT_EQ(DirectDrawCreate(c.guid, &dd, c.outer), c.expected) << c.what;
        EXPECT_EQ(dd != nullptr, c.expected == DD_OK) << c.what;
        if (dd) dd->Release();
    }
    machine->faults().failNext("DirectDrawCreate", DDERR_OUTOFMEMORY);
    LPDIRECTDRAW dd = nullptr;
    EXPECT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DDERR_OUTOFMEMORY);
    EXPECT_EQ(dd, nullptr);

    // The secondary reports its own mode and capabilities.
    ASSERT_EQ(DirectDrawCreate(&secondary, &dd, nullptr), DD_OK);
    DDSURFACEDESC mode{};
    mode.dwSize = DDSURFACEDESC_SIZE;
    ASSERT_EQ(dd->GetDisplayMode(&mode), DD_OK);
    // The size and depth come from the 800x600x16 in the driver's profile entry, not from the
    // desktop.
    EXPECT_EQ(mode.dwWidth, 800u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 16u);
    DDCAPS caps{};
    caps.dwSize = DDCAPS_SIZE;
    ASSERT_EQ(dd->GetCaps(&caps, nullptr), DD_OK);
    // The secondary's entry has 0 where the primary's has 0x80000, so it cannot render in a
    // window.
    EXPECT_EQ(caps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED, 0u);
    dd->Release();
}

TEST_F(ObjectTest, EnumerationReportsDriversInProfileOrderUntilTheCallbackStops) {
    Enumerated e;
    ASSERT_EQ(DirectDrawEnumerateExA(countDriverEx, &e,
                                     DDENUM_ATTACHEDSECONDARYDEVICES |
                                         DDENUM_DETACHEDSECONDARYDEVICES |
                                         DDENUM_NONDISPLAYDEVICES),
              DD_OK);
    EXPECT_TRUE(e.primaryHasNullGuid);
    EXPECT_EQ(e.descriptions, std::vector<std::string>{"Primary Display Driver"});
    EXPECT_EQ(e.names, std::vector<std::string>{"display"});

    machine->profile().set("ddraw.drivers", "a|first|0;b|second|0;c|third|0");
    Enumerated stopping;
    stopping.stopAfter = 2;
    // The callback stops at the second of three drivers, so "c" must not appear.
    ASSERT_EQ(DirectDrawEnumerateA(countDriver, &stopping), DD_OK);
    EXPECT_EQ(stopping.names, (std::vector<std::string>{"a", "b"}));
    // Drivers after the first need a GUID of their own, or a program could not ask for them.
    EXPECT_NE(stopping.guids[1], GUID{});
    // The three flags used above are 1, 2 and 4; 8 is none of them and is refused.
    EXPECT_EQ(DirectDrawEnumerateExA(countDriverEx, &e, 8), DDERR_INVALIDPARAMS);
}

TEST_F(ObjectTest, TheModuleExportsItsThreeFunctionsByName) {
    // Module names ignore case, so this spelling finds the module too.
    HMODULE module = LoadLibraryA("DDraw.dll");
    ASSERT_NE(module, nullptr);
    // The exported function must be the very one that the test links to, so both ways of calling
    // it act alike.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "DirectDrawCreate")),
              reinterpret_cast<void*>(&DirectDrawCreate));
    EXPECT_NE(GetProcAddress(module, "DirectDrawEnumerateA"), nullptr);
    EXPECT_NE(GetProcAddress(module, "DirectDrawEnumerateExA"), nullptr);
    FreeLibrary(module);
}

TEST_F(ObjectTest, CooperativeLevelsAcceptTheProgramsFlagsAndOneExclusiveOwner) {
    struct Case {
        DWORD flags;
        bool withWindow;
        HRESULT expected;
    };
    const Case cases[] = {
        {DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWMODEX, true, DD_OK},
        {DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWMODEX | DDSCL_ALLOWREBOOT, true, DD_OK},
        {0x53 | DDSCL_FPUSETUP, true, DD_OK},
        {DDSCL_NORMAL, false, DD_OK},
        {DDSCL_NORMAL | DDSCL_FPUSETUP, true, DD_OK},
        {DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, false, DDERR_INVALIDPARAMS},
        {DDSCL_EXCLUSIVE, true, DDERR_INVALIDPARAMS},
        {DDSCL_FULLSCREEN, true, DDERR_INVALIDPARAMS},
        {DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, true, DDERR_INVALIDPARAMS},
        {0, true, DDERR_INVALIDPARAMS},
    };
    // Each row gets an object of its own, so a level set by one row cannot affect the next.
    for (const Case& c : cases) {
        LPDIRECTDRAW dd = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
        EXPECT_EQ(dd->SetCooperativeLevel(c.withWindow ? mainWindow : nullptr, c.flags), c.expected)
            << std::hex << c.flags;
        if (c.expected == DD_OK && (c.flags & DDSCL_EXCLUSIVE)) {
            ASSERT_TRUE(machine->display().exclusive().has_value());
            // The display keeps the flags exactly as they were passed, optional ones included.
            EXPECT_EQ(machine->display().exclusive()->flags, c.flags);
        }
        dd->Release();
        // Releasing the object gives up exclusive mode. If it did not, the next exclusive row
        // would find the display taken.
        EXPECT_FALSE(machine->display().exclusive().has_value());
    }

    IDirectDraw2* owner = directDraw2(0x51, mainWindow);
    LPDIRECTDRAW other = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &other, nullptr), DD_OK);
    // Refused even though both objects name the same window: ownership goes by object.
    EXPECT_EQ(other->SetCooperativeLevel(mainWindow, 0x51), DDERR_EXCLUSIVEMODEALREADYSET);
    // A normal level needs no ownership, so it is granted while the other object is exclusive.
    EXPECT_EQ(other->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    other->Release();
    owner->Release();
    EXPECT_FALSE(machine->log().recordsOf("coop").empty());
}

TEST_F(ObjectTest, ListedModesAreSetInExclusiveModeOnlyAndTheWindowCoversTheDisplay) {
    IDirectDraw2* windowed = directDraw2();
    // The mode itself is a listed one; only the missing exclusive level stands in the way.
    EXPECT_EQ(windowed->SetDisplayMode(640, 480, 8, 0, 0), DDERR_NOEXCLUSIVEMODE);
    windowed->Release();

    IDirectDraw2* dd = directDraw2(0x51, mainWindow);
    struct Case {
        DWORD width, height, bits, refresh, flags;
        HRESULT expected;
    };
    const Case cases[] = {
        {640, 480, 8, 0, 0, DD_OK},
        {800, 600, 16, 60, 0, DD_OK},
        {320, 200, 8, 0, DDSDM_STANDARDVGAMODE, DD_OK},
        {640, 480, 8, 0, DDSDM_STANDARDVGAMODE, DDERR_UNSUPPORTED},
        {640, 480, 8, 75, 0, DDERR_UNSUPPORTED},
        {1024, 768, 15, 0, 0, DDERR_UNSUPPORTED},
        {641, 480, 8, 0, 0, DDERR_UNSUPPORTED},
    };
    for (const Case& c : cases) {
        // A refused request must leave the mode as it was, so the mode is noted before each row.
        const standin::machine::DisplayMode before = machine->display().mode();
        EXPECT_EQ(dd->SetDisplayMode(c.width, c.height, c.bits, c.refresh, c.flags), c.expected)
            << c.width << "x" << c.height << "x" << c.bits;
        const standin::machine::DisplayMode now = machine->display().mode();
        const standin::machine::DisplayMode asked{int(c.width), int(c.height), int(c.bits)};
        EXPECT_EQ(now, c.expected == DD_OK ? asked : before);
    }
    RECT r{};
    GetWindowRect(mainWindow, &r);
    // The last row that succeeds is 320 x 200 and the four after it are refused, so the window
    // must still have that size. A new accepted row at the end would change these numbers.
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 200);
    EXPECT_NE(GetWindowLongA(mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    // The mode list is edited while the program runs.
    machine->display().setModes({{640, 480, 16}});
    // This mode was accepted at the start of the test; requests go by the list as it stands now.
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 8, 0, 0), DDERR_UNSUPPORTED);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    machine->faults().failNext("IDirectDraw2::SetDisplayMode", DDERR_GENERIC);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DDERR_GENERIC);

    // The release ends exclusive mode, which brings the desktop mode back.
    dd->Release();
    EXPECT_EQ(machine->display().mode(), machine->display().desktopMode());
    EXPECT_NE(GetWindowLongA(mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST, 0)
        << "the window stays topmost after exclusive mode";
}

TEST_F(ObjectTest, TheSameModeAgainLosesNothingAndLeavingExclusiveModeRestoresTheDesktop) {
    IDirectDraw2* dd = exclusive2(640, 480, 8);
    IDirectDrawSurface2* s = create(dd, plain(8, 8));
    // Setting the current mode again is no change, so the surface survives. The change to 800 x
    // 600 that follows loses it.
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 8, 0, 0), DD_OK);
    EXPECT_EQ(s->IsLost(), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(800, 600, 8, 0, 0), DD_OK);
    EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);

    // Dropping to the normal level restores the desktop just as a release does, while the object
    // stays in use.
    EXPECT_EQ(dd->SetCooperativeLevel(mainWindow, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(machine->display().mode(), machine->display().desktopMode());
    EXPECT_FALSE(machine->display().exclusive().has_value());
    s->Release();
    dd->Release();
}

TEST_F(ObjectTest, ModeEnumerationReportsEachListedModeOnceWithItsFormat) {
    // Four entries with 640x480x8 twice, so three modes are expected, in list order.
    machine->profile().set("display.modes", "640x480x8,640x480x16,640x480x8,800x600x32");
    machine->profile().set("display.pitch_extra", "4");
    IDirectDraw2* dd = directDraw2();
    Modes m;
    ASSERT_EQ(dd->EnumDisplayModes(0, nullptr, &m, collectMode), DD_OK);
    ASSERT_EQ(m.seen.size(), 3u);
    const DDSURFACEDESC& sixteen = m.seen[1];
    EXPECT_EQ(sixteen.dwSize, DWORD(DDSURFACEDESC_SIZE));
    EXPECT_EQ(sixteen.dwWidth, 640u);
    // 640 pixels of 2 bytes and the 4 extra bytes from the profile make 1284.
    EXPECT_EQ(sixteen.lPitch, 640 * 2 + 4);
    // Without the flag that asks for refresh rates, the rate is reported as 0.
    EXPECT_EQ(sixteen.dwRefreshRate, 0u);
    EXPECT_EQ(sixteen.ddpfPixelFormat.dwSize, DWORD(DDPIXELFORMAT_SIZE));
    EXPECT_EQ(sixteen.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(sixteen.ddpfPixelFormat.dwGBitMask, 0x07E0u);
    EXPECT_NE(m.seen[0].ddpfPixelFormat.dwFlags & DDPF_PALETTEINDEXED8, 0u);
    EXPECT_EQ(m.seen[2].ddpfPixelFormat.dwRBitMask, 0xFF0000u);

    Modes first;
    // The callback cancels after the first mode. That is a normal end, so the result is still
    // DD_OK.
    first.stopAfter = 1;
    ASSERT_EQ(dd->EnumDisplayModes(0, nullptr, &first, collectMode), DD_OK);
    EXPECT_EQ(first.seen.size(), 1u);
    machine->faults().failNext("IDirectDraw2::EnumDisplayModes", DDERR_GENERIC);
    EXPECT_EQ(dd->EnumDisplayModes(0, nullptr, &first, collectMode), DDERR_GENERIC);
    dd->Release();

    IDirectDraw4* dd4 = directDraw4();
    int count = 0;
    ASSERT_EQ(dd4->EnumDisplayModes(0, nullptr, &count, countMode2), DD_OK);
    // The newer interface reports the same three modes and leaves out the duplicate as well.
    EXPECT_EQ(count, 3);
    dd4->Release();
}

TEST_F(ObjectTest, TheDisplayModeIsReportedAndSurfacesTakeItsFormat) {
    IDirectDraw2* dd = exclusive2(640, 480, 32);
    DDSURFACEDESC mode{};
    mode.dwSize = DDSURFACEDESC_SIZE;
    ASSERT_EQ(dd->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 640u);
    EXPECT_EQ(mode.dwHeight, 480u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(mode.dwRefreshRate, 60u);
    // Only the size field changes; the record behind it is still the smaller one. The call must
    // refuse it rather than fill in a larger record.
    mode.dwSize = DDSURFACEDESC2_SIZE;
    EXPECT_EQ(dd->GetDisplayMode(&mode), DDERR_INVALIDPARAMS);

    // The description names no format, so the surface takes that of the 32-bit display mode.
    IDirectDrawSurface2* s = create(dd, plain(5, 5));
    EXPECT_EQ(infoOf(s).format, standin::machine::PixelFormat::xrgb32());
    s->Release();
    dd->Release();
}

TEST_F(ObjectTest, VideoMemoryQueriesReportTheBudgetLessTheFramebuffer) {
    machine->profile().set("display.memory", "4194304");
    IDirectDraw2* dd = exclusive2(640, 480, 8);
    DDSCAPS caps{DDSCAPS_VIDEOMEMORY | DDSCAPS_OFFSCREENPLAIN};
    DWORD total = 0, free = 0;
    ASSERT_EQ(dd->GetAvailableVidMem(&caps, &total, &free), DD_OK);
    // 4194304 bytes less the framebuffer of 640 x 480 x 1 = 307200 leaves 3887104.
    EXPECT_EQ(total, 3887104u);
    EXPECT_EQ(free, 3887104u);

    IDirectDrawSurface2* s = create(dd, plain(104, 10));
    ASSERT_EQ(dd->GetAvailableVidMem(&caps, &total, &free), DD_OK);
    // 104 x 10 pixels of one byte take 1040 bytes. The release below must give all of them back.
    EXPECT_EQ(free, 3887104u - 1040u);
    s->Release();
    ASSERT_EQ(dd->GetAvailableVidMem(&caps, &total, &free), DD_OK);
    EXPECT_EQ(free, 3887104u);

    // Changed while the object is in use: the setting is read at each query. It replaces the
    // computed total.
    machine->profile().set("display.vidmem_reported", "1000000");
    ASSERT_EQ(dd->GetAvailableVidMem(&caps, &total, &free), DD_OK);
    EXPECT_EQ(total, 1000000u);
    machine->profile().set("display.vidmem_reported", "fail");
    // Failure codes are negative, so this accepts any error.
    EXPECT_LT(dd->GetAvailableVidMem(&caps, &total, &free), 0);
    DDSCAPS system{DDSCAPS_SYSTEMMEMORY};
    EXPECT_EQ(dd->GetAvailableVidMem(&system, &total, &free), DDERR_INVALIDCAPS);

    struct Case {
        const char* setting;
        HRESULT expected;
        DWORD hertz;
    };
    for (const Case& c : {Case{"auto", DD_OK, 60}, Case{"72", DD_OK, 72}, Case{"0", DD_OK, 0},
                          Case{"fail", DDERR_UNSUPPORTED, 0}}) {
        machine->profile().set("display.refresh_reported", c.setting);
        // A value that no row expects, so a call that succeeds without writing the result is
        // noticed.
        DWORD hertz = 12345;
        EXPECT_EQ(dd->GetMonitorFrequency(&hertz), c.expected) << c.setting;
        if (c.expected == DD_OK) {
            EXPECT_EQ(hertz, c.hertz) << c.setting;
        }
    }
    EXPECT_EQ(dd->Compact(), DD_OK);
    dd->Release();
}

TEST_F(ObjectTest, CapabilitiesNeedTheirRecordSizeAndTellTheDriversTruth) {
    IDirectDraw4* dd = directDraw4();
    DDCAPS hardware{}, emulation{};
    hardware.dwSize = emulation.dwSize = DDCAPS_SIZE;
    ASSERT_EQ(dd->GetCaps(&hardware, &emulation), DD_OK);
    EXPECT_EQ(hardware.dwCaps2, DWORD(DDCAPS2_CANRENDERWINDOWED));
    EXPECT_NE(hardware.dwCaps & DDCAPS_BLTSTRETCH, 0u);
    // The total comes from the display's own budget and not from a constant.
    EXPECT_EQ(hardware.dwVidMemTotal, DWORD(machine->display().totalVideoMemory()));
    // Emulation has no video memory to report.
    EXPECT_EQ(emulation.dwVidMemTotal, 0u);
    // The record is unchanged but for its size field, so the size alone causes the refusal.
    hardware.dwSize = 376;
    EXPECT_EQ(dd->GetCaps(&hardware, nullptr), DDERR_INVALIDPARAMS);
    // Either record may be left out, as the line above does with the second, but not both.
    EXPECT_EQ(dd->GetCaps(nullptr, nullptr), DDERR_INVALIDPARAMS);
    dd->Release();
}

TEST_F(ObjectTest, TheCooperativeLevelTestFailsWhileTheDisplayIsNotTheProgramsToUse) {
    IDirectDraw4* windowed = directDraw4();
    EXPECT_EQ(windowed->TestCooperativeLevel(), DD_OK);

    IDirectDraw4* dd = directDraw4(0x51, mainWindow);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 8, 0, 0), DD_OK);
    EXPECT_EQ(dd->TestCooperativeLevel(), DD_OK);
    // Nothing changed on the windowed object itself; the other object's exclusive mode makes its
    // test fail.
    EXPECT_LT(windowed->TestCooperativeLevel(), 0) << "another program holds the display";
    machine->display().loseFocus();
    EXPECT_LT(dd->TestCooperativeLevel(), 0);
    machine->display().gainFocus();
    EXPECT_EQ(dd->TestCooperativeLevel(), DD_OK);
    // Regaining the focus must also bring back the program's mode, without another SetDisplayMode.
    EXPECT_EQ(machine->display().mode(), (standin::machine::DisplayMode{640, 480, 8}));
    // Losing the display is a separate state from losing the focus, and it is tested on its own.
    machine->display().takeDisplay();
    EXPECT_LT(dd->TestCooperativeLevel(), 0);
    machine->display().giveDisplay();
    EXPECT_EQ(dd->TestCooperativeLevel(), DD_OK);

    dd->Release();
    EXPECT_EQ(windowed->TestCooperativeLevel(), DD_OK) << "the desktop mode is back";
    windowed->Release();
}

TEST_F(ObjectTest, WaitingForTheVerticalBlankJumpsToTheNextBeginOnTheVirtualClock) {
    IDirectDraw2* dd = directDraw2();
    // From 5000 us the wait ends at the first blank, 16666. The second wait starts exactly on that
    // blank and must go on to 33332 rather than return at once.
    machine->clock().advanceUs(5000);
    ASSERT_EQ(dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
    EXPECT_EQ(machine->clock().nowUs(), 16666u);
    ASSERT_EQ(dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
    EXPECT_EQ(machine->clock().nowUs(), 2 * 16666u);
    EXPECT_EQ(dd->WaitForVerticalBlank(4, nullptr), DDERR_INVALIDPARAMS);
    dd->Release();
}

TEST_F(ObjectTest, ObjectsLeftWhenTheirDirectDrawObjectGoesAreOrphansWhoseCallsFail) {
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* s = create(dd, plain(4, 4, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY));
    LPDIRECTDRAWCLIPPER clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    // The count reaches zero although a surface and a clipper exist, so neither of them holds a
    // reference to the object.
    EXPECT_EQ(dd->Release(), 0u);

    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    // Calls on an orphan return an error instead of reaching for the object that is gone.
    EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDOBJECT);
    // IsLost answers in its own terms: an orphan counts as lost, though this one was in system
    // memory.
    EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(s->SetClipper(clipper), DDERR_INVALIDOBJECT);
    EXPECT_EQ(clipper->SetHWnd(0, mainWindow), DDERR_INVALIDOBJECT);
    // The surface and the clipper; each still has the one reference the test holds.
    EXPECT_EQ(liveObjects().size(), 2u) << "orphans are live until released";
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(clipper->Release(), 0u);
    EXPECT_TRUE(liveObjects().empty());
}

TEST_F(ObjectTest, TheCallLogRecordsApiArgumentsAndResultWhileRecording) {
    IDirectDraw2* dd = directDraw2();
    standin::ddraw::recordCalls(true);
    // Fails on purpose, since the object is not exclusive; the log must keep failed calls with
    // their result.
    dd->SetDisplayMode(640, 480, 8, 0, 0);
    standin::ddraw::recordCalls(false);
    // Made after recording stops, so it must not appear. The single entry checked below shows
    // that, and also that the log stays readable.
    dd->Compact();
    const auto& calls = standin::ddraw::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, "IDirectDraw2::SetDisplayMode");
    // Numbers are logged in decimal and the flags, last in the list, in hexadecimal.
    EXPECT_EQ(calls[0].arguments, "640 480 8 0 0x0");
    EXPECT_EQ(calls[0].result, DDERR_NOEXCLUSIVEMODE);
    dd->Release();
}
