#pragma once
// Data embedded in the program at build time, found by a type name and a
// numeric id (the interface text tables are of type "TEXT_STRINGS"). The bytes
// are read-only and live as long as the program.
#include <cstddef>
#include <cstdint>

struct resource_view {
  const uint8_t* Data = nullptr;
  size_t Size = 0;  // bytes
};

// The resource of that type and id; false (and `*out` untouched) when the
// program carries none.
bool FindResource(const char* type, int id, resource_view* out);

// The build's table of embedded data (generated).
struct embedded_resource {
  const char* Type;
  int Id;
  const unsigned char* Data;
  size_t Size;  // bytes
};
extern const embedded_resource g_embedded_resources[];
extern const size_t g_embedded_resource_count;
