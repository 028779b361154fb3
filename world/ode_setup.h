#pragma once
// The physics library is started once per process, before any world is built,
// and closed after the last world is gone. Starting also routes the library's
// messages to the log (dropped while there is no engine object) and registers
// the composite geometry class. Debian's build aborts on its own asserts, so
// the world code validates everything before it reaches the library.

// Starts the library; later calls do nothing. False when it cannot start.
bool OdeStart();
// Closes the library (every world must be gone); safe to call more than once.
// Registered to run at exit by the first OdeStart.
void OdeStop();
