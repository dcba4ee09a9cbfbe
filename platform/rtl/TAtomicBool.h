#pragma once
// A Boolean flag shared by two threads without a lock: one thread writes it,
// the other polls it. Reads and writes are sequentially consistent, so a
// cleared flag is seen by the next read on any thread. Starts out false.

#include <atomic>

using TAtomicBool = std::atomic<bool>;
