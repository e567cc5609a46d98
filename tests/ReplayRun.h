#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Json.h"

// ostrevanne-replay run as the program it is: a child process with its standard input,
// output and error in files of a scratch folder.

extern char** environ;

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder under /tmp, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/ostrevanne-test-XXXXXX";
    if (mkdtemp(pattern)) {
      path = pattern;
    } else {
      ADD_FAILURE() << "no temporary folder";
    }
  }
  ~ScratchDir() {
    if (!path.empty()) {
      std::filesystem::remove_all(path);
    }
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::filesystem::path path;
};

struct ReplayOutcome {
  int status = -1;  // exit status; -1 when ended by a signal or never run
  std::string out;
  std::string err;

  // Standard output read as the trace's records; an unreadable line fails the test.
  std::vector<Json> records() const {
    std::vector<Json> result;
    const std::string error = readRecords(out, result);
    if (!error.empty()) {
      ADD_FAILURE() << error;
    }
    return result;
  }
};

struct ReplayOptions {
  std::string input;              // standard input
  std::filesystem::path workDir;  // where the tool runs; scratch if empty
  std::filesystem::path data;     // its OSTREVANNE_DATA; empty: its own, the source tree
  bool withDisplay = true;        // false: DISPLAY is taken out of the environment
};

// Runs the tool with `args`; stdin, stdout and stderr are files in `scratch`.
inline ReplayOutcome runReplay(const std::filesystem::path& scratch,
                               const std::vector<std::string>& args,
                               const ReplayOptions& options = {}) {
  if (scratch.empty()) {
    return {};
  }
  writeFile(scratch / "stdin", options.input);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if ((options.withDisplay || std::strncmp(*e, "DISPLAY=", 8) != 0) &&
        std::strncmp(*e, "OSTREVANNE_DATA=", 16) != 0) {
      env.push_back(*e);
    }
  }
  if (!options.data.empty()) {
    env.push_back("OSTREVANNE_DATA=" + options.data.string());
  }
  std::vector<char*> envp;
  for (std::string& e : env) {
    envp.push_back(e.data());
  }
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{OSTREVANNE_REPLAY};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  const std::string dirName = (options.workDir.empty() ? scratch : options.workDir).string();
  const std::string in = (scratch / "stdin").string();
  const std::string out = (scratch / "stdout").string();
  const std::string err = (scratch / "stderr").string();

  const pid_t child = fork();
  if (child == 0) {
    // Only calls that are safe between fork and exec.
    const int inFd = open(in.c_str(), O_RDONLY);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (inFd < 0 || outFd < 0 || errFd < 0 || chdir(dirName.c_str()) != 0 || dup2(inFd, 0) < 0 ||
        dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) {
      _exit(127);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ReplayOutcome result;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "could not run " << argv[0];
    return result;
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}
