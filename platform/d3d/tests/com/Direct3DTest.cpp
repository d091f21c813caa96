/*
 * Checks the Direct3D object itself: which devices and z-buffer formats it lists, how the machine
 * profile changes those lists, and when creating devices, viewports and materials fails.
 * Enumeration results are copied into vectors by small callbacks and compared afterwards. Tests
 * that change the profile create a second Direct3D object after setting the keys and read the
 * lists from that one. Injected faults are armed by call name just before the call they should
 * fail, and reference counts on the fakes show who holds whom.
 */
#include "FakeDirectDraw.h"

#include <machine/Machine.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds copies of what the enumeration passes by pointer, so the tests can examine the
// descriptions after EnumDevices has returned.
struct Listed {
    GUID guid;
    std::string name;
    D3DDEVICEDESC hardware, software;
};

// The second string is the device's description and is ignored; the third is its name, which the
// tests print when a check fails.
HRESULT CALLBACK collect(GUID* guid, LPSTR, LPSTR name, LPD3DDEVICEDESC hw, LPD3DDEVICEDESC sw,
                         LPVOID context) {
    static_cast<std::vector<Listed>*>(context)->push_back({*guid, name, *hw, *sw});
    return D3DENUMRET_OK;
}

// Counts its calls through the context and asks to stop at once, so a count above 1 means the
// cancel was ignored.
HRESULT CALLBACK stopAtFirst(GUID*, LPSTR, LPSTR, LPD3DDEVICEDESC, LPD3DDEVICEDESC,
                             LPVOID context) {
    ++*static_cast<int*>(context);
    return D3DENUMRET_CANCEL;
}

HRESULT CALLBACK collectFormat(LPDDPIXELFORMAT format, LPVOID context) {
    static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*format);
    return D3DENUMRET_OK;
}

class Direct3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting comes before the Direct3D object is created, so profile keys or faults set by
        // an earlier test do not reach this one.
        standin::machine::Machine::resetForTest();
        ASSERT_EQ(standin::d3d::createDirect3D(&directDraw, "display", &d3d), D3D_OK);
    }
    void TearDown() override {
        // The pointer can be null here because the test of object lifetimes releases the object
        // itself and clears the pointer.
        if (d3d) d3d->Release();
    }
    std::vector<Listed> devices() {
        std::vector<Listed> listed;
        EXPECT_EQ(d3d->EnumDevices(collect, &listed), D3D_OK);
        return listed;
    }

    FakeDirectDraw directDraw;
    IDirect3D3* d3d = nullptr;
};

TEST_F(Direct3DTest, ListsTheProfilesDevicesNullFirstSoftwareThenHardware) {
    const std::vector<Listed> listed = devices();
    // The size is asserted before the entries are indexed, since the checks below read up to
    // listed[3].
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].guid, IID_IDirect3DNullDevice);
    EXPECT_EQ(listed[1].guid, IID_IDirect3DRGBDevice);
    EXPECT_EQ(listed[2].guid, IID_IDirect3DMMXDevice);
    EXPECT_EQ(listed[3].guid, IID_IDirect3DHALDevice);
    for (const Listed& d : listed) {
        EXPECT_EQ(d.hardware.dwSize, DWORD(D3DDEVICEDESC_SIZE)) << d.name;
        EXPECT_EQ(d.software.dwSize, DWORD(D3DDEVICEDESC_SIZE)) << d.name;
    }
    // Entries 1 and 2 are the software devices. A zero dwFlags in the hardware description marks
    // them as such, and their real capabilities are in the software description.
    for (int i : {1, 2}) {
        EXPECT_EQ(listed[i].hardware.dwFlags, 0u) << listed[i].name;
        EXPECT_TRUE(listed[i].software.dcmColorModel & D3DCOLOR_RGB) << listed[i].name;
    }
    // The two software devices differ here: the RGB one supports palettes with alpha, the MMX one
    // does not.
    EXPECT_TRUE(listed[1].software.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE);
    EXPECT_FALSE(listed[2].software.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE);

    const D3DDEVICEDESC& hal = listed[3].hardware;
    EXPECT_NE(hal.dwFlags, 0u);
    EXPECT_TRUE(hal.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_POW2);
    EXPECT_FALSE(hal.dpcTriCaps.dwTextureCaps &
                 (D3DPTEXTURECAPS_SQUAREONLY | D3DPTEXTURECAPS_ALPHAPALETTE));
    EXPECT_FALSE(hal.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_ZBUFFERLESSHSR);
}

