#pragma once

#include <cstdint>

#include "framework/foundation/vocabulary.h"
#include "platform/core/date_time.h"

namespace keln {

/// The time that holds for one frame: the UTC wall clock, the engine's clocks and a frame counter, taken by `Update`
/// at the start of every frame; and the server time that script code pushes. Before the first `Update` everything
/// reads 0.
///
/// Only the main thread writes. Any thread may read, and sees the values of the last snapshot.
namespace SystemTime {

/// 1970-01-01 00:00:00.
inline constexpr DateTime zero = DateTime::UnixEpoch();

/// UTC seconds since `zero` at the last `Update`, with the fraction.
double GetTime();
/// The same in milliseconds, truncated.
int64_t GetTimeStamp();
/// The change of `GetTime` at the last `Update`. The first one is the whole time since 1970.
float GetDelta();
/// How many times `Update` has run.
int32_t GetFrame();

/// The seconds last pushed by `SetServerTime`, their change since the push before, the same in milliseconds, and the
/// bias pushed with them, which is kept for scripts to read back and applied to nothing.
double GetServerTime();
float GetServerDelta();
int64_t GetServerStamp();
float GetServerBias();

/// The engine's clocks at the last `Update`, in seconds: scaled time and unscaled time since the game started, the
/// scaled length of the last frame, and the time scale.
float engineTime();
float engineUnScaleTime();
float engineDeltaTime();
float timeScale();

/// Set once, when the application quits.
bool applicationQuit();
void setApplicationQuit(bool quit);

/// The local wall clock at the moment of the call, in milliseconds since `zero`: it exceeds the UTC stamp by the
/// device's zone offset. `FromStamp` turns it back into a date.
int64_t timeStamp();
/// Whole seconds from `zero` to `d`, truncated.
int64_t Stamp(DateTime d);
/// `zero` plus `stamp` milliseconds. Throws `OutOfRangeError` past the years 1 to 9999.
DateTime FromStamp(int64_t stamp);

/// Records a server time in seconds, pushed by script code, and a bias.
void SetServerTime(double now, float b);

/// Takes the snapshot. The tick centre calls it first thing in every frame.
void Update();

}  // namespace SystemTime
}  // namespace keln
