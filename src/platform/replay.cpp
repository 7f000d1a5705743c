/*
 * Turns the text of a replay file into a list of commands, converts key names to key values and
 * back, and decides which platform calls count as input polls. ParseReplay splits the text into
 * lines and the lines into words, and hands key words to ParseKeyName, whose spellings KeyName
 * produces in the other direction. Parsing stops at the first bad line with a numbered reason. The
 * poll rule is a small state machine that must see key reads, waits and polls in the order they
 * happen. Two registered callbacks are merely stored here.
 */
#include "platform/replay.h"

#include <cctype>
#include <charconv>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/quote.h"

namespace platform {
namespace {

// Both callbacks are null until something registers them, so a caller of the Current functions has
// to check.
StateWriter stateWriter = nullptr;
ShotPreparer shotPreparer = nullptr;

struct NamedKey {
  const char* name;
  uint16_t key;
};
// Searched in both directions, so a key added here can at once be parsed and named. Space needs
// its word because blanks separate the words of a line. A non-printable key without an entry, such
// as kKeyNumLock, gets an empty name from KeyName.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", kKeyEnter}, {"Esc", kKeyEsc},     {"Tab", kKeyTab},     {"Backspace", kKeyBackspace},
    {"Space", ' '},       {"Up", kKeyUp},       {"Down", kKeyDown},   {"Left", kKeyLeft},
    {"Right", kKeyRight}, {"Home", kKeyHome},   {"End", kKeyEnd},     {"PgUp", kKeyPgUp},
    {"PgDn", kKeyPgDn},   {"Ins", kKeyIns},     {"Del", kKeyDel},     {"F1", kKeyF1},
    {"F2", kKeyF2},       {"F3", kKeyF3},       {"F4", kKeyF4},       {"F5", kKeyF5},
    {"F6", kKeyF6},       {"F7", kKeyF7},       {"F8", kKeyF8},       {"F9", kKeyF9},
    {"F10", kKeyF10},     {"F12", kKeyF12},     {"ScrollLock", kKeyScrollLock},
};

// The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can be.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualNoCase(s.substr(0, prefix.size()), prefix);
}

// The words are views into s, not copies, so the replay text must outlive them. Runs of blanks and
// tabs count as one separator, and trailing ones yield no empty word.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) words.push_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

// The whole word must be the number: "12x" stops before its end and is refused, as are an empty
// word, a leading plus and a value too big for int64_t. On failure out keeps its old value.
bool ParseNumber(std::string_view s, int64_t min, int64_t max, int64_t& out) {
  int64_t v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < min || v > max) return false;
  out = v;
  return true;
}

// Returns false so that a parser can set the message and leave in one statement.
bool Fail(std::string& error, int line, const std::string& reason) {
  error = "line " + std::to_string(line) + ": " + reason;
  return false;
}

constexpr int64_t kMaxCount = 1000000000;
// Far lower than kMaxCount because each repeat is stored as its own ReplayKey, while the other
// counts are just a number.
constexpr int64_t kMaxKeyRepeat = 10000;

}  // namespace

// Prefixes are taken in whatever order they come. After a false return, out may already hold some
// modifiers.
bool ParseKeyName(std::string_view name, ReplayKey& out) {
  out = {};
  // Prefixes only while something longer than one character follows: "Ctrl++" is Ctrl and '+'.
  for (;;) {
    if (name.size() > 6 && StartsNoCase(name, "Shift+")) {
      out.held |= kShiftLeft;
      name.remove_prefix(6);
    } else if (name.size() > 5 && StartsNoCase(name, "Ctrl+")) {
      out.held |= kCtrl;
      name.remove_prefix(5);
    } else if (name.size() > 4 && StartsNoCase(name, "Alt+")) {
      out.held |= kAlt;
      name.remove_prefix(4);
    } else {
      break;
    }
  }
  // "A" and "Shift+a" both end as the key 'a' with kShiftLeft. A bare blank is refused here, since
  // its name is Space.
  if (name.size() == 1) {
    bool shifted = false;
    if (!KeyForCharacter(name[0], out.key, shifted) || name[0] == ' ') return false;
    // A capital or a shifted sign is its key with Shift; Ctrl+A and Ctrl+a are the same key.
    if (shifted && !(out.held & (kCtrl | kAlt))) out.held |= kShiftLeft;
    return true;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (EqualNoCase(name, k.name)) {
      out.key = k.key;
      return true;
    }
  }
  return false;
}

