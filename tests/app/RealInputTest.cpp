// Real input in a real window: under Xvfb, xdotool presses in the lower half of the window,
// drags and releases (tests/app/real-input.sh), and the program's summary shows a launch.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

TEST(RealInput, DragAndReleaseInTheWindowLaunchesTheCube)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "xvfb-run and xdotool are needed";
    }
    const std::string dataDir = ::testing::TempDir() + "tessel-real-input-" + std::to_string(getpid());
    // A sanitiser build preloads its runtime for this test; only tessel gets it, not the X
    // server and tools around it.
    const char* preload = std::getenv("LD_PRELOAD");
    const std::string command = "env -u LD_PRELOAD TESSEL_PRELOAD='" + std::string(preload ? preload : "") +
                                "' xvfb-run -a -s '-screen 0 1080x1920x24' " + std::string(TESSEL_REAL_INPUT_SCRIPT) +
                                " " + TESSEL_EXECUTABLE + " " + dataDir + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
    {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    const std::size_t summary = output.rfind("{\"launches\":");
    ASSERT_NE(summary, std::string::npos) << output;
    EXPECT_NE(output.compare(summary, 14, "{\"launches\":0,"), 0) << output.substr(summary);
}
