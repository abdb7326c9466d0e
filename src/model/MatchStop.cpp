// The stop flag of the matches made on each thread.
#include "model/MatchStop.h"

namespace quarlo {

namespace {
thread_local const std::atomic<bool>* threadMatchStop = nullptr;
}  // namespace

MatchStopScope::MatchStopScope(const std::atomic<bool>* flag) : outer_(threadMatchStop) { threadMatchStop = flag; }

MatchStopScope::~MatchStopScope() { threadMatchStop = outer_; }

const std::atomic<bool>* currentMatchStop() { return threadMatchStop; }

}  // namespace quarlo
