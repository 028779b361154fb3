// Editor round trip fuzz target: a level read from the input is edited by a
// script of editor actions taken from the bytes after it (place, move, lift,
// turn, wheel, link, make static, give the body back, delete), each through
// the editor's own operations (places take the palette's kinds), then saved and loaded again. The second load
// must succeed and give the same objects in the order the writer stored
// them, with the same kinds, parts, positions and joints; or the save must
// have refused, and only because the first object's joints could not come
// back (no object without a body is left to go first). Anything else the
// editor makes that a level cannot hold is a finding.
#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/random.h"
#include "shell/editor_tools.h"
#include "shell/editor_view.h"
#include "world/game.h"
#include "world/game_object.h"
#include "world/level_file.h"
#include "world/object_template.h"
#include "world/ode_setup.h"
#include "world/record_io.h"
#include "world/record_limits.h"
#include "world/world.h"
#include "world_frames.h"

namespace {

constexpr int kMaxActions = 64;

// The script's bytes, read one at a time; past the end every read fails.
class script {
 public:
  script(const uint8_t* data, size_t size) : Data_(data), Size_(size) {}
  bool Byte(uint8_t* v) {
    if (At_ >= Size_) return false;
    *v = Data_[At_++];
    return true;
  }
  bool Signed(int8_t* v) {
    uint8_t b = 0;
    if (!Byte(&b)) return false;
    std::memcpy(v, &b, 1);
    return true;
  }

 private:
  const uint8_t* Data_;
  size_t Size_;
  size_t At_ = 0;
};

game_object* ObjectAt(world& w, uint8_t pick) {
  const uint32_t count = w.Objects.Count();
  if (count == 0) return nullptr;
  game_object* o = w.Objects.Begin();
  for (uint32_t i = pick % count; i > 0; --i) o = o->Next;
  return o;
}

// A coordinate of axis `a` from a byte: the world's box widened by its own
// size and a little more on both sides, so that places reach past the reach.
float Coordinate(const world& w, int a, uint8_t b) {
  const float lo = w.Box[a], size = w.Box[a + 3] - w.Box[a];
  return lo - 1.2f * size + static_cast<float>(b) / 255.0f * 3.4f * size;
}

// The script's actions on the world, as the editor's modes and buttons take them.
void Edit(world& w, script& s) {
  for (int n = 0; n < kMaxActions; ++n) {
    uint8_t op = 0, pick = 0;
    if (!s.Byte(&op) || !s.Byte(&pick)) return;
    const bool flag = (op & 0x80) != 0;
    game_object* o = ObjectAt(w, pick);
    uint8_t x = 0, y = 0;
    int8_t d = 0;
    switch (op % 9) {
      case 0:
        if (!s.Byte(&x) || !s.Byte(&y)) return;
        EditorPlace(w, PaletteKindAt(pick), Coordinate(w, 0, x), Coordinate(w, 1, y));
        break;
      case 1:
        if (!s.Byte(&x) || !s.Byte(&y)) return;
        if (o) EditorMoveTo(*o, Coordinate(w, 0, x), Coordinate(w, 1, y), flag);
        break;
      case 2:
        if (!s.Signed(&d)) return;
        if (o) EditorLift(*o, d);
        break;
      case 3: {
        if (!s.Signed(&d)) return;
        int32_t accumulator = 0;
        if (o) EditorTurn(*o, &accumulator, d, flag);
        break;
      }
      case 4: {
        // Up to 255 times as many notches at once as the byte says.
        uint8_t repeat = 0;
        if (!s.Signed(&d) || !s.Byte(&repeat)) return;
        for (int i = 0; o && i <= repeat; ++i) EditorScale(*o, intptr_t{d} * 120, flag);
        break;
      }
      case 5: {
        uint8_t other = 0;
        if (!s.Byte(&other)) return;
        EditorLink(w, o, ObjectAt(w, other));
        break;
      }
      case 6:
        if (o) EditorMakeStatic(*o);
        break;
      case 7:
        if (o) EditorRestoreBody(*o);
        break;
      case 8:
        if (o) w.RemoveObject(o);
        break;
      default: break;
    }
  }
}

struct joint_view {
  uint32_t Index[2];
  int Type;
  float Anchor[3];
  bool operator<(const joint_view& o) const {
    if (Index[0] != o.Index[0]) return Index[0] < o.Index[0];
    if (Index[1] != o.Index[1]) return Index[1] < o.Index[1];
    return Type < o.Type;
  }
};

uint32_t IndexIn(const std::vector<const game_object*>& order, dBodyID body) {
  if (body == nullptr) return 0;
  for (uint32_t i = 0; i < order.size(); ++i) {
    if (order[i]->Body == body) return i;
  }
  return 0;
}

// The ball joints and hinges among `order`, by the positions of their bodies.
std::vector<joint_view> JointsOf(const std::vector<const game_object*>& order) {
  std::vector<joint_view> joints;
  std::vector<dJointID> seen;
  for (const game_object* o : order) {
    if (o->Body == nullptr) continue;
    for (int i = 0; i < dBodyGetNumJoints(o->Body); ++i) {
      const dJointID j = dBodyGetJoint(o->Body, i);
      const int type = dJointGetType(j);
      if ((type != dJointTypeBall && type != dJointTypeHinge) || std::find(seen.begin(), seen.end(), j) != seen.end()) {
        continue;
      }
      seen.push_back(j);
      dVector3 a;
      if (type == dJointTypeBall) {
        dJointGetBallAnchor(j, a);
      } else {
        dJointGetHingeAnchor(j, a);
      }
      joint_view v{{IndexIn(order, dJointGetBody(j, 0)), IndexIn(order, dJointGetBody(j, 1))},
                   type,
                   {static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2])}};
      joints.push_back(v);
    }
  }
  std::stable_sort(joints.begin(), joints.end());
  return joints;
}