TEST_F(Direct3DTest, TheCallbackStopsTheListAndTheProfileChoosesTheDevices) {
    int calls = 0;
    // Cancelling from the callback ends the list early but is not an error, so EnumDevices still
    // returns D3D_OK.
    EXPECT_EQ(d3d->EnumDevices(stopAtFirst, &calls), D3D_OK);
    EXPECT_EQ(calls, 1);

    // The profile value decides both which devices exist and their order, and the space after the
    // comma is not part of a name.
    standin::machine::Machine::current().profile().set("d3d.devices", "hal, ref");
    IDirect3D3* other = nullptr;
    ASSERT_EQ(standin::d3d::createDirect3D(&directDraw, "display", &other), D3D_OK);
    std::vector<Listed> listed;
    other->EnumDevices(collect, &listed);
    other->Release();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].guid, IID_IDirect3DHALDevice);
    EXPECT_EQ(listed[1].guid, IID_IDirect3DRefDevice);
}

TEST_F(Direct3DTest, FindDeviceAnswersByGuidWithBothDescriptions) {
    D3DFINDDEVICESEARCH search{};
    search.dwSize = D3DFINDDEVICESEARCH_SIZE;
    search.dwFlags = D3DFDS_GUID;
    search.guid = IID_IDirect3DHALDevice;
    D3DFINDDEVICERESULT result{};
    result.dwSize = D3DFINDDEVICERESULT_SIZE;
    ASSERT_EQ(d3d->FindDevice(&search, &result), D3D_OK);
    EXPECT_EQ(result.guid, IID_IDirect3DHALDevice);
    EXPECT_NE(result.ddHwDesc.dwFlags, 0u);
    EXPECT_EQ(result.ddSwDesc.dwSize, DWORD(D3DDEVICEDESC_SIZE));

    // This is a valid GUID, but it names an interface and not a device, so the search finds
    // nothing.
    search.guid = IID_IDirect3D3;
    EXPECT_EQ(d3d->FindDevice(&search, &result), DDERR_NOTFOUND);
    search.guid = IID_IDirect3DHALDevice;
    // The guid is valid again at this point, so the wrong result size is the sole reason for the
    // refusal.
    result.dwSize = 520;
    EXPECT_EQ(d3d->FindDevice(&search, &result), DDERR_INVALIDPARAMS);
    result.dwSize = D3DFINDDEVICERESULT_SIZE;
    // Size and guid are both right again, so E_FAIL can come only from the injected fault.
    standin::machine::Machine::current().faults().failNext("IDirect3D3::FindDevice", E_FAIL);
    EXPECT_EQ(d3d->FindDevice(&search, &result), E_FAIL);
}

TEST_F(Direct3DTest, ZBufferFormatsPerDeviceInProfileOrder) {
    // Reduces each format to its flags and depth in bits and keeps the order, so a whole list can
    // be compared in one expectation. The size field is checked on the way.
    const auto depths = [&](const GUID& device) {
        std::vector<DDPIXELFORMAT> formats;
        EXPECT_EQ(d3d->EnumZBufferFormats(device, collectFormat, &formats), D3D_OK);
        std::vector<std::pair<DWORD, DWORD>> out;
        for (const DDPIXELFORMAT& f : formats) {
            EXPECT_EQ(f.dwSize, DWORD(DDPIXELFORMAT_SIZE));
            out.push_back({f.dwFlags, f.dwZBufferBitDepth});
        }
        return out;
    };
    using Formats = std::vector<std::pair<DWORD, DWORD>>;
    EXPECT_EQ(
        depths(IID_IDirect3DHALDevice),
        (Formats{{DDPF_ZBUFFER, 16}, {DDPF_ZBUFFER | DDPF_STENCILBUFFER, 32}, {DDPF_ZBUFFER, 32}}));
    // The software device lists the two plain depth formats and lacks the stencil format that the
    // hardware device offers between them.
    EXPECT_EQ(depths(IID_IDirect3DRGBDevice), (Formats{{DDPF_ZBUFFER, 16}, {DDPF_ZBUFFER, 32}}));
    std::vector<DDPIXELFORMAT> none;
    EXPECT_EQ(d3d->EnumZBufferFormats(IID_IDirect3D3, collectFormat, &none), DDERR_NOTFOUND);
}

