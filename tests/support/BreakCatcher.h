// Catches DebugBreak for the life of the object, so a test can observe a failed
// assertion and check what the code does when execution resumes past it.
#pragma once

namespace qtest {

class BreakCatcher {
 public:
  BreakCatcher();
  ~BreakCatcher();
  BreakCatcher(const BreakCatcher&) = delete;
  BreakCatcher& operator=(const BreakCatcher&) = delete;

  // Breaks seen since construction or the last Reset.
  int Count() const;
  void Reset();
};

}  // namespace qtest
