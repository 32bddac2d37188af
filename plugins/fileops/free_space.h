// Free space of the volume holding a root path, as the host asks for it.
#pragma once

#include <cstdint>

namespace filwright {

// Free bytes as a 32-bit unsigned product (block size × free blocks, each
// and the product taken modulo 2^32, as the host's 32-bit query gives it);
// 0 when the volume cannot be read. Shows the volume's box unless /NM.
uint32_t freeSpace32(const char* root, const char* options);

// Space free to the caller in units of 2^30 bytes; 0 when the volume
// cannot be read. Shows the volume's box unless /NM.
double freeSpace64(const char* root, const char* options);

}  // namespace filwright
