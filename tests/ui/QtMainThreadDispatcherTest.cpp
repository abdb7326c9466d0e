// The dispatcher: posted work runs in order on the GUI thread once the event loop runs;
// postAndWait from another thread blocks until the GUI thread has run the work; on the GUI
// thread it runs at once; once serving stops, nothing runs and nothing waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "ui/QtMainThreadDispatcher.h"

namespace quarlo {
namespace {

TEST(QtMainThreadDispatcher, PostRunsLaterInOrderOnTheGuiThread) {
  QtMainThreadDispatcher dispatcher;
  std::vector<int> order;
  dispatcher.post([&] { order.push_back(1); });
  dispatcher.post([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());  // nothing runs before the event loop does
  QCoreApplication::processEvents();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(QtMainThreadDispatcher, PostAndWaitOnTheGuiThreadRunsAtOnce) {
  QtMainThreadDispatcher dispatcher;
  bool ran = false;
  dispatcher.postAndWait([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(QtMainThreadDispatcher, WorkerThreadsHandWorkToTheGuiThread) {
  QtMainThreadDispatcher dispatcher;
  QThread* const gui = QThread::currentThread();
  std::vector<QThread*> ranOn;
  std::vector<int> seen;
  bool waitedResultVisible = false;
  QEventLoop loop;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) dispatcher.post([&, i] { seen.push_back(i); ranOn.push_back(QThread::currentThread()); });
    int value = 0;
    dispatcher.postAndWait([&] { value = 7; ranOn.push_back(QThread::currentThread()); });
    waitedResultVisible = value == 7;  // postAndWait returned only after the work ran
    dispatcher.post([&] { loop.quit(); });
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // a hang fails below instead of blocking
  loop.exec();
  worker.join();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(waitedResultVisible);
  for (QThread* thread : ranOn) EXPECT_EQ(thread, gui);
}

// Once the GUI thread's event loop has ended, a thread waiting for work the GUI thread will
// never run goes on without it (the quitting application waits for its job run's thread),
// and nothing posted runs any more.
TEST(QtMainThreadDispatcher, AfterServingStopsWaitersGoOnWithoutTheirWork) {
  QtMainThreadDispatcher dispatcher;
  bool ran = false;
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    dispatcher.postAndWait([&] { ran = true; });
    returned.store(true);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the worker is waiting, unserved
  EXPECT_FALSE(returned.load());
  dispatcher.stopServing();
  worker.join();
  EXPECT_TRUE(returned.load());
  dispatcher.post([&] { ran = true; });
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran) << "work given up or posted after the end never runs";
}

}  // namespace
}  // namespace quarlo
