// Queued invocations into the GUI thread's event loop.
#include "ui/QtMainThreadDispatcher.h"

#include <QMetaObject>
#include <QThread>

namespace quarlo {

QtMainThreadDispatcher::QtMainThreadDispatcher() = default;

void QtMainThreadDispatcher::post(std::function<void()> work) {
  QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

void QtMainThreadDispatcher::postAndWait(std::function<void()> work) {
  if (QThread::currentThread() == context_.thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(&context_, std::move(work), Qt::BlockingQueuedConnection);
}

}  // namespace quarlo
