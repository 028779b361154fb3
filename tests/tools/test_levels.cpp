// The generated levels as the game meets them: the episode packages in
// "Levels" and "back.lev" in "game.dat", read through the game's own package
// reader, level list reader and level loader. Every level must load, leave
// something to break inside the playfield and nothing that cannot be reached
// or broken, run without blowing up, and together the levels must use every
// kind a level can hold.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/file_handle.h"
#include "engine/random.h"
#include "shell/episodes.h"
#include "world/ball.h"
#include "world/bat.h"
#include "world/brick.h"
#include "world/craft.h"
#include "world/game.h"
#include "world/level_dump.h"
#include "world/object_handles.h"
#include "world/ode_setup.h"
#include "world/templates.h"
#include "world/world.h"

namespace {

struct level_ref {
  std::string File;     // as listed in "levels.ini"
  std::string Package;  // absolute path of the package
};

// Test names and messages show the level, not the record's bytes.
void PrintTo(const level_ref& l, std::ostream* os) { *os << l.File; }

std::string LevelsDir() { return std::string(ZARVO_GAME_DIR) + "/Levels"; }
std::string GamePackage() { return std::string(ZARVO_GAME_DIR) + "/game.dat"; }

std::vector<std::string> EpisodePackages() {
  std::vector<std::string> out;
  DIR* d = opendir(LevelsDir().c_str());
  if (d == nullptr) return out;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".epi") == 0) out.push_back(LevelsDir() + "/" + name);
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

// The levels of a package in list order, read by the game's list reader.
std::vector<level_ref> ListedLevels(const std::string& package) {
  episode e;
  std::vector<level_ref> out;
  if (e.LoadLevelList("levels.ini", package.c_str()) != 0) return out;
  for (const level_entry& l : e.LevelList) out.push_back({l.File, package});
  e.LevelList.FreeBuffer();
  return out;
}

// Every level of every episode, then "back.lev".
std::vector<level_ref> AllLevels() {
  std::vector<level_ref> out;
  for (const std::string& p : EpisodePackages())
    for (const level_ref& l : ListedLevels(p)) out.push_back(l);
  out.push_back({"back.lev", GamePackage()});
  return out;
}

// A member of a package read whole through the game's file layer; empty when missing.
std::vector<uint8_t> ReadMember(const char* name, const std::string& package) {
  file_handle* f = FileOpenRead(name, package.c_str(), 1);
  if (f == nullptr) return {};
  std::vector<uint8_t> out(FileGetSize(f));
  const bool ok = FileRead(f, out.data(), uint32_t(out.size()), nullptr);
  FileClose(f);
  return ok ? out : std::vector<uint8_t>();
}

uint32_t KindOf(const game_object* o) { return o->Template != nullptr ? o->Template->KindId : 0; }
uint32_t CategoryOf(const game_object* o) { return o->Template != nullptr ? o->Template->Category() : 0; }

// As the end check counts: category 4 with bounds strictly inside the field.
bool Counts(const world& w, const game_object* o) {
  if (CategoryOf(o) != CATEGORY_BRICK) return false;
  const float* b = o->Bounds;
  return b[1] > w.Box[0] + 1.28f && b[0] < w.Box[3] - 1.28f && b[3] > w.Box[1] + 1.28f && b[2] < w.Box[4] - 1.28f;
}

int CountingBricks(const world& w) {
  int n = 0;
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) n += Counts(w, o);
  return n;
}

bool AllFinite(const world& w, std::string* which) {
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    const dReal* p = o->GetPosition();
    bool ok = std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    for (float b : o->Bounds) ok = ok && std::isfinite(b);
    if (o->Body != nullptr) {
      const dReal* v = dBodyGetLinearVel(o->Body);
      ok = ok && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
    }
    if (!ok) {
      char line[64];
      std::snprintf(line, sizeof line, "kind 0x%x", KindOf(o));
      *which = line;
      return false;
    }
  }
  return true;
}

// The kinds a level can hold: everything of the template table but the
// bat, balls, weapons, particles, capsules and walls, which play makes.
bool IsPlaceableTemplate(const object_template& t) {
  switch (t.GetType()) {
    case kTemplateBrick:
    case kTemplatePendulum:
    case kTemplateStorage:
    case kTemplateMovingBrick:
    case kTemplateCarrier:
    case kTemplateBomb:
    case kTemplateStar:
    case kTemplateFighter:
    case kTemplateScout:
    case kTemplateFog:
    case kTemplateBackdrop: return true;
    default: return false;
  }
}

class LevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OdeStart());
    SRand(1);
    Game = new game();
    W = Game->World;
  }
  void TearDown() override { delete Game; }
  uint8_t Load(const level_ref& l) { return Game->LoadLevel(l.File.c_str(), l.Package.c_str()); }
  game* Game = nullptr;
  world* W = nullptr;
};

