// Stopping a regular expression's match that is under way. ICU's backtracking matcher, and
// our byte walk that gives its results, can take hours on one short line for some
// expressions ("(a+)+$" on a line of a's ending in b), or never end at all for a few that
// ICU loops on. A run must still stop when it is asked to, and a preview must give way to
// the next one, without changing what any match finds: so there is no time limit, only a
// flag. A run names its flag for the matches made on its thread with a MatchStopScope (its
// worker threads take over the scope of the thread that starts them); once the flag is
// set, a match under way ends within a few thousand steps by throwing MatchStopped, and so
// does any later one that runs as long, while quick matches give their results as ever. The
// file being worked on is then given up, as one that could not be read whole.
#pragma once

#include <atomic>
#include <stdexcept>

namespace quarlo {

/// Thrown out of a match ended by the stop flag of its thread's scope.
class MatchStopped : public std::runtime_error {
 public:
  MatchStopped() : std::runtime_error("the match was stopped") {}
};

/// While it lives, the matches made on this thread end with MatchStopped once `flag` is set.
/// Scopes nest: the inner one counts until it ends.
class MatchStopScope {
 public:
  explicit MatchStopScope(const std::atomic<bool>* flag);
  ~MatchStopScope();
  MatchStopScope(const MatchStopScope&) = delete;
  MatchStopScope& operator=(const MatchStopScope&) = delete;

 private:
  const std::atomic<bool>* outer_;
};

/// The flag of this thread's innermost scope, or null outside any (nothing stops a match).
const std::atomic<bool>* currentMatchStop();

/// Whether this thread's matches are to stop now.
inline bool matchStopRequested() {
  const std::atomic<bool>* flag = currentMatchStop();
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

}  // namespace quarlo