std::vector<const game_object*> SavedOrder(const world& w) {
  std::vector<const game_object*> order;
  const game_object* lead = ObjectSavedFirst(w);
  if (lead != nullptr) order.push_back(lead);
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    if (o != lead) order.push_back(o);
  }
  return order;
}

std::vector<const game_object*> ListOrder(const world& w) {
  std::vector<const game_object*> order;
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) order.push_back(o);
  return order;
}

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f + 1e-5f * std::fabs(a); }

void Check(bool ok, const char* what = "the reloaded level differs") {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  __builtin_trap();
}

// The reloaded world holds what was saved.
void Compare(const world& edited, const world& loaded) {
  const std::vector<const game_object*> before = SavedOrder(edited);
  const std::vector<const game_object*> after = ListOrder(loaded);
  Check(before.size() == after.size(), "object counts differ");
  for (size_t i = 0; i < before.size(); ++i) {
    const game_object& a = *before[i];
    const game_object& b = *after[i];
    Check(a.Template->KindId == b.Template->KindId && a.GetType() == b.GetType(), "kinds differ");
    Check((a.Body != nullptr) == (b.Body != nullptr) && (a.Geom != nullptr) == (b.Geom != nullptr), "parts differ");
    for (int k = 0; k < 3; ++k) {
      Check(static_cast<float>(a.GetPosition()[k]) == static_cast<float>(b.GetPosition()[k]), "positions differ");
    }
    Check(a.Scale == b.Scale && a.Colour == b.Colour, "scales or colours differ");
  }
  const std::vector<joint_view> ja = JointsOf(before);
  const std::vector<joint_view> jb = JointsOf(after);
  Check(ja.size() == jb.size(), "joint counts differ");
  for (size_t i = 0; i < ja.size(); ++i) {
    Check(ja[i].Index[0] == jb[i].Index[0] && ja[i].Index[1] == jb[i].Index[1] && ja[i].Type == jb[i].Type,
          "joints join other bodies");
  }
  // Anchors as a set within rounding: joints of the same bodies may come in either order.
  for (const joint_view& a : ja) {
    bool found = false;
    for (const joint_view& b : jb) {
      found =
          found || (a.Index[0] == b.Index[0] && a.Index[1] == b.Index[1] && a.Type == b.Type &&
                    Near(a.Anchor[0], b.Anchor[0]) && Near(a.Anchor[1], b.Anchor[1]) && Near(a.Anchor[2], b.Anchor[2]));
    }
    Check(found, "joint anchors differ");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = OdeStart();
  if (!started || size > (1u << 20)) return 0;
  SRand(1);
  {
    game edited;
    memory_reader in(data, static_cast<uint32_t>(size));
    if (LoadLevel(*edited.World, in) != 0) return 0;
    edited.World->ResetImages();
    const size_t level_size = size - static_cast<size_t>(in.Remaining());
    script actions(data + level_size, size - level_size);
    Edit(*edited.World, actions);

    memory_writer out;
    if (SaveLevel(*edited.World, out) != 0) {
      // The one refusal the editor cannot avoid: it never builds a value a level cannot hold.
      const char* why = LastSaveRefusal();
      if (why == nullptr || std::strstr(why, "the first object") == nullptr) {
        std::fprintf(stderr, "refused: %s\n", why != nullptr ? why : "without a word");
        __builtin_trap();
      }
      Check(ObjectSavedFirst(*edited.World) == nullptr);
    } else {
      game loaded;
      memory_reader back(out.Bytes.Begin(), static_cast<uint32_t>(out.Bytes.Size()));
      Check(LoadLevel(*loaded.World, back) == 0, "the saved level does not load");
      Compare(*edited.World, *loaded.World);
    }
  }
  AgeReleasedHandles();
  return 0;
}
