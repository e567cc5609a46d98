#include "config/SettingsFile.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

#include "base/Switch.h"
#include "base/WholeNumber.h"

namespace {

using Action = KeyBindings::Action;

// [general]: the settings that are on or off, a row each, {name, &SettingsFile::field}.
const std::vector<std::pair<const char*, bool SettingsFile::*>> kSwitches = {
    {"pause_on_focus_loss", &SettingsFile::pauseOnFocusLoss},
    {"notices", &SettingsFile::notices},
};

std::vector<std::string> words(const std::string& value) {
  std::istringstream in(value);
  std::vector<std::string> out;
  for (std::string word; in >> word;) {
    out.push_back(word);
  }
  return out;
}

// One line's request for an action's keys or buttons.
template <typename T>
struct Request {
  int line;
  std::size_t action;
  std::vector<T> ids;
};

// Who has which key (or button) after one round of giving them out.
template <typename T>
struct Given {
  std::vector<bool> fallback;  // the action keeps its defaults
  std::map<T, std::size_t> owner;
  std::vector<std::vector<T>> chosen;
};

// One round: the defaults of every action that falls back, then the lines in order, a key
// at most one action's. True when an action lost its every key and falls back now.
template <typename T>
bool giveOnce(const std::vector<Action>& actions, std::vector<T> Action::*field,
              const std::vector<Request<T>>& requests, Given<T>& given) {
  given.owner.clear();
  given.chosen.assign(actions.size(), {});
  for (std::size_t a = 0; a < actions.size(); ++a) {
    if (given.fallback[a]) {
      given.chosen[a] = actions[a].*field;
      for (const T id : given.chosen[a]) {
        given.owner[id] = a;
      }
    }
  }
  bool again = false;
  for (const Request<T>& r : requests) {
    if (given.fallback[r.action]) {
      continue;
    }
    for (const T id : r.ids) {
      if (given.owner.emplace(id, r.action).second) {
        given.chosen[r.action].push_back(id);
      }
    }
    if (given.chosen[r.action].empty()) {
      given.fallback[r.action] = true;
      again = true;
    }
  }
  return again;
}

// Gives each action the keys (or buttons) the file asks for, a key at most one action's.
// Lines are taken in order, after the defaults of every action the file leaves alone; an
// action whose every key is taken keeps its defaults, which then go first, and the rest is
// done again, until no more actions fall back. Reports each line that lost a key.
template <typename T>
void resolve(std::vector<Action>& actions, std::vector<T> Action::*field,
             const std::vector<Request<T>>& requests,
             const std::function<std::string(const std::vector<T>&)>& describe,
             const std::function<void(int, const std::string&)>& report) {
  Given<T> given;
  given.fallback.assign(actions.size(), true);
  for (const Request<T>& r : requests) {
    given.fallback[r.action] = false;
  }
  while (giveOnce(actions, field, requests, given)) {
  }
  for (const Request<T>& r : requests) {
    std::string taken;
    for (const T id : r.ids) {
      const auto it = given.owner.find(id);
      if (it != given.owner.end() && it->second != r.action) {
        taken += (taken.empty() ? "" : ", ") + describe({id}) + " is bound to " +
                 actions[it->second].name + " already";
      }
    }
    if (!taken.empty()) {
      report(r.line, taken + "; " + actions[r.action].name +
                         (given.fallback[r.action] ? " keeps " : " has ") +
                         describe(given.chosen[r.action]));
    }
  }
  for (std::size_t a = 0; a < actions.size(); ++a) {
    actions[a].*field = given.chosen[a];
  }
}

std::string keyList(const std::vector<sf::Keyboard::Key>& keys) {
  std::string out;
  for (const sf::Keyboard::Key key : keys) {
    out += (out.empty() ? "" : " ") + KeyBindings::nameOf(key);
  }
  return out;
}

std::string buttonList(const std::vector<int>& buttons) {
  std::string out;
  for (const int button : buttons) {
    out += (out.empty() ? "" : " ") + Gamepad::nameOf(button);
  }
  return out;
}

// The numbered buttons an action has after the numbers are given out.
std::string numberList(const std::vector<int>& buttons) {
  return buttons.empty() ? "no numbered button" : "button " + buttonList(buttons);
}

std::string lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

// One pass over a settings file's lines, in order: each section's lines read by a reader
// of their own, then the keys and buttons asked for given out, and what could not be used
// put in the settings' problems.
class Reader {
 public:
  explicit Reader(SettingsFile& settings)
      : settings(settings), actions(settings.bindings.actions) {}

  void read(const IniFile::Line& line);
  void finish(const std::string& path);

