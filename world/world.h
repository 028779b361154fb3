#pragma once
// The playfield: a box in world units holding the templates, every object (in
// creation order, which is the order of collision, ticking, drawing ties and
// saving), the grid over their bounds, the ODE world with its contact group,
// and a fixed camera. Step runs two physics substeps and then ticks every
// object. Objects are never deleted inside the world's walks except where the
// world does it: finished objects after their tick, escaped objects in the
// plane pass. Outside a substep every listed object is filed in the grid under
// its stored bounds. The world owns its objects and templates.
// Nothing ODE cannot step reaches dWorldStep: a body that turns non-finite,
// flies beyond the world's reach or spins up past any sane speed is removed
// as one that left the box (OBJECT_REMOVE, then deleted), before the step
// and again right after it.
#include <ode/ode.h>

#include <cstdint>

#include "engine/containers.h"
#include "engine/math3d.h"
#include "world/game_object.h"
#include "world/object_grid.h"
#include "world/templates.h"
#include "world/world_services.h"

class sprite;
class texture;

// The game's world size: the single-precision values just below 12.8 and
// 10.24 (bit patterns 0x414CCCCC and 0x4123D70A), which give 19 grid columns.
float DefaultWorldSizeX();
float DefaultWorldSizeY();

// The shell's picture table as the world sees it: Count textures, any of them null.
struct image_table {
  const texture* const* Textures = nullptr;
  int32_t Count = 0;
};

class world {
 public:
  static constexpr float kDamping = 0.998f;
  static constexpr dReal kSubstep = 0.02;
  // How far beyond the box the world reaches, in box sizes per side.
  static constexpr double kReachMargin = 1.0;
  // Runaway limits, per axis, far past anything the game's objects do (balls
  // fly at a few units a second; a ball spun against a wall reaches some
  // hundreds of radians a second) and far below where ODE's step would
  // overflow into infinities.
  static constexpr double kRunawaySpeed = 1e5;  // units per second
  static constexpr double kRunawaySpin = 1e5;   // radians per second
  static constexpr double kRunawayForce = 1e6;  // force or torque accumulated for a step

  // An empty world of the given size; OdeStart must have run.
  world(float size_x, float size_y, float size_z);
  ~world();
  world(const world&) = delete;
  world& operator=(const world&) = delete;

  // Fills Templates with the built-in kinds (emptied first). False when out of memory.
  bool BuildTemplates();

  // Creates an object of `tmpl` at (x, y, z), files it and sends OBJECT_START;
  // null when the template is null, a coordinate is not finite or the object
  // cannot be made.
  game_object* Spawn(const object_template* tmpl, float x, float y, float z, uint32_t param);
  // Moves the object's body (else geom) and refiles it. 0.
  int32_t MoveObject(game_object* object, float x, float y, float z);
  // OBJECT_REMOVE, out of the grid and the list, deleted. 0.
  int32_t RemoveObject(game_object* object);
  // Empties the grid and deletes every object without a message.
  void ClearObjects();
  // Refiles the object under freshly computed bounds.
  void RefreshObject(game_object* object);
  // Every object's image back to its template's.
  void ResetImages();
  // True when the stored bounds overlap the box strictly on all three axes.
  bool Contains(const game_object* object) const;
  // True when the point lies within the box widened by the box's own size on
  // every side (kReachMargin): as far as anything of this world may ever be.
  // Level files may place things there (they leave at the first substep);
  // farther out, or not finite, is refused or treated as a runaway.
  bool InReach(double x, double y, double z) const;
  // True when the object's body holds a state ODE must not step: a
  // coordinate, rotation, velocity, force or torque that is not finite, a
  // position out of reach, or speeds, spins, forces or torques past the
  // runaway limits below. False for objects without a body.
  bool IsRunaway(const game_object& object) const;

  // One game tick: two substeps, then the ticks.
  void Step();
  // One physics substep: collisions through the grid, the ODE step, the plane pass.
  void Simulate();
  // OBJECT_TICK to every object in list order; finished objects are removed.
  void UpdateObjects();
  // Draws every drawn object (decorations first, then far to near) and the
  // joint markers. `parallax` shifts objects off the play plane. 0.
  int32_t Draw(sprite& target, int32_t parallax);

  // Destroys the ODE world and makes a new one with the construction settings
  // (objects must be gone: their bodies belong to the old one).
  void ResetPhysicsWorld();

  // The texture of an image index, or null (no table, index outside it).
  const texture* ImageTexture(int32_t index) const;

  float Box[6] = {};  // min x, min y, min z, max x, max y, max z
  template_list Templates;
  object_list<game_object> Objects;
  object_grid Grid;
  dWorldID PhysicsWorld = nullptr;
  dJointGroupID ContactGroup = nullptr;
  float Damping = kDamping;
  matrix4 View;
  matrix4 Projection;
  float CameraTarget[3] = {};
  image_table Images;       // set by the shell; null entries draw nothing
  world_services Services;  // filled by the game and the shell; empty: silent, no labels, no score

 private:
  void CollidePass(object_vector& candidates);
  // Removes every runaway (OBJECT_REMOVE, then deleted).
  void DropRunaways();
  void PlanePass();
  object_vector DrawList_;
};
