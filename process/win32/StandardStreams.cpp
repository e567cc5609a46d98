#include "process/StandardStreams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool closed(FILE* stream) {
  const int fd = _fileno(stream);
  return fd < 0 || _get_osfhandle(fd) == -1;
}

}  // namespace

StandardStreams StandardStreams::open() {
  // The game has no console of its own (started from Explorer, it opens none): started
  // from one, it joins that one, for its Ctrl+C and for the streams it was not given.
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (closed(stdout)) {
      std::freopen("CONOUT$", "w", stdout);
    }
    if (closed(stderr)) {
      std::freopen("CONOUT$", "w", stderr);
    }
  }
  StandardStreams streams;
  streams.inputClosed = closed(stdin);
  streams.outputClosed = closed(stdout);
  if (streams.inputClosed) {
    std::freopen("NUL", "r", stdin);
  }
  if (streams.outputClosed) {
    std::freopen("NUL", "w", stdout);
  }
  // Started from Explorer: nothing shows standard error, so a last line goes in a box.
  streams.errorUnseen = closed(stderr);
  if (streams.errorUnseen) {
    std::freopen("NUL", "w", stderr);
  }
  // Text mode would write every \n of a trace as \r\n, and read a recording's the same way.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return streams;
}

void StandardStreams::alert(const std::string& line) const {
  if (!errorUnseen || line.empty()) {
    return;
  }
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), text.data(), size);
  MessageBoxW(nullptr, text.c_str(), L"Ostrevanne", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
