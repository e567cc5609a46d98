// ostrevanne-soak-watch [--rss-at N]... -- PROGRAM [ARG...]
//
// Runs PROGRAM (the replay tool) with its standard output read here and thrown away,
// counting its records (one line each). When the count first reaches each N, prints the
// program's resident memory at that moment: "rss N KIB". The trace is written in blocks of
// about 64 KiB, so a reading lands at most a few dozen passes after its N, while the
// program is still running with everything it has made alive. At the end prints
// "records N" and exits with PROGRAM's status (128 + the signal when it was killed).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

long residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::atol(line.c_str() + 6);
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<unsigned long long> marks;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--rss-at") == 0 && i + 1 < argc) {
      marks.push_back(std::strtoull(argv[++i], nullptr, 10));
    } else {
      std::fprintf(stderr, "usage: ostrevanne-soak-watch [--rss-at N]... -- PROGRAM [ARG...]\n");
      return 2;
    }
  }
  if (i + 1 >= argc) {
    std::fprintf(stderr, "ostrevanne-soak-watch: no program given\n");
    return 2;
  }
  std::sort(marks.begin(), marks.end());

  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    std::perror("pipe");
    return 2;
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execvp(argv[i + 1], argv + i + 1);
    std::perror(argv[i + 1]);
    _exit(127);
  }
  close(pipeEnds[1]);

  unsigned long long records = 0;
  std::size_t next = 0;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = read(pipeEnds[0], buffer.data(), buffer.size());
    if (n <= 0) {
      break;
    }
    records += static_cast<unsigned long long>(std::count(buffer.data(), buffer.data() + n, '\n'));
    while (next < marks.size() && records >= marks[next]) {
      std::printf("rss %llu %ld\n", marks[next], residentKiB(child));
      std::fflush(stdout);
      ++next;
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::printf("records %llu\n", records);
  if (WIFSIGNALED(status)) {
    return 128 + WTERMSIG(status);
  }
  return WEXITSTATUS(status);
}
