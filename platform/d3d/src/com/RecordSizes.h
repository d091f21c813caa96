#pragma once
// The sizes the 3D interfaces' records take in their dwSize fields.
#include <d3d.h>
#include <machine/RecordSize.h>

#include <string_view>

namespace standin::d3d {

#define D3D_RECORD_SIZE(Record, size)                                                              \
    constexpr machine::RecordSize recordSize(const Record*) {                                      \
        return {#Record, "dwSize", #size, size};                                                   \
    }
D3D_RECORD_SIZE(D3DDEVICEDESC, D3DDEVICEDESC_SIZE)
D3D_RECORD_SIZE(D3DFINDDEVICESEARCH, D3DFINDDEVICESEARCH_SIZE)
D3D_RECORD_SIZE(D3DFINDDEVICERESULT, D3DFINDDEVICERESULT_SIZE)
D3D_RECORD_SIZE(D3DLIGHT2, D3DLIGHT2_SIZE)
D3D_RECORD_SIZE(D3DMATERIAL, D3DMATERIAL_SIZE)
D3D_RECORD_SIZE(D3DVERTEXBUFFERDESC, D3DVERTEXBUFFERDESC_SIZE)
D3D_RECORD_SIZE(D3DVIEWPORT2, D3DVIEWPORT2_SIZE)
#undef D3D_RECORD_SIZE

// Whether the record is there and of its size; a wrong size is logged, naming api.
template <class Record> bool sizeOk(std::string_view api, const Record* record) {
    return record && machine::sizeFieldOk(api, recordSize(record), record->dwSize);
}

} // namespace standin::d3d