// Either Shift key gives the same prefix, which reads back as the left one.
std::string KeyName(const ReplayKey& k) {
  std::string prefix;
  if (k.held & kCtrl) prefix += "Ctrl+";
  if (k.held & kAlt) prefix += "Alt+";
  const bool shift = (k.held & (kShiftLeft | kShiftRight)) != 0;
  for (const NamedKey& n : kNamedKeys)
    if (n.key == k.key) return prefix + (shift ? "Shift+" : "") + n.name;
  // A printable key: its character under the shift, as "key A" or "key !" would give it.
  for (int c = 33; c < 127; ++c) {
    // Without Ctrl or Alt, the character must agree with the Shift state: key 'a' with Shift held
    // becomes "A", without it "a".
    uint16_t key = 0;
    bool shifted = false;
    if (!KeyForCharacter(static_cast<char>(c), key, shifted) || key != k.key) continue;
    if (shifted == shift || (shift && (k.held & (kCtrl | kAlt))))
      return prefix + ((shift && !shifted) ? "Shift+" : "") + static_cast<char>(c);
  }
  return "";
}

// Empty text is valid and gives no commands. After a failure, out still holds the commands before
// the bad line, so go by the return value.
bool ParseReplay(std::string_view text, std::vector<ReplayCommand>& out, std::string& error) {
  out.clear();
  int lineNo = 0;
  size_t pos = 0;
  // A UTF-8 byte-order mark, as some editors write one, is no part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so that messages give the line number an
    // editor shows.
    ++lineNo;
    // Words does not split at a carriage return, so with CRLF line ends "quit" would otherwise be
    // an unknown command.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> w = Words(line);
    if (w.empty() || w[0][0] == '#') continue;

    ReplayCommand c;
    c.line = lineNo;
    const std::string_view cmd = w[0];
    const size_t args = w.size() - 1;
    // Checks the exact argument count and fills in the error itself; the caller only has to return
    // false.
    auto need = [&](size_t n) {
      return args == n ? true
                       : Fail(error, lineNo, std::string(cmd) + ": expected " + std::to_string(n) +
                                                 (n == 1 ? " argument" : " arguments"));
    };
    if (EqualNoCase(cmd, "key")) {
      if (args < 1 || args > 2) return Fail(error, lineNo, "key: expected a key name and an optional count");
      ReplayKey k;
      if (!ParseKeyName(w[1], k)) return Fail(error, lineNo, "key: unknown key name " + Quote(w[1]));
      int64_t repeat = 1;
      if (args == 2 && !ParseNumber(w[2], 1, kMaxKeyRepeat, repeat))
        return Fail(error, lineNo, "key: the count must be a whole number 1.." + std::to_string(kMaxKeyRepeat));
      c.kind = ReplayKind::kKey;
      // "key Down 3" becomes one command holding three equal presses.
      c.keys.assign(static_cast<size_t>(repeat), k);
    } else if (EqualNoCase(cmd, "ahead")) {
      if (!need(1)) return false;
      ReplayKey k;
      if (!ParseKeyName(w[1], k)) return Fail(error, lineNo, "ahead: unknown key name " + Quote(w[1]));
      if (out.empty() || (out.back().kind != ReplayKind::kKey && out.back().kind != ReplayKind::kAhead))
        return Fail(error, lineNo, "ahead: not after a key line");
      // Blank and comment lines add nothing to out, so they may stand between the two lines. A
      // type line also counts as a key line, as it has the same kind.
      c.kind = ReplayKind::kAhead;
      c.keys.assign(1, k);
    } else if (EqualNoCase(cmd, "type")) {
      // The text is everything after the one blank that follows the word.
      const size_t start = line.find(cmd) + cmd.size() + 1;
      // Cut from the raw line, not the words, so inner and trailing blanks survive: "type a  b"
      // starts at offset 5 and gives "a  b". For a bare "type" the start is 5 in a line of 4,
      // where substr would throw, hence the test.
      const std::string_view t = start <= line.size() ? line.substr(start) : std::string_view();
      if (t.empty()) return Fail(error, lineNo, "type: no text");
      c.kind = ReplayKind::kKey;
      for (char ch : t) {
        ReplayKey k;
        bool shifted = false;
        if (!KeyForCharacter(ch, k.key, shifted))
          return Fail(error, lineNo, "type: character " + std::to_string(static_cast<unsigned char>(ch)) +
                                         " cannot be typed");
        if (shifted) k.held = kShiftLeft;
        c.keys.push_back(k);
      }
    } else if (EqualNoCase(cmd, "click") || EqualNoCase(cmd, "move")) {
      const bool click = EqualNoCase(cmd, "click");
      if (args < 2 || args > (click ? 4u : 2u))
        return Fail(error, lineNo, std::string(cmd) + (click ? ": expected X Y [right] [shift]" : ": expected X Y"));
      int64_t x, y;
      if (!ParseNumber(w[1], 0, 639, x)) return Fail(error, lineNo, std::string(cmd) + ": X must be 0..639");
      if (!ParseNumber(w[2], 0, 479, y)) return Fail(error, lineNo, std::string(cmd) + ": Y must be 0..479");
      c.kind = click ? ReplayKind::kClick : ReplayKind::kMove;
      c.x = static_cast<int>(x);
      c.y = static_cast<int>(y);
      // A move has no words left by now, so only a click gets here. The extra words come in either
      // order, and of left and right the later one wins.
      for (size_t i = 3; i < w.size(); ++i) {
        if (EqualNoCase(w[i], "right")) c.button = 1;
        else if (EqualNoCase(w[i], "left")) c.button = 0;
        else if (EqualNoCase(w[i], "shift")) c.shift = true;
        else return Fail(error, lineNo, "click: unknown word " + Quote(w[i]));
      }
    } else if (EqualNoCase(cmd, "idle") || EqualNoCase(cmd, "steps") || EqualNoCase(cmd, "wait")) {
      if (!need(1)) return false;
      if (!ParseNumber(w[1], 0, kMaxCount, c.count))
        return Fail(error, lineNo, std::string(cmd) + ": expected a whole number 0.." + std::to_string(kMaxCount));
      c.kind = EqualNoCase(cmd, "idle") ? ReplayKind::kIdle
               : EqualNoCase(cmd, "steps") ? ReplayKind::kSteps
                                           : ReplayKind::kWait;
    } else if (EqualNoCase(cmd, "shot") || EqualNoCase(cmd, "text") || EqualNoCase(cmd, "state")) {
      if (!need(1)) return false;
      c.kind = EqualNoCase(cmd, "shot") ? ReplayKind::kShot
               : EqualNoCase(cmd, "text") ? ReplayKind::kText
                                          : ReplayKind::kState;
      // A path is a single word, so a file name cannot contain blanks.
      c.path = std::string(w[1]);
    } else if (EqualNoCase(cmd, "seed")) {
      // The random generator's seed for the whole run (a recorded session names its own).
      if (!need(1)) return false;
      // The limit is the largest uint32_t. The seed travels in count, which is 64 bits wide.
      if (!ParseNumber(w[1], 0, 4294967295LL, c.count)) return Fail(error, lineNo, "seed: expected 0..4294967295");
      c.kind = ReplayKind::kSeed;
    } else if (EqualNoCase(cmd, "quit")) {
      if (!need(0)) return false;
      c.kind = ReplayKind::kQuit;
    } else if (EqualNoCase(cmd, "minute")) {
      if (!need(0)) return false;
      c.kind = ReplayKind::kMinute;
    } else if (EqualNoCase(cmd, "realtime")) {
      if (!need(1)) return false;
      if (!EqualNoCase(w[1], "recorded")) return Fail(error, lineNo, "realtime: expected recorded");
      c.kind = ReplayKind::kRealTimeRecorded;
    } else {
      return Fail(error, lineNo, "unknown command " + Quote(cmd));
    }
    out.push_back(std::move(c));
  }
  return true;
}

