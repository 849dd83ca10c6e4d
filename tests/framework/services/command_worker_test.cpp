#include "framework/services/command_worker.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "framework/services/async_command.h"
#include "framework/services/async_queue.h"
#include "tests/support/waiting.h"

namespace plenvar::test {
namespace {

using namespace brisq_utility;
using testing::_;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

using CommandQueue = handler_impl::CThreadAsyncQueue<boost::shared_ptr<CAsyncCmdDetails>>;

const CError kDone = CError::Success();
const CError kCanceledByHost(kCanceled, kFromHandler, "Operation Canceled from application");
const CError kDestroyed(kCanceled, kFromHandler, "Operation Canceled due to object destroy");
const CError kThrew(kFailed, kFromUnspecified, "Operation resulted in a problem");

void Succeed(const CCallback& callback) { Call(callback, kDone); }

// Stands for a controller, and for the host that notes the completion of its numbered commands.
class CommandWorker : public testing::Test {
 protected:
  using Completions = std::vector<std::pair<int, CError>>;

  void Start(const CFunction& reportException = {}) {
    m_worker->Start([worker = m_worker.get(), reportException] { worker->Run(reportException); });
  }

  // A callback that notes its completion, and then does `after`.
  CCallback Note(int command, const CFunction& after = {}) {
    return [this, command, after](const CError& result) {
      {
        const std::lock_guard lock(m_mutex);
        m_completions.emplace_back(command, result);
      }
      if (after) after();
    };
  }

  Completions Completed(size_t atLeast = 0) {
    Completions completions;
    EXPECT_TRUE(Eventually([&] {
      const std::lock_guard lock(m_mutex);
      completions = m_completions;
      return completions.size() >= atLeast;
    }));
    return completions;
  }

