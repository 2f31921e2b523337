// The test hook that makes the server slow on chosen batches: a held batch
// waits until the hold is released or the batch is cancelled, and other
// batches run at once.
#include <chrono>
#include <thread>

#include "ServerFixture.h"
#include "platform/server/BatchHold.h"

namespace tw::server::test {

namespace batch_hold_detail_test {

// Waits (bounded) until the hold has a batch waiting in it.
bool WaitUntilHeld(const BatchHold& hold)
{
    for (int i = 0; i < 2000 && hold.Held() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return hold.Held() > 0;
}

} // namespace batch_hold_detail_test

using batch_hold_detail_test::WaitUntilHeld;

TEST_F(ServerTest, AHeldBatchWaitsForItsReleaseOrItsCancel)
{
    struct Case {
        bool cancel;
        const char* outcome; // the held batch's rows
        int cancelled;
    };
    // A cancelled batch returns no rows and says why.
    const Case cases[] = {{false, "42", 0}, {true, "", 1}};
    for (const Case& c : cases) {
        BatchHold hold("SELECT 42");
        EXPECT_EQ(Outcome(Run("select 7")), "7") << "other batches are not held";
        BufferedSink held;
        std::thread client([&] { session->Execute("select 42 as answer", held); });
        ASSERT_TRUE(WaitUntilHeld(hold));
        if (c.cancel)
            session->Cancel();
        else
            hold.Release();
        client.join();
        EXPECT_EQ(Outcome(held), c.outcome) << c.cancel;
        EXPECT_EQ(Describe(held).find("Query was cancelled by user.") != std::string::npos, c.cancel) << Describe(held);
        EXPECT_EQ(hold.Held(), 1);
        EXPECT_EQ(hold.Cancelled(), c.cancelled);
        hold.Release();
        EXPECT_EQ(Outcome(Run("select 42")), "42") << "a released hold holds nothing more";
        EXPECT_EQ(hold.Held(), 1);
    }
}

} // namespace tw::server::test
