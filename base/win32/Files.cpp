/*
 * Does the file work through Windows' wide calls, and holds the UTF-8 conversions they need in
 * Wide. Paths come in as UTF-8 and are converted at each system call; names and messages are
 * converted back on the way out. Handles are described by infoOf(), which look(), lookAt() and
 * read() share, and a Windows error code becomes an Error in failure(). replace() writes a
 * temporary beside the path, closes it, gives it the old attributes and moves it into place. The
 * Output functions use C library descriptors instead, whose causes are in errno, so the two kinds
 * of error must not be mixed up.
 */
#include "base/Files.h"

#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/win32/Wide.h"

namespace Wide {

// The first call only counts the wide characters, the second fills them in. The length is given,
// so no closing null is counted: the two bytes of "é" give a size of 1. Empty text returns early,
// because Windows treats a length of 0 as an error.
std::wstring of(const std::string& utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// Null is taken as empty, which message() relies on when Windows gives it no text.
std::string utf8(const wchar_t* wide) {
  if (!wide || !*wide) {
    return {};
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  // A length of -1 makes Windows count the closing null too: L"ab" gives 3, cut back to 2 here.
  text.resize(static_cast<std::size_t>(size) - 1);
  return text;
}

// Goes through the null-ended form, so anything after a null character inside WIDE is dropped.
std::string utf8(const std::wstring& wide) {
  return utf8(wide.c_str());
}

// Windows allocates the text itself, which is why the address of the pointer is passed, cast, and
// LocalFree() follows. With IGNORE_INSERTS a "%1" in a message stays as it is, since there are no
// arguments to put there.
std::string message(unsigned long code) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string words = utf8(text);
  LocalFree(text);
  // System messages tend to end in a full stop and a line break, which would break up the line
  // they are quoted in.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                            words.back() == '.')) {
    words.pop_back();
  }
  return words.empty() ? "error " + std::to_string(code) : words;
}

// KF_FLAG_CREATE has Windows make the folder if it is not there yet. WHY is set only when the
// result is empty.
std::string knownFolder(const GUID& id, std::string& why) {
  PWSTR wide = nullptr;
  const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &wide);
  std::string folder = result == S_OK ? utf8(wide) : std::string();
  // Called after failure as well: the pointer is then null, which CoTaskMemFree() ignores.
  CoTaskMemFree(wide);
  if (folder.empty()) {
    why = message(static_cast<unsigned long>(result));
  }
  // Stops at three characters so that a drive's root keeps its separator: "C:\" stays, "D:\Saves\"
  // becomes "D:\Saves".
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) {
    folder.pop_back();
  }
  return folder;
}

}  // namespace Wide

