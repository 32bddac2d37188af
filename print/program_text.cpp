#include "print/program_text.h"

#include "text/cp932.h"

namespace tabulon::print {
namespace {

// Replaces every `key` in `text` by `value`, going on after each value.
void replaceAll(std::string& text, std::string_view key, std::string_view value) {
  // `key` must not be empty, or the search would never advance. With "%l-%l" and the value 58,
  // matches at 0 and 3 move `from` to 2 and 5, giving "58-58".
  std::string out;
  size_t from = 0;
  for (size_t at; (at = text.find(key, from)) != std::string::npos; from = at + key.size()) {
    out.append(text, from, at - from);
    out.append(value);
  }
  // A match moves `from` past the key, so 0 means none was found and `text` stays as it is.
  if (from == 0) return;
  out.append(text, from);
  text = std::move(out);
}

}  // namespace

char fontKindLetter(int fontKind) {
  switch (fontKind) {
    case 1:
      return 'H';
    case 2:
      return 'I';
    default:
      return 'P';
  }
}

std::string expandPlaceholders(std::string_view text, const document::FormSetting& s,
                               std::string_view dataPath) {
  std::string out(text);
  // Each pass rescans what earlier ones inserted: a "%n" inside ESCCode would still become the
  // path.
  replaceAll(out, "%l", std::to_string(s.FormLines));
  replaceAll(out, "%c", std::to_string(s.FormWords));
  replaceAll(out, "%t", std::to_string(s.Tabs));
  replaceAll(out, "%f", std::to_string(s.YPitch));
  replaceAll(out, "%e", s.ESCCode);
  replaceAll(out, "%x", s.FSCode);
  replaceAll(out, "%m", std::to_string(s.LeftMargin));
  replaceAll(out, "%v", std::to_string(s.UpMargin));
  // Kind 1 with an XPitch of 10 gives "H10".
  replaceAll(out, "%d", std::string(1, fontKindLetter(s.FontKind)) + std::to_string(s.XPitch));
  // Last, so that a "%l" or "%d" within the path itself is kept.
  replaceAll(out, "%n", dataPath);
  return out;
}

std::vector<std::string> programWords(std::string_view cp932Text, const document::FormSetting& setting,
                                      std::string_view dataPathUtf8) {
  // Values go in as UTF-8, like the decoded text around them.
  document::FormSetting utf8 = setting;
  utf8.ESCCode = text::cp932ToUtf8Lossy(setting.ESCCode);
  utf8.FSCode = text::cp932ToUtf8Lossy(setting.FSCode);
  std::vector<std::string> words = platform::splitCommandWords(text::cp932ToUtf8Lossy(cp932Text));
  for (auto& word : words) word = expandPlaceholders(word, utf8, dataPathUtf8);
  return words;
}

platform::ProcessOutcome runProgramText(std::string_view cp932Text, const document::FormSetting& setting,
                                        std::string_view dataPathUtf8, bool direct, const WindowHooks& hooks) {
  const std::vector<std::string> words = programWords(cp932Text, setting, dataPathUtf8);
  if (!direct && hooks.minimise) hooks.minimise(hooks.context);
  const platform::ProcessOutcome outcome = platform::runAndWait(words);
  // Runs whatever the outcome, so a failed program still brings the window back.
  if (!direct && hooks.restore) hooks.restore(hooks.context);
  return outcome;
}

}  // namespace tabulon::print
