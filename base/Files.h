#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The few file operations the rooms need, one side a system: base/posix/Files.cpp and
// base/win32/Files.cpp. Paths are UTF-8; on Windows they reach the system's wide (UTF-16)
// calls, so that every name a player has works, and either separator divides them.
namespace Files {

// What divides a folder's path from a name in it, in the paths the game makes and prints.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// A file itself rather than a path to it: two paths name the same file (a link, a hard
// link, /dev/stdout) exactly when these are the same.
struct Id {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  bool operator==(const Id& other) const { return device == other.device && index == other.index; }
};

enum class Kind { kRegular, kFolder, kPipe, kDevice, kSocket, kLink, kOther };

struct Info {
  Kind kind = Kind::kOther;
  std::uint64_t bytes = 0;
  std::int64_t modified = 0;  // nanoseconds since 1970 (Windows: to its 100 ns)
  std::uint64_t links = 1;    // names (hard links) of the file
  bool readOnly = false;      // for this user
  Id id;
};

// Why an operation failed: the system's own words, and whether the file was missing or
// was there already.
struct Error {
  bool missing = false;
  bool exists = false;
  std::string text;
};

// What PATH names, a link followed or (LINK true) the link itself; none, with ERROR,
// when there is nothing or it cannot be looked at.
std::optional<Info> look(const std::string& path, Error& error, bool link = false);
std::optional<Info> lookAt(int fd, Error& error);

enum class Read { kRead, kMissing, kFolder, kNotRegular, kTooLarge, kChanged, kFailed };
enum class Cap { kWhole, kStart };
// PATH's bytes into TEXT, when it is a regular file: opened without waiting (a named pipe
// in its place cannot hold the program up), read to its end and the same file throughout.
// kWhole: a file of more than MOST bytes is kTooLarge; kStart: its first MOST bytes. Only
// kRead leaves TEXT filled; INFO, when given, is the file's as it was read.
Read read(const std::string& path, std::uint64_t most, std::string& text, Error& error,
          Cap cap = Cap::kWhole, Info* info = nullptr);

enum class Replace { kDone, kRefused, kFailed };
// Puts BODY in PATH's place whole: written to a fresh temporary beside it (never a name
// that was there), made whole on disk, then renamed over it, so that a failure leaves the
// old file. A link's target is replaced and the link stays; the old file's mode (and its
// owner, where this user may) is kept, a new file is private. LAST_LOOK, when given, is
// asked with the file's path just before the rename: an answer refuses (kRefused, the
// answer in ERROR), the old file left as it was.
Replace replace(const std::string& path, const std::string& body, Error& error,
                const std::function<std::string(const std::string&)>& lastLook = {});

// Makes FOLDER and the folders above it that are missing; MODE for those made (the
// system's own on Windows). A folder there already is fine.
bool makeFolders(const std::string& folder, unsigned mode, Error& error);
// Makes PATH an empty file, never taking one that was there (ERROR.exists).
bool makeNew(const std::string& path, unsigned mode, Error& error);
bool remove(const std::string& path);
// The names in FOLDER but . and .., at most MOST of them; none when it cannot be read.
std::vector<std::string> names(const std::string& folder, std::size_t most);
// PATH from the root, links and . and .. resolved; empty when it cannot be.
std::string absolute(const std::string& path);
// This program's own path; empty when the system cannot tell.
std::string executable();
// This program's name, without its folder (nor .exe).
std::string programName();
// The folder PATH is in (without its last separator); empty when PATH names none.
std::string folderOf(const std::string& path);

// A C stream of PATH, MODE as fopen's ("rb"): not inherited by programs started.
std::FILE* openStream(const std::string& path, const char* mode);

// The environment's variable NAME; none when it is unset (on Windows, also when empty).
std::optional<std::string> variable(const char* name);
// Sets NAME to VALUE, or unsets it when there is none.
bool setVariable(const char* name, const std::optional<std::string>& value);

// Whether some process holds the file ID open for writing (a game still recording it), as
// far as the system shows this user; Windows refuses to replace such a file itself.
bool openForWriting(const Id& id);

// A file written in place, by its descriptor (OutputFile).
namespace Output {
// PATH for writing, made here (CREATED) or there already, never emptied; -1 with ERROR.
int open(const std::string& path, bool& created, Error& error);
// A second descriptor of standard output, or -1.
int standardOutput();
// Each false, or -1, with errno.
long long write(int fd, const char* data, std::size_t size);
bool writeAt(int fd, const char* data, std::size_t size, std::uint64_t offset);
bool resize(int fd, std::uint64_t bytes);
bool seek(int fd, std::uint64_t offset);
bool close(int fd);
}  // namespace Output

}  // namespace Files
