#pragma once
// Waiting in tests: for a condition another thread or the event queue
// brings about, handling events meanwhile, and never for long. A wait that
// runs out fails the test, saying what it waited for.

#include <functional>
#include <string>

// Far below the limit ctest gives a whole test program run.
constexpr int WaitLimitMs = 30000;

// Handles events until Done holds; false, with a failure naming What and
// any dialog still open, when it does not within LimitMs. A modal dialog
// nothing answers fails the test meanwhile (see DialogAnswers.h), unless
// the wait began within a dialog the test handles itself.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& Done, const std::string& What, int LimitMs = WaitLimitMs);
