/*
 * Passes records with a wrong dwSize to DirectDraw calls and checks that the call is refused and
 * that two logs explain why. Each case is a closure making one call, stored with the result, the
 * call's name and the explanation expected. A single loop runs them with call recording on only
 * around the call, then compares the newest size record and the newest recorded call with the same
 * strings. The closures borrow the interfaces made at the start of the test, so those are released
 * only after the loop. A call with the right size at the end must add no complaint.
 */
#include "DirectDrawFixture.h"

#include <functional>
#include <string>

using namespace ddtest;

namespace {

class RecordSizeTest : public DirectDrawTest {};

// The record a call was refused for, as the event log and the call log give it.
struct WrongSize {
    const char* what;
    // Run later, inside the recording window. It captures the test's locals by reference, so it
    // must not outlive them.
    std::function<HRESULT()> call;
    HRESULT result;
    // The size record must read api, a space and says; the recorded call must end its arguments
    // with says in brackets.
    std::string api;
    std::string says; // field, value given, size expected
};

} // namespace

// A record whose size field holds another size than the interface takes (here mostly the sizes
// the records have in a 64-bit build) is refused, and both logs say which field, what it held
// and what it should.
TEST_F(RecordSizeTest, AWrongSizeIsRefusedAndNamedInBothLogs) {
    IDirectDraw2* dd = directDraw2();
    IDirectDraw4* dd4 = directDraw4();
    IDirectDrawSurface2* surface = create(dd, plain(8, 8));
    LPDIRECTDRAWCLIPPER clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);

    const WrongSize cases[] = {
        {"surface description",
         [&] {
             DDSURFACEDESC d = plain(4, 4);
             // Everything else in the description is usable, so the size is the only ground for
             // refusal.
             d.dwSize = 120;
             IDirectDrawSurface* made = nullptr;
             return dd->CreateSurface(&d, &made, nullptr);
         },
         DDERR_INVALIDPARAMS, "IDirectDraw2::CreateSurface",
         "DDSURFACEDESC.dwSize 120, expected DDSURFACEDESC_SIZE (108)"},
        {"second surface description",
         [&] {
             DDSURFACEDESC2 d = plain2(4, 4);
             d.dwSize = 136;
             IDirectDrawSurface4* made = nullptr;
             return dd4->CreateSurface(&d, &made, nullptr);
         },
         DDERR_INVALIDPARAMS, "IDirectDraw4::CreateSurface",
         "DDSURFACEDESC2.dwSize 136, expected DDSURFACEDESC2_SIZE (124)"},
        {"pixel format",
         [&] {
             DDSURFACEDESC d = plain(4, 4, DDSCAPS_OFFSCREENPLAIN, 16);
             // The outer dwSize stays right. The check has to reach the nested record, and the
             // logs must name that one.
             d.ddpfPixelFormat.dwSize = 40;
             IDirectDrawSurface* made = nullptr;
             return dd->CreateSurface(&d, &made, nullptr);
         },
         DDERR_INVALIDPARAMS, "IDirectDraw2::CreateSurface",
         "DDPIXELFORMAT.dwSize 40, expected DDPIXELFORMAT_SIZE (32)"},
        {"display mode",
         [&] {
             DDSURFACEDESC d{};
             // A genuine size, but of the newer description: 124 where this interface takes 108.
             d.dwSize = DDSURFACEDESC2_SIZE;
             return dd->GetDisplayMode(&d);
         },
         DDERR_INVALIDPARAMS, "IDirectDraw2::GetDisplayMode",
         "DDSURFACEDESC.dwSize 124, expected DDSURFACEDESC_SIZE (108)"},
        {"lock",
         [&] {
             // The size is left at zero, as when a caller forgets to fill it in.
             DDSURFACEDESC d{};
             return surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
         },
         DDERR_INVALIDPARAMS, "IDirectDrawSurface2::Lock",
         "DDSURFACEDESC.dwSize 0, expected DDSURFACEDESC_SIZE (108)"},
        {"blit effects",
         [&] {
             DDBLTFX fx{};
             fx.dwSize = 104;
             return surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
         },
         DDERR_INVALIDPARAMS, "IDirectDrawSurface2::Blt",
         "DDBLTFX.dwSize 104, expected DDBLTFX_SIZE (100)"},
        {"capabilities",
         [&] {
             DDCAPS caps{};
             caps.dwSize = 384;
             return dd->GetCaps(&caps, nullptr);
         },
         DDERR_INVALIDPARAMS, "IDirectDraw2::GetCaps",
         "DDCAPS.dwSize 384, expected DDCAPS_SIZE (380)"},
        {"clip list",
         [&] {
             RGNDATA list{};
             // Clip lists are refused with DDERR_INVALIDCLIPLIST, the one case here that does not
             // give DDERR_INVALIDPARAMS.
             list.rdh.dwSize = 40;
             list.rdh.iType = RDH_RECTANGLES;
             return clipper->SetClipList(&list, 0);
         },
         DDERR_INVALIDCLIPLIST, "IDirectDrawClipper::SetClipList",
         "RGNDATAHEADER.dwSize 40, expected sizeof(RGNDATAHEADER) (32)"},
    };
    for (const WrongSize& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the last recorded call can only be one this case made.
        standin::ddraw::clearCalls();
        standin::ddraw::recordCalls(true);
        // Size records pile up over the cases, so the count is compared with its value just before
        // the call: exactly one more.
        const size_t before = machine->log().recordsOf("size").size();
        EXPECT_EQ(c.call(), c.result);
        standin::ddraw::recordCalls(false);
        const auto sizes = machine->log().recordsOf("size");
        // An assertion and not an expectation, because back() on an empty list is undefined.
        ASSERT_EQ(sizes.size(), before + 1);
        EXPECT_EQ(sizes.back().text, c.api + " " + c.says);
        ASSERT_FALSE(standin::ddraw::calls().empty());
        const standin::ddraw::Call& logged = standin::ddraw::calls().back();
        EXPECT_EQ(logged.api, c.api);
        EXPECT_TRUE(logged.arguments.ends_with("(" + c.says + ")")) << logged.arguments;
        EXPECT_EQ(logged.result, c.result);
    }
    // A right size after a wrong one: nothing more is said.
    standin::ddraw::recordCalls(true);
    DDSURFACEDESC mode{};
    mode.dwSize = DDSURFACEDESC_SIZE;
    EXPECT_EQ(dd->GetDisplayMode(&mode), DD_OK);
    standin::ddraw::recordCalls(false);
    // The calls of the last case were not cleared, and they do contain "expected"; only the newest
    // entry is looked at.
    EXPECT_EQ(standin::ddraw::calls().back().arguments.find("expected"), std::string::npos);
    // Still one record for each case, so neither the setup nor the good call added one.
    EXPECT_EQ(machine->log().recordsOf("size").size(), std::size(cases));

    clipper->Release();
    surface->Release();
    dd4->Release();
    dd->Release();
}
