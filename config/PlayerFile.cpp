/*
 * Reads one small file whole into text and turns each outcome of Files::read into success, missing
 * or a short error.
 */
#include "config/PlayerFile.h"

#include "base/Files.h"

bool PlayerFile::read(const std::string& path, std::size_t maxBytes) {
  text.clear();
  missing = false;
  error.clear();
  // A byte past the cap tells a file that grew past it while it was read.
  Files::Error failure;
  switch (Files::read(path, std::uint64_t{maxBytes} + 1, text, failure, Files::Cap::kStart)) {
    case Files::Read::kRead:
      // With maxBytes at 65536 the read may return 65537 bytes, and a text of that length falls
      // through to the too-large message.
      if (text.size() <= maxBytes) {
        return true;
      }
      [[fallthrough]];
    case Files::Read::kTooLarge:
      error = "it is larger than " + std::to_string(maxBytes / 1024) + " KiB";
      break;
    case Files::Read::kMissing:
      missing = true;
      return true;
    case Files::Read::kFolder:
      error = "it is a folder";
      break;
    case Files::Read::kNotRegular:
      error = "it is not a regular file";
      break;
    case Files::Read::kChanged:
    case Files::Read::kFailed:
      error = failure.text;
      break;
  }
  // A refused file leaves no partial text behind.
  text.clear();
  return false;
}
