/*
 * Counts the threads, open descriptors and allocated heap bytes of this process, so that two
 * moments of a run can be compared. SettledLevels repeats the measurement until two in a row
 * agree. OccupyLowDescriptors is separate: it pushes later descriptors beyond the range of
 * select().
 */
#include "tests/soak/levels.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/select.h>

namespace plenvar::soak {
namespace {

using namespace std::chrono_literals;

// Longer than a camera's pause between attempts, and than GLib keeps an idle thread in a pool.
constexpr auto kStillTime = 1200ms;

std::ptrdiff_t CountEntries(const char* directory) {
  // For descriptors this includes the one that the iterator itself has open, which cancels out in
  // a difference.
  return std::distance(std::filesystem::directory_iterator(directory), {});
}

size_t HeapBytes() {
  // A sanitizer brings an allocator of its own.
  if (void* const sanitizers = dlsym(RTLD_DEFAULT, "__sanitizer_get_current_allocated_bytes")) {
    return reinterpret_cast<size_t (*)()>(sanitizers)();
  }
  const struct mallinfo2 heap = mallinfo2();
  // Blocks within the arenas, plus those that malloc has mapped singly.
  return heap.uordblks + heap.hblkhd;
}

}  // namespace

SLevels MeasureLevels() {
  return {CountEntries("/proc/self/task"), CountEntries("/proc/self/fd"), static_cast<std::ptrdiff_t>(HeapBytes())};
}

SLevels SettledLevels() {
  for (;;) {
    const SLevels before = MeasureLevels();
    std::this_thread::sleep_for(kStillTime);
    const SLevels after = MeasureLevels();
    // The heap isn't compared, and nothing limits the number of tries.
    if (after.threads == before.threads && after.descriptors == before.descriptors) return after;
  }
}

void OccupyLowDescriptors() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);

  // open() returns the lowest free number, so a result of FD_SETSIZE or more means that all below
  // are taken.
  for (int descriptor = 0; descriptor < FD_SETSIZE;) {
    descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "cannot open enough descriptors");
  }
}

}  // namespace plenvar::soak