void SetStateWriter(StateWriter writer) { stateWriter = writer; }
StateWriter CurrentStateWriter() { return stateWriter; }
void SetShotPreparer(ShotPreparer preparer) { shotPreparer = preparer; }
ShotPreparer CurrentShotPreparer() { return shotPreparer; }

// Each question changes the state, so ask exactly once per platform call; asking again can give a
// different answer.
bool PollRule::IsPoll(PollSource source) {
  switch (source) {
    case PollSource::kKeyboard:
      keyboardTestedSince[0] = keyboardTestedSince[1] = true;
      // After KeyRead the first test answers false and clears the flag, and the next test answers
      // true.
      if (justReadKey) {
        justReadKey = false;
        return false;
      }
      return true;
    case PollSource::kKeyboardWait:
      keyboardTestedSince[0] = keyboardTestedSince[1] = true;
      justReadKey = false;
      return true;
    case PollSource::kMouseLeft:
    case PollSource::kMouseRight: {
      const int b = source == PollSource::kMouseLeft ? 0 : 1;
      // One keyboard test covers one query of each button: test, left, right is a single poll, but
      // a second left query with no test between is a poll of its own.
      const bool tested = keyboardTestedSince[b];
      keyboardTestedSince[b] = false;
      return !tested;
    }
  }
  return false;
}

}  // namespace platform
