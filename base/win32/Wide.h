#pragma once

#include <string>

// The game's strings are UTF-8; Windows' own calls take UTF-16. Invalid input becomes
// U+FFFD rather than failing.
namespace Wide {

std::wstring of(const std::string& utf8);
std::string utf8(const wchar_t* wide);
std::string utf8(const std::wstring& wide);
// The known folder ID (FOLDERID_Pictures...), made if it is missing; empty, with Windows'
// words in WHY, when there is none.
std::string knownFolder(const _GUID& id, std::string& why);
// Windows' own words for the error CODE (GetLastError's), without the final full stop.
std::string message(unsigned long code);

}  // namespace Wide
