#pragma once

#include <cstdint>
#include <optional>

#include "CellGrid.h"
#include "FormDesign.h"

namespace sa {

// Whether the run goes: going, paused, or paused by a step that found every value 0.
enum class TRunMode { Running, Paused, PausedAtZero };

// A point of the chart of the largest value: (step, 10 x the step's largest value).
struct TChartPoint {
  double X = 0;
  double Y = 0;
};

// The run's one state as the window shows it, all of it of the same moment: the picture that
// goes with it is handed over beside it.
struct TRunState {
  TRunMode Mode = TRunMode::Paused;
  // Steps since the last set-up.
  std::int32_t StepCount = 0;
  // The last step since the set-up, none right after one.
  std::optional<TStepResult> LatestStep;
  // Counts the set-ups, the first one 1: another number than the last frame's is a new set-up.
  std::uint64_t Setup = 0;
  // Counts the states the run has made: every step, set-up and change of mode is a new one.
  std::uint64_t Version = 0;
  // The run waits for the screen to show a set-up or the first step after one (Version
  // HeldFor) before it goes on.
  bool Held = false;
};

}  // namespace sa
