/*
 * Runs the life of a world's objects, from the clone that enters the list to the message and
 * deletion that end it, and drives the game tick. The list owns the objects while the grid only
 * refers to them under their stored bounds. Code that moves an object therefore takes it out of
 * the grid, recomputes its bounds and files it again, in that order.
 */
#include "world/world.h"

#include <cmath>
#include <cstring>

namespace {

float FromBits(uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof(v));
  return v;
}

// Cells along an axis: trunc(size * 1.5625) in single precision.
int32_t CellsAlong(float size) {
  // 1.5625 is 1 / 0.64, the cell size given to the grid. The default x size yields just under 20,
  // so 19 cells; the default y product rounds up to 16.0, so 16.
  const float cells = size * 1.5625f;
  // Negated so that NaN also ends up as one cell.
  if (!(cells >= 1.0f)) return 1;
  // Capped before the cast, which is undefined for values an int32_t cannot hold.
  if (cells > 4096.0f) return 4096;
  return static_cast<int32_t>(cells);
}

bool Finite3(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

}  // namespace

float DefaultWorldSizeX() { return FromBits(0x414CCCCCu); }
float DefaultWorldSizeY() { return FromBits(0x4123D70Au); }

world::world(float size_x, float size_y, float size_z)
    : Grid(0.64f, 0.64f, CellsAlong(size_x), CellsAlong(size_y), CellsAlong(size_z)) {
  Box[3] = size_x;
  Box[4] = size_y;
  Box[5] = size_z;
  ResetPhysicsWorld();
  ContactGroup = dJointGroupCreate(0);
  View = MatrixLookAtLH({6.4f, 5.12f, -20.0f}, {6.4f, 5.12f, 7.68f}, {0.0f, 1.0f, 0.0f});
  Projection = MatrixOrthoLH(10.24f, 7.68f, -10.0f, 100.0f);
  CameraTarget[0] = 6.4f;
  CameraTarget[1] = 5.12f;
  CameraTarget[2] = kPlayPlaneZ;
}

world::~world() {
  // Objects first: each destroys its own body and geom.
  ClearObjects();
  if (PhysicsWorld != nullptr) dWorldDestroy(PhysicsWorld);
  PhysicsWorld = nullptr;
  if (ContactGroup != nullptr) dJointGroupDestroy(ContactGroup);
  ContactGroup = nullptr;
  DrawList_.FreeBuffer();
}

void world::ResetPhysicsWorld() {
  if (PhysicsWorld != nullptr) dWorldDestroy(PhysicsWorld);
  PhysicsWorld = dWorldCreate();
  dWorldSetCFM(PhysicsWorld, 1e-5);
}

bool world::BuildTemplates() { return BuildBuiltInTemplates(Templates); }

const texture* world::ImageTexture(int32_t index) const {
  if (Images.Textures == nullptr || index < 0 || index >= Images.Count) return nullptr;
  return Images.Textures[index];
}

game_object* world::Spawn(const object_template* tmpl, float x, float y, float z, uint32_t param) {
  if (tmpl == nullptr || !Finite3(x, y, z)) return nullptr;
  game_object* const temp = tmpl->CreateObject(this, param);
  if (temp == nullptr) return nullptr;
  game_object* const object = Objects.InsertClone(Objects.End(), *temp);
  // Body and geom now belong to the clone (or, when cloning failed, still to
  // the temporary, which takes them with it).
  if (object != nullptr) {
    temp->Body = nullptr;
    temp->Geom = nullptr;
  }
  delete temp;
  if (object == nullptr) return nullptr;
  // The body's user data has to name the listed clone, because the temporary is gone.
  if (object->Body != nullptr) dBodySetData(object->Body, object);
  object->World = this;
  object->SetPosition(x, y, z);
  if (tmpl->StartsDisabled() && object->Body != nullptr) dBodyDisable(object->Body);
  object->UpdateBounds();
  Grid.Insert(object);
  // Sent last, so the handler meets an object already placed, listed and filed.
  object->OnMessage(OBJECT_START, 0, 0);
  return object;
}

int32_t world::MoveObject(game_object* object, float x, float y, float z) {
  // A refused move also returns 0, so the caller cannot tell it from a completed one.
  if (!Finite3(x, y, z)) return 0;
  Grid.Remove(object);
  if (object->Body != nullptr) {
    dBodySetPosition(object->Body, x, y, z);
  } else if (object->Geom != nullptr) {
    // A geom attached to a body follows that body, so it is placed directly only when there is
    // none.
    dGeomSetPosition(object->Geom, x, y, z);
  }
  object->UpdateBounds();
  Grid.Insert(object);
  return 0;
}

int32_t world::RemoveObject(game_object* object) {
  // The handler runs while the object is still filed and listed; after Erase the pointer is dead.
  object->OnMessage(OBJECT_REMOVE, 0, 0);
  Grid.Remove(object);
  Objects.Erase(object);
  return 0;
}

void world::ClearObjects() {
  // Emptied first, so the grid never refers to deleted objects.
  Grid.Clear();
  Objects.Clear();
}

void world::RefreshObject(game_object* object) {
  Grid.Remove(object);
  object->UpdateBounds();
  Grid.Insert(object);
}

void world::ResetImages() {
  for (game_object* o = Objects.Begin(); o != Objects.End(); o = o->Next) {
    if (o->Template != nullptr) o->Image = o->Template->Image;
  }
}

bool world::Contains(const game_object* object) const {
  const float* b = object->Bounds;
  // Bounds alternates min and max per axis, while Box holds three minima and then three maxima.
  // Merely touching a face counts as outside.
  return b[0] < Box[3] && b[1] > Box[0] && b[2] < Box[4] && b[3] > Box[1] && b[4] < Box[5] && b[5] > Box[2];
}

bool world::InReach(double x, double y, double z) const {
  const double p[3] = {x, y, z};
  for (int a = 0; a < 3; ++a) {
    const double size = static_cast<double>(Box[a + 3]) - Box[a];
    // For an axis from 0 to 10 the margin is 10, so -10 to 20 is in reach, ends included.
    const double margin = size * kReachMargin;
    // Written so that NaN is out of reach too.
    if (!(p[a] >= Box[a] - margin && p[a] <= Box[a + 3] + margin)) return false;
  }
  return true;
}

void world::Step() {
  // Two substeps of 0.02 advance the physics by 0.04 per tick.
  Simulate();
  Simulate();
  UpdateObjects();
}

void world::UpdateObjects() {
  game_object* object = Objects.Begin();
  while (object != Objects.End()) {
    // Read first: objects appended by the last object's tick wait for the next step.
    game_object* const next = object->Next;
    // A tick must not delete the following object, which `next` already points to; setting
    // STATE_FINISHED leaves the removal to this walk.
    object->OnMessage(OBJECT_TICK, 0, 0);
    if (object->State == STATE_FINISHED) RemoveObject(object);
    object = next;
  }
}
