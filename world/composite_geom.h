#pragma once
// A composite geometry: one ODE geom standing for several member boxes that
// all ride on one body, each at a fixed offset and turn in the body's frame.
// It is an ODE user geom class, so the rest of the world treats it like any
// other geom: its bounds are the union of its members, colliding it collides
// the members in order under one cap on the number of contacts (reported with
// the composite as their geom), and destroying it destroys every member. The
// bat builds its curved and flat shapes from it.
#include <ode/ode.h>

constexpr int kCompositeMaxMembers = 4;

struct composite_member {
  dReal SizeX = 0, SizeY = 0, SizeZ = 0;        // box lengths, world units
  dReal OffsetX = 0, OffsetY = 0, OffsetZ = 0;  // centre in the body's frame
  dReal AngleZ = 0;                             // turn about the body's z, radians
};

// Registers the geom class (once per process) and installs its colliders
// (again after each start of the library). False when the library refuses.
bool CompositeRegisterClass();

// A composite of `count` boxes on `body` (not owned; must exist). Null when the
// body is null, count is outside 1..kCompositeMaxMembers, or a size or offset
// is not finite or a size is not positive. The caller owns the result and
// destroys it with dGeomDestroy.
dGeomID CompositeCreate(dBodyID body, const composite_member* members, int count);
// True for a geom made by CompositeCreate.
bool IsComposite(dGeomID geom);
// Number of member boxes; 0 for any other (or null) geom.
int CompositeMemberCount(dGeomID geom);
// Member `index` (0-based) or null.
dGeomID CompositeMember(dGeomID geom, int index);
// Moves the composite and its members to another body, keeping the offsets.
void CompositeSetBody(dGeomID geom, dBodyID body);
