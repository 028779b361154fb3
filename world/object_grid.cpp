#include "world/object_grid.h"

#include <cmath>

#include "world/game_object.h"
#include "world/record_io.h"
#include "world/record_limits.h"

namespace {

bool Finite(float v) { return std::isfinite(v); }

// trunc((v - origin) / cell) kept within [-2, n] before the conversion, so a
// far-away or non-finite coordinate never overflows an int.
int32_t AxisIndex(float v, float origin, float cell, int32_t n, bool is_min) {
  const float q = (v - origin) / cell;
  // NaN gives n as a lower index and -1 as an upper one, so Range sees lo > hi and reports no
  // cells.
  if (std::isnan(q)) return is_min ? n : -1;
  if (q >= static_cast<float>(n)) return n;
  if (q <= -2.0f) return -2;
  // Truncation goes toward zero: with cell size 1 and origin 0, -0.5 lands in cell 0, while -1.5
  // gives -1, which as an upper index misses the grid.
  return static_cast<int32_t>(q);
}

grid_cell* NewCells(int64_t count) { return new (std::nothrow) grid_cell[static_cast<std::size_t>(count)]; }

}  // namespace

object_grid::object_grid(float cell_xy, float cell_z, int32_t nx, int32_t ny, int32_t nz) {
  CellSize[0] = CellSize[1] = cell_xy;
  CellSize[2] = cell_z;
  Counts[0] = nx > 0 ? nx : 1;
  Counts[1] = ny > 0 ? ny : 1;
  Counts[2] = nz > 0 ? nz : 1;
  // The far face along y is measured in cells of the x size.
  Extent[0] = static_cast<float>(Counts[0]) * cell_xy;
  Extent[1] = static_cast<float>(Counts[1]) * cell_xy;
  Extent[2] = static_cast<float>(Counts[2]) * cell_z;
  Cells = NewCells(CellCount());
}

object_grid::~object_grid() { FreeCells(); }

void object_grid::FreeCells() {
  delete[] Cells;
  Cells = nullptr;
}

void object_grid::Clear() {
  if (Cells == nullptr) return;
  const int32_t n = CellCount();
  for (int32_t i = 0; i < n; ++i) Cells[i].Clear();
}

bool object_grid::Range(const float min[3], const float max[3], range* r) const {
  if (Cells == nullptr) return false;
  for (int a = 0; a < 3; ++a) {
    int32_t lo = AxisIndex(min[a], Origin[a], CellSize[a], Counts[a], true);
    int32_t hi = AxisIndex(max[a], Origin[a], CellSize[a], Counts[a], false);
    // Clamping keeps the part of a box that lies inside: with 10 cells, indices -2 to 10 become 0
    // to 9, while 10 to 10 becomes 10 to 9 and is refused.
    if (lo < 0) lo = 0;
    if (hi >= Counts[a]) hi = Counts[a] - 1;
    if (lo > hi) return false;
    r->Lo[a] = lo;
    r->Hi[a] = hi;
  }
  return true;
}

int32_t object_grid::Insert(game_object* object) {
  const float* b = object->Bounds;
  const float min[3] = {b[0], b[2], b[4]};
  const float max[3] = {b[1], b[3], b[5]};
  range r;
  if (!Range(min, max, &r)) return 0;
  // x runs fastest: with counts 4, 3, 2, cell (1, 2, 1) has index (3 * 1 + 2) * 4 + 1 = 21 of 0 to
  // 23.
  for (int32_t iz = r.Lo[2]; iz <= r.Hi[2]; ++iz)
    for (int32_t iy = r.Lo[1]; iy <= r.Hi[1]; ++iy)
      for (int32_t ix = r.Lo[0]; ix <= r.Hi[0]; ++ix) Cells[(Counts[1] * iz + iy) * Counts[0] + ix].PushBack(object);
  return 0;
}

// Bounds must still be those used by Insert: if the box has moved since, cells outside the new
// range keep the pointer.
int32_t object_grid::Remove(game_object* object) {
  const float* b = object->Bounds;
  const float min[3] = {b[0], b[2], b[4]};
  const float max[3] = {b[1], b[3], b[5]};
  range r;
  if (!Range(min, max, &r)) return 0;
  for (int32_t iz = r.Lo[2]; iz <= r.Hi[2]; ++iz) {
    for (int32_t iy = r.Lo[1]; iy <= r.Hi[1]; ++iy) {
      for (int32_t ix = r.Lo[0]; ix <= r.Hi[0]; ++ix) {
        grid_cell& cell = Cells[(Counts[1] * iz + iy) * Counts[0] + ix];
        for (game_object** p = cell.Begin(); p != cell.End(); ++p) {
          if (*p == object) {
            cell.Erase(p);
            break;
          }
        }
      }
    }
  }
  return 0;
}

