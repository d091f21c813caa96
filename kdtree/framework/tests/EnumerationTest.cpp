#include "D3DEnum.h"
#include "EnumMachine.h"

#include <kernel32/Modules.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each driver as "name: device, device, ..." with the current device marked '*'.
std::vector<std::string> Listing() {
    std::vector<std::string> lines;
    for (const D3DEnum_Driver* driver = D3DEnum_FirstDriver(); driver; driver = driver->next) {
        std::string line = std::string(driver->name) + ":";
        // The default machine gives "display: RGB Emulation, MMX Emulation, Direct3D HAL*".
        for (const D3DEnum_Device* device = driver->devices; device; device = device->next)
            line += std::string(device == driver->devices ? " " : ", ") + device->name +
                    (device == driver->currentDevice ? "*" : "");
        lines.push_back(line);
    }
    return lines;
}

// The selection as "driver/device", "-" for none.
std::string Selection() {
    D3DEnum_Driver* driver = nullptr;
    D3DEnum_Device* device = nullptr;
    // With no selection the call fails and both pointers stay null, so they must not be read.
    if (FAILED(D3DEnum_GetSelection(&driver, &device))) return "-";
    return std::string(driver->name) + "/" + device->name;
}

// A failing result from the filter keeps the device off the list.
HRESULT RejectEveryDevice(DDCAPS*, D3DDEVICEDESC*) {
    return E_FAIL;
}

// The second description is longer than a driver record holds, so the test of the records can see
// it cut.
const char* kTwoDrivers =
    "display|Primary Display Driver|0x80000;accel|Accelerator board of the machine, made of parts|0|640x480x16";

// One row of the table below: how the machine is set up, what is asked of it and what must come
// out.
struct Machine {
    const char* what;
    ProfileKeys keys;
    std::function<void(standin::machine::Machine&)> arrange; // faults and module changes
    D3DEnum_DeviceFilter filter;
    DWORD pick;          // a further D3DEnum_PickDefault with these flags, when not 0
    HRESULT result;      // of the enumeration, or of that pick
    std::string selected;
    // Compared only when a driver is selected, so in rows that expect "-" the value has no effect.
    bool windowed;
    std::vector<std::string> listing;
};

const std::vector<std::string> kDefaultListing = {
    "display: RGB Emulation, MMX Emulation, Direct3D HAL*"};
// After a pick of the RGB device.
const std::vector<std::string> kRgbListing = {
    "display: RGB Emulation*, MMX Emulation, Direct3D HAL"};

} // namespace

