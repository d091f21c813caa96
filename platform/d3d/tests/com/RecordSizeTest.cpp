/*
 * Runs a table of calls that each pass one record with a wrong dwSize, and checks both the result
 * and the log text. The lambdas capture the objects by reference and run only in the loop at the
 * end, so those objects must stay alive until then. Apart from the size, the Set and Create calls
 * get plausible records, which leaves the size as the reason for the refusal.
 */
#include "DeviceFixture.h"

#include <functional>
#include <string>

namespace {

using RecordSizeTest = DeviceFixture;

// Every record of the 3D interfaces with a size field is refused at another size, and the event
// log says which field, what it held and what it should.
TEST_F(RecordSizeTest, AWrongSizeIsRefusedAndNamedInTheEventLog) {
    IDirect3DMaterial3* material = nullptr;
    ASSERT_EQ(d3d->CreateMaterial(&material, nullptr), D3D_OK);
    IDirect3DLight* light = nullptr;
    ASSERT_EQ(d3d->CreateLight(&light, nullptr), D3D_OK);
    // This description has the right size and creates the buffer used below. A later case copies
    // it and changes only dwSize.
    D3DVERTEXBUFFERDESC bufferDesc{D3DVERTEXBUFFERDESC_SIZE, 0, D3DFVF_VERTEX, 4};
    IDirect3DVertexBuffer* buffer = nullptr;
    ASSERT_EQ(d3d->CreateVertexBuffer(&bufferDesc, &buffer, 0, nullptr), D3D_OK);

    const struct {
        std::function<HRESULT()> call;
        // The exact log text, which names interface, method, record and field, then the value
        // found and the value expected.
        std::string says;
    } cases[] = {
        {[&] {
             D3DMATERIAL m{};
             m.dwSize = 88;
             return material->SetMaterial(&m);
         },
         "IDirect3DMaterial3::SetMaterial D3DMATERIAL.dwSize 88, expected D3DMATERIAL_SIZE (80)"},
        {[&] {
             D3DMATERIAL m{};
             // The Get calls read dwSize as input too, so a zeroed record is refused with the
             // found value 0.
             return material->GetMaterial(&m);
         },
         "IDirect3DMaterial3::GetMaterial D3DMATERIAL.dwSize 0, expected D3DMATERIAL_SIZE (80)"},
        {[&] {
             D3DLIGHT2 l{};
             l.dwSize = 72;
             // A valid light type is set so that the size is the only thing wrong.
             l.dltType = D3DLIGHT_POINT;
             return light->SetLight(&l);
         },
         "IDirect3DLight::SetLight D3DLIGHT2.dwSize 72, expected D3DLIGHT2_SIZE (80)"},
        {[&] {
             D3DLIGHT2 l{};
             l.dwSize = 72;
             return light->GetLight(&l);
         },
         "IDirect3DLight::GetLight D3DLIGHT2.dwSize 72, expected D3DLIGHT2_SIZE (80)"},
        {[&] {
             D3DVIEWPORT2 v = viewportData(0, 0, 8, 8);
             v.dwSize = 48;
             return viewport->SetViewport2(&v);
         },
         "IDirect3DViewport3::SetViewport2 D3DVIEWPORT2.dwSize 48, expected D3DVIEWPORT2_SIZE "
         "(44)"},
        {[&] {
             D3DVIEWPORT2 v{};
             v.dwSize = 48;
             return viewport->GetViewport2(&v);
         },
         "IDirect3DViewport3::GetViewport2 D3DVIEWPORT2.dwSize 48, expected D3DVIEWPORT2_SIZE "
         "(44)"},
        {[&] {
             D3DVERTEXBUFFERDESC d = bufferDesc;
             d.dwSize = 24;
             IDirect3DVertexBuffer* made = nullptr;
             return d3d->CreateVertexBuffer(&d, &made, 0, nullptr);
         },
         "IDirect3D3::CreateVertexBuffer D3DVERTEXBUFFERDESC.dwSize 24, expected "
         "D3DVERTEXBUFFERDESC_SIZE (16)"},
        {[&] {
             D3DVERTEXBUFFERDESC d{};
             return buffer->GetVertexBufferDesc(&d);
         },
         "IDirect3DVertexBuffer::GetVertexBufferDesc D3DVERTEXBUFFERDESC.dwSize 0, expected "
         "D3DVERTEXBUFFERDESC_SIZE (16)"},
        {[&] {
             // FindDevice takes two sized records. Here the search is wrong and the result right,
             // and the next case reverses them, so the log must name the one at fault.
             D3DFINDDEVICESEARCH search{};
             search.dwSize = 96;
             D3DFINDDEVICERESULT result{};
             result.dwSize = D3DFINDDEVICERESULT_SIZE;
             return d3d->FindDevice(&search, &result);
         },
         "IDirect3D3::FindDevice D3DFINDDEVICESEARCH.dwSize 96, expected "
         "D3DFINDDEVICESEARCH_SIZE (92)"},
        {[&] {
             D3DFINDDEVICESEARCH search{};
             search.dwSize = D3DFINDDEVICESEARCH_SIZE;
             D3DFINDDEVICERESULT result{};
             result.dwSize = 528;
             return d3d->FindDevice(&search, &result);
         },
         "IDirect3D3::FindDevice D3DFINDDEVICERESULT.dwSize 528, expected "
         "D3DFINDDEVICERESULT_SIZE (524)"},
        {[&] {
             D3DDEVICEDESC hardware{}, emulation{};
             // The first description is right and the second wrong, which shows that GetCaps
             // checks both and not just the first.
             hardware.dwSize = D3DDEVICEDESC_SIZE;
             emulation.dwSize = 256;
             return device->GetCaps(&hardware, &emulation);
         },
         "IDirect3DDevice3::GetCaps D3DDEVICEDESC.dwSize 256, expected D3DDEVICEDESC_SIZE (252)"},
    };
    standin::machine::Machine& m = standin::machine::Machine::current();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // Creating the objects or running earlier cases may have left records, so each case counts
        // from its own start and must add exactly one.
        const size_t before = m.log().recordsOf("size").size();
        EXPECT_EQ(c.call(), DDERR_INVALIDPARAMS);
        const auto sizes = m.log().recordsOf("size");
        // This stops the test before back() could be called on an empty list.
        ASSERT_EQ(sizes.size(), before + 1);
        EXPECT_EQ(sizes.back().text, c.says);
    }
    buffer->Release();
    light->Release();
    material->Release();
}

} // namespace