int32_t object_grid::Query(query_box& box, object_vector& result) const {
  result.Clear();
  float* v = box.V;
  for (int a = 0; a < 3; ++a) {
    // The caller's own box is clipped in place; one wholly outside the grid gives an empty result.
    if (v[a] < Origin[a]) v[a] = Origin[a];
    if (v[a] > Extent[a]) return 0;
    if (v[a + 3] > Extent[a]) v[a + 3] = Extent[a];
    if (v[a + 3] < Origin[a]) return 0;
  }
  range r;
  if (!Range(v, v + 3, &r)) return 0;
  for (int32_t iz = r.Lo[2]; iz <= r.Hi[2]; ++iz) {
    for (int32_t iy = r.Lo[1]; iy <= r.Hi[1]; ++iy) {
      for (int32_t ix = r.Lo[0]; ix <= r.Hi[0]; ++ix) {
        const grid_cell& cell = Cells[(Counts[1] * iz + iy) * Counts[0] + ix];
        for (game_object* const* p = cell.Begin(); p != cell.End(); ++p) {
          game_object* const o = *p;
          const float* b = o->Bounds;
          // Sharing a cell is not enough, so the boxes themselves are compared. The strict signs
          // leave out boxes that merely touch, and a NaN bound never matches.
          if (!(b[0] < v[3] && b[1] > v[0] && b[2] < v[4] && b[3] > v[1] && b[4] < v[5] && b[5] > v[2])) {
            continue;
          }
          // An object spanning several cells is met once in each of them, but reported once.
          bool seen = false;
          for (game_object* const* q = result.Begin(); q != result.End(); ++q) {
            if (*q == o) {
              seen = true;
              break;
            }
          }
          if (!seen) result.PushBack(o);
        }
      }
    }
  }
  return 0;
}

namespace {

// A grid record a level may hold: cells finite and of some size, at most
// kMaxCells of them.
bool GridRecordFits(const float cell[3], const float origin[3], const float extent[3], const int32_t counts[3]) {
  int64_t total = 1;
  for (int a = 0; a < 3; ++a) {
    if (!Finite(cell[a]) || !(cell[a] > 0) || !Finite(origin[a]) || !Finite(extent[a])) return false;
    if (counts[a] < 1 || counts[a] > object_grid::kMaxCells) return false;
    total *= counts[a];
    if (total > object_grid::kMaxCells) return false;
  }
  return true;
}

}  // namespace

uint8_t object_grid::Save(record_writer& out) const {
  if (!GridRecordFits(CellSize, Origin, Extent, Counts))
    return RefuseToSave("the grid", "its cells do not fit a level");
  bool ok = out.WriteU32(1);
  for (int a = 0; ok && a < 3; ++a) ok = out.WriteF32(CellSize[a]);
  for (int a = 0; ok && a < 3; ++a) ok = out.WriteF32(Origin[a]);
  for (int a = 0; ok && a < 3; ++a) ok = out.WriteF32(Extent[a]);
  for (int a = 0; ok && a < 3; ++a) ok = out.WriteI32(Counts[a]);
  return ok ? 0 : 255;
}

uint8_t object_grid::Load(record_reader& in) {
  // Whatever happens, the world refiles every object at its next substep.
  Clear();
  uint32_t version = 0;
  if (!in.ReadU32(&version)) return 255;
  if (version != 1) return 6;
  float cell[3], origin[3], extent[3];
  int32_t counts[3];
  bool ok = true;
  for (int a = 0; ok && a < 3; ++a) ok = in.ReadF32(&cell[a]);
  for (int a = 0; ok && a < 3; ++a) ok = in.ReadF32(&origin[a]);
  for (int a = 0; ok && a < 3; ++a) ok = in.ReadF32(&extent[a]);
  for (int a = 0; ok && a < 3; ++a) ok = in.ReadI32(&counts[a]);
  if (!ok) return 255;
  // Check the record before anything of the old grid is given up.
  if (!GridRecordFits(cell, origin, extent, counts)) return 255;
  grid_cell* const cells = NewCells(int64_t{counts[0]} * counts[1] * counts[2]);
  if (cells == nullptr) return 255;
  FreeCells();
  Cells = cells;
  for (int a = 0; a < 3; ++a) {
    CellSize[a] = cell[a];
    Origin[a] = origin[a];
    Extent[a] = extent[a];
    Counts[a] = counts[a];
  }
  return 0;
}