TEST(Enumeration, MachinesGiveTheirListsAndDefaultChoice) {
    // The rows change one or two things against the default machine. Several name a "null" device
    // among the keys, and the expected listings show that it is left out. In the rows whose modes
    // are 8 and 32 bits deep none fits the desktop, so the chosen device does not run in a window.
    // Where a pick finds no device of the kind asked for, the earlier selection must survive.
    const std::vector<Machine> machines = {
        {"default machine", {}, nullptr, nullptr, 0, S_OK, "display/Direct3D HAL", true,
         kDefaultListing},
        {"software only", {}, nullptr, nullptr, PICK_SOFTWAREONLY, S_OK, "display/RGB Emulation",
         true, kRgbListing},
        {"full screen only", {}, nullptr, nullptr, PICK_FULLSCREENONLY, S_OK,
         "display/Direct3D HAL", false, kDefaultListing},
        {"no mode at the desktop depth",
         {{"display.modes", "640x480x8,640x480x32"}, {"d3d.devices", "null,rgb,hal"}}, nullptr,
         nullptr, 0, S_OK, "display/Direct3D HAL", false,
         {"display: RGB Emulation, Direct3D HAL*"}},
        {"software only, no mode at the desktop depth",
         {{"display.modes", "640x480x8,640x480x32"}, {"d3d.devices", "null,rgb,hal"}}, nullptr,
         nullptr, PICK_SOFTWAREONLY, S_OK, "display/RGB Emulation", false,
         {"display: RGB Emulation*, Direct3D HAL"}},
        {"hidden extended enumeration", {},
         [](standin::machine::Machine&) { standin::kernel32::hideExport("DDraw.dll", "DirectDrawEnumerateExA"); },
         nullptr, 0, S_OK, "display/Direct3D HAL", true, kDefaultListing},
        {"secondary driver", {{"ddraw.drivers", kTwoDrivers}}, nullptr, nullptr, 0, S_OK,
         "display/Direct3D HAL", true, {kDefaultListing[0], "accel: Direct3D HAL*"}},
        {"secondary HAL", {{"ddraw.drivers", kTwoDrivers}}, nullptr, nullptr, PICK_SECONDARYHAL,
         S_OK, "accel/Direct3D HAL", false, {kDefaultListing[0], "accel: Direct3D HAL*"}},
        {"primary HAL", {{"ddraw.drivers", kTwoDrivers}}, nullptr, nullptr,
         PICK_PRIMARYHAL | PICK_SOFTWAREONLY, S_OK, "display/Direct3D HAL", true,
         {kDefaultListing[0], "accel: Direct3D HAL*"}},
        {"RGB device", {}, nullptr, nullptr, PICK_RGBDEVICE, S_OK, "display/RGB Emulation", true,
         kRgbListing},
        {"MMX is no kind to ask for", {{"d3d.devices", "mmx"}}, nullptr, nullptr,
         PICK_RGBDEVICE | PICK_REFDEVICE | PICK_PRIMARYHAL | PICK_SECONDARYHAL,
         ENUMERR_DEVICENOTFOUND, "display/MMX Emulation", true, {"display: MMX Emulation*"}},
        {"no reference device", {}, nullptr, nullptr, PICK_REFDEVICE, ENUMERR_DEVICENOTFOUND,
         "display/Direct3D HAL", true, kDefaultListing},
        {"reference device", {{"d3d.devices", "ref,hal"}}, nullptr, nullptr, PICK_REFDEVICE, S_OK,
         "display/Reference Rasterizer", true, {"display: Reference Rasterizer*, Direct3D HAL"}},
        {"filter rejects all", {{"d3d.devices", "null,rgb,ref,hal"}}, nullptr, RejectEveryDevice,
         0, ENUMERR_TRYREFRAST, "-", false, {}},
        {"devices without modes", {{"d3d.devices", "null,rgb,ref,hal"}},
         [](standin::machine::Machine& m) {
             // Ten failures are more than the four devices of this machine can use up, so none of
             // them gets a mode.
             m.faults().failNext("IDirectDraw4::EnumDisplayModes", DDERR_GENERIC, 10);
         },
         nullptr, 0, ENUMERR_NOCOMPATIBLE, "-", false, {}},
        {"devices without modes, no reference", {{"d3d.devices", "rgb,hal"}},
         [](standin::machine::Machine& m) {
             m.faults().failNext("IDirectDraw4::EnumDisplayModes", DDERR_GENERIC, 10);
         },
         nullptr, 0, ENUMERR_TRYREFRAST, "-", false, {}},
        {"only non-RGB software", {{"d3d.devices", "mmx"}, {"d3d.colormodel.mmx", "mono"}},
         nullptr, nullptr, 0, S_OK, "display/MMX Emulation", true, {"display: MMX Emulation*"}},
        {"the last hardware device with modes wins",
         {{"ddraw.drivers", kTwoDrivers}, {"d3d.devices.accel", "hal,hal,hal"}},
         [](standin::machine::Machine& m) {
             // The display's three devices and accel's first two take calls one to five, so the
             // sixth hits accel's third HAL. It drops out of the listing, and the second becomes
             // accel's current device.
             m.faults().failNth("IDirectDraw4::EnumDisplayModes", 6, DDERR_GENERIC);
         },
         nullptr, 0, S_OK, "display/Direct3D HAL", true,
         {kDefaultListing[0], "accel: Direct3D HAL, Direct3D HAL*"}},
        {"display mode unreadable",
         {},
         [](standin::machine::Machine& m) {
             // With the current mode unknown no device can be matched to the desktop, so the
             // choice falls back to full screen while the lists stay the same.
             m.faults().failNext("IDirectDraw4::GetDisplayMode", DDERR_GENERIC, 10);
             m.faults().failNext("IDirectDraw::GetDisplayMode", DDERR_GENERIC, 10);
         },
         nullptr, 0, S_OK, "display/Direct3D HAL", false, kDefaultListing},
    };
    for (const Machine& c : machines) {
        SCOPED_TRACE(c.what);
        standin::machine::Machine& m = StartMachine(c.keys);
        // Faults must be set after StartMachine, which resets the machine, and before the
        // enumeration that should meet them.
        if (c.arrange) c.arrange(m);
        HRESULT result = D3DEnum_EnumerateDevices(c.filter);
        if (c.pick) {
            // A row with a pick expects the plain enumeration to succeed first; its result field
            // then speaks of the pick.
            EXPECT_EQ(result, S_OK);
            result = D3DEnum_PickDefault(c.pick);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Selection(), c.selected);
        if (g_SelectedDriver) {
            EXPECT_EQ(bool(g_SelectedDriver->currentDevice->windowed), c.windowed);
        }
        EXPECT_EQ(Listing(), c.listing);
        // These outcomes are reported through the result alone, without a message box.
        EXPECT_TRUE(BoxTexts().empty());
    }
}

