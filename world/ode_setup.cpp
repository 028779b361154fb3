/*
 * Starts and stops ODE for the process, with its error, debug and message output sent to the log;
 * it counts as started only once the composite geom class is registered too.
 */
#include "world/ode_setup.h"

#include <ode/ode.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/console.h"
#include "world/composite_geom.h"

namespace {

bool g_ode_started = false;
// Stays set through OdeStop, so a restart does not register the exit handler twice.
bool g_at_exit_registered = false;

void RouteToLog(const char* kind, int errnum, const char* msg, va_list ap) {
  // Longer messages are cut to 511 characters.
  char text[512];
  vsnprintf(text, sizeof(text), msg, ap);
  LogLine(1, "ODE %s %d: %s", kind, errnum, text);
}

void OnOdeError(int errnum, const char* msg, va_list ap) { RouteToLog("error", errnum, msg, ap); }
void OnOdeDebug(int errnum, const char* msg, va_list ap) { RouteToLog("debug", errnum, msg, ap); }
void OnOdeMessage(int errnum, const char* msg, va_list ap) { RouteToLog("message", errnum, msg, ap); }

void StopAtExit() { OdeStop(); }

}  // namespace

bool OdeStart() {
  if (g_ode_started) return true;
  dSetErrorHandler(&OnOdeError);
  dSetDebugHandler(&OnOdeDebug);
  dSetMessageHandler(&OnOdeMessage);
  if (dInitODE2(0) == 0) return false;
  if (!CompositeRegisterClass()) {
    // OdeStop would do nothing here, as g_ode_started is still false.
    dCloseODE();
    return false;
  }
  g_ode_started = true;
  if (!g_at_exit_registered) {
    g_at_exit_registered = true;
    std::atexit(&StopAtExit);
  }
  return true;
}

void OdeStop() {
  // Makes the call at exit harmless after an earlier stop.
  if (!g_ode_started) return;
  g_ode_started = false;
  dCloseODE();
}
