/*
 * Samples the clock and CPU counters once per presented pass, then turns the samples into printed
 * figures. Each passPresented() call appends one entry to parallel vectors, so the same index
 * means the same pass in all of them. reportPhase() works on differences between entries, so it
 * has to follow the passes it covers. The startup, memory and thread reports are static and read
 * the environment or the kernel's accounting instead of the samples.
 */
#include "bench/PacingRun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/WholeNumber.h"

// Reserving up front keeps the vectors from reallocating inside the timed loop, which would show
// up as jitter. An XVFB_PID that is not a number gives 0 from atoi, which leaves server sampling
// off.
PacingRun::PacingRun(int passes) {
  presentedAt.reserve(static_cast<std::size_t>(passes));
  cpuAt.reserve(static_cast<std::size_t>(passes));
  if (const char* pid = std::getenv("XVFB_PID")) {
    serverPid = std::atoi(pid);
    serverCpuAt.reserve(static_cast<std::size_t>(passes));
  }
}

void PacingRun::passPresented() {
  // The time is taken before the CPU readings, so what those readings cost falls into the next
  // interval, not this one.
  presentedAt.push_back(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
          .count());
  cpuAt.push_back(processCpuNanoseconds());
  if (serverPid > 0) {
    serverCpuAt.push_back(otherCpuNanoseconds(serverPid));
  }
}

std::int64_t PacingRun::otherCpuNanoseconds(int pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
  const int file = open(path, O_RDONLY);
  if (file < 0) {
    return 0;
  }
  // The read leaves one byte of the buffer for the terminator that the string searches need.
  char text[1024];
  const ssize_t got = read(file, text, sizeof text - 1);
  close(file);
  if (got <= 0) {
    return 0;
  }
  text[got] = '\0';
  // The fields after the name's closing parenthesis hold no spaces: state is field 3,
  // utime and stime 14 and 15.
  const char* field = std::strrchr(text, ')');
  long long ticks = 0;
  for (int i = 2; field && i <= 15; ++i) {
    field = std::strchr(field + 1, ' ');
    if (field && (i == 14 || i == 15)) {
      ticks += std::atoll(field + 1);
    }
  }
  // At 100 ticks a second, one tick becomes 10,000,000 ns.
  return ticks * (1000000000LL / sysconf(_SC_CLK_TCK));
}

std::int64_t PacingRun::processCpuNanoseconds() {
  // glibc's clock() is the process's CPU clock, every thread included, in microseconds.
  return static_cast<std::int64_t>(std::clock()) * (1000000000 / CLOCKS_PER_SEC);
}

void PacingRun::reportStartup(Clock::time_point firstPresented) {
  // The driver reads the same monotonic clock just before it starts this process.
  const char* exec = std::getenv("OSTREVANNE_BENCH_EXEC_NS");
  if (!exec) {
    return;
  }
  // The subtraction is done on whole nanoseconds and only the difference becomes a double, so no
  // precision is lost on large clock values.
  const std::int64_t first =
      std::chrono::duration_cast<std::chrono::nanoseconds>(firstPresented.time_since_epoch())
          .count();
  std::printf("startup_s %.6f\n", static_cast<double>(first - std::atoll(exec)) * 1e-9);
}