TEST(Enumeration, RecordsHoldWhatThePlatformReported) {
    StartMachine({{"ddraw.drivers", kTwoDrivers}});
    ASSERT_EQ(D3DEnum_EnumerateDevices(nullptr), S_OK);

    const D3DEnum_Driver* primary = D3DEnum_FirstDriver();
    ASSERT_TRUE(primary && primary->next);
    // The primary driver has no GUID of its own, so its pointer is null and the stored GUID is
    // zero.
    EXPECT_EQ(primary->guidPtr, nullptr);
    EXPECT_EQ(primary->guid, GUID{});
    EXPECT_STREQ(primary->description, "Primary Display Driver");
    EXPECT_EQ(primary->hardwareCaps.dwSize, DWORD(DDCAPS_SIZE));
    EXPECT_EQ(primary->emulationCaps.dwSize, DWORD(DDCAPS_SIZE));
    EXPECT_TRUE(primary->hardwareCaps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED);
    EXPECT_EQ(primary->monitor, nullptr);

    const D3DEnum_Driver* secondary = primary->next;
    // The pointer leads into the record itself, so a record copied byte for byte would still point
    // at the old one.
    EXPECT_EQ(secondary->guidPtr, &secondary->guid);
    EXPECT_NE(secondary->guid, GUID{});
    EXPECT_EQ(std::string(secondary->description), "Accelerator board of the machine, made ")
        << "39 characters kept";

    const D3DEnum_Device* rgb = primary->devices;
    EXPECT_EQ(rgb->guid, IID_IDirect3DRGBDevice);
    EXPECT_EQ(rgb->guidPtr, &rgb->guid);
    EXPECT_STREQ(rgb->name, "RGB Emulation") << "the name, not the description";
    EXPECT_FALSE(rgb->hardware);
    EXPECT_EQ(rgb->deviceDesc.dcmColorModel, DWORD(D3DCOLOR_RGB));
    EXPECT_TRUE(rgb->desktopCompatible);
    EXPECT_TRUE(rgb->windowed) << "the primary driver's devices run in a window";
    // The default devices come as RGB, MMX and HAL, so the third one is the HAL.
    const D3DEnum_Device* hal = rgb->next->next;
    EXPECT_TRUE(hal->hardware);
    EXPECT_NE(hal->deviceDesc.dwFlags, 0u);

    // Every mode of the display, in its order; 640 x 480 x 16 is current though not first.
    int count = 0;
    for (const D3DEnum_Mode* mode = hal->modes; mode; mode = mode->next) ++count;
    EXPECT_EQ(count, 16);
    // The text is width, height and bits per pixel, and the first reported mode heads the list.
    EXPECT_STREQ(hal->modes->text, "320 x 200 x 8");
    EXPECT_EQ(hal->modes->surfaceDesc.dwSize, DWORD(DDSURFACEDESC2_SIZE));
    EXPECT_STREQ(hal->currentMode->text, "640 x 480 x 16");
    EXPECT_EQ(hal->currentMode->surfaceDesc.dwWidth, 640u);

    // A driver that cannot render in a window: its devices are marked by the later marking,
    // yet never run windowed.
    const D3DEnum_Device* secondaryHal = secondary->devices;
    EXPECT_FALSE(secondaryHal->windowed);
    EXPECT_TRUE(secondaryHal->desktopCompatible);
}

TEST(Enumeration, TheFirstModeIsCurrentWithoutSixForEightyBySixteen) {
    StartMachine({{"display.modes", "800x600x16,640x480x32,1024x768x16"}});
    ASSERT_EQ(D3DEnum_EnumerateDevices(nullptr), S_OK);
    // All three numbers must match: 640 x 480 x 32 is on the list but has the wrong depth, so the
    // choice falls to the head of the list.
    EXPECT_STREQ(g_SelectedDriver->currentDevice->currentMode->text, "800 x 600 x 16");
}

