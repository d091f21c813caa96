#pragma once
// Library files written by tests byte for byte.
#include "FileLib.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// A library file as the format lays it out: signature, table offset, the entries' data, then
// the table. Offsets and sizes may be overridden to make damaged tables.
struct Entry {
    Entry(std::string n, Bytes d, std::optional<int32_t> o = {}, std::optional<int32_t> s = {})
        : name(std::move(n)), data(std::move(d)), offset(o), size(s) {}
    std::string name;
    Bytes data;
    std::optional<int32_t> offset, size;
};
inline Bytes library(const std::vector<Entry>& entries, std::optional<int32_t> count = {}) {
    Bytes b(FileLibSignature, FileLibSignature + 31);
    put32(b, 0);
    std::vector<int32_t> offsets;
    for (const Entry& e : entries) {
        offsets.push_back(int32_t(b.size()));
        b.insert(b.end(), e.data.begin(), e.data.end());
    }
    const int32_t table = int32_t(b.size());
    for (int i = 0; i < 4; ++i) b[31 + size_t(i)] = uint8_t(uint32_t(table) >> (8 * i));
    put32(b, count.value_or(int32_t(entries.size())));
    for (size_t i = 0; i < entries.size(); ++i) {
        b.push_back(uint8_t(entries[i].name.size()));
        b.insert(b.end(), entries[i].name.begin(), entries[i].name.end());
        put32(b, entries[i].offset.value_or(offsets[i]));
        put32(b, entries[i].size.value_or(int32_t(entries[i].data.size())));
    }
    return b;
}
