// What the shown bill takes, from least to most: each answer takes what the one before it takes. The
// controller's WhatBillTakes gives it, and every path that would change the bill asks it.
#pragma once
#include <cstdint>

namespace brennick {

enum class BillTakes : std::uint8_t {
  Nothing,     // it is only looked at
  PrintMark,   // its to-print mark
  Marks,       // its to-print mark and the close marks of its lines
  Everything,  // any change its own rules allow
};

// What an asker leaves out of the answer: the void box's own tick (the box asks whether the bill could be
// voided), or typing taken away from a bill that still takes everything else (the save stores what was
// typed before).
enum class BillTakesAside : std::uint8_t { None, VoidTick, TypingTaken };

}  // namespace brennick
