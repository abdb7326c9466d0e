// The main-thread dispatcher of the desktop application: work from a job run's thread is
// queued into the Qt event loop of the GUI thread, so the controller's state is only ever
// touched there.
#pragma once

#include <condition_variable>
#include <mutex>

#include <QObject>

#include "model/MainThreadDispatcher.h"

namespace quarlo {

class QtMainThreadDispatcher : public MainThreadDispatcher {
 public:
  /// Work runs on the calling thread (create the dispatcher on the GUI thread). Work still
  /// queued when the dispatcher is destroyed is dropped with it.
  QtMainThreadDispatcher();

  /// Queues `work` into the event loop; returns at once.
  void post(std::function<void()> work) override;
  /// From another thread: queues `work` and blocks until the GUI thread has run it. On the
  /// GUI thread itself: runs `work` at once (a blocking queued call would deadlock there).
  void postAndWait(std::function<void()> work) override;

  /// On the GUI thread, once its event loop has ended: work not run yet is dropped, and so
  /// is work posted later, and postAndWait returns without it. A job run that the quitting
  /// application stops and waits for then ends, instead of waiting for ever for an end-of-run
  /// window update that no event loop would run.
  void stopServing();

 private:
  QObject context_;
  std::mutex mutex_;
  std::condition_variable changed_;  // a waited-for work ran, or serving stopped
  bool serving_ = true;              // under mutex_
};

}  // namespace quarlo
