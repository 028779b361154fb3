#include "platform/resources.h"

bool FindResource(const char*, int, resource_view*) { return false; }
