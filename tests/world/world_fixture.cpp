/*
 * Holds the shared event list and builds probe templates, leaving their type, answer and hooks at
 * the defaults.
 */
#include "world_fixture.h"

std::vector<probe_event> g_probe_events;

probe_template MakeProbeTemplate(uint32_t flags, float sx, float sy, float sz) {
  probe_template t;
  t.Flags = flags;
  t.Density = 1.0f;
  t.SizeX = sx;
  t.SizeY = sy;
  t.SizeZ = sz;
  t.Image = 1;
  t.HalfWidth = 10;
  t.HalfHeight = 5;
  return t;
}
