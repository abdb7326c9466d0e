// Queued invocations into the GUI thread's event loop.
#include "ui/QtMainThreadDispatcher.h"

#include <memory>

#include <QMetaObject>
#include <QThread>

namespace quarlo {

namespace {
// Where a waited-for work stands; the waiting thread gives it up only while it is queued, so
// work that holds references into the waiting thread never runs after that thread went on.
enum class WaitedWork { Queued, Running, Done, GivenUp };
}  // namespace

QtMainThreadDispatcher::QtMainThreadDispatcher() = default;

void QtMainThreadDispatcher::post(std::function<void()> work) {
  QMetaObject::invokeMethod(
      &context_,
      [this, work = std::move(work)] {
        {
          const std::lock_guard lock(mutex_);
          if (!serving_) return;
        }
        work();
      },
      Qt::QueuedConnection);
}

void QtMainThreadDispatcher::postAndWait(std::function<void()> work) {
  if (QThread::currentThread() == context_.thread()) {
    work();
    return;
  }
  auto state = std::make_shared<WaitedWork>(WaitedWork::Queued);  // under mutex_
  {
    const std::lock_guard lock(mutex_);
    if (!serving_) return;
  }
  QMetaObject::invokeMethod(
      &context_,
      [this, work = std::move(work), state] {
        {
          const std::lock_guard lock(mutex_);
          if (*state == WaitedWork::GivenUp) return;
          *state = WaitedWork::Running;
        }
        work();
        {
          const std::lock_guard lock(mutex_);
          *state = WaitedWork::Done;
        }
        changed_.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return *state == WaitedWork::Done || (!serving_ && *state == WaitedWork::Queued); });
  if (*state == WaitedWork::Queued) *state = WaitedWork::GivenUp;
}

void QtMainThreadDispatcher::stopServing() {
  {
    const std::lock_guard lock(mutex_);
    serving_ = false;
  }
  changed_.notify_all();
}

}  // namespace quarlo
