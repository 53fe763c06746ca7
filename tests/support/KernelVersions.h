#pragma once

#include <cstring>
#include <utility>
#include <vector>

// Every version of a set of kernels this processor runs, by name, for tests that compare them.
template <typename Kernels>
std::vector<std::pair<const char*, const Kernels*>> runnableVersions (const Kernels& portable, const Kernels* avx2,
                                                                      const Kernels* avx512)
{
    std::vector<std::pair<const char*, const Kernels*>> versions{ { "portable", &portable } };
    if (avx2 != nullptr)
        versions.push_back ({ "avx2", avx2 });
    if (avx512 != nullptr)
        versions.push_back ({ "avx512", avx512 });
    return versions;
}

inline bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0; }
