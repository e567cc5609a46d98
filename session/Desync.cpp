/*
 * Holds a replay against the checks read from its recording and keeps the first difference in
 * `line`. check() builds a trace record only for a pass that wants() asks for and hands it to
 * pass(), which compares the two; end() comes after the last pass and looks for checks the run
 * never reached. A non-empty `line` is the found state, so once it is set wants(), pass(), check()
 * and end() return false.
 */
#include "session/Desync.h"

#include "session/Trace.h"
#include "session/TraceDiff.h"

std::string Desync::headerNote(const std::string& version, const std::string& digest) const {
  if (!checks.hasHeader) {
    return {};
  }
  std::string note;
  if (checks.version != version) {
    note = "by version " + (checks.version.empty() ? std::string("unknown") : checks.version) +
           " (this is " + version + ")";
  }
  // Either difference can stand alone; when both hold, " and " joins them into one sentence.
  if (checks.digest != digest) {
    note += note.empty() ? "" : " and ";
    note += "with other data files (" +
            (checks.digest.empty() ? std::string("none named") : checks.digest) + " there, " +
            digest + " here)";
  }
  return note.empty() ? note : "the recording was made " + note + "; verifying it all the same";
}

// Pass 120 is wanted even with no record, so that a missing check is itself noticed; pass 75 only
// when the recording holds one.
bool Desync::wants(std::uint64_t tick) const {
  return checks.hasHeader && !found() &&
         (tick % RecordingCheck::kEvery == 0 || checks.records.count(tick) != 0);
}

bool Desync::pass(std::uint64_t tick, const std::string& record) {
  if (!wants(tick)) {
    return false;
  }
  const std::string prefix = "desync at pass " + std::to_string(tick) + ": ";
  const auto recorded = checks.records.find(tick);
  if (recorded == checks.records.end()) {
    // The last pass may go unchecked: a crash leaves no check of it, and a pass the close
    // button or a signal ended replays open, unlike its record.
    if (tick == checks.passes) {
      return false;
    }
    line = prefix + "the recording holds no check of this pass";
    return true;
  }
  std::string here = record;
  if (!here.empty() && here.back() == '\n') {
    here.pop_back();
  }
  // Counted before the outcome is known, so a pass that differs counts as compared too.
  ++compared;
  const std::string moved = TraceDiff::compare(here, recorded->second);
  if (moved.empty()) {
    return false;
  }
  line = prefix + moved;
  return true;
}

bool Desync::check(const PassRecord& passed, const Shell& shell) {
  if (!wants(passed.tick)) {
    return false;
  }
  Trace record;
  record.pass(passed, shell);
  return pass(passed.tick, record.text);
}

// The records are sorted by pass, so the last key is the furthest check: with checks up to 130, a
// run whose LAST is 120 is reported.
bool Desync::end(std::uint64_t last) {
  if (!checks.hasHeader || found() || checks.records.empty() ||
      checks.records.rbegin()->first <= last) {
    return false;
  }
  line = "desync at pass " + std::to_string(last) +
         ": the run ended here, the recording checks pass " +
         std::to_string(checks.records.rbegin()->first);
  return true;
}
