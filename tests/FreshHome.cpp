// Every test process starts from nothing: a home and XDG folders of its own, made before
// the first test and removed after the last, so that no test reads the machine's settings
// or state, nor leaves any behind.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

struct FreshHome {
  FreshHome() {
    char pattern[] = "/tmp/ostrevanne-home-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::abort();
    }
    path = pattern;
    for (const auto& [variable, folder] :
         {std::pair{"HOME", "/home"}, std::pair{"XDG_CONFIG_HOME", "/config"},
          std::pair{"XDG_STATE_HOME", "/state"}}) {
      std::filesystem::create_directory(path + folder);
      setenv(variable, (path + folder).c_str(), 1);
    }
  }
  ~FreshHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

const FreshHome fresh;

}  // namespace
