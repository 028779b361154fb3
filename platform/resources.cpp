/*
 * Scans the embedded table in order; the first entry matching both id and type wins, otherwise
 * `out` stays untouched.
 */
#include "platform/resources.h"

#include <cstring>

bool FindResource(const char* type, int id, resource_view* out) {
  for (size_t i = 0; i < g_embedded_resource_count; ++i) {
    const embedded_resource& r = g_embedded_resources[i];
    if (r.Id == id && std::strcmp(r.Type, type) == 0) {
      out->Data = r.Data;
      out->Size = r.Size;
      return true;
    }
  }
  return false;
}
