// A pipe's reader sets no pace for the game: the lines for it are written on a thread of
// their own, what waits is bounded, and a reader that never reads is cut at a whole line
// whose pass is the one named. A reader that reads gets every byte.

#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "session/OutputFile.h"
#include "session/WriterThread.h"

namespace {

using namespace std::chrono_literals;

// This file builds for Windows too, whose C library spells a pipe's calls with a _.
#ifdef _WIN32
int pipe(int ends[2]) {
  return _pipe(ends, 65536, _O_BINARY);
}
#endif

// A pipe, both ends closed with the test unless handed on.
struct Pipe {
  Pipe() {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    read = ends[0];
    write = ends[1];
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
  }
  ~Pipe() {
    closeRead();
    if (write != -1) {
      ::close(write);
    }
  }
  void closeRead() {
    if (read != -1) {
      ::close(read);
    }
    read = -1;
  }
  // Everything until every writer has closed its end.
  std::string readToEnd() const {
    std::string all;
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(read, buffer, sizeof buffer);
      if (got <= 0) {
        return all;
      }
      all.append(buffer, static_cast<std::size_t>(got));
    }
  }
  int read = -1;
  int write = -1;
};

// Pass PASS's line: its number, padded with dots to SIZE bytes with the newline.
std::string lineOf(std::uint64_t pass, std::size_t size) {
  std::string line = std::to_string(pass) + " ";
  line.resize(size - 1, '.');
  return line + "\n";
}

// The pass of every line of TEXT; fails on a line cut short.
std::vector<std::uint64_t> passesIn(const std::string& text, std::size_t size) {
  std::vector<std::uint64_t> passes;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    EXPECT_NE(end, std::string::npos) << "a line cut short after pass " << passes.back();
    if (end == std::string::npos) {
      break;
    }
    EXPECT_EQ(end + 1 - at, size) << "the line after pass " << passes.back();
    passes.push_back(std::stoull(text.substr(at, text.find(' ', at) - at)));
    at = end + 1;
  }
  return passes;
}

const auto never = [] { return false; };
const auto always = [] { return true; };

TEST(WriterThread, AReaderThatReadsGetsEveryByteInOrder) {
  // Lines around the size of an atomic write into a pipe, and far past it; chunks of
  // several lines, in a queue whose bound makes the writer wait for room.
  for (const std::size_t size : {40, 1500, 4095, 4096, 4097, 70000}) {
    SCOPED_TRACE("lines of " + std::to_string(size) + " bytes");
    Pipe pipe;
    std::string expected;
    {
      WriterThread writer(pipe.write, 16 * 1024);
      std::string got;
      std::thread reader([&] {
        // The reader ends once the pipe's write end is closed, below.
        got = pipe.readToEnd();
      });
      for (std::uint64_t pass = 1; pass <= 300; ++pass) {
        std::string chunk = lineOf(pass, size) + lineOf(pass, size);
        expected += chunk;
        while (!writer.put(chunk, pass)) {
          ASSERT_EQ(writer.waitForRoom(chunk.size(), 10ms, never), WriterThread::Wait::kDone);
        }
      }
      ASSERT_EQ(writer.drain(10ms, never), WriterThread::Wait::kDone);
      EXPECT_EQ(writer.passWritten(), 300u);
      ::close(pipe.write);
      pipe.write = -1;
      reader.join();
      EXPECT_TRUE(got == expected) << got.size() << " bytes of " << expected.size();
    }
  }
}

TEST(WriterThread, AReaderThatNeverReadsIsCutAtTheLineOfThePassNamed) {
  for (const std::size_t size : {300, 1500, 4000}) {
    SCOPED_TRACE("lines of " + std::to_string(size) + " bytes");
    Pipe pipe;
    WriterThread writer(pipe.write, 32 * 1024);
    pipe.write = -1;  // the writer closes it once abandoned
    // The pipe fills, then the bound: put() refuses without waiting, and room never comes.
    std::uint64_t pass = 0;
    WriterThread::Wait room = WriterThread::Wait::kDone;
    while (pass < 20000 && room == WriterThread::Wait::kDone) {
      if (writer.put(lineOf(pass + 1, size), pass + 1)) {
        ++pass;
      } else {
        room = writer.waitForRoom(size, 20ms, always);
      }
    }
    ASSERT_EQ(room, WriterThread::Wait::kStalled) << "the bound never refused a line";
    EXPECT_EQ(writer.drain(20ms, always), WriterThread::Wait::kStalled);
    writer.abandon();
    const std::uint64_t cut = writer.lastPass();
    EXPECT_LT(cut, pass) << "what waited was not dropped";
    // The reader wakes: whole lines up to the pass named, then the end of the file.
    const std::vector<std::uint64_t> passes = passesIn(pipe.readToEnd(), size);
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(passes.back(), cut);
    EXPECT_EQ(passes.size(), cut);
  }
}

TEST(WriterThread, AReaderGoneFailsTheWritesAfter) {
  Pipe pipe;
  pipe.closeRead();
  WriterThread writer(pipe.write);
  ASSERT_TRUE(writer.put(lineOf(1, 100), 1));
  EXPECT_EQ(writer.drain(10s, never), WriterThread::Wait::kFailed);
  EXPECT_EQ(writer.failure(), EPIPE);
  EXPECT_FALSE(writer.put(lineOf(2, 100), 2));
  EXPECT_EQ(writer.passWritten(), 0u);
}

#ifndef _WIN32
// The two ways of meeting a reader that takes nothing, through the file the programs write.
TEST(OutputFileOnAPipe, TheGameCutsAndTheToolWaitsForTheStop) {
  for (const bool tool : {false, true}) {
    SCOPED_TRACE(tool ? "the replay tool" : "the game");
    Pipe pipe;
    OutputFile file;
    ASSERT_TRUE(file.open("/proc/self/fd/" + std::to_string(pipe.write)));
    ASSERT_FALSE(file.regular);
    int asked = 0;
    if (tool) {
      // Stopped once it has been asked a few times.
      file.waitUntil = [&] { return ++asked > 3; };
    }
    std::uint64_t pass = 0;
    while (pass < 100000 && file.write(lineOf(pass + 1, 1500), pass + 1)) {
      ++pass;
    }
    ASSERT_TRUE(file.cut) << "not cut after " << pass << " passes";
    EXPECT_EQ(tool ? asked : 0, tool ? 4 : 0);
    EXPECT_LT(file.cutAfter, pass + 1);
    EXPECT_NE(file.cutWhy.find(tool ? "before the stop" : "MiB waited"), std::string::npos)
        << file.cutWhy;
    EXPECT_FALSE(file.isOpen());
    ::close(pipe.write);
    pipe.write = -1;
    // Every pass up to the one named, and no other (the pipe may have taken none yet). The
    // tool ends at once and its write in hand with it; here that write (at most PIPE_BUF
    // bytes, two lines) lands, as the test lives on.
    const std::vector<std::uint64_t> passes = passesIn(pipe.readToEnd(), 1500);
    const std::size_t inHand = tool ? std::min<std::size_t>(passes.size() - file.cutAfter, 2) : 0;
    ASSERT_EQ(passes.size() - inHand, file.cutAfter);
    for (std::size_t i = 0; i < passes.size(); ++i) {
      ASSERT_EQ(passes[i], i + 1);
    }
  }
}

#endif

}  // namespace
