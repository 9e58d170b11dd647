// Who gets in.
#include "framework/sessions/session_manager.h"
#include "tests/support/web_test.h"

namespace {

using Admission = WebTest;

TEST_F(Admission, LoginShowsTheHomePageOrTheDestination) {
    const Reply home = Browser().LogIn();
    EXPECT_THAT(home["SessionIdNow"], testing::MatchesRegex("[0-9a-zA-Z]{16}"));
    EXPECT_EQ(home["CurUserType"], "admin");
    EXPECT_TRUE(home.Has("FirmwareVersion"));
    EXPECT_THAT(Log(), Not(HasSubstr(home["SessionIdNow"])));
}

}  // namespace
