// The debugger trace: what a test's sink and standard error receive, by the
// trace setting, and traces from several threads arriving whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/kernel/DebugTrace.h"

namespace {

class DebugTraceTest : public testing::Test {
protected:
    // The sink and the variable are process-wide, so each test resets both; a sink left set would
    // outlive the vector it writes into.
    void TearDown() override
    {
        tw::SetDebugTraceSink({});
        unsetenv("TARNWICK_DEBUG_TRACE");
    }
};

TEST_F(DebugTraceTest, StandardErrorGetsTheTraceOnlyWhenTheSettingIsOn)
{
    struct Case {
        const char* setting;  // null: not set
        bool shown;
    };
    // In these rows an unset, empty or "0" setting keeps standard error silent, while "1" and
    // "yes" print the text unchanged.
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        if (c.setting)
            setenv("TARNWICK_DEBUG_TRACE", c.setting, 1);
        else
            unsetenv("TARNWICK_DEBUG_TRACE");
        testing::internal::CaptureStderr();
        OutputDebugString("Event fired.\n");
        // A null string must print nothing and must not crash, since only the first message is
        // expected.
        OutputDebugString(nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown ? "Event fired.\n" : "");
    }
}

TEST_F(DebugTraceTest, TheSinkGetsEveryTraceWholeFromEveryThread)
{
    std::vector<std::string> received;
    // The sink appends without a lock, so the test relies on traces reaching it one at a time.
    tw::SetDebugTraceSink([&](const std::string& text) { received.push_back(text); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                OutputDebugString(("thread " + std::to_string(t) + "\n").c_str());
        });
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads times 100 traces gives 400, and each "thread N\n" is 9 characters, so a split or
    // merged trace fails the checks.
    ASSERT_EQ(received.size(), 400u);
    for (const std::string& text : received)
        EXPECT_TRUE(text.size() == 9 && text.rfind("thread ", 0) == 0 && text.back() == '\n') << text;
    // Removed, the sink hears nothing more.
    tw::SetDebugTraceSink({});
    OutputDebugString("after\n");
    EXPECT_EQ(received.size(), 400u);
}

}  // namespace
