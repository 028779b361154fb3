#pragma once
// What the level editor's modes and object buttons do to the objects of the
// world, as operations on the world and plain values: the editor screen
// turns the mouse and keys into these calls, and anything else that edits a
// level as the editor does calls the same ones. None makes a value that a
// level cannot hold (record_limits.h), so whatever is edited saves and loads
// back: an object stays within the world's reach, a move or turn that would
// carry a joint's anchor out of it is not made, the wheel stops at the
// largest scale, and a link that would break a joint limit is refused with
// a log line.
#include <cstdint>

class game_object;
class world;

// Place mode: spawns `kind` at (x, y) on the play plane (brought within
// reach); null, with a log line for a kind that has one, when nothing is placed.
game_object* EditorPlace(world& w, uint32_t kind, float x, float y);
// Move mode: the object's centre to (x, y), snapped to the centres of the
// 0.1 grid when `snap`; its depth stays.
void EditorMoveTo(game_object& o, float x, float y, bool snap);
// Move mode with left Control: the depth changes by `mouse_dy` pixels
// (0.2 units each), half a unit inside the world box's depth at most.
void EditorLift(game_object& o, int32_t mouse_dy);
// Rotate mode: `motion` mouse units more gathered in `accumulator`; turns by
// 15 degrees per 15 units, or by a degree per unit at once when `fine`.
void EditorTurn(game_object& o, int32_t* accumulator, int32_t motion, bool fine);
// The wheel over a decoration: its drawn size by 0.3 per notch of 120 (0.1
// when `fine`), from 0.1 up to the largest scale a level holds. Nothing for
// other objects.
void EditorScale(game_object& o, intptr_t wheel_change, bool fine);
// A hinge between the bodies of `a` and `b`, anchored between them on the
// play plane; false (with a log line when it is a limit) when not made.
bool EditorLink(world& w, game_object* a, game_object* b);
// Whether the editor offers to make the object static (it has a body and a
// plain geom, and its kind may be kept without its body) or to give a static
// object its body back (a plain geom without the body its template has).
bool CanMakeStatic(const game_object* o);
bool CanRestoreBody(const game_object* o);
// The object loses its body (and the joints on it) and keeps its geom where
// it stands; false when it cannot.
bool EditorMakeStatic(game_object& o);
// The static object gets a body from its template where it stands; false
// when it cannot.
bool EditorRestoreBody(game_object& o);
