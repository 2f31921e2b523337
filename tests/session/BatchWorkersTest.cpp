// The workers of a query window's batches and the state they share with it:
// a worker that outlives its window holds the state alone and lets it go as
// it ends, on its own thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/win32/kernel/Sync.h"
#include "session/BatchCancel.h"
#include "session/BatchHooks.h"
#include "tests/support/Instance.h"

namespace {

// Another instance's orders: its worker is left the last holder of its state.
constexpr char kLastHolder[] = "TW_SESSION_WORKER_LAST_HOLDER";

TEST(BatchWorkersOtherInstance, AWorkerLetsGoOfItsStateLast)
{
    if (!std::getenv(kLastHolder))
        GTEST_SKIP() << "run by the workers' test";
    HANDLE windowGone = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // The worker is held until the window has let go of the state.
    batchhooks::SetCancelHook({[windowGone] { ::WaitForSingleObject(windowGone, INFINITE); }, {}});
    auto state = std::make_shared<QueryRunState>();
    const std::weak_ptr<QueryRunState> watched = state;
    ASSERT_TRUE(StartBatchCancel(state, 1, nullptr, FALSE));
    state.reset();
    ::SetEvent(windowGone);
    for (int i = 0; i < 5000 && !watched.expired(); ++i)
        ::Sleep(1);
    EXPECT_TRUE(watched.expired()) << "the worker let go of the state";
    // The process's end waits for the worker to finish its own end.
}

TEST(BatchWorkers, AWorkerHoldingTheLastReferenceToItsStateEndsCleanly)
{
    EXPECT_EQ(tw::test::RunInstance("BatchWorkersOtherInstance.AWorkerLetsGoOfItsStateLast", {{kLastHolder, "1"}}),
              0);
}

}  // namespace
