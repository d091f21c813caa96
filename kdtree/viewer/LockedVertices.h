#pragma once
// A vertex buffer locked for the life of the object.
#include <d3d.h>

// Null when the lock failed.
template <class Vertex> class LockedVertices {
public:
    explicit LockedVertices(LPDIRECT3DVERTEXBUFFER buffer) : buffer_(buffer) {
        LPVOID data = nullptr;
        if (buffer_ && SUCCEEDED(buffer_->Lock(DDLOCK_WAIT, &data, nullptr)) && data)
            vertices_ = static_cast<Vertex*>(data);
    }
    ~LockedVertices() {
        if (vertices_) buffer_->Unlock();
    }
    LockedVertices(const LockedVertices&) = delete;
    LockedVertices& operator=(const LockedVertices&) = delete;
    Vertex* get() const { return vertices_; }

private:
    LPDIRECT3DVERTEXBUFFER buffer_;
    Vertex* vertices_ = nullptr;
};
