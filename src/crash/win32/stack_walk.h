#pragma once
// A thread's stack as module plus offset per frame, walked with the unwind
// tables every x64 image carries, without a lock the loader or the heap could
// hold: the crash handler walks the stack of a thread that has just crashed.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "crash/report.h"

namespace tessaron::crash {

// The program's own image, whose name the report gives as the file is called.
struct ProgramImage {
  std::uintptr_t base = 0;
  std::string_view name;
};

// The module `address` lies in and the offset into it; the bare address when
// it lies in no module, or in one whose name cannot be read.
Frame frame_at(std::uintptr_t address, const ProgramImage& program);

// Fills `frames` from `context` outwards, innermost first, and returns how
// many it filled. Reads no memory outside [stack_low, stack_high), the
// thread's stack, so a broken stack ends the walk rather than the process.
std::size_t walk_stack(CONTEXT context, std::uintptr_t stack_low, std::uintptr_t stack_high,
                       const ProgramImage& program, std::span<Frame> frames);

}  // namespace tessaron::crash