TEST_F(LevelsTest, TwoEpisodesOfEightLevelsAtLeastWithListAndPicture) {
  const std::vector<std::string> packages = EpisodePackages();
  ASSERT_GE(packages.size(), 2u);
  for (const std::string& p : packages) {
    const std::vector<level_ref> levels = ListedLevels(p);
    EXPECT_GE(levels.size(), 8u) << p;
    const std::vector<uint8_t> list = ReadMember("levels.ini", p);
    ASSERT_GE(list.size(), 2u) << p;
    EXPECT_EQ(list[0], 0xFF);
    EXPECT_EQ(list[1], 0xFE);
    EXPECT_EQ(list.size() % 2, 0u) << "UTF-16 code units";
    // An uncompressed true-colour TGA of exactly the menu's 160 x 120.
    const std::vector<uint8_t> picture = ReadMember("episode.tga", p);
    ASSERT_GE(picture.size(), 18u) << p;
    EXPECT_EQ(picture[2], 2);
    EXPECT_EQ(picture[12] | picture[13] << 8, 160);
    EXPECT_EQ(picture[14] | picture[15] << 8, 120);
    std::set<std::string> names;
    for (const level_ref& l : levels) EXPECT_TRUE(names.insert(l.File).second) << p << ": " << l.File << " twice";
  }
}

TEST_F(LevelsTest, EveryLevelLoadsAndLeavesBricksToBreakInsideTheField) {
  const std::vector<level_ref> levels = AllLevels();
  ASSERT_GE(levels.size(), 17u);
  for (const level_ref& l : levels) {
    SCOPED_TRACE(l.Package + ": " + l.File);
    ASSERT_EQ(Load(l), 0);
    EXPECT_GE(CountingBricks(*W), 1);
    int walls = 0;
    for (const game_object* o = W->Objects.Begin(); o != W->Objects.End(); o = o->Next) {
      walls += CategoryOf(o) == CATEGORY_WALL;
      if (!Counts(*W, o)) continue;
      // Within the ball's reach: between the walls, above the bat's line, on
      // the play plane, and breakable by a ball in a sensible number of hits.
      const float* b = o->Bounds;
      const dReal* p = o->GetPosition();
      EXPECT_GE(b[0], 1.28f) << "kind 0x" << std::hex << KindOf(o);
      EXPECT_LE(b[1], 11.52f) << "kind 0x" << std::hex << KindOf(o);
      EXPECT_GE(b[2], 2.2f) << "kind 0x" << std::hex << KindOf(o);
      EXPECT_LE(b[3], 8.96f) << "kind 0x" << std::hex << KindOf(o);
      EXPECT_NEAR(p[2], kPlayPlaneZ, 1e-4);
      EXPECT_LT(static_cast<const brick*>(o)->HitPoints(), 100);
    }
    EXPECT_GE(walls, 3) << "left, right and top walls";
    // Placed craft fly the way they were turned.
    for (const game_object* o = W->Objects.Begin(); o != W->Objects.End(); o = o->Next) {
      if (o->GetType() != kTypeFighter && o->GetType() != kTypeScout) continue;
      double err = static_cast<const fighter*>(o)->WantedHeading - o->Heading();
      err = std::remainder(err, 2 * M_PI);
      EXPECT_NEAR(err, 0.0, 1e-4) << "kind 0x" << std::hex << KindOf(o);
    }
  }
}

// Pieces that start inside one another are thrown apart at the first step;
// the designs leave room between every two that collide.
TEST_F(LevelsTest, NoTwoSolidPiecesStartInsideEachOther) {
  for (const level_ref& l : AllLevels()) {
    SCOPED_TRACE(l.Package + ": " + l.File);
    ASSERT_EQ(Load(l), 0);
    std::vector<const game_object*> solid;
    for (const game_object* o = W->Objects.Begin(); o != W->Objects.End(); o = o->Next)
      if (o->Geom != nullptr && CategoryOf(o) != CATEGORY_WALL) solid.push_back(o);
    for (size_t i = 0; i < solid.size(); ++i)
      for (size_t j = i + 1; j < solid.size(); ++j) {
        const game_object* a = solid[i];
        const game_object* b = solid[j];
        if (a->Body != nullptr && b->Body != nullptr && dAreConnected(a->Body, b->Body)) continue;
        dContactGeom contact[1];
        const int n = dCollide(a->Geom, b->Geom, 1, contact, sizeof(dContactGeom));
        EXPECT_TRUE(n == 0 || contact[0].depth < 0.005)
            << std::hex << "kinds 0x" << KindOf(a) << " and 0x" << KindOf(b) << std::dec << " at "
            << a->GetPosition()[0] << ", " << a->GetPosition()[1];
      }
  }
}