TEST_F(Direct3DTest, TheProfileGivesAKindItsCapsColourModelAndZFormats) {
    standin::machine::Profile& profile = standin::machine::Machine::current().profile();
    // The value is taken as a bit mask: 0x22 is 0x2 for POW2 plus 0x20 for SQUAREONLY, which is
    // what the triangle caps must show below.
    profile.set("d3d.texturecaps.hal", "0x22");
    profile.set("d3d.rastercaps.hal", "0x8010");
    profile.set("d3d.colormodel.mmx", "mono");
    profile.set("d3d.colormodel.rgb", "rgb, mono");
    profile.set("d3d.zformats.hal", "z24, z16");
    // The new object is created after all the keys are set, so that its lists reflect them.
    IDirect3D3* other = nullptr;
    ASSERT_EQ(standin::d3d::createDirect3D(&directDraw, "display", &other), D3D_OK);
    std::vector<Listed> listed;
    other->EnumDevices(collect, &listed);
    std::vector<DDPIXELFORMAT> zFormats;
    other->EnumZBufferFormats(IID_IDirect3DHALDevice, collectFormat, &zFormats);
    other->Release();

    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[1].software.dcmColorModel, DWORD(D3DCOLOR_RGB | D3DCOLOR_MONO));
    EXPECT_EQ(listed[2].software.dcmColorModel, DWORD(D3DCOLOR_MONO));
    const D3DDEVICEDESC& hal = listed[3].hardware;
    EXPECT_EQ(hal.dpcTriCaps.dwTextureCaps,
              DWORD(D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY));
    EXPECT_EQ(hal.dpcTriCaps.dwRasterCaps, DWORD(D3DPRASTERCAPS_ZBUFFERLESSHSR | 0x10));
    // A single raster caps key sets the value for lines as well as for triangles.
    EXPECT_EQ(hal.dpcLineCaps.dwRasterCaps, hal.dpcTriCaps.dwRasterCaps);
    EXPECT_EQ(hal.dcmColorModel, DWORD(D3DCOLOR_RGB));
    EXPECT_EQ(listed[1].software.dpcTriCaps.dwRasterCaps, DWORD(D3DPRASTERCAPS_ZTEST))
        << "kinds without keys keep their defaults";

    ASSERT_EQ(zFormats.size(), 2u);
    EXPECT_EQ(zFormats[0].dwFlags, DWORD(DDPF_ZBUFFER));
    EXPECT_EQ(zFormats[0].dwZBufferBitDepth, 24u);
    // The mask follows from the name in the profile: z24 gives 24 low bits, 0x00FFFFFF. Being
    // listed before z16 there, it also comes first here.
    EXPECT_EQ(zFormats[0].dwZBitMask, 0x00FFFFFFu);

    // A colour model name that is not recognised is reported when the object is created, as an
    // exception and not as an HRESULT.
    profile.set("d3d.colormodel.mmx", "grey");
    EXPECT_THROW(standin::d3d::createDirect3D(&directDraw, "display", &other), std::runtime_error);
}

TEST_F(Direct3DTest, CreateDeviceRefusesTargetsTheDeviceCannotRenderInto) {
    // Each refused case breaks a single requirement and keeps the others, so the expected code
    // points to one cause. The last two cases are accepted.
    struct Case {
        const char* what;
        GUID device;
        standin::machine::PixelFormat format;
        DWORD caps;
        HRESULT expected;
    };
    const standin::machine::PixelFormat rgb16 = standin::machine::PixelFormat::rgb565();
    const Case cases[] = {
        {"unknown device", IID_IDirect3D3, rgb16, DDSCAPS_3DDEVICE, DDERR_NOTFOUND},
        {"no 3D caps", IID_IDirect3DRGBDevice, rgb16, DDSCAPS_OFFSCREENPLAIN, DDERR_INVALIDCAPS},
        {"4 bits", IID_IDirect3DRGBDevice, standin::machine::PixelFormat::indexed(4), DDSCAPS_3DDEVICE,
         DDERR_INVALIDPIXELFORMAT},
        {"hardware in system memory", IID_IDirect3DHALDevice, rgb16,
         DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY, D3DERR_INVALID_DEVICE},
        {"software, 8 bits", IID_IDirect3DRGBDevice, standin::machine::PixelFormat::indexed(8),
         DDSCAPS_3DDEVICE, D3D_OK},
        {"hardware in video memory", IID_IDirect3DHALDevice, rgb16,
         DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY, D3D_OK},
    };
    for (const Case& c : cases) {
        FakeSurface target(8, 8, c.format, c.caps);
        IDirect3DDevice3* device = nullptr;
        EXPECT_EQ(d3d->CreateDevice(c.device, &target, &device, nullptr), c.expected) << c.what;
        // The fake starts with one reference of its own and a successful device adds a second. A
        // refused creation must leave the count at 1.
        EXPECT_EQ(target.references, c.expected == D3D_OK ? 2u : 1u) << c.what;
        if (device) device->Release();
        // The target is a local object, so the device must have given its reference back before
        // the loop pass ends.
        EXPECT_EQ(target.references, 1u) << c.what;
    }

    FakeSurface target(8, 8, rgb16, DDSCAPS_3DDEVICE);
    IDirect3DDevice3* device = nullptr;
    // The fault is used up by the next call. The creation after it therefore reaches the check for
    // a lost target and returns a different error.
    standin::machine::Machine::current().faults().failNext("IDirect3D3::CreateDevice", E_OUTOFMEMORY);
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, &target, &device, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(device, nullptr);
    target.isLost = true;
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, &target, &device, nullptr),
              DDERR_SURFACELOST);
}

