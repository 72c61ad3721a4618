#include "crash/win32/stack_walk.h"

#include <cstring>

namespace tessaron::crash {
namespace {

// A DLL's own name from its export directory: read from the mapped image, so
// no call into the loader, whose lock the crashed thread may hold.
std::string_view export_name(std::uintptr_t base) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return {};
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + static_cast<std::uintptr_t>(dos->e_lfanew));
  if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT) {
    return {};
  }
  const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (directory.VirtualAddress == 0 || directory.Size < sizeof(IMAGE_EXPORT_DIRECTORY)) return {};
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  if (exports->Name == 0) return {};
  const char* name = reinterpret_cast<const char*>(base + exports->Name);
  // A module name is short; a longer run is no name.
  constexpr std::size_t kLongestName = 128;
  const std::size_t length = strnlen(name, kLongestName);
  if (length == 0 || length == kLongestName) return {};
  return {name, length};
}

// The image `address` lies in, asked of the kernel: a function without unwind
// data (a system DLL's leaf function or thunk) has no entry to name it.
std::uintptr_t image_base(std::uintptr_t address) {
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof(region)) == 0) return 0;
  if (region.Type != MEM_IMAGE) return 0;
  return reinterpret_cast<std::uintptr_t>(region.AllocationBase);
}

Frame frame_in(std::uintptr_t address, const ProgramImage& program) {
  const std::uintptr_t base = image_base(address);
  if (base == 0) return {{}, address};
  const std::string_view name = base == program.base ? program.name : export_name(base);
  if (name.empty()) return {{}, address};
  return {name, address - base};
}

bool on_stack(std::uint64_t address, std::uintptr_t low, std::uintptr_t high) {
  return address >= low && address < high && high - address >= sizeof(DWORD64);
}

}  // namespace

Frame frame_at(std::uintptr_t address, const ProgramImage& program) { return frame_in(address, program); }

std::size_t walk_stack(CONTEXT context, std::uintptr_t stack_low, std::uintptr_t stack_high,
                       const ProgramImage& program, std::span<Frame> frames) {
  std::size_t count = 0;
  while (count < frames.size() && context.Rip != 0 && on_stack(context.Rsp, stack_low, stack_high)) {
    const DWORD64 pc = context.Rip;
    const DWORD64 sp = context.Rsp;
    DWORD64 base = 0;
    RUNTIME_FUNCTION* const function = RtlLookupFunctionEntry(pc, &base, nullptr);
    frames[count++] = frame_in(static_cast<std::uintptr_t>(pc), program);
    if (function != nullptr) {
      void* handler_data = nullptr;
      DWORD64 establisher = 0;
      RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, pc, function, &context, &handler_data, &establisher, nullptr);
    } else {
      // A function without unwind data uses no stack of its own: the return
      // address is on top.
      context.Rip = *reinterpret_cast<const DWORD64*>(sp);
      context.Rsp = sp + sizeof(DWORD64);
    }
    // Each frame lies above the one before; anything else is a broken stack.
    if (context.Rsp <= sp) break;
  }
  return count;
}

}  // namespace tessaron::crash