TEST_F(LevelsTest, TogetherTheLevelsUseEveryPlaceableKindAndEveryCapsule) {
  std::set<uint32_t> used, stored;
  int joints_ball = 0, joints_hinge = 0;
  for (const level_ref& l : AllLevels()) {
    ASSERT_EQ(Load(l), 0) << l.File;
    for (const game_object* o = W->Objects.Begin(); o != W->Objects.End(); o = o->Next) {
      used.insert(KindOf(o));
      if (o->GetType() == kTypeStorage) stored.insert(static_cast<const storage*>(o)->StoredKind);
      if (o->Body == nullptr) continue;
      for (int i = 0; i < dBodyGetNumJoints(o->Body); ++i) {
        const int type = dJointGetType(dBodyGetJoint(o->Body, i));
        joints_ball += type == dJointTypeBall;
        joints_hinge += type == dJointTypeHinge;
      }
    }
  }
  std::set<uint32_t> missing;
  for (const object_template* t = W->Templates.Begin(); t != W->Templates.End(); t = t->Next) {
    if (IsPlaceableTemplate(*t) && used.count(t->KindId) == 0) missing.insert(t->KindId);
    if (t->GetType() == kTemplateModifier && stored.count(t->KindId) == 0) missing.insert(t->KindId);
  }
  std::string list;
  for (uint32_t k : missing)
    list += " 0x" + [k] {
      char b[16];
      std::snprintf(b, sizeof b, "%x", k);
      return std::string(b);
    }();
  EXPECT_TRUE(missing.empty()) << "never placed:" << list;
  EXPECT_GT(joints_ball, 0) << "pendulums and pinned pieces";
  EXPECT_GT(joints_hinge, 0) << "hinged pairs";
}

TEST_F(LevelsTest, EveryLevelRunsFiveHundredStepsWithoutNonFiniteValues) {
  for (const level_ref& l : AllLevels()) {
    SCOPED_TRACE(l.Package + ": " + l.File);
    ASSERT_EQ(Load(l), 0);
    const bool menu = l.File == "back.lev";
    if (!menu) Game->Start(BAT_FLAT);
    Game->SetState(GAME_RUNNING);
    std::string which;
    for (int step = 0; step < 500; ++step) {
      Game->Step();
      if (step % 50 == 49) {
        ASSERT_TRUE(AllFinite(*W, &which)) << which << " after " << step + 1 << " steps";
      }
    }
  }
}

// Behind the menus nobody serves: the ball of "back.lev" must be set going
// by the field itself and stay in it, and the field must not run out of
// bricks (the end check would stop the ball) for minutes on end.
TEST_F(LevelsTest, MenuBackgroundKeepsItsBallGoing) {
  ASSERT_EQ(Load({"back.lev", GamePackage()}), 0);
  Game->SetState(GAME_RUNNING);
  for (int step = 0; step < 5 * 60 * 50; ++step) {
    Game->Tick = 1;  // as the menu view holds it
    Game->Step();
  }
  const ball* b = nullptr;
  for (const game_object* o = W->Objects.Begin(); o != W->Objects.End(); o = o->Next)
    if (o->GetType() == kTypeBall) b = static_cast<const ball*>(o);
  ASSERT_NE(b, nullptr) << "the ball left the field";
  const dReal* v = dBodyGetLinearVel(b->Body);
  EXPECT_GT(std::sqrt(v[0] * v[0] + v[1] * v[1]), 1.0) << "the ball is not moving";
  EXPECT_EQ(Game->State, GAME_RUNNING);
  EXPECT_GE(CountingBricks(*W), 1);
}

TEST(LevelDump, ListsALevelFromItsPackage) {
  const std::vector<std::string> packages = EpisodePackages();
  ASSERT_FALSE(packages.empty());
  const std::vector<level_ref> levels = ListedLevels(packages.front());
  ASSERT_FALSE(levels.empty());
  // ZARVO_LEVEL_DUMP names a file to receive the listing, of the level named
  // by ZARVO_LEVEL_DUMP_LEVEL when given (any package), else of the first.
  level_ref chosen = levels.front();
  if (const char* wanted = std::getenv("ZARVO_LEVEL_DUMP_LEVEL"))
    for (const level_ref& l : AllLevels())
      if (l.File == wanted) chosen = l;
  std::string dump;
  ASSERT_EQ(DumpLevelFile(chosen.File.c_str(), chosen.Package.c_str(), &dump), 0);
  EXPECT_NE(dump.find("kind 0x1000"), std::string::npos);
  if (const char* out = std::getenv("ZARVO_LEVEL_DUMP")) {
    if (FILE* f = std::fopen(out, "w")) {
      std::fputs(dump.c_str(), f);
      std::fclose(f);
    }
  }
}

}  // namespace

