#pragma once
// The world's proximity index: a uniform 3D grid of cells, each listing the
// objects whose stored bounds (game_object::Bounds, as last computed) touch
// it. An object is filed in every cell of its clamped index range; Remove
// must see the bounds Insert saw. Cells do not own the objects, keep their
// storage when emptied and grow by 32 entries. The parameters come from the
// world's size or from a level's grid record; a record is checked before the
// grid changes, so the grid always has cells that match its counts.
#include <cstdint>

#include "engine/containers.h"

class game_object;
class record_reader;
class record_writer;

using grid_cell = growable_array<game_object*, 32>;
// The result of a query: grows by 100 entries and is emptied by each query.
using object_vector = growable_array<game_object*, 100>;

// min x, min y, min z, max x, max y, max z.
struct query_box {
  void Set(float min_x, float min_y, float min_z, float max_x, float max_y, float max_z) {
    V[0] = min_x;
    V[1] = min_y;
    V[2] = min_z;
    V[3] = max_x;
    V[4] = max_y;
    V[5] = max_z;
  }
  float V[6] = {};
};

class object_grid {
 public:
  // Largest number of cells a grid record may ask for.
  static constexpr int64_t kMaxCells = int64_t{1} << 20;

  // Cells of `cell_xy` along x and y and `cell_z` along z, origin 0 and
  // extent (nx * cell_xy, ny * cell_xy, nz * cell_z). Counts below 1 become 1.
  object_grid(float cell_xy, float cell_z, int32_t nx, int32_t ny, int32_t nz);
  ~object_grid();
  object_grid(const object_grid&) = delete;
  object_grid& operator=(const object_grid&) = delete;

  // Empties every cell, keeping the storage.
  void Clear();
  // Files the object in every cell its bounds cover (twice if inserted twice). 0.
  int32_t Insert(game_object* object);
  // Takes the first entry of the object out of every cell its bounds cover. 0.
  int32_t Remove(game_object* object);
  // Clips `box` to the grid in place and fills `result` with the distinct
  // objects whose bounds overlap it strictly, in order of discovery. 0.
  int32_t Query(query_box& box, object_vector& result) const;

  // Writes the 52-byte grid record: 0, or 255 at the first failed write.
  uint8_t Save(record_writer& out) const;
  // Reads a grid record and builds empty cells: 0; 6 for a version other than
  // 1; 255 for a short read or parameters the grid cannot use (a count below 1,
  // more than kMaxCells cells, a cell size that is not finite and positive, a
  // non-finite origin or extent). On failure the grid keeps its parameters
  // with every cell empty.
  uint8_t Load(record_reader& in);

  int32_t CellCount() const { return Counts[0] * Counts[1] * Counts[2]; }
  const grid_cell& Cell(int32_t ix, int32_t iy, int32_t iz) const {
    return Cells[(Counts[1] * iz + iy) * Counts[0] + ix];
  }

  float CellSize[3] = {};
  float Origin[3] = {};
  float Extent[3] = {};  // upper coordinate limit per axis
  int32_t Counts[3] = {};
  grid_cell* Cells = nullptr;  // Counts[0] * Counts[1] * Counts[2] cells; owned

 private:
  struct range {
    int32_t Lo[3], Hi[3];
  };
  // Index range of a box given as min and max per axis; false when empty.
  bool Range(const float min[3], const float max[3], range* r) const;
  void FreeCells();
};