  std::mutex m_mutex;
  Completions m_completions;
  std::unique_ptr<CCommandWorker> m_worker = std::make_unique<CCommandWorker>();
};

TEST_F(CommandWorker, RunsInOrderAllThatIsNotCancelledWhileItWaits) {
  m_worker->Queue(Note(1), Succeed);
  const CAsyncOp second = m_worker->Queue(Note(2), [](const CCallback&) { ADD_FAILURE() << "it was cancelled"; });
  m_worker->Queue(Note(3), Succeed);

  second.cancel();
  second.cancel();
  EXPECT_THAT(Completed(), ElementsAre(Pair(2, kCanceledByHost)));

  Start();
  EXPECT_THAT(Completed(3), ElementsAre(Pair(2, kCanceledByHost), Pair(1, kDone), Pair(3, kDone)));
}

TEST_F(CommandWorker, FinishesARunningCommandDespiteCancelAndDestruction) {
  std::promise<void> started;
  std::promise<void> proceed;
  const CAsyncOp running = m_worker->Queue(Note(1), [&](const CCallback& callback) {
    started.set_value();
    proceed.get_future().wait();
    Succeed(callback);
  });
  Start();
  started.get_future().wait();

  running.cancel();
  EXPECT_THAT(Completed(), IsEmpty());
  proceed.set_value();
  m_worker.reset();
  EXPECT_THAT(Completed(), ElementsAre(Pair(1, kDone)));
}

TEST_F(CommandWorker, GivesUpWaitingCommandsOldestFirstEvenIfACallbackThrows) {
  const CAsyncOp first = m_worker->Queue(Note(1), Succeed);
  m_worker->Queue(Note(2, [] { throw std::runtime_error("host"); }), Succeed);
  m_worker->Queue(Note(3), Succeed);
  m_worker.reset();
  first.cancel();
  EXPECT_THAT(Completed(), ElementsAre(Pair(1, kDestroyed), Pair(2, kDestroyed), Pair(3, kDestroyed)));
}

TEST_F(CommandWorker, CompletesOnceAndGoesOnWhateverThrows) {
  const auto fail = [](auto&&...) { throw std::runtime_error("broken"); };
  m_worker->Queue(Note(1), fail);
  m_worker->Queue(Note(2, fail), Succeed);
  m_worker->Queue(Note(3, fail), fail);
  m_worker->Queue(Note(4), Succeed);

  std::atomic<int> reported = 0;
  testing::internal::CaptureStderr();
  Start([&] { reported += std::current_exception() ? 1 : 0; });
  EXPECT_THAT(Completed(4), ElementsAre(Pair(1, kThrew), Pair(2, kDone), Pair(3, kThrew), Pair(4, kDone)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "callErrOperation: unknown exception\n");
  EXPECT_EQ(reported, 3);
}

TEST_F(CommandWorker, LetsEveryKindOfCompletionQueueAgain) {
  CCommandWorker& worker = *m_worker;
  const auto queueing = [&](int command, int next) {
    return Note(command, [this, &worker, next] { worker.Queue(Note(next), Succeed); });
  };
  worker.Queue(queueing(1, 2), Succeed).cancel();
  worker.Queue(queueing(3, 4), Succeed);
  Start();
  EXPECT_THAT(Completed(4), ElementsAre(Pair(1, kCanceledByHost), Pair(2, kDone), Pair(3, kDone), Pair(4, kDone)));

  CCommandWorker idle;
  idle.Queue(Note(5, [&] { idle.Queue(Note(6), Succeed); }), Succeed);
  idle.Stop();
  EXPECT_THAT(Completed(), ElementsAre(_, _, _, _, Pair(5, kDestroyed), Pair(6, kDestroyed)));
}

TEST_F(CommandWorker, CanBeDeletedByACallbackOnItsOwnThread) {
  std::promise<void> queued;
  auto witness = std::make_shared<int>();
  const std::weak_ptr<int> loop = witness;
  Start([witness = std::move(witness)] { ADD_FAILURE() << "reported to an owner that is gone"; });

  const auto deleteOwner = [&] {
    queued.get_future().wait();
    m_worker.reset();
    throw std::runtime_error("host");
  };
  m_worker->Queue(Note(1, deleteOwner), Succeed);
  m_worker->Queue(Note(2), Succeed);
  queued.set_value();

  ASSERT_TRUE(Eventually([&] { return loop.expired(); })) << "the thread never ended";
  EXPECT_THAT(Completed(), ElementsAre(Pair(1, kDone), Pair(2, kDestroyed)));
}

TEST_F(CommandWorker, CanBeDeletedByTheCallbackOfACancelledCommand) {
  const CAsyncOp first = m_worker->Queue(Note(1, [this] { m_worker.reset(); }), Succeed);
  m_worker->Queue(Note(2), Succeed);
  first.cancel();
  EXPECT_THAT(Completed(), ElementsAre(Pair(1, kCanceledByHost), Pair(2, kDestroyed)));
}

TEST_F(CommandWorker, FreesACommandWhoseCancelHandleTheHostKeeps) {
  auto argument = std::make_shared<int>();
  const std::weak_ptr<int> watched = argument;
  const CAsyncOp handle = m_worker->Queue({}, [argument = std::move(argument)](const CCallback&) {});
  Start();
  EXPECT_TRUE(Eventually([&] { return watched.expired(); }));
}

TEST(CommandQueue, WakesItsConsumerAtOnce) {
  const auto queue = CommandQueue::Create();
  const auto take = [&] { return queue->take(2 * kPatience).has_value(); };

  auto taken = std::async(std::launch::async, take);
  queue->push_back(boost::make_shared<CAsyncCmdDetails>(CFunction(), CCallback()));
  ASSERT_EQ(taken.wait_for(kPatience), std::future_status::ready);
  EXPECT_TRUE(taken.get());

  taken = std::async(std::launch::async, take);
  queue->dismissConsumer();
  ASSERT_EQ(taken.wait_for(kPatience), std::future_status::ready);
  EXPECT_FALSE(taken.get());
}

// On the bare queue, because the worker's own guard against a second completion would hide one.
TEST(CommandQueue, CompletesEachCommandOnceWhileThreadsPushAndCancelAndItIsDestroyed) {
  constexpr size_t kProducers = 4;
  constexpr size_t kCommandsEach = 50;
  for (int round = 0; round < 40; ++round) {
    std::vector<std::atomic<int>> completions(kProducers * kCommandsEach);
    auto queue = CommandQueue::Create();
    std::vector<std::jthread> threads;

    for (size_t producer = 0; producer < kProducers; ++producer) {
      threads.emplace_back([&completions, queue, producer]() mutable {
        std::vector<CAsyncOp> handles;
        for (size_t i = 0; i < kCommandsEach; ++i) {
          const auto count = [&counter = completions[producer * kCommandsEach + i]](auto&&...) { ++counter; };
          handles.push_back(queue->push_back(boost::make_shared<CAsyncCmdDetails>(count, count)));
          if (i % 3 == 0) handles[i / 2].cancel();
        }
        queue.reset();  // whoever lets go last destroys it, under the others' cancels
        for (size_t i = 0; i < kCommandsEach; i += 2) {
          handles[i].cancel();
        }
      });
    }
    threads.emplace_back([queue = std::move(queue), closing = round % 2 == 0]() mutable {
      for (size_t i = 0; i < kCommandsEach; ++i) {
        if (const auto command = queue->take(std::chrono::milliseconds(1))) (*command)->function();
      }
      if (closing) queue->giveUpAll();
      queue.reset();
    });

    threads.clear();
    ASSERT_THAT(std::vector<int>(completions.begin(), completions.end()), Each(1)) << "round " << round;
  }
}

}  // namespace
}  // namespace plenvar::test
