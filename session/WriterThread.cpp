#include "session/WriterThread.h"

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "base/Files.h"

#ifndef PIPE_BUF
#define PIPE_BUF 4096
#endif

struct WriterThread::State {
  using Clock = std::chrono::steady_clock;
  struct Chunk {
    std::string text;
    std::uint64_t pass;
  };

  ~State() {
    if (ownsFd) {
      Files::Output::close(fd);
    }
  }

  int fd;
  bool pipe;
  std::size_t bound;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Chunk> chunks;
  std::size_t waiting = 0;  // bytes handed over and not yet written, the write in hand's too
  bool busy = false;        // a chunk in hand
  std::uint64_t inHand = 0;
  std::uint64_t written = 0;
  Clock::time_point lastTaken = Clock::now();
  int failure = 0;
  bool stop = false;
  bool ownsFd = false;  // abandoned: FD is closed by whoever is last, the thread or this
  bool done = false;    // the thread has ended
};

namespace {

// At most this much is gathered into one write to anything but a pipe.
constexpr std::size_t kGather = std::size_t{64} << 10;

// How much of TEXT from AT the next write takes: into a pipe, the whole lines that fit in
// one atomic write, or one longer line alone; else all of it.
std::size_t pieceAt(const std::string& text, std::size_t at, bool pipe) {
  const std::size_t left = text.size() - at;
  if (!pipe || left <= PIPE_BUF) {
    return left;
  }
  const std::size_t end = text.rfind('\n', at + PIPE_BUF - 1);
  if (end != std::string::npos && end >= at) {
    return end + 1 - at;
  }
  const std::size_t next = text.find('\n', at);
  return next == std::string::npos ? left : next + 1 - at;
}

void serve(const std::shared_ptr<WriterThread::State>& state) {
  WriterThread::State& s = *state;
  std::unique_lock<std::mutex> held(s.lock);
  for (;;) {
    s.changed.wait(held, [&] { return s.stop || !s.chunks.empty(); });
    if (s.chunks.empty()) {
      break;
    }
    WriterThread::State::Chunk chunk = std::move(s.chunks.front());
    s.chunks.pop_front();
    // What waits goes in as few writes as it may: into a pipe, chunks that fit in one
    // atomic write together, so that one lands whole or not at all.
    const std::size_t most = s.pipe ? PIPE_BUF : kGather;
    while (!s.chunks.empty() && chunk.text.size() + s.chunks.front().text.size() <= most) {
      chunk.text += s.chunks.front().text;
      chunk.pass = s.chunks.front().pass;
      s.chunks.pop_front();
    }
    s.busy = true;
    s.inHand = chunk.pass;
    std::size_t at = 0;
    while (at < chunk.text.size() && s.failure == 0 && !s.ownsFd) {
      const std::size_t size = pieceAt(chunk.text, at, s.pipe);
      held.unlock();
      long long put;
      do {
        put = Files::Output::write(s.fd, chunk.text.data() + at, size);
      } while (put == -1 && errno == EINTR);
      const int cause = put == 0 ? ENOSPC : errno;
      held.lock();
      if (put > 0) {
        at += static_cast<std::size_t>(put);
        s.waiting -= static_cast<std::size_t>(put);
        s.lastTaken = WriterThread::State::Clock::now();
      } else {
        s.failure = cause;
      }
      s.changed.notify_all();
    }
    s.busy = false;
    if (at == chunk.text.size()) {
      s.written = chunk.pass;
    }
    if (s.failure != 0 || s.ownsFd) {
      // Nothing more is written: a failed file takes no more, an abandoned one is left.
      s.chunks.clear();
      s.waiting = 0;
      break;
    }
    s.changed.notify_all();
  }
  s.done = true;
  if (s.ownsFd) {
    // Abandoned: the reader sees the end of the file now.
    Files::Output::close(s.fd);
    s.ownsFd = false;
  }
  s.changed.notify_all();
}

}  // namespace

WriterThread::WriterThread(int fd, std::size_t bound) : state(std::make_shared<State>()) {
  Files::Error error;
  const std::optional<Files::Info> info = Files::lookAt(fd, error);
  state->fd = fd;
  state->pipe = info && info->kind == Files::Kind::kPipe;
  state->bound = bound;
  thread = std::thread(serve, state);
}

WriterThread::~WriterThread() {
  if (!thread.joinable()) {
    return;
  }
  std::unique_lock<std::mutex> held(state->lock);
  const bool idle = state->chunks.empty() && !state->busy;
  held.unlock();
  if (idle) {
    finish();
  } else {
    abandon();
  }
}

bool WriterThread::put(std::string text, std::uint64_t pass) {
  std::lock_guard<std::mutex> held(state->lock);
  if (state->failure != 0) {
    return false;
  }
  if (state->waiting > 0 && state->waiting + text.size() > state->bound) {
    return false;
  }
  const bool idle = state->chunks.empty() && !state->busy;
  if (state->waiting == 0) {
    // The reader's pause is counted from the first line it has to take.
    state->lastTaken = State::Clock::now();
  }
  state->waiting += text.size();
  state->chunks.push_back({std::move(text), pass});
  if (idle) {
    // A writer at work looks for more before it waits: only an idle one needs waking.
    state->changed.notify_all();
  }
  return true;
}

WriterThread::Wait WriterThread::waitForRoom(std::size_t bytes, std::chrono::milliseconds stall,
                                             const std::function<bool()>& giveUp) {
  std::unique_lock<std::mutex> held(state->lock);
  for (;;) {
    if (state->failure != 0) {
      return Wait::kFailed;
    }
    if (state->waiting == 0 || state->waiting + bytes <= state->bound) {
      return Wait::kDone;
    }
    const bool stalled = State::Clock::now() - state->lastTaken >= stall;
    if (stalled) {
      held.unlock();
      const bool given = giveUp();
      held.lock();
      if (given) {
        return Wait::kStalled;
      }
    }
    state->changed.wait_for(held, std::chrono::milliseconds(50));
  }
}

WriterThread::Wait WriterThread::drain(std::chrono::milliseconds stall,
                                       const std::function<bool()>& giveUp) {
  // Room for the whole bound is room for everything.
  const Wait wait = waitForRoom(state->bound + 1, stall, giveUp);
  return wait == Wait::kDone && failure() != 0 ? Wait::kFailed : wait;
}

void WriterThread::abandon() {
  if (!thread.joinable()) {
    return;
  }
  {
    std::lock_guard<std::mutex> held(state->lock);
    state->stop = true;
    // A thread already ended leaves FD to the state's end.
    state->ownsFd = true;
    for (const State::Chunk& chunk : state->chunks) {
      state->waiting -= chunk.text.size();
    }
    state->chunks.clear();
    state->changed.notify_all();
  }
  // The thread holds the state, and with it FD, for as long as its write in hand lasts.
  thread.detach();
}

void WriterThread::finish() {
  if (!thread.joinable()) {
    return;
  }
  {
    std::lock_guard<std::mutex> held(state->lock);
    state->stop = true;
    state->changed.notify_all();
  }
  thread.join();
}

int WriterThread::failure() const {
  std::lock_guard<std::mutex> held(state->lock);
  return state->failure;
}

std::uint64_t WriterThread::passWritten() const {
  std::lock_guard<std::mutex> held(state->lock);
  return state->written;
}

std::uint64_t WriterThread::lastPass() const {
  std::lock_guard<std::mutex> held(state->lock);
  return state->busy ? state->inHand : state->written;
}
