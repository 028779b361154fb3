/*
 * Implements a user geom class for ODE whose callbacks forward bounds, collision and destruction
 * to a set of member boxes. Registration must succeed before a composite can be created, and it
 * must be repeated after each start of the library to restore the colliders. The members hang on
 * the same body as the composite, so ODE moves them with it, and their layout is kept in the class
 * data so that it can be applied again when the body changes.
 */
#include "world/composite_geom.h"

#include <cmath>

namespace {

struct composite_data {
  int Count;
  dGeomID Members[kCompositeMaxMembers];
  composite_member Layout[kCompositeMaxMembers];
};

int g_composite_class = -1;

composite_data* Data(dGeomID geom) { return static_cast<composite_data*>(dGeomGetClassData(geom)); }

int CollideComposite(dGeomID o1, dGeomID o2, int flags, dContactGeom* contact, int skip) {
  const composite_data* data = Data(o1);
  // The low 16 bits of flags hold the contact limit and the rest are options, which are passed on
  // unchanged. With a limit of 8 and 3 contacts from the first member, the second writes from slot
  // 3 and may add 5. The loop stops at the limit, so no member is asked for zero contacts. Slots
  // lie skip bytes apart, since the caller may embed them in a larger struct.
  const int cap = flags & 0xFFFF;
  int n = 0;
  for (int i = 0; i < data->Count && n < cap; ++i) {
    dContactGeom* out = reinterpret_cast<dContactGeom*>(reinterpret_cast<char*>(contact) + n * skip);
    const int got = dCollide(data->Members[i], o2, (flags & ~0xFFFF) | (cap - n), out, skip);
    // Contact handlers compare geoms with their objects' geoms, not with members.
    for (int k = 0; k < got; ++k) {
      reinterpret_cast<dContactGeom*>(reinterpret_cast<char*>(out) + k * skip)->g1 = o1;
    }
    n += got;
  }
  return n;
}

dColliderFn* GetCollider(int) { return &CollideComposite; }

void CompositeAabb(dGeomID geom, dReal aabb[6]) {
  const composite_data* data = Data(geom);
  // Bounds can be requested before the first member is added; they then shrink to the geom's
  // position.
  if (data->Count == 0) {
    const dReal* p = dGeomGetPosition(geom);
    for (int a = 0; a < 3; ++a) aabb[2 * a] = aabb[2 * a + 1] = p[a];
    return;
  }
  for (int i = 0; i < data->Count; ++i) {
    dReal box[6];
    dGeomGetAABB(data->Members[i], box);
    for (int a = 0; a < 3; ++a) {
      if (i == 0 || box[2 * a] < aabb[2 * a]) aabb[2 * a] = box[2 * a];
      if (i == 0 || box[2 * a + 1] > aabb[2 * a + 1]) aabb[2 * a + 1] = box[2 * a + 1];
    }
  }
}

// ODE calls this from dGeomDestroy. The members are in no space, so nothing else destroys them
// along with the composite.
void DestroyComposite(dGeomID geom) {
  composite_data* data = Data(geom);
  for (int i = 0; i < data->Count; ++i) {
    if (data->Members[i] != nullptr) dGeomDestroy(data->Members[i]);
    data->Members[i] = nullptr;
  }
  data->Count = 0;
}

bool Finite(dReal v) { return std::isfinite(static_cast<double>(v)); }

bool ValidMember(const composite_member& m) {
  return Finite(m.SizeX) && Finite(m.SizeY) && Finite(m.SizeZ) && m.SizeX > 0 && m.SizeY > 0 && m.SizeZ > 0 &&
         Finite(m.OffsetX) && Finite(m.OffsetY) && Finite(m.OffsetZ) && Finite(m.AngleZ);
}

void PlaceMember(dGeomID member, dBodyID body, const composite_member& m) {
  // Changing the body of a geom with an offset loses the offset's own
  // placement record inside the library; clear the offset first.
  if (dGeomGetBody(member) != nullptr && dGeomGetBody(member) != body) dGeomClearOffset(member);
  dGeomSetBody(member, body);
  // ODE allows offsets only on a geom that has a body. Without one the member keeps no placement,
  // and the stored layout restores it at the next body.
  if (body == nullptr) return;
  dGeomSetOffsetPosition(member, m.OffsetX, m.OffsetY, m.OffsetZ);
  dMatrix3 r;
  dRFromAxisAndAngle(r, 0, 0, 1, m.AngleZ);
  dGeomSetOffsetRotation(member, r);
}

}  // namespace

bool CompositeRegisterClass() {
  if (g_composite_class < 0) {
    dGeomClass cls = {};
    cls.bytes = static_cast<int>(sizeof(composite_data));
    cls.collider = &GetCollider;
    cls.aabb = &CompositeAabb;
    cls.aabb_test = nullptr;
    cls.dtor = &DestroyComposite;
    g_composite_class = dCreateGeomClass(&cls);
    if (g_composite_class < 0) return false;
  }
  // Each start of the library rebuilds its collider table; install ours again.
  for (int other = 0; other < dGeomNumClasses; ++other) {
    // The override also covers the swapped order: ODE exchanges the arguments itself, so
    // CollideComposite gets the composite as o1.
    dSetColliderOverride(g_composite_class, other, &CollideComposite);
  }
  dSetColliderOverride(g_composite_class, g_composite_class, &CollideComposite);
  return true;
}

dGeomID CompositeCreate(dBodyID body, const composite_member* members, int count) {
  if (g_composite_class < 0 || body == nullptr || members == nullptr || count < 1 || count > kCompositeMaxMembers) {
    return nullptr;
  }
  // All members are checked before anything is created, so bad input leaves nothing to undo.
  for (int i = 0; i < count; ++i) {
    if (!ValidMember(members[i])) return nullptr;
  }
  dGeomID geom = dCreateGeom(g_composite_class);
  if (geom == nullptr) return nullptr;
  composite_data* data = Data(geom);
  // The bounds and destroy callbacks read Count, so it is set before the geom is given a body.
  data->Count = 0;
  dGeomSetBody(geom, body);
  for (int i = 0; i < count; ++i) {
    const composite_member& m = members[i];
    // The null space keeps members out of broad-phase collision; they are reached only through the
    // composite.
    dGeomID member = dCreateBox(nullptr, m.SizeX, m.SizeY, m.SizeZ);
    if (member == nullptr) {
      // Count covers just the members finished so far, so destroying the composite removes those
      // and no others.
      dGeomDestroy(geom);
      return nullptr;
    }
    PlaceMember(member, body, m);
    data->Members[i] = member;
    data->Layout[i] = m;
    data->Count = i + 1;
  }
  return geom;
}

bool IsComposite(dGeomID geom) {
  // The class test must come before Data is used, as only this class stores a composite_data.
  return geom != nullptr && g_composite_class >= 0 && dGeomGetClass(geom) == g_composite_class;
}

int CompositeMemberCount(dGeomID geom) { return IsComposite(geom) ? Data(geom)->Count : 0; }

dGeomID CompositeMember(dGeomID geom, int index) {
  if (!IsComposite(geom) || index < 0 || index >= Data(geom)->Count) return nullptr;
  return Data(geom)->Members[index];
}

void CompositeSetBody(dGeomID geom, dBodyID body) {
  if (!IsComposite(geom)) {
    // Any other geom is simply moved, so callers need not tell the kinds apart.
    if (geom != nullptr) dGeomSetBody(geom, body);
    return;
  }
  composite_data* data = Data(geom);
  dGeomSetBody(geom, body);
  for (int i = 0; i < data->Count; ++i) PlaceMember(data->Members[i], body, data->Layout[i]);
}