namespace Files {

namespace {

// Takes the code as an argument because nearly any later call may change GetLastError(). A missing
// folder on the way to the file counts as missing too.
Error failure(DWORD code) {
  Error error;
  error.missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
  error.exists = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
  error.text = Wide::message(code);
  return error;
}

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

// Owns a handle and closes it when the scope ends; copying is forbidden, as two owners would close
// it twice. It tests for INVALID_HANDLE_VALUE, which CreateFileW() gives on failure, so it does
// not suit calls that fail with null.
struct Handle {
  HANDLE h;
  explicit Handle(HANDLE handle) : h(handle) {}
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

// Sharing everything lets a file be opened that another program is already writing, and lets
// others write, rename or delete it meanwhile.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened at all, and look() must be able
// to tell of one.
HANDLE openExisting(const std::string& path, DWORD access, DWORD flags) {
  return CreateFileW(Wide::of(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// FILE's fields asked one by one, for a handle whose volume cannot be asked: wine's
// standard output redirected into a file is one. The volume's serial is then the one the
// file's id comes with (under wine 0, so such a file is not known for a path's).
bool byParts(HANDLE handle, BY_HANDLE_FILE_INFORMATION& file) {
  FILE_BASIC_INFO basic{};
  FILE_STANDARD_INFO standard{};
  FILE_ID_INFO id{};
  // The first question that fails ends it, with its cause still in GetLastError() for infoOf().
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
      !GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) ||
      !GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
    return false;
  }
  file.dwFileAttributes = basic.FileAttributes;
  file.ftLastWriteTime.dwLowDateTime = static_cast<DWORD>(basic.LastWriteTime.QuadPart);
  file.ftLastWriteTime.dwHighDateTime = static_cast<DWORD>(basic.LastWriteTime.QuadPart >> 32);
  file.nFileSizeLow = static_cast<DWORD>(standard.EndOfFile.QuadPart);
  file.nFileSizeHigh = static_cast<DWORD>(standard.EndOfFile.QuadPart >> 32);
  file.nNumberOfLinks = standard.NumberOfLinks;
  file.dwVolumeSerialNumber = static_cast<DWORD>(id.VolumeSerialNumber);
  // The id is 16 bytes long but the structure has room for 8, so the first 8 are kept.
  std::uint64_t index = 0;
  std::memcpy(&index, id.FileId.Identifier, sizeof index);
  file.nFileIndexLow = static_cast<DWORD>(index);
  file.nFileIndexHigh = static_cast<DWORD>(index >> 32);
  return true;
}

std::optional<Info> infoOf(HANDLE handle, Error& error) {
  const DWORD type = GetFileType(handle);
  Info info;
  // Pipes and character devices return before the questions below, which are for files on a disk;
  // their other fields keep their defaults.
  if (type == FILE_TYPE_PIPE) {
    info.kind = Kind::kPipe;
    return info;
  }
  if (type == FILE_TYPE_CHAR) {
    info.kind = Kind::kDevice;
    return info;
  }
  BY_HANDLE_FILE_INFORMATION file{};
  if (!GetFileInformationByHandle(handle, &file) && !byParts(handle, file)) {
    error = failure(GetLastError());
    return std::nullopt;
  }
  // The folder bit is tested first, so a folder that is also a reparse point is kFolder, not
  // kLink.
  info.kind = file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY       ? Kind::kFolder
              : file.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT ? Kind::kLink
                                                                     : Kind::kRegular;
  // Size, time and index each come in two 32-bit halves, and the high one is widened before the
  // shift: high 1 and low 5 make 4294967301.
  info.bytes = (std::uint64_t{file.nFileSizeHigh} << 32) | file.nFileSizeLow;
  // A count of 116444736000000001 is one tick past the start of 1970, and so becomes 100 ns below.
  const std::uint64_t ticks = (std::uint64_t{file.ftLastWriteTime.dwHighDateTime} << 32) |
                              file.ftLastWriteTime.dwLowDateTime;
  // From 1601 in 100 ns to 1970 in ns.
  info.modified = (static_cast<std::int64_t>(ticks) - 116444736000000000) * 100;
  info.links = file.nNumberOfLinks;
  // This is the file's attribute alone; the user's permissions are not asked.
  info.readOnly = (file.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  info.id = Id{file.dwVolumeSerialNumber,
               (std::uint64_t{file.nFileIndexHigh} << 32) | file.nFileIndexLow};
  return info;
}

// Used by read() on the looks before and after its loop: a write meanwhile shows in the size or
// the time.
bool same(const Info& a, const Info& b) {
  return a.id == b.id && a.bytes == b.bytes && a.modified == b.modified;
}

// The cause goes out in CODE, because replace() closes the handle before it reports and closing
// may change GetLastError().
bool writeAll(HANDLE handle, const std::string& body, DWORD& code) {
  for (std::size_t done = 0; done < body.size();) {
    // At most 1 MiB a call, which also keeps a body larger than a DWORD can count within range.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(body.size() - done, 1u << 20));
    DWORD put = 0;
    if (!WriteFile(handle, body.data() + done, want, &put, nullptr) || put == 0) {
      code = GetLastError();
      return false;
    }
    done += put;
  }
  return true;
}

// A new file of a unique name made from PATH and six letters, open for writing.
HANDLE freshTemporary(const std::string& path, std::string& name) {
  static std::atomic<unsigned> counter{0};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // The counter sets apart two calls made by one process within the same clock tick. The mix
    // only makes clashes rare; CREATE_NEW below is what keeps an existing file from being taken.
    unsigned bits = GetCurrentProcessId() * 2654435761u + GetTickCount() + counter++ * 40503u;
    name = path + ".";
    for (int i = 0; i < 6; ++i) {
      name += kLetters[bits % 36];
      // Each letter is a base-36 digit, with a constant added to keep the rest from running down
      // to 0: 73 gives 'b' (73 % 36 is 1) and leaves 2 + 7919 = 7921, which gives 'b' again.
      bits = bits / 36 + 7919u * static_cast<unsigned>(i + 1);
    }
    HANDLE handle = CreateFileW(Wide::of(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a name already taken is worth another try; any other failure is returned at once, its
    // cause still in GetLastError(). Shared with nobody, the file cannot be opened by others until
    // it is closed.
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
      return handle;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

std::optional<Info> look(const std::string& path, Error& error, bool link) {
  // Opened for no access, which opens even a file that is open elsewhere.
  const Handle file(openExisting(path, 0, link ? FILE_FLAG_OPEN_REPARSE_POINT : 0));
  if (!file.ok()) {
    error = failure(GetLastError());
    return std::nullopt;
  }
  return infoOf(file.h, error);
}

// The handle still belongs to FD, so it is not put in a Handle, which would close it.
std::optional<Info> lookAt(int fd, Error& error) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    error = failure(ERROR_INVALID_HANDLE);
    return std::nullopt;
  }
  return infoOf(handle, error);
}

Read read(const std::string& path, std::uint64_t most, std::string& text, Error& error, Cap cap,
          Info* info) {
  text.clear();
  // Windows' open does not wait on a pipe's other end, and a folder opens only with
  // FILE_FLAG_BACKUP_SEMANTICS, which tells it apart.
  const Handle file(openExisting(path, GENERIC_READ, 0));
  if (!file.ok()) {
    error = failure(GetLastError());
    if (error.missing) {
      return Read::kMissing;
    }
    // A folder cannot be opened for reading.
    const DWORD attributes = GetFileAttributesW(Wide::of(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
               ? Read::kFolder
               : Read::kFailed;
  }
  // Asked of the open handle, so that the checks and the reading concern the same file even if the
  // path changes hands.
  const std::optional<Info> before = infoOf(file.h, error);
  if (!before) {
    return Read::kFailed;
  }
  if (before->kind == Kind::kFolder) {
    return Read::kFolder;
  }
  if (before->kind != Kind::kRegular) {
    return Read::kNotRegular;
  }
  if (cap == Cap::kWhole && before->bytes > most) {
    return Read::kTooLarge;
  }
  char buffer[1 << 16];
  while (text.size() <= most) {
    // kStart has only what is left of MOST as room, and ends when that is 0. kWhole keeps asking
    // for full buffers, so a file that grows past MOST while being read ends the loop with too
    // much text and is refused below.
    const std::uint64_t room = cap == Cap::kStart ? most - text.size() : sizeof buffer;
    const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(sizeof buffer, room));
    if (want == 0) {
      break;
    }
    DWORD got = 0;
    if (!ReadFile(file.h, buffer, want, &got, nullptr)) {
      error = failure(GetLastError());
      text.clear();
      return Read::kFailed;
    }
    if (got == 0) {
      break;
    }
    text.append(buffer, got);
  }
  // The second look is compared only for kWhole; kStart accepts a file that is still being
  // written.
  const std::optional<Info> after = infoOf(file.h, error);
  Read result = Read::kRead;
  if (text.size() > most) {
    result = Read::kTooLarge;
  } else if (!after) {
    result = Read::kFailed;
  } else if (cap == Cap::kWhole && !same(*before, *after)) {
    result = Read::kChanged;
  }
  if (result != Read::kRead) {
    text.clear();
  } else if (info) {
    *info = *before;
  }
  return result;
}

Replace replace(const std::string& path, const std::string& body, Error& error,
                const std::function<std::string(const std::string&)>& lastLook) {
  // Read before anything is written, so that the temporary can take the old file's attributes on;
  // with no old file it keeps its plain ones.
  const DWORD attributes = GetFileAttributesW(Wide::of(path).c_str());
  std::string next;
  // Made from PATH itself, so it lies in the same folder and the move stays on one volume.
  HANDLE out = freshTemporary(path, next);
  if (out == INVALID_HANDLE_VALUE) {
    error = failure(GetLastError());
    return Replace::kFailed;
  }
  DWORD code = 0;
  bool whole = writeAll(out, body, code);
  // The new file is whole on disk before it takes the old one's name.
  if (whole && !FlushFileBuffers(out)) {
    code = GetLastError();
    whole = false;
  }
  // Must be closed before the move: it was opened shared with nobody, and Windows would refuse to
  // rename it.
  CloseHandle(out);
  const std::wstring wideNext = Wide::of(next);
  if (!whole) {
    error = failure(code);
    DeleteFileW(wideNext.c_str());
    return Replace::kFailed;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // Windows' mode is its attributes: hidden, read-only and the like go with the file.
    SetFileAttributesW(wideNext.c_str(), attributes & ~FILE_ATTRIBUTE_DIRECTORY);
  }
  if (lastLook) {
    if (std::string why = lastLook(path); !why.empty()) {
      // The temporary may have taken on the read-only attribute, with which DeleteFileW() would
      // refuse it.
      SetFileAttributesW(wideNext.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(wideNext.c_str());
      error = Error{};
      error.text = why;
      return Replace::kRefused;
    }
  }
  // Write-through makes the call return only once the move has reached the disk.
  if (!MoveFileExW(wideNext.c_str(), Wide::of(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // Read before the clean-up calls, which may change the last error.
    error = failure(GetLastError());
    SetFileAttributesW(wideNext.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wideNext.c_str());
    return Replace::kFailed;
  }
  return Replace::kDone;
}

bool makeFolders(const std::string& folder, unsigned, Error& error) {
  // Past a drive's "C:" or a share's "\\server\share": those are there or not at all.
  std::size_t from = 0;
  // In "\\srv\share\a" the first search stops at the separator after "srv", the second at the one
  // after "share", so only "a" is made. A path that ends with the share leaves nothing to make and
  // succeeds.
  if (folder.size() >= 2 && isSeparator(folder[0]) && isSeparator(folder[1])) {
    from = folder.find_first_of("/\\", 2);
    from = from == std::string::npos ? folder.size() : folder.find_first_of("/\\", from + 1);
  } else if (folder.size() >= 2 && folder[1] == ':') {
    from = 2;
  }
  for (std::size_t at = from; at != std::string::npos && at < folder.size();) {
    at = folder.find_first_of("/\\", at + 1);
    const std::string part = folder.substr(0, at);
    // Skips the empty names that doubled or trailing separators leave: "a\\b" makes "a", passes
    // over "a\" and goes on to the whole path.
    if (part.empty() || isSeparator(part.back())) {
      continue;
    }
    if (!CreateDirectoryW(Wide::of(part).c_str(), nullptr)) {
      // Taken before the attributes are asked for, as that call may change it. A plain file in the
      // way also gives ERROR_ALREADY_EXISTS, so the attributes decide, and the error then says it
      // is not a folder.
      const DWORD code = GetLastError();
      const DWORD attributes = GetFileAttributesW(Wide::of(part).c_str());
      if (code != ERROR_ALREADY_EXISTS || attributes == INVALID_FILE_ATTRIBUTES ||
          !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = failure(code == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : code);
        return false;
      }
    }
  }
  return true;
}

// CREATE_NEW checks and creates in one step, so a file made by another program in between is not
// taken over.
bool makeNew(const std::string& path, unsigned, Error& error) {
  HANDLE file = CreateFileW(Wide::of(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = failure(GetLastError());
    return false;
  }
  CloseHandle(file);
  return true;
}

bool remove(const std::string& path) {
  return DeleteFileW(Wide::of(path).c_str()) != 0;
}

std::vector<std::string> names(const std::string& folder, std::size_t most) {
  std::vector<std::string> found;
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW(Wide::of(folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return found;
  }
  // FindFirstFileW() has already filled in the first entry, so it is looked at before the next is
  // asked for.
  do {
    if (std::wcscmp(entry.cFileName, L".") != 0 && std::wcscmp(entry.cFileName, L"..") != 0) {
      found.push_back(Wide::utf8(entry.cFileName));
    }
  } while (found.size() < most && FindNextFileW(search, &entry));
  FindClose(search);
  return found;
}

std::string absolute(const std::string& path) {
  const std::wstring wide = Wide::of(path);
  // Asked with no room, the call gives the size with the closing null; the second call gives the
  // length without it. For "C:\a" that is 5, then 4.
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) {
    return {};
  }
  std::wstring full(size, L'\0');
  const DWORD got = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // A length that no longer fits means the answer grew between the two calls, as when the current
  // folder changed.
  if (got == 0 || got >= size) {
    return {};
  }
  full.resize(got);
  return Wide::utf8(full);
}

std::string executable() {
  std::wstring path(MAX_PATH, L'\0');
  for (int tries = 0; tries < 8; ++tries) {
    const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (got == 0) {
      return {};
    }
    // A path that was cut fills the buffer, so only a shorter answer is whole. The room doubles
    // from 260, and the eighth try has 33280 characters, more than the longest path Windows
    // allows.
    if (got < path.size()) {
      path.resize(got);
      return Wide::utf8(path);
    }
    path.resize(path.size() * 2);
  }
  return {};
}

std::string programName() {
  std::string path = executable();
  // With no separator the search gives npos, and npos + 1 is 0, so the whole text is kept.
  path = path.substr(path.find_last_of("/\\") + 1);
  // In any case, so "Game.EXE" gives "Game"; a program named just ".exe" keeps its name.
  if (path.size() > 4 && _stricmp(path.c_str() + path.size() - 4, ".exe") == 0) {
    path.resize(path.size() - 4);
  }
  return path;
}

std::string folderOf(const std::string& path) {
  const std::size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::FILE* openStream(const std::string& path, const char* mode) {
  // N: not inherited.
  return _wfopen(Wide::of(path).c_str(), Wide::of(std::string(mode) + "N").c_str());
}

std::optional<std::string> variable(const char* name) {
  const std::wstring wide = Wide::of(name);
  const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
  // The size counts the closing null: 0 is an unset variable and 1 an empty one, and both give
  // none.
  if (size <= 1) {
    return std::nullopt;
  }
  std::wstring value(size, L'\0');
  const DWORD got = GetEnvironmentVariableW(wide.c_str(), value.data(), size);
  if (got == 0 || got >= size) {
    return std::nullopt;
  }
  value.resize(got);
  return Wide::utf8(value);
}

bool setVariable(const char* name, const std::optional<std::string>& value) {
  // The C library's copy too, which SDL's getenv reads.
  const std::wstring wide = Wide::of(name);
  const std::wstring text = value ? Wide::of(*value) : std::wstring();
  // Windows' own copy is unset by null, the C library's by an empty text, hence the two forms of
  // "no value".
  return SetEnvironmentVariableW(wide.c_str(), value ? text.c_str() : nullptr) &&
         _wputenv_s(wide.c_str(), text.c_str()) == 0;
}

// Windows itself refuses to replace a file that another process holds open for writing,
// which the rewrite then reports as it fails.
bool openForWriting(const Id&) {
  return false;
}

namespace Output {

int open(const std::string& path, bool& created, Error& error) {
  const std::wstring wide = Wide::of(path);
  // Tried first as a new file, which is how CREATED is known; the second open does not empty what
  // is there. Without _O_BINARY the C library would write each newline as two bytes, and offsets
  // would no longer match the data given.
  int fd = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
  created = fd != -1;
  if (fd == -1 && errno == EEXIST) {
    fd =
        _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  }
  if (fd == -1) {
    // The C library's errno has lost Windows' own words; its last error has them.
    error = failure(GetLastError());
  }
  return fd;
}

int standardOutput() {
  return _dup(1);
}

long long write(int fd, const char* data, std::size_t size) {
  // The C library returns an int, so a call is held to 1 GiB, which fits. A larger SIZE is written
  // in part, and going on is the caller's part.
  const int put = _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
  // A pipe whose reader is gone: the C library calls it EINVAL, POSIX and the game's lines
  // EPIPE.
  if (put == -1 && (_doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE)) {
    errno = EPIPE;
  }
  return put;
}

// Done by moving the descriptor's position there and back, so nothing else may use the descriptor
// meanwhile. Where there is no position to ask for, as on a pipe, it fails before writing.
bool writeAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  const long long was = _telli64(fd);
  if (was == -1 || _lseeki64(fd, static_cast<long long>(offset), SEEK_SET) == -1) {
    return false;
  }
  const long long n = write(fd, data, size);
  // Kept across the seek back, which could replace the write's cause with its own.
  const int cause = errno;
  _lseeki64(fd, was, SEEK_SET);
  errno = cause;
  return n == static_cast<long long>(size);
}

bool resize(int fd, std::uint64_t bytes) {
  // _chsize_s() returns an error number rather than -1, so success is 0. A file made longer is
  // filled with zeros.
  return _chsize_s(fd, static_cast<long long>(bytes)) == 0;
}

bool seek(int fd, std::uint64_t offset) {
  return _lseeki64(fd, static_cast<long long>(offset), SEEK_SET) == static_cast<long long>(offset);
}

bool close(int fd) {
  return _close(fd) == 0;
}

}  // namespace Output

}  // namespace Files