TEST_F(Direct3DTest, CreationPointsAndQueriesFailOnRequest) {
    standin::machine::Faults& faults = standin::machine::Machine::current().faults();
    // Starts as a non-null dummy to show that a failed creation clears the output pointer.
    IDirect3DViewport3* viewport = reinterpret_cast<IDirect3DViewport3*>(1);
    faults.failNext("IDirect3D3::CreateViewport", E_OUTOFMEMORY);
    EXPECT_EQ(d3d->CreateViewport(&viewport, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(viewport, nullptr);
    // The second argument is the outer object for COM aggregation. Any non-null pointer would do
    // here, because aggregation is refused.
    EXPECT_EQ(d3d->CreateViewport(&viewport, reinterpret_cast<IUnknown*>(d3d)),
              DDERR_INVALIDPARAMS);

    IDirect3DMaterial3* material = nullptr;
    faults.failNext("IDirect3D3::CreateMaterial", E_OUTOFMEMORY);
    EXPECT_EQ(d3d->CreateMaterial(&material, nullptr), E_OUTOFMEMORY);

    LPVOID again = nullptr;
    faults.failNext("IDirect3D3::QueryInterface", E_NOINTERFACE);
    EXPECT_EQ(d3d->QueryInterface(IID_IDirect3D3, &again), E_NOINTERFACE);
    // The same query succeeds right after the injected failure, which shows that a fault affects
    // one call. It returns the same object with an added reference, released below.
    ASSERT_EQ(d3d->QueryInterface(IID_IDirect3D3, &again), D3D_OK);
    EXPECT_EQ(again, d3d);
    static_cast<IDirect3D3*>(again)->Release();
}

TEST_F(Direct3DTest, TheObjectHoldsItsDirectDrawObjectAndTheDeviceHoldsTheObject) {
    // One reference is the fake's own and the other belongs to the Direct3D object made in the
    // set-up.
    EXPECT_EQ(directDraw.references, 2u);
    TargetWithDepth surfaces;
    IDirect3DDevice3* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, &surfaces.target, &device, nullptr),
              D3D_OK);
    d3d->Release();
    // The test has given up its reference, so the pointer is cleared to keep the tear-down from
    // releasing it a second time.
    d3d = nullptr;
    EXPECT_EQ(directDraw.references, 2u) << "the device keeps the Direct3D object alive";

    IDirect3D3* fromDevice = nullptr;
    ASSERT_EQ(device->GetDirect3D(&fromDevice), D3D_OK);
    ASSERT_NE(fromDevice, nullptr);
    // GetDirect3D added a reference for the caller. Releasing it leaves 1, the reference the
    // device holds.
    EXPECT_EQ(fromDevice->Release(), 1u);
    IDirectDrawSurface4* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(&target), D3D_OK);
    EXPECT_EQ(target, &surfaces.target);
    // The three references are the fake's own, the device's, and the one GetRenderTarget added for
    // the caller.
    EXPECT_EQ(surfaces.target.references, 3u);
    target->Release();

    // This last release unwinds the chain: the device lets go of the target and of the Direct3D
    // object, which in turn lets go of the DirectDraw object.
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(surfaces.target.references, 1u);
    EXPECT_EQ(directDraw.references, 1u);
}

} // namespace
