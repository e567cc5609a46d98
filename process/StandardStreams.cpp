/*
 * Sends text through stdio and flushes it, so a lost write shows here.
 */
#include "process/StandardStreams.h"

#include <cstdio>

bool StandardStreams::print(const std::string& text) const {
  if (outputClosed) {
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written;
}