namespace {

// A player that never tires: the flat bat waits where the lowest falling ball
// will cross its line, a little to the side so that the ball is pushed toward
// the nearest brick still counted, and every held ball is released at once.
class bot {
 public:
  explicit bot(game& g) : G(g) {}

  // Plays the level in the world until it is completed or `max_steps` have
  // run; the number of steps, or -1 when it was not completed.
  int Play(int max_steps) {
    G.SpareBalls = 1000000;  // balls are not what is being tested
    G.Start(BAT_FLAT);
    G.SetState(GAME_RUNNING);
    for (int step = 0; step < max_steps; ++step) {
      bat* b = Bat();
      if (b == nullptr) return -1;
      if (G.State == GAME_BALL_LOST) {
        ++Lost;
        G.ServeBall();
        G.SetState(GAME_RUNNING);
      }
      if (dBodyGetNumJoints(b->Body) != 0) b->OnMessage(OBJECT_FIRE, 0, 0);
      Steer(*b);
      G.Step();
      if (G.State == GAME_LEVEL_COMPLETED) return step + 1;
    }
    return -1;
  }

  int Lost = 0;

 private:
  bat* Bat() const {
    game_object* o = object_handles::Resolve(G.BatHandle);
    return o != nullptr && o->GetType() == kTypeBat ? static_cast<bat*>(o) : nullptr;
  }

  void Steer(bat& b) {
    const world& w = *G.World;
    const game_object* lowest = nullptr;
    for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next)
      if (o->GetType() == kTypeBall && (lowest == nullptr || o->GetPosition()[1] < lowest->GetPosition()[1]))
        lowest = o;
    if (lowest == nullptr || lowest->Body == nullptr) return;
    const dReal* p = lowest->GetPosition();
    const dReal* v = dBodyGetLinearVel(lowest->Body);
    // Where the ball meets the bat's line, folded at the walls.
    double x = p[0];
    if (v[1] < -1e-3) x += v[0] * (p[1] - 1.9) / -v[1];
    const double lo = 1.28 + 0.13, hi = 11.52 - 0.13, span = hi - lo;
    double t = std::fmod(x - lo, 2 * span);
    if (t < 0) t += 2 * span;
    x = lo + (t <= span ? t : 2 * span - t);
    // The nearest counted brick decides the side of the push.
    const game_object* target = nullptr;
    double best = 1e9;
    for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
      if (!Counts(w, o) || o->State == STATE_DYING) continue;
      const double d = std::fabs(o->GetPosition()[0] - x) + 0.2 * o->GetPosition()[1];
      if (d < best) best = d, target = o;
    }
    double aim = 0;
    if (target != nullptr) {
      aim = (target->GetPosition()[0] - x) * 0.08;
      aim = std::max(-0.3, std::min(0.3, aim));
    }
    // A small wobble breaks loops between the bat and a hard brick.
    Seed = Seed * 1103515245u + 12345u;
    const double wobble = (double((Seed >> 16) & 0x7fff) / 32767.0 - 0.5) * 0.16;
    b.TargetX = float(x - aim + wobble);
  }

  game& G;
  uint32_t Seed = 7;
};

}  // namespace

// One test per level, so that each stays short (also under the sanitizers).
class BotTest : public LevelsTest, public ::testing::WithParamInterface<level_ref> {};

std::vector<level_ref> EpisodeLevels() {
  std::vector<level_ref> out = AllLevels();
  out.pop_back();  // "back.lev" is not played
  return out;
}

std::string LevelName(const ::testing::TestParamInfo<level_ref>& info) {
  const std::string& p = info.param.Package;
  std::string name = p.substr(p.rfind('/') + 1) + "_" + info.param.File;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// The longest level took the bot under 15,000 steps (five minutes of play).
TEST_P(BotTest, CompletesTheLevel) {
  const level_ref& l = GetParam();
  ASSERT_EQ(Load(l), 0);
  bot player(*Game);
  const int steps = player.Play(40000);
  std::printf("%s %s: %d steps, %d balls lost, score %d\n", l.Package.substr(l.Package.rfind('/') + 1).c_str(),
              l.File.c_str(), steps, player.Lost, Game->Score);
  EXPECT_GT(steps, 0) << "not completed; " << CountingBricks(*W) << " bricks left";
}

INSTANTIATE_TEST_SUITE_P(EpisodeLevels, BotTest, ::testing::ValuesIn(EpisodeLevels()), LevelName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BotTest);
