#pragma once
// The program's one source of time: a high-resolution counter with its
// frequency (the stand-in for the performance counter) and a millisecond tick
// count (the stand-in for timeGetTime, wrapping after 49.7 days). Everything
// that measures time reads it through the free functions below, so that tests
// can install a `manual_time_source` and move time by hand instead of sleeping.
// The installed source is process-wide; installing one does not take ownership.
#include <cstdint>

class time_source {
 public:
  virtual ~time_source() = default;
  virtual int64_t Counter() const = 0;    // counts since an arbitrary origin
  virtual int64_t Frequency() const = 0;  // counts per second, > 0
  virtual uint32_t Milliseconds() const = 0;
};

// Time that moves only when told. The millisecond count follows the counter
// (one second of counts is 1000 milliseconds) from the values last set.
class manual_time_source : public time_source {
 public:
  explicit manual_time_source(int64_t frequency = 1000000000);
  int64_t Counter() const override { return Counter_; }
  int64_t Frequency() const override { return Frequency_; }
  uint32_t Milliseconds() const override;

  // Moves the counter by `counts` (the millisecond count follows).
  void Advance(int64_t counts) { Counter_ += counts; }
  // Moves time by whole milliseconds (the counter follows).
  void AdvanceMilliseconds(uint32_t milliseconds);
  void AdvanceSeconds(double seconds);
  // Sets either value without moving the other.
  void SetCounter(int64_t counter);
  void SetMilliseconds(uint32_t milliseconds);

 private:
  int64_t Frequency_;
  int64_t Counter_ = 0;
  int64_t CounterAtBase_ = 0;  // the counter when the milliseconds were last set
  uint32_t MillisecondsBase_ = 0;
};

// The current source's counter, its frequency and its milliseconds.
int64_t PerformanceCounter();
int64_t PerformanceFrequency();
uint32_t TickMilliseconds();

// Installs `source` (null: the real clock); returns the one it replaces.
time_source* SetTimeSource(time_source* source);

// Installs a source for the life of a scope (tests).
class scoped_time_source {
 public:
  explicit scoped_time_source(time_source& source) : Previous_(SetTimeSource(&source)) {}
  ~scoped_time_source() { SetTimeSource(Previous_); }
  scoped_time_source(const scoped_time_source&) = delete;
  scoped_time_source& operator=(const scoped_time_source&) = delete;

 private:
  time_source* Previous_;
};
