/*
 * Checks the grid that files objects by their bounds into cells and answers box queries from them.
 * The tests insert objects with hand-set bounds, then look at the cells directly or through a
 * query, which keeps errors of filing apart from errors of searching. The grid stores bare
 * pointers, so the objects have to outlive their use in it. Further tests fix the cell counts of
 * the game's own world and feed the loader good, bad and cut-off records.
 */
#include "world/object_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "world/game_object.h"
#include "world/record_io.h"
#include "world/world.h"

namespace {

// Objects with hand-set bounds (min x, max x, min y, max y, min z, max z).
struct boxed : game_object {
  // Bounds go in pairs, min and max of each axis. A query box takes its three minimums first and
  // then its three maximums, so the two argument orders must not be mixed up.
  boxed(float x0, float x1, float y0, float y1, float z0, float z1) {
    const float b[6] = {x0, x1, y0, y1, z0, z1};
    std::memcpy(Bounds, b, sizeof(b));
  }
};

// 4 x 4 x 4 cells of 1 unit.
class GridTest : public ::testing::Test {
 protected:
  object_grid Grid{1.0f, 1.0f, 4, 4, 4};
  object_vector Result;

  // Counts filings and not cells: an object inserted twice into one cell counts as 2. It visits
  // all 64 cells without using Query.
  int CellsHolding(const game_object* o) const {
    int n = 0;
    for (int iz = 0; iz < 4; ++iz)
      for (int iy = 0; iy < 4; ++iy)
        for (int ix = 0; ix < 4; ++ix)
          for (game_object* const* p = Grid.Cell(ix, iy, iz).Begin(); p != Grid.Cell(ix, iy, iz).End(); ++p)
            n += (*p == o);
    return n;
  }
  // Result is shared by the queries of a test, and the count is right only because Query replaces
  // its old contents.
  size_t QueryCount(float x0, float y0, float z0, float x1, float y1, float z1) {
    query_box q;
    q.Set(x0, y0, z0, x1, y1, z1);
    Grid.Query(q, Result);
    return Result.Size();
  }
};

// Filing clips to the grid: -5 to 9 along x lands in columns 0 to 3, four cells. Up to a cell
// below the origin still counts as cell 0, a whole cell below does not. Huge, infinite and NaN
// bounds must be turned away before they become indices, because converting such floats to
// integers is undefined.
TEST_F(GridTest, FilingAtTheEdges) {
  struct row {
    const char* what;
    boxed o;
    int cells;
  };
  row rows[] = {
      {"inside one cell", {1.2f, 1.8f, 1.2f, 1.8f, 1.2f, 1.8f}, 1},
      {"across a cell face", {0.5f, 1.5f, 1.2f, 1.8f, 1.2f, 1.8f}, 2},
      {"past both ends of x", {-5.0f, 9.0f, 1.2f, 1.8f, 1.2f, 1.8f}, 4},
      {"less than a cell below the origin", {-0.6f, -0.1f, 1.2f, 1.8f, 1.2f, 1.8f}, 1},
      {"a whole cell below the origin", {-3.0f, -1.0f, 1.2f, 1.8f, 1.2f, 1.8f}, 0},
      {"starting at index n", {4.0f, 5.0f, 1.2f, 1.8f, 1.2f, 1.8f}, 0},
      {"far beyond", {1e30f, INFINITY, 1.2f, 1.8f, 1.2f, 1.8f}, 0},
      {"NaN bounds", {NAN, NAN, 1.2f, 1.8f, 1.2f, 1.8f}, 0},
  };
  for (row& r : rows) {
    Grid.Insert(&r.o);
    EXPECT_EQ(CellsHolding(&r.o), r.cells) << r.what;
    // Also leaves the grid empty for the next row, and has to cope with objects that were filed
    // nowhere.
    Grid.Remove(&r.o);
    EXPECT_EQ(CellsHolding(&r.o), 0) << r.what;
  }
}

TEST_F(GridTest, QueryFindsEachObjectOnceAndOnlyOnStrictOverlap) {
  boxed wide(0.5f, 2.5f, 0.5f, 2.5f, 0.5f, 0.9f);  // in four cells
  boxed twice(1.2f, 1.4f, 1.2f, 1.4f, 0.2f, 0.4f);
  boxed touching(2.0f, 3.0f, 1.0f, 2.0f, 0.0f, 1.0f);
  Grid.Insert(&wide);
  Grid.Insert(&twice);
  Grid.Insert(&twice);
  Grid.Insert(&touching);
  ASSERT_EQ(QueryCount(1.0f, 1.0f, 0.0f, 2.0f, 2.0f, 1.0f), 2u);  // touching's min x == box max x
  // The order counts too: the object filed first is found first, and twice shows up once despite
  // its two filings.
  EXPECT_EQ(Result[0], &wide);
  EXPECT_EQ(Result[1], &twice);
  // Removing once leaves the second filing.
  Grid.Remove(&twice);
  EXPECT_EQ(CellsHolding(&twice), 1);
  EXPECT_EQ(QueryCount(1.0f, 1.0f, 0.0f, 2.0f, 2.0f, 1.0f), 2u);
}

// The box runs from -2 to 9 along x and is cut to 0 to 4. The object below ends at -0.1 and is
// filed in cell 0, so the search meets it, but it misses the cut box; compared with the uncut one
// it would be found.
TEST_F(GridTest, QueryIsClippedInPlace) {
  boxed below(-0.6f, -0.1f, 1.2f, 1.8f, 1.2f, 1.8f);  // filed in cell 0, outside the grid
  boxed inside(3.5f, 3.9f, 1.2f, 1.8f, 1.2f, 1.8f);
  Grid.Insert(&below);
  Grid.Insert(&inside);
  query_box q;
  q.Set(-2.0f, 1.0f, 1.0f, 9.0f, 2.0f, 2.0f);
  Grid.Query(q, Result);
  EXPECT_EQ(q.V[0], 0.0f);
  EXPECT_EQ(q.V[3], 4.0f);
  ASSERT_EQ(Result.Size(), 1u);
  EXPECT_EQ(Result[0], &inside);
  EXPECT_EQ(QueryCount(4.5f, 1.0f, 1.0f, 6.0f, 2.0f, 2.0f), 0u);    // beyond the far face
  EXPECT_EQ(QueryCount(-3.0f, 1.0f, 1.0f, -1.0f, 2.0f, 2.0f), 0u);  // below the origin
  EXPECT_EQ(QueryCount(0.0f, 1.0f, 5.0f, 4.0f, 2.0f, 6.0f), 0u);    // beyond on z only
}

// Both objects belong in the same cell, so removal has to go by pointer and not by place.
TEST_F(GridTest, RemovingAnObjectNotHeldChangesNothing) {
  boxed a(1.2f, 1.8f, 1.2f, 1.8f, 1.2f, 1.8f);
  boxed b(1.3f, 1.7f, 1.3f, 1.7f, 1.3f, 1.7f);
  Grid.Insert(&a);
  Grid.Remove(&b);
  EXPECT_EQ(Grid.Cell(1, 1, 1).Size(), 1u);
  Grid.Clear();
  EXPECT_EQ(Grid.Cell(1, 1, 1).Size(), 0u);
  EXPECT_GE(Grid.Cell(1, 1, 1).Capacity(), 32u);  // storage kept
}

// The sizes are pinned to the bit because the x size lies a shade under twenty cells of 0.64, and
// one step of a float can decide between 19 and 20 columns. With 19 columns the grid ends at 19 x
// 0.64 = 12.16.
TEST(GameGrid, NineteenColumnsThatEndAt12_16) {
  world w(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  uint32_t bits;
  const float sx = DefaultWorldSizeX();
  std::memcpy(&bits, &sx, 4);
  EXPECT_EQ(bits, 0x414CCCCCu);
  const float sy = DefaultWorldSizeY();
  std::memcpy(&bits, &sy, 4);
  EXPECT_EQ(bits, 0x4123D70Au);
  EXPECT_EQ(w.Grid.Counts[0], 19);
  EXPECT_EQ(w.Grid.Counts[1], 16);
  EXPECT_EQ(w.Grid.Counts[2], 16);
  EXPECT_FLOAT_EQ(w.Grid.Extent[0], 12.16f);
  // The right wall spans 11.52 .. 12.8: filed up to the last column.
  boxed wall(11.52f, 12.8f, 0.0f, 10.24f, 0.0f, 10.24f);
  // 11.52 is 18 x 0.64, the start of the last column; the part past 12.16 is clipped.
  w.Grid.Insert(&wall);
  EXPECT_EQ(w.Grid.Cell(18, 0, 0).Size(), 1u);
  boxed left(-0.3f, 0.2f, 1.0f, 1.1f, 1.0f, 1.1f);
  w.Grid.Insert(&left);
  EXPECT_EQ(w.Grid.Cell(0, 1, 1).Size(), 1u);
  object_vector result;
  query_box q;
  // The wall covers this box, but the box lies wholly beyond 12.16, so nothing is found.
  q.Set(12.3f, 1.0f, 1.0f, 12.5f, 2.0f, 2.0f);
  w.Grid.Query(q, result);
  EXPECT_EQ(result.Size(), 0u);
  // wall and left are destroyed before w, so the grid drops its pointers to them first.
  w.Grid.Clear();
}

// Grid records.
void WriteRecord(memory_writer& w, uint32_t version, const float cell[3], const float ext[3], const int32_t counts[3]) {
  // Four bytes of version and twelve values of four bytes make 52. The second group of floats is
  // always written as zero.
  w.WriteU32(version);
  for (int a = 0; a < 3; ++a) w.WriteF32(cell[a]);
  for (int a = 0; a < 3; ++a) w.WriteF32(0.0f);
  for (int a = 0; a < 3; ++a) w.WriteF32(ext[a]);
  for (int a = 0; a < 3; ++a) w.WriteI32(counts[a]);
}

TEST_F(GridTest, RecordRoundTrip) {
  memory_writer out;
  ASSERT_EQ(Grid.Save(out), 0);
  ASSERT_EQ(out.Bytes.Size(), 52u);
  // Every dimension differs from the saved grid's, so matching values can only have come from the
  // record.
  object_grid other(0.5f, 0.25f, 2, 3, 5);
  memory_reader in(out.Bytes.Begin(), 52);
  ASSERT_EQ(other.Load(in), 0);
  EXPECT_EQ(other.Counts[0], 4);
  EXPECT_EQ(other.Counts[2], 4);
  EXPECT_EQ(other.CellSize[2], 1.0f);
  EXPECT_EQ(other.Extent[1], 4.0f);
  // A writer that runs out of room anywhere in the record must make Save report 255.
  for (uint32_t limit = 0; limit < 52; limit += 5) {
    memory_writer w;
    w.Limit = limit;
    EXPECT_EQ(Grid.Save(w), 255) << limit;
  }
}

// A refused record empties the grid but keeps its old dimensions, and the grid must take and find
// objects again afterwards.
TEST_F(GridTest, BadRecordsLeaveAWorkingGrid) {
  struct row {
    const char* what;
    uint32_t version;
    float cell[3];
    float ext[3];
    int32_t counts[3];
    uint8_t want;
  };
  // 2 x 2 x 2^30 is 2^32 and 65536 cubed is 2^48; both wrap to 0 in 32 bits and would slip under a
  // cap checked that way. NaN fails every ordered comparison, so a plain "cell <= 0" would let it
  // pass.
  const row rows[] = {
      {"version 2", 2, {1, 1, 1}, {2, 2, 2}, {2, 2, 2}, 6},
      {"zero count", 1, {1, 1, 1}, {2, 2, 2}, {0, 2, 2}, 255},
      {"negative count", 1, {1, 1, 1}, {2, 2, 2}, {2, -1, 2}, 255},
      {"huge count", 1, {1, 1, 1}, {2, 2, 2}, {2, 2, 1 << 30}, 255},
      {"product past the cap", 1, {1, 1, 1}, {2, 2, 2}, {2048, 2048, 2}, 255},
      {"overflowing product", 1, {1, 1, 1}, {2, 2, 2}, {65536, 65536, 65536}, 255},
      {"zero cell", 1, {0, 1, 1}, {2, 2, 2}, {2, 2, 2}, 255},
      {"negative cell", 1, {1, -1, 1}, {2, 2, 2}, {2, 2, 2}, 255},
      {"NaN cell", 1, {1, 1, NAN}, {2, 2, 2}, {2, 2, 2}, 255},
      {"infinite extent", 1, {1, 1, 1}, {INFINITY, 2, 2}, {2, 2, 2}, 255},
  };
  for (const row& r : rows) {
    object_grid g(1.0f, 1.0f, 4, 4, 4);
    boxed o(1.2f, 1.8f, 1.2f, 1.8f, 1.2f, 1.8f);
    g.Insert(&o);
    memory_writer w;
    WriteRecord(w, r.version, r.cell, r.ext, r.counts);
    memory_reader in(w.Bytes.Begin(), static_cast<uint32_t>(w.Bytes.Size()));
    EXPECT_EQ(g.Load(in), r.want) << r.what;
    EXPECT_EQ(g.Counts[0], 4) << r.what;
    EXPECT_EQ(g.Cell(1, 1, 1).Size(), 0u) << r.what;  // emptied
    g.Insert(&o);
    object_vector result;
    query_box q;
    q.Set(0, 0, 0, 4, 4, 4);
    g.Query(q, result);
    EXPECT_EQ(result.Size(), 1u) << r.what;
  }
  // A short record.
  memory_writer w;
  const float cell[3] = {1, 1, 1}, ext[3] = {2, 2, 2};
  const int32_t counts[3] = {2, 2, 2};
  WriteRecord(w, 1, cell, ext, counts);
  // Cuts the valid record at each length from 0 to 51, so a read can fail at any field, and the
  // old counts must survive.
  for (uint32_t size = 0; size < 52; ++size) {
    memory_reader in(w.Bytes.Begin(), size);
    EXPECT_EQ(Grid.Load(in), 255) << size;
    EXPECT_EQ(Grid.Counts[0], 4);
  }
}

}  // namespace
