// Which renderer a window gets: what the environment asks for is taken as asked, and otherwise a
// child process answers (here, with no display with OpenGL, that it is software) and is reaped.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/renderer_choice.h"

namespace {

struct EnvCase {
  std::string name;
  const char* driver;   // SDL_RENDER_DRIVER, or null for unset
  const char* libgl;    // LIBGL_ALWAYS_SOFTWARE, or null for unset
  bool software;
};

void PrintTo(const EnvCase& c, std::ostream* os) { *os << c.name; }

struct RendererChoiceEnv : ::testing::TestWithParam<EnvCase> {
  void SetUp() override {
    for (const char* k : {"SDL_RENDER_DRIVER", "LIBGL_ALWAYS_SOFTWARE", "SDL_VIDEODRIVER"}) {
      const char* v = std::getenv(k);
      saved_.emplace_back(k, v ? std::optional<std::string>(v) : std::nullopt);
    }
    set("SDL_RENDER_DRIVER", GetParam().driver);
    set("LIBGL_ALWAYS_SOFTWARE", GetParam().libgl);
    // No display here: a probe can only find that there is no OpenGL to speak of.
    set("SDL_VIDEODRIVER", "dummy");
  }
  void TearDown() override {
    for (auto& [k, v] : saved_) set(k.c_str(), v ? v->c_str() : nullptr);
  }
  static void set(const char* k, const char* v) {
    if (v) setenv(k, v, 1); else unsetenv(k);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_P(RendererChoiceEnv, ChoosesAsTheEnvironmentSaysAndLeavesNoChildBehind) {
  auto choice = eng::RendererChoice::start();
  EXPECT_EQ(choice.software(), GetParam().software);
  EXPECT_EQ(choice.software(), GetParam().software) << "asking again gives the same answer";
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child process is left to reap";
  EXPECT_EQ(errno, ECHILD);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererChoiceEnv,
    ::testing::Values(EnvCase{"SoftwareDriverAskedFor", "software", nullptr, true},
                      EnvCase{"OpenGlAskedFor", "opengl", nullptr, false},
                      EnvCase{"MesaToldToRasteriseInSoftware", nullptr, "1", true},
                      EnvCase{"ProbedWithoutOpenGl", nullptr, nullptr, true}),
    [](const ::testing::TestParamInfo<EnvCase>& i) { return i.param.name; });

}  // namespace
