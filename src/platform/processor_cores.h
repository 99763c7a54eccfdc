// How many processor cores this process may run on. Hardware threads that share one core (two
// "logical processors" of a core) count once: two search threads on one core each run at
// about half speed, so they do not make the search faster.
#pragma once

namespace gp {

// The distinct cores among the processors this process may use (its affinity, as taskset
// sets it); at least 1. Where the topology cannot be read, every usable processor counts as
// a core of its own.
int usable_processor_cores();

}  // namespace gp
