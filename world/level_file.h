#pragma once
// Level files: one world as little-endian words and floats without gaps,
// nested sections and records each opening with its own version word:
//   file    u32 1, world
//   world   u32 1, box f32[6], view f32[16], projection f32[16], grid record, objects
//   objects u32 1, i32 N, N x (u32 kind id, the class record of that kind), i32 J, J joints
//   joint   u32 first body index, u32 second body index (0-based among the N
//           objects, 0 = the static environment), u32 type (1 ball, 2 hinge),
//           anchor f32[4]; a hinge adds axis f32[4] and four stop parameters
// Each object class writes and reads its own record through its Save and Load,
// so the record of a class is found by the kind's template, the class that
// template makes, and nothing else. Readers trust nothing: counts, indices,
// floats and versions are checked, a short read anywhere gives 255. Every
// position and anchor must lie within the world's reach (world::InReach,
// measured from the box the file itself gives), the box and camera within
// the bounds of level_file.cpp, other values within those of record_limits.h:
// nothing a level holds can drive the physics into values it aborts on.
// Writers refuse what readers refuse, by the same checks, and log why.
#include <cstdint>

#include <ode/ode.h>

#include "world/record_io.h"

class game_object;
class world;

// The world section: 0, or 255 at the first failed write.
uint8_t SaveWorld(const world& w, record_writer& out);
// 0; 6 for its own section version; 255 for anything else. Keeps the
// templates, the contact group and the camera target.
uint8_t LoadWorld(world& w, record_reader& in);
// The objects section with the joints between bodies: 0 or 255, with a log
// line, for any value the reader would refuse (among them more than
// kMaxJointsPerGroup joints on one group of bodies connected through joints).
// A joint on the first object's body would come back joined to the static
// environment (index 0): then an object without a body is stored first
// (ObjectSavedFirst), and when there is none the save is refused.
uint8_t SaveWorldObjects(const world& w, record_writer& out);
// Empties the world and recreates its physics world first, then reads the
// objects (not started) and the joints: 0; 6 for its own version; 255 for any
// other failure (the objects read so far stay), among them more than 64
// joints on one group of bodies connected through joints.
uint8_t LoadWorldObjects(world& w, record_reader& in);

// The object the writer stores first in place of the list's first, since
// joints on the first one's body would not come back; null when the list's
// order is stored as it stands (or when no object can go first).
const game_object* ObjectSavedFirst(const world& w);
// Whether one more joint between the bodies of `a` and `b` (null or bodiless:
// the static environment) keeps every group of bodies connected through
// joints within kMaxJointsPerGroup, as the reader counts them.
bool JoinFitsGroups(const world& w, const game_object* a, const game_object* b);

// Whether every ball joint and hinge on `body` has values a level may hold
// (its anchor within reach, a hinge's axis and stops), as the writer checks them.
bool BodyJointsFit(const world& w, dBodyID body);

// A whole level (file version word and world section): 0 or 255.
uint8_t SaveLevel(const world& w, record_writer& out);
// 0; 6 when the file version is not 1; 255 for everything else.
uint8_t LoadLevel(world& w, record_reader& in);
// Writes `name` through a temporary file that replaces it only when complete: 0 or 255.
uint8_t SaveLevelFile(const world& w, const char* name);
// Reads the plain file `name`, else the member of that name in the package: 0, 6 or 255.
uint8_t LoadLevelFile(world& w, const char* name, const char* package_or_null);
