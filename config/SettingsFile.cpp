#include "config/SettingsFile.h"

#include <strings.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

namespace {

using Action = KeyBindings::Action;

// [general]: the settings that are on or off, a row each, {name, &SettingsFile::field}.
const std::vector<std::pair<const char*, bool SettingsFile::*>> kSwitches = {
    {"pause_on_focus_loss", &SettingsFile::pauseOnFocusLoss},
    {"notices", &SettingsFile::notices},
};

bool readSwitch(const std::string& value, bool& out) {
  for (const char* yes : {"true", "yes", "on", "1"}) {
    if (strcasecmp(value.c_str(), yes) == 0) {
      return out = true, true;
    }
  }
  for (const char* no : {"false", "no", "off", "0"}) {
    if (strcasecmp(value.c_str(), no) == 0) {
      return out = false, true;
    }
  }
  return false;
}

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

// Gives each action the keys (or buttons) the file asks for, a key at most one action's.
// Lines are taken in order, after the defaults of every action the file leaves alone; an
// action whose every key is taken keeps its defaults, which then go first, and the rest is
// done again, until no more actions fall back. Reports each line that lost a key.
template <typename T>
void resolve(std::vector<Action>& actions, std::vector<T> Action::*field,
             const std::vector<Request<T>>& requests,
             const std::function<std::string(const std::vector<T>&)>& describe,
             const std::function<void(int, const std::string&)>& report) {
  std::vector<bool> fallback(actions.size(), true);
  for (const Request<T>& r : requests) {
    fallback[r.action] = false;
  }
  std::map<T, std::size_t> owner;
  std::vector<std::vector<T>> chosen;
  for (bool again = true; again;) {
    again = false;
    owner.clear();
    chosen.assign(actions.size(), {});
    for (std::size_t a = 0; a < actions.size(); ++a) {
      if (fallback[a]) {
        chosen[a] = actions[a].*field;
        for (const T id : chosen[a]) {
          owner[id] = a;
        }
      }
    }
    for (const Request<T>& r : requests) {
      if (fallback[r.action]) {
        continue;
      }
      for (const T id : r.ids) {
        if (owner.emplace(id, r.action).second) {
          chosen[r.action].push_back(id);
        }
      }
      if (chosen[r.action].empty()) {
        fallback[r.action] = true;
        again = true;
      }
    }
  }
  for (const Request<T>& r : requests) {
    std::string taken;
    for (const T id : r.ids) {
      const auto it = owner.find(id);
      if (it != owner.end() && it->second != r.action) {
        taken += (taken.empty() ? "" : ", ") + describe({id}) + " is bound to " +
                 actions[it->second].name + " already";
      }
    }
    if (!taken.empty()) {
      report(r.line, taken + "; " + actions[r.action].name +
                         (fallback[r.action] ? " keeps " : " has ") + describe(chosen[r.action]));
    }
  }
  for (std::size_t a = 0; a < actions.size(); ++a) {
    actions[a].*field = chosen[a];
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
  std::string out = buttons.size() == 1 ? "button" : "buttons";
  for (const int button : buttons) {
    out += " " + std::to_string(button);
  }
  return out;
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
  std::vector<std::pair<int, std::string>> found;  // in the file's order at the end
  const auto report = [&found](int line, const std::string& what) {
    found.emplace_back(line, what);
  };
  std::vector<Request<sf::Keyboard::Key>> keyRequests;
  std::vector<Request<int>> padRequests;
  std::map<std::string, int> setOn;  // "section/key": the line that set it
  bool known = true;                 // the current section is one this game reads

  for (const IniFile::Line& line : file.lines) {
    const std::string key = IniFile::shown(line.key);
    if (line.kind == IniFile::Line::kSection) {
      known = line.section == "keys" || line.section == "pad" || line.section == "general";
      if (!known) {
        report(line.number,
               "unknown section [" + IniFile::shown(line.section) + "]; its lines are not read");
      }
      continue;
    }
    if (!known) {
      continue;
    }
    if (line.kind == IniFile::Line::kBad) {
      report(line.number, "\"" + IniFile::shown(line.value) + "\" is not a line of the form " +
                              "key = value or [section]");
      continue;
    }
    if (line.section.empty()) {
      report(line.number, key + " stands before any section; it is not read");
      continue;
    }
    const std::size_t action = bindings.actionNamed(line.key);
    const bool keys = line.section == "keys";
    const bool pad = line.section == "pad";
    if ((keys || pad) &&
        (action == bindings.actions.size() || (pad && bindings.actions[action].buttons.empty()))) {
      report(line.number, "unknown " + std::string(keys ? "action" : "pad action") + " " + key +
                              " in [" + line.section + "]" +
                              (pad && action < bindings.actions.size()
                                   ? " (the D-pad and the left stick stay as they are)"
                                   : ""));
      continue;
    }
    const auto previous = setOn.emplace(line.section + "/" + line.key, line.number);
    if (!previous.second) {
      report(line.number, key + " is set on line " + std::to_string(previous.first->second) +
                              " already; this line is not read");
      continue;
    }

    const std::vector<std::string> given = words(line.value);
    if (keys) {
      const Action& a = bindings.actions[action];
      const std::string keeps = "; " + key + " keeps " + keyList(a.keys);
      if (given.empty() || given.size() > KeyBindings::kMaxPerAction) {
        report(line.number, key + " takes one or two key names" + keeps);
        continue;
      }
      Request<sf::Keyboard::Key> request{line.number, action, {}};
      std::string wrong;
      for (const std::string& word : given) {
        const sf::Keyboard::Key k = KeyBindings::keyNamed(word);
        if (k == sf::Keyboard::Unknown) {
          wrong = "\"" + IniFile::shown(word) + "\" is not a key name";
        } else if (const std::string why = KeyBindings::unbindable(k); !why.empty()) {
          wrong = KeyBindings::nameOf(k) + " cannot be bound: " + why;
        } else if (request.ids.empty() || request.ids[0] != k) {
          request.ids.push_back(k);
        }
        if (!wrong.empty()) {
          break;
        }
      }
      if (!wrong.empty()) {
        report(line.number, wrong + keeps);
        continue;
      }
      keyRequests.push_back(request);
    } else if (pad) {
      const Action& a = bindings.actions[action];
      const std::string keeps = "; " + key + " keeps " + buttonList(a.buttons);
      Request<int> request{line.number, action, {}};
      bool good = !given.empty() && given.size() <= KeyBindings::kMaxPerAction;
      for (const std::string& word : given) {
        const bool digits = !word.empty() && word.size() <= 2 &&
                            word.find_first_not_of("0123456789") == std::string::npos;
        const int button = digits ? std::stoi(word) : -1;
        if (button < 0 || button >= static_cast<int>(sf::Joystick::ButtonCount)) {
          good = false;
        } else if (request.ids.empty() || request.ids[0] != button) {
          request.ids.push_back(button);
        }
      }
      if (!good) {
        report(line.number, key + " takes one or two button numbers from 0 to " +
                                std::to_string(sf::Joystick::ButtonCount - 1) + keeps);
        continue;
      }
      padRequests.push_back(request);
    } else {
      bool named = false;
      for (const auto& [name, field] : kSwitches) {
        if (line.key == name) {
          named = true;
          if (!readSwitch(line.value, this->*field)) {
            report(line.number,
                   key + " takes true or false; it keeps " + (this->*field ? "true" : "false"));
          }
        }
      }
      if (!named) {
        report(line.number, "unknown setting " + key + " in [general]");
      }
    }
  }

  resolve<sf::Keyboard::Key>(bindings.actions, &Action::keys, keyRequests, keyList, report);
  resolve<int>(bindings.actions, &Action::buttons, padRequests, buttonList, report);

  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [line, what] : found) {
    problems.push_back(path + ":" + std::to_string(line) + ": " + what);
  }
  if (problems.size() > kMaxProblems) {
    const std::size_t more = problems.size() - kMaxProblems;
    problems.resize(kMaxProblems);
    problems.push_back(path + ": " + std::to_string(more) + " more problems not shown");
  }
}
