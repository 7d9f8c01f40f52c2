// Binary STL files made by the tests and benchmarks: an 80-byte header, the count (the facets'
// number unless given), then each facet as a zero normal, its vertices as 32-bit floats and a zero
// attribute word.
#pragma once

#include "engine/geometry/ge_stl.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace stltest {

using Facet = std::array<CGe3dVertex, 3>;

inline void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string Binary(std::span<const Facet> facets, std::string_view header = "mesh", int64_t count = -1)
{
    std::string out(header.substr(0, kGeStlBinaryHeader));
    out.resize(kGeStlBinaryHeader, '\0');
    out.reserve(kGeStlBinaryFixed + kGeStlFacetBytes * facets.size());
    PutU32(out, static_cast<uint32_t>(count < 0 ? static_cast<int64_t>(facets.size()) : count));
    for (const Facet& f : facets) {
        for (int i = 0; i < 3; ++i)
            PutU32(out, 0);
        for (const CGe3dVertex& v : f)
            for (const double c : {v.x, v.y, v.z})
                PutU32(out, std::bit_cast<uint32_t>(static_cast<float>(c)));
        out.append(2, '\0');
    }
    return out;
}

} // namespace stltest
