#pragma once
// Gives back the reference a field holds and empties the field.

template <class Interface> void ReleaseAndClear(Interface*& field) {
    if (!field) return;
    field->Release();
    field = nullptr;
}
