#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Whole lines for a file that may stop taking them (a pipe whose reader stops reading, a
// terminal held by Ctrl+S), written on a thread of its own, so that the program's thread
// never waits in a write: it hands lines over and goes on. What waits is bounded: past
// `bound` bytes, put() refuses more, and the caller chooses to wait (waitForRoom) or to cut.
//
// Into a pipe the lines go in writes of at most PIPE_BUF bytes, each ending at a line's end
// (a line longer than that alone), and such a write is all or nothing: however long the
// reader stops, what it can read is whole lines.
class WriterThread {
 public:
  // About 45 s of the trace of play in the room.
  static constexpr std::size_t kBound = std::size_t{4} << 20;

  // Writes to FD, which stays the caller's, unless abandon() hands it to the thread.
  explicit WriterThread(int fd, std::size_t bound = kBound);
  // finish() once all is written, else abandon().
  ~WriterThread();
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // Hands TEXT over, whole lines, PASS the last pass they carry. False, taking nothing,
  // when it would pass the bound (a text alone larger than the bound is taken when nothing
  // waits).
  bool put(std::string text, std::uint64_t pass);

  enum class Wait { kDone, kFailed, kStalled };
  // Waits until BYTES more would fit: kDone; kFailed when a write failed (failure()); or
  // kStalled once GIVE_UP says so and the file has taken nothing for STALL. GIVE_UP is
  // asked every 50 ms, on the caller's thread.
  Wait waitForRoom(std::size_t bytes, std::chrono::milliseconds stall,
                   const std::function<bool()>& giveUp);
  // Waits, as waitForRoom does, until everything handed over is written.
  Wait drain(std::chrono::milliseconds stall, const std::function<bool()>& giveUp);
  // Drops what waits and leaves the write in hand to end when it may (perhaps never); the
  // thread then closes FD itself. The caller must not use FD any more.
  void abandon();

  // The errno of the write that failed, or 0.
  int failure() const;
  // The last pass whose lines are all written; after abandon(), the last whose lines may
  // yet be (those of the write in hand).
  std::uint64_t passWritten() const;
  std::uint64_t lastPass() const;

  struct State;

 private:
  void finish();
  std::shared_ptr<State> state;
  std::thread thread;
};