void PacingRun::reportPhase(const char* name, int from, int to) const {
  // A run that ended early has fewer samples than the caller planned for. Clamping keeps the
  // indexes valid, and a phase left without a single interval prints nothing, which also keeps n
  // above zero.
  to = std::min(to, static_cast<int>(presentedAt.size()) - 1);
  if (from < 0 || to <= from) {
    return;
  }
  std::vector<double> intervals;
  for (int i = from + 1; i <= to; ++i) {
    intervals.push_back(static_cast<double>(presentedAt[i] - presentedAt[i - 1]) * 1e-6);
  }
  const double n = static_cast<double>(intervals.size());
  double sum = 0.0;
  for (double v : intervals) {
    sum += v;
  }
  const double mean = sum / n;
  double squares = 0.0;
  for (double v : intervals) {
    squares += (v - mean) * (v - mean);
  }
  std::vector<double> sorted = intervals;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank, zero-based: for 1769 intervals, 0.99 * n is 1751.31, rounded up to 1752, so
  // index 1751 is read and 17 intervals rank above it.
  const std::size_t p99 = static_cast<std::size_t>(std::ceil(0.99 * n)) - 1;
  // For a closer look: every interval of the phase, one per line, in milliseconds.
  if (const char* folder = std::getenv("OSTREVANNE_BENCH_INTERVALS")) {
    // A file that cannot be opened is skipped, and the figures below are still printed.
    if (std::FILE* out = std::fopen((std::string(folder) + "/" + name + ".txt").c_str(), "w")) {
      for (double v : intervals) {
        std::fprintf(out, "%.4f\n", v);
      }
      std::fclose(out);
    }
  }
  std::printf("%s.intervals %zu\n", name, intervals.size());
  std::printf("%s.rate %.4f\n", name, 1000.0 / mean);
  std::printf("%s.sd_ms %.4f\n", name, std::sqrt(squares / n));
  std::printf("%s.p99_ms %.4f\n", name, sorted[p99]);
  std::printf("%s.worst_ms %.4f\n", name, sorted.back());
  std::printf("%s.cpu_ms %.5f\n", name,
              static_cast<double>(cpuAt[to] - cpuAt[from]) * 1e-6 / static_cast<double>(n));
  // Without a server pid this vector stays empty, and the line is left out instead of showing a
  // zero.
  if (static_cast<int>(serverCpuAt.size()) > to) {
    std::printf(
        "%s.server_cpu_ms %.5f\n", name,
        static_cast<double>(serverCpuAt[to] - serverCpuAt[from]) * 1e-6 / static_cast<double>(n));
  }
  std::printf("%s.late %zu\n", name,
              static_cast<std::size_t>(std::count_if(intervals.begin(), intervals.end(),
                                                     [](double v) { return v > kLateMs; })));
}

void PacingRun::reportPeakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak_rss_kib %ld\n", usage.ru_maxrss);
}

void PacingRun::reportThreads() {
  std::map<std::string, double> seconds;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  std::error_code error;
  // Only threads still alive are listed here, so the CPU of those that have ended is not in the
  // sums.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    std::string stat;
    std::getline(std::ifstream(task.path() / "stat"), stat);
    // The name in stat may hold spaces; the fields after its closing parenthesis do not.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14 || i == 15) {  // utime, stime
        ticks += std::stod(field);
      }
    }
    const std::size_t digits = name.find_last_not_of("0123456789");
    if (name.rfind("llvmpipe-", 0) == 0 && digits != std::string::npos) {
      // Cutting the trailing digits turns llvmpipe-0 and llvmpipe-12 both into "llvmpipe-", so
      // they add up under one key.
      name = name.substr(0, digits + 1);
    }
    // The main thread's id equals the process id. This test comes first because that thread
    // normally carries the program's name too and would land in "others". The second comparison is
    // needed because the kernel keeps only 15 characters of a thread's name.
    if (task.path().filename() == std::to_string(getpid())) {
      name = "main";
    } else if (name == program_invocation_short_name ||
               name == std::string(program_invocation_short_name).substr(0, 15)) {
      name = "others";  // threads that keep the program's name: OpenAL's and SFML's
    }
    seconds[name] += ticks / tick;
  }
  std::string line;
  for (const auto& [name, value] : seconds) {
    char text[96];
    std::snprintf(text, sizeof text, "%s%s %.2f s", line.empty() ? "" : ", ", name.c_str(), value);
    line += text;
  }
  std::printf("thread_cpu %s\n", line.c_str());
}

bool readIntOption(int argc, char** argv, const char* name, int& value) {
  // The last one given counts, so that a caller's options can follow a script's defaults.
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--", 2) == 0 && std::strcmp(argv[i] + 2, name) == 0) {
      if (i + 1 >= argc) {
        return false;
      }
      // With "--passes 100 --passes 200" the value ends as 200, but one bad value fails the call
      // even when a good one follows.
      if (!WholeNumber::readInRange(argv[i + 1], 1, 10000000, value)) {
        return false;
      }
    }
  }
  return true;
}