TEST(Enumeration, WithoutTheModuleOneBoxAndNoLists) {
    StartMachine();
    // Has to follow StartMachine, which loads the module.
    standin::kernel32::unloadModule("DDraw.dll");
    EXPECT_EQ(D3DEnum_EnumerateDevices(nullptr), ENUMERR_NODDRAWDLL);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error in function 'D3DEnum_EnumerateDevices'\n"
                                                   "Cannot load file 'ddraw.dll'"});
    EXPECT_TRUE(BoxesArePlainErrors());
    EXPECT_EQ(D3DEnum_FirstDriver(), nullptr);
    // The failure is reported even when the caller wants neither pointer.
    EXPECT_EQ(D3DEnum_GetSelection(nullptr, nullptr), ENUMERR_FAILED);
}

TEST(Enumeration, ADriverWhoseInterfacesFailIsSkippedAfterItsBox) {
    struct Fault {
        // The operation that is made to fail, and the box text expected for it.
        const char* op;
        const char* box;
    };
    const Fault faults[] = {
        {"DirectDrawCreate", "Error in function 'directDrawEnumCallbackEx'\n"
                             "Function 'DirectDrawCreate' failed"},
        {"QueryInterface(IID_IDirectDraw4)", "Error in function 'directDrawEnumCallbackEx'\n"
                                             "Function 'QueryInterface' failed\n"
                                             "Could not query 'IDirectDraw4' interface"},
        {"QueryInterface(IID_IDirect3D3)", "Error in function 'directDrawEnumCallbackEx'\n"
                                           "Function 'QueryInterface' failed\n"
                                           "Could not query 'IDirect3D3' interface"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.op);
        standin::machine::Machine& m = StartMachine({{"ddraw.drivers", kTwoDrivers}});
        // The first call of each operation serves the primary driver, so failing the second hits
        // the accelerator board.
        m.faults().failNth(f.op, 2, DDERR_GENERIC);
        EXPECT_EQ(D3DEnum_EnumerateDevices(nullptr), S_OK);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{f.box});
        EXPECT_TRUE(BoxesArePlainErrors());
        // The enumeration goes on as if the machine had the primary driver alone.
        EXPECT_EQ(Listing(), kDefaultListing);
        EXPECT_EQ(Selection(), "display/Direct3D HAL");
    }
}

TEST(Enumeration, AnAllocationFailureEndsItsLevelAndKeepsWhatWasListed) {
    // The driver record, the RGB device and its first two modes; the third mode fails.
    StartMachine().faults().failNth("alloc", 5, E_OUTOFMEMORY);
    ASSERT_EQ(D3DEnum_EnumerateDevices(nullptr), S_OK);
    // Only the RGB device's mode list is cut short; the devices after it are still listed and the
    // HAL is still chosen.
    EXPECT_EQ(Listing(), kDefaultListing);
    const D3DEnum_Device* rgb = D3DEnum_FirstDriver()->devices;
    ASSERT_TRUE(rgb->modes && rgb->modes->next);
    // The two modes made before the failure stay in the list.
    EXPECT_EQ(rgb->modes->next->next, nullptr);

    // A device record that cannot be had ends the driver's device list.
    StartMachine().faults().failNth("alloc", 19, E_OUTOFMEMORY);
    // The driver record, the RGB device and its sixteen modes take 18 allocations, so the
    // nineteenth is the record of the MMX device.
    ASSERT_EQ(D3DEnum_EnumerateDevices(nullptr), S_OK);
    // The HAL after it is not reached either, which leaves the RGB device as the current one.
    EXPECT_EQ(Listing(), std::vector<std::string>{"display: RGB Emulation*"});
}

TEST(Enumeration, GetSelectionWritesOnlyTheOutParametersGiven) {
    StartMachine();
    ASSERT_EQ(D3DEnum_EnumerateDevices(nullptr), S_OK);
    // With both pointers null the call still tells whether there is a selection.
    EXPECT_EQ(D3DEnum_GetSelection(nullptr, nullptr), S_OK);
    D3DEnum_Device* device = nullptr;
    EXPECT_EQ(D3DEnum_GetSelection(nullptr, &device), S_OK);
    EXPECT_EQ(device, g_SelectedDriver->currentDevice);
}