 private:
  enum class Section { kNone, kKeys, kPad, kGeneral, kUnknown };

  void enter(const IniFile::Line& line);
  // The action a [keys] or [pad] line names, or actions.size() (reported).
  std::size_t actionOf(const IniFile::Line& line);
  // False (reported) when an earlier line of the section set the same key.
  bool firstTime(const IniFile::Line& line);
  void keysLine(const IniFile::Line& line, std::size_t action);
  void padLine(const IniFile::Line& line, std::size_t action);
  void generalLine(const IniFile::Line& line);
  void report(int line, const std::string& what) { found.emplace_back(line, what); }

  SettingsFile& settings;
  std::vector<Action>& actions;
  Section section = Section::kNone;
  std::string sectionName;
  std::vector<std::pair<int, std::string>> found;  // in the file's order at the end
  std::vector<Request<sf::Keyboard::Key>> keyRequests;
  std::vector<Request<int>> padRequests;
  std::map<std::string, int> setOn;  // "section/key": the line that set it
};

void Reader::read(const IniFile::Line& line) {
  if (line.kind == IniFile::Line::kSection) {
    enter(line);
  } else if (section == Section::kUnknown) {
    // Reported once, at its [section] line.
  } else if (line.kind == IniFile::Line::kBad) {
    report(line.number, "\"" + IniFile::shown(line.value) + "\" is not a line of the form " +
                            "key = value or [section]");
  } else if (section == Section::kNone) {
    report(line.number, IniFile::shown(line.key) + " stands before any section; it is not read");
  } else if (section == Section::kGeneral) {
    if (firstTime(line)) {
      generalLine(line);
    }
  } else if (const std::size_t action = actionOf(line);
             action < actions.size() && firstTime(line)) {
    if (section == Section::kKeys) {
      keysLine(line, action);
    } else {
      padLine(line, action);
    }
  }
}

void Reader::enter(const IniFile::Line& line) {
  // Section names are read in any case, as key names are.
  sectionName = lowered(line.section);
  section = sectionName == "keys"      ? Section::kKeys
            : sectionName == "pad"     ? Section::kPad
            : sectionName == "general" ? Section::kGeneral
                                       : Section::kUnknown;
  if (section == Section::kUnknown) {
    report(line.number,
           "unknown section [" + IniFile::shown(line.section) + "]; its lines are not read");
  }
}

std::size_t Reader::actionOf(const IniFile::Line& line) {
  const std::size_t action = settings.bindings.actionNamed(line.key);
  const bool pad = section == Section::kPad;
  if (action < actions.size() && !(pad && actions[action].buttons.empty())) {
    return action;
  }
  report(line.number,
         "unknown " + std::string(pad ? "pad action " : "action ") + IniFile::shown(line.key) +
             " in [" + sectionName + "]" +
             (pad && action < actions.size() ? " (the D-pad and the left stick stay as they are)"
                                             : ""));
  return actions.size();
}

bool Reader::firstTime(const IniFile::Line& line) {
  const auto previous = setOn.emplace(sectionName + "/" + lowered(line.key), line.number);
  if (!previous.second) {
    report(line.number, IniFile::shown(line.key) + " is set on line " +
                            std::to_string(previous.first->second) +
                            " already; this line is not read");
  }
  return previous.second;
}

void Reader::keysLine(const IniFile::Line& line, std::size_t action) {
  const std::string key = IniFile::shown(line.key);
  const std::string keeps = "; " + key + " keeps " + keyList(actions[action].keys);
  const std::vector<std::string> given = words(line.value);
  if (given.empty() || given.size() > KeyBindings::kMaxPerAction) {
    report(line.number, key + " takes one or two key names" + keeps);
    return;
  }
  Request<sf::Keyboard::Key> request{line.number, action, {}};
  std::string again;
  for (const std::string& word : given) {
    const sf::Keyboard::Key k = KeyBindings::keyNamed(word);
    if (k == sf::Keyboard::Unknown) {
      report(line.number, "\"" + IniFile::shown(word) + "\" is not a key name" + keeps);
      return;
    }
    if (const std::string why = KeyBindings::unbindable(k); !why.empty()) {
      report(line.number, KeyBindings::nameOf(k) + " cannot be bound: " + why + keeps);
      return;
    }
    if (std::find(request.ids.begin(), request.ids.end(), k) != request.ids.end()) {
      again = "\"" + IniFile::shown(word) + "\" names " + KeyBindings::nameOf(k) + " again";
    } else {
      request.ids.push_back(k);
    }
  }
  if (!again.empty()) {
    report(line.number, again + "; it counts once");
  }
  keyRequests.push_back(request);
}

void Reader::padLine(const IniFile::Line& line, std::size_t action) {
  const std::string key = IniFile::shown(line.key);
  const std::string keeps = "; " + key + " keeps " + buttonList(actions[action].buttons);
  const std::vector<std::string> given = words(line.value);
  if (given.empty() || given.size() > KeyBindings::kMaxPerAction) {
    report(line.number, key + " takes one or two pad buttons" + keeps);
    return;
  }
  Request<int> request{line.number, action, {}};
  std::string again;
  for (const std::string& word : given) {
    const int button = Gamepad::buttonNamed(word);
    if (button < 0) {
      report(line.number, "\"" + IniFile::shown(word) + "\" is not a pad button: " + key +
                              " takes the names " + Gamepad::allNames() +
                              ", or numbers from 0 to " + std::to_string(Gamepad::kRawCount - 1) +
                              " for a pad SDL does not know" + keeps);
      return;
    }
    if (button == Gamepad::kDpadLeft || button == Gamepad::kDpadRight ||
        button == Gamepad::kDpadDown) {
      report(line.number,
             Gamepad::nameOf(button) + " cannot be bound: the D-pad walks and crouches" + keeps);
      return;
    }
    if (std::find(request.ids.begin(), request.ids.end(), button) != request.ids.end()) {
      again = "\"" + IniFile::shown(word) + "\" names " +
              (button < Gamepad::kNamed ? "button " : "") + Gamepad::nameOf(button) + " again";
    } else {
      request.ids.push_back(button);
    }
  }
  if (!again.empty()) {
    report(line.number, again + "; it counts once");
  }
  padRequests.push_back(request);
}

void Reader::generalLine(const IniFile::Line& line) {
  const std::string key = IniFile::shown(line.key);
  for (const auto& [name, field] : kSwitches) {
    if (lowered(line.key) == name) {
      bool& value = settings.*field;
      if (!Switch::read(line.value, value)) {
        report(line.number, key + " takes true or false; it keeps " + (value ? "true" : "false"));
      }
      return;
    }
  }
  report(line.number, "unknown setting " + key + " in [general]");
}

void Reader::finish(const std::string& path) {
  const auto reported = [this](int line, const std::string& what) { report(line, what); };
  resolve<sf::Keyboard::Key>(actions, &Action::keys, keyRequests, keyList, reported);
  // A pad SDL knows goes by names and one it does not by numbers, so each kind is given
  // out apart: a line of numbers leaves an action its named defaults for a known pad, and a
  // number is refused only when another action has the same number.
  std::vector<Request<int>> named;
  std::vector<Request<int>> numbered;
  for (const Request<int>& r : padRequests) {
    Request<int> names{r.line, r.action, {}};
    Request<int> numbers{r.line, r.action, {}};
    for (const int id : r.ids) {
      (id < Gamepad::kNamed ? numbers : names).ids.push_back(id);
    }
    if (!names.ids.empty()) {
      named.push_back(names);
    }
    if (!numbers.ids.empty()) {
      numbered.push_back(numbers);
    }
  }
  resolve<int>(actions, &Action::buttons, named, buttonList, reported);
  std::vector<Action> numbers = actions;
  for (Action& action : numbers) {
    action.buttons.clear();  // no number is any action's by default
  }
  resolve<int>(numbers, &Action::buttons, numbered, numberList, reported);
  for (std::size_t a = 0; a < actions.size(); ++a) {
    actions[a].buttons.insert(actions[a].buttons.end(), numbers[a].buttons.begin(),
                              numbers[a].buttons.end());
  }

  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string>& problems = settings.problems;
  for (const auto& [line, what] : found) {
    problems.push_back(path + ":" + std::to_string(line) + ": " + what);
  }
  if (problems.size() > SettingsFile::kMaxProblems) {
    const std::size_t more = problems.size() - SettingsFile::kMaxProblems;
    problems.resize(SettingsFile::kMaxProblems);
    problems.push_back(path + ": " + std::to_string(more) + " more problems not shown");
  }
}

}  // namespace

void SettingsFile::load(const std::string& path) {
  if (path.empty()) {
    return;
  }
  IniFile file;
  if (!file.read(path)) {
    problems.push_back(path + ": cannot be read (" + file.error + "); using the default settings");
    return;
  }
  apply(path, file);
}

void SettingsFile::apply(const std::string& path, const IniFile& file) {
  Reader reader(*this);
  for (const IniFile::Line& line : file.lines) {
    reader.read(line);
  }
  reader.finish(path);
}
