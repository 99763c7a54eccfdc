#include "platform/processor_cores.h"

#include <sched.h>

#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace gp {

namespace {

// The number in a file of the processor's topology, or -1 when it cannot be read.
int topology_value(int cpu, const char* name) {
  std::ifstream in("/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/" + name);
  int value = -1;
  if (!(in >> value)) return -1;
  return value;
}

}  // namespace

int usable_processor_cores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
  }
  std::set<std::pair<int, int>> cores;  // (package, core)
  int processors = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    ++processors;
    const int package = topology_value(cpu, "physical_package_id");
    const int core = topology_value(cpu, "core_id");
    // Unknown topology: the processor is a core of its own.
    cores.insert(core < 0 ? std::pair{-1, cpu} : std::pair{package, core});
  }
  if (processors == 0) return 1;
  return static_cast<int>(cores.size());
}

}  // namespace gp
