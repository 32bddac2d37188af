#include "document/paginator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "document/code_table.h"
#include "document/command_record.h"
#include "document/csv_fields.h"
#include "document/line_break.h"
#include "document/template_matcher.h"
#include "text/cp932.h"

namespace tabulon::document {

namespace {

bool endsWithIgnoreCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = s[s.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

enum class Role { Data, Header, Footer, Include };

// Text still to be processed as a line, and the line read from a file that
// it is the rest of.
struct Remainder {
  std::string_view text;
  uint64_t origin = 0;
};

// Effects of the control sequences of one line read from a file, kept so
// that the rests of a long line (wrapped, or after a form feed) are not
// scanned again from their start each time.
struct ControlEffects {
  struct Event {
    size_t position;  // of the ESC byte, from the start of the line
    bool pitch;       // line pitch, else vertical factor
    int64_t value;
  };
  uint64_t origin = 0;
  const char* begin = nullptr;
  std::vector<Event> events;
  std::vector<int64_t> suffixMaxFactor;  // largest factor set from event i on
};

struct OpenFile {
  std::unique_ptr<LineReader> owned;  // inserted files; the data file is the caller's
  LineReader* reader = nullptr;
  Role role = Role::Data;
  std::string name;  // as the data or setting wrote it (CP932); empty for the data file
  uint64_t lineNumber = 0;  // of the line last read
  uint64_t consumed = 0;
  // The pending remainder of this file while files above it are read. It
  // points into this file's reader, which is not read meanwhile.
  Remainder savedRemainder;
};

// The first `length` (at most 8) bytes as one number, byte k in bits 8k
// to 8k + 7; with 8 bytes at hand on a little-endian machine, one load.
uint64_t keyOfBytes(std::string_view bytes, size_t length) {
  if constexpr (std::endian::native == std::endian::little) {
    if (bytes.size() >= sizeof(uint64_t)) {
      uint64_t word = 0;
      std::memcpy(&word, bytes.data(), sizeof word);
      return length >= sizeof word ? word : word & ((uint64_t{1} << (8 * length)) - 1);
    }
  }
  uint64_t key = 0;
  for (size_t k = 0; k < length; ++k) key |= uint64_t{static_cast<unsigned char>(bytes[k])} << (8 * k);
  return key;
}

// What the paging entries that match after one ESC byte do: each effect in
// table order, and what they come to when applied in that order (the last
// factor and pitch win; the line's factor is the largest one passed).
struct SequenceEffects {
  size_t count = 0;
  std::array<std::pair<bool, int64_t>, kControlLinePitch - kControlEnlarge + 1> effects{};  // (isPitch, value)
  bool setsFactor = false;
  int64_t lastFactor = 1;
  int64_t maxFactor = INT64_MIN;
  bool setsPitch = false;
  int64_t lastPitch = 0;

  void add(bool pitch, int64_t value) {
    effects[count++] = {pitch, value};
    if (pitch) {
      setsPitch = true;
      lastPitch = value;
    } else {
      setsFactor = true;
      lastFactor = value;
      maxFactor = std::max(maxFactor, value);
    }
  }
};

uint64_t defaultIncludeBudget(uint64_t dataSize) { return (32ull << 20) + 4 * dataSize; }

class LineLoop {
 public:
  LineLoop(LineReader& data, const PagingInput& input)
      : in_(input), s_(input.settings), templates_(*input.templates), control_(*input.control) {
    OpenFile bottom;
    bottom.reader = &data;
    bottom.role = Role::Data;
    stack_.push_back(std::move(bottom));
    budget_ = input.includeBudget ? input.includeBudget : defaultIncludeBudget(data.size());
    linePitch_ = s_.yPitch;
    breakRule_.width = s_.formWords;
    breakRule_.tabs = s_.tabs;
    breakRule_.escByte = s_.escByte;
    breakRule_.control = &control_;
    breaker_.emplace(breakRule_);
    // The literal bytes each template begins with, up to its first
    // argument marker: a line that differs from them cannot match it.
    templatePrefixes_.reserve(templates_.size());
    for (const std::string& t : templates_) {
      size_t end = 0;
      while (end < t.size() && !(t[end] == '%' && end + 1 < t.size() && t[end + 1] >= '1' && t[end + 1] <= '9')) ++end;
      templatePrefixes_.emplace_back(t.data(), end);
    }
    // The entries that act on paging, by the first data byte they accept.
    for (int index = kControlEnlarge; index <= kControlLinePitch; ++index) {
      if (static_cast<size_t>(index) >= control_.size()) break;
      const ControlPattern& p = control_.pattern(static_cast<size_t>(index));
      if (!p.usable()) continue;
      for (int b = 0; b < 256; ++b) {
        if (p.coveredLength() == 0 || p.acceptsFirst(static_cast<unsigned char>(b))) {
          pagingEntries_[static_cast<size_t>(b)].push_back(static_cast<uint8_t>(index));
          startsPagingEntry_[static_cast<size_t>(b)] = true;
        }
      }
      if (p.coveredLength() == 0) pagingEntriesAtEnd_.push_back(static_cast<uint8_t>(index));
      pagingKeyLength_ = std::max(pagingKeyLength_, p.coveredLength());
    }
    // What the paging entries make of the bytes after an ESC byte depends
    // on no more bytes than the longest of them covers (and on the first
    // byte), so the answers are remembered by those bytes.
    pagingKeyLength_ = std::max<size_t>(pagingKeyLength_, 1);
    if (pagingKeyLength_ > sizeof(uint64_t)) pagingKeyLength_ = 0;
  }

  std::vector<Page> run();

 private:
  // A line as the loop handles it after classification.
  struct Line {
    std::string_view text;
    uint64_t origin = 0;
    bool notText = false;  // a comment or a command record: not printed, not counted
    bool comment = false;
    bool formFeed = false;  // a text line that begins with a form feed
    size_t breakAt = LineBreaker::kFits;
    bool breakKnown = false;
  };
  enum class Fetch { Line, Again, End };

  // The steps of one turn of the loop, in the order run() takes them.
  void insertFooter();
  void insertHeader();
  Fetch nextLine(Line& line);
  void startPage();
  void classify(Line& line);
  void openPage();
  void endPageAtFormFeed(const Line& line);
  void wrap(Line& line);
  void store(const Line& line);
  void count(const Line& line);
  void endPageWhenFull();
  // The page ends here: the footer and the next page's header are wanted.
  void endPage();

  bool push(std::string_view cp932Name, Role role);
  void noteCutArguments(std::string_view tmpl, const ArgumentSpans& given);
  void pop();
  bool headerOnStack() const;
  bool nothingLeft();
  bool formFeedComesNext();
  void reportProgress();
  void scanControlSequences(std::string_view line, uint64_t origin, bool restFollows);
  template <typename OnSequence>
  void forEachPagingSequence(std::string_view line, OnSequence&& onSequence);
  void matchPagingEntries(std::string_view after, SequenceEffects& effects) const;
  void collectControlEvents(std::string_view line, uint64_t origin);
  // The current page is built in reusable buffers and packed into its
  // page once it is complete.
  void appendLine(std::string_view line);
  void closePage();

  const PagingInput& in_;
  const PagingSettings& s_;
  const std::vector<std::string>& templates_;
  const ControlTable& control_;
  BreakRule breakRule_;
  std::optional<LineBreaker> breaker_;
  std::vector<std::string_view> templatePrefixes_;  // literal start of each template
  std::array<std::vector<uint8_t>, 256> pagingEntries_;
  std::array<bool, 256> startsPagingEntry_{};  // pagingEntries_[b] is not empty
  std::vector<uint8_t> pagingEntriesAtEnd_;  // entries that match after the last byte too
  // The effects of the paging entries on the bytes after an ESC byte, by
  // the first pagingKeyLength_ of those bytes (0: not remembered).
  struct PagingMemo {
    uint64_t key = 0;
    size_t length = SIZE_MAX;  // none yet
    SequenceEffects effects;
  };
  size_t pagingKeyLength_ = 0;
  std::array<PagingMemo, 64> pagingMemo_{};

  std::vector<OpenFile> stack_;
  std::vector<Page> pages_;
  Remainder pending_;
  uint64_t lastOrigin_ = 0;
  ControlEffects effects_;
  ArgumentSpans spans_;  // of the extension line being matched
  std::string record_;
  std::string csvRecord_;
  std::string pageBytes_;
  std::vector<size_t> pageEnds_;
  uint64_t budget_ = 0;
  int lastPercent_ = -1;
  // Counts pushes and pops, so that progress knows when the top file changed.
  uint64_t stackGeneration_ = 0;
  uint64_t progressGeneration_ = UINT64_MAX;
  uint64_t progressUntil_ = 0;  // the top file's count at which the percent next changes

  int64_t linesThisPage_ = 0;
  int64_t printedLines_ = 0;
  int64_t pageDepth_ = 0;
  int64_t linePitch_ = 20;
  int64_t verticalFactor_ = 1;
  int64_t lineFactor_ = 1;
  bool footerWanted_ = false;
  bool headerWanted_ = true;
  bool inFooter_ = false;
  std::ptrdiff_t footerBase_ = -1;  // none
  // The last line read outside the footer left the page at its line
  // count: the footer of that page leaves this as it is.
  bool pageFilled_ = false;
  int64_t csvField_ = 0;
  bool dataFinished_ = false;
  // Header and footer files on the stack, and whether a line of the data
  // itself (or of a file it includes) has been read since the last header
  // was started: a header that alone fills its page would otherwise be
  // started again on every page and the data never reached.
  int formFilesOpen_ = 0;
  bool dataLineSinceHeader_ = true;
};

bool LineLoop::push(std::string_view cp932Name, Role role) {
  if (stack_.size() >= static_cast<size_t>(kMaxOpenFiles) || !in_.openFile) return false;
  std::unique_ptr<LineReader> reader = in_.openFile(cp932Name);
  if (!reader) return false;
  if (role == Role::Include) {
    if (reader->size() > budget_) return false;
    budget_ -= reader->size();
  }
  stack_.back().savedRemainder = pending_;
  pending_ = {};
  OpenFile file;
  file.reader = reader.get();
  file.owned = std::move(reader);
  file.role = role;
  file.name = std::string(cp932Name);
  stack_.push_back(std::move(file));
  ++stackGeneration_;
  if (role == Role::Header || role == Role::Footer) ++formFilesOpen_;
  if (role == Role::Header) dataLineSinceHeader_ = false;
  return true;
}

// A cut argument (a long QR code, say) would print other data than the line
// asked for; it is told with the file and line it came from.
void LineLoop::noteCutArguments(std::string_view tmpl, const ArgumentSpans& given) {
  if (in_.notices == nullptr) return;
  const OpenFile& file = stack_.back();
  for (size_t i = 0; i < given.size(); ++i) {
    // The text is never longer than the bytes given for it.
    if (given[i].size() <= kArgumentTextLimit) continue;
    const TemplateArgument argument = TemplateArgument::fromGiven(given[i]);
    if (argument.givenSize <= kArgumentTextLimit) continue;
    const std::string where = file.name.empty() ? in_.dataName : text::cp932ToUtf8Lossy(file.name);
    const std::string command = text::cp932ToUtf8Lossy(tmpl.substr(0, tmpl.find_first_of("=%")));
    in_.notices->push_back(where + " line " + std::to_string(file.lineNumber) + ": argument " +
                           std::to_string(i + 1) + " of " + command + " has " + std::to_string(argument.givenSize) +
                           " bytes, more than the " + std::to_string(kArgumentTextLimit) +
                           " a command holds: only its first " + std::to_string(argument.text.size()) + " are used");
  }
}

void LineLoop::pop() {
  if (stack_.back().role == Role::Header || stack_.back().role == Role::Footer) --formFilesOpen_;
  stack_.pop_back();
  ++stackGeneration_;
  pending_ = stack_.back().savedRemainder;
  stack_.back().savedRemainder = {};
}

bool LineLoop::headerOnStack() const {
  return std::any_of(stack_.begin(), stack_.end(), [](const OpenFile& f) { return f.role == Role::Header; });
}

// True when no file on the stack has a line or a remainder left.
bool LineLoop::nothingLeft() {
  if (!pending_.text.empty()) return false;
  for (size_t i = stack_.size(); i-- > 0;) {
    if (i + 1 < stack_.size() && !stack_[i].savedRemainder.text.empty()) return false;
    if (!stack_[i].reader->atEnd()) return false;
  }
  return true;
}

// True when the next line the loop gets begins with a form feed (the
// pending remainder, or the next line of the first file down the stack
// that has one left).
bool LineLoop::formFeedComesNext() {
  if (!pending_.text.empty()) return pending_.text.front() == '\f';
  for (size_t i = stack_.size(); i-- > 0;) {
    const Remainder& saved = stack_[i].savedRemainder;
    if (i + 1 < stack_.size() && !saved.text.empty()) return saved.text.front() == '\f';
    if (!stack_[i].reader->atEnd()) return stack_[i].reader->nextStartsWith('\f');
  }
  return false;
}

void LineLoop::reportProgress() {
  if (!in_.progress) return;
  const OpenFile& top = stack_.back();
  // Until the top file changes or its count reaches the next percent, the
  // percent is the one told last: no division per line.
  if (progressGeneration_ == stackGeneration_ && top.consumed < progressUntil_) return;
  const uint64_t length = std::max<uint64_t>(top.reader->size(), 1);
  const int percent = static_cast<int>(std::min<uint64_t>(top.consumed * 100 / length, 100));
  progressGeneration_ = stackGeneration_;
  progressUntil_ = percent < 100 ? (static_cast<uint64_t>(percent + 1) * length + 99) / 100 : UINT64_MAX;
  if (percent != lastPercent_) {
    lastPercent_ = percent;
    in_.progress->setProgress(percent);
  }
}

void LineLoop::appendLine(std::string_view line) {
  if (pages_.empty()) pages_.emplace_back();
  pageBytes_.append(line);
  pageEnds_.push_back(pageBytes_.size());
}

void LineLoop::closePage() {
  if (pages_.empty()) return;
  pages_.back().assignPacked(pageBytes_, pageEnds_);
  pageBytes_.clear();
  pageEnds_.clear();
}

// The paging entries that match the bytes after an ESC byte, in table
// order, added to `effects`.
void LineLoop::matchPagingEntries(std::string_view after, SequenceEffects& effects) const {
  const std::vector<uint8_t>& candidates =
      after.empty() ? pagingEntriesAtEnd_ : pagingEntries_[static_cast<unsigned char>(after.front())];
  for (const uint8_t index : candidates) {
    const ControlPattern& pattern = control_.pattern(index);
    switch (index) {
      case kControlEnlarge:
      case kControlLinePitch: {
        int value = 0;
        if (pattern.matchArgument(after, 1, value)) effects.add(index == kControlLinePitch, int64_t{value});
        break;
      }
      case kControlDoubleHeight:
      case kControlQuadruple:
        if (pattern.matches(after)) effects.add(false, int64_t{2});
        break;
      default:  // double width, normal size
        if (pattern.matches(after)) effects.add(false, int64_t{1});
        break;
    }
  }
}

// Control sequences that act on paging: enlargement and line pitch. Every
// ESC byte of the line is matched against those entries in table order;
// the scan goes on at the byte after the ESC byte. onSequence(position,
// effects) is called for each ESC byte that some entry matches.
template <typename OnSequence>
void LineLoop::forEachPagingSequence(std::string_view line, OnSequence&& onSequence) {
  const char esc = static_cast<char>(s_.escByte);
  size_t i = 0;
  while (i < line.size()) {
    const void* hit = std::memchr(line.data() + i, esc, line.size() - i);
    if (!hit) break;
    i = static_cast<size_t>(static_cast<const char*>(hit) - line.data());
    const std::string_view after = line.substr(i + 1);
    // Most ESC bytes start no paging entry (bold, say): nothing to match.
    if (!after.empty() && !startsPagingEntry_[static_cast<unsigned char>(after.front())]) {
      ++i;
      continue;
    }
    if (pagingKeyLength_ == 0) {
      SequenceEffects effects;
      matchPagingEntries(after, effects);
      if (effects.count > 0) onSequence(i, effects);
    } else {
      const size_t length = std::min(after.size(), pagingKeyLength_);
      const uint64_t key = keyOfBytes(after, length);
      PagingMemo& memo = pagingMemo_[((key ^ length) * 0x9E3779B97F4A7C15ull) >> 58];
      if (memo.length != length || memo.key != key) {
        memo.key = key;
        memo.length = length;
        memo.effects = {};
        matchPagingEntries(after.substr(0, length), memo.effects);
      }
      if (memo.effects.count > 0) onSequence(i, memo.effects);
    }
    ++i;
  }
}

void LineLoop::collectControlEvents(std::string_view line, uint64_t origin) {
  effects_.origin = origin;
  effects_.begin = line.data();
  effects_.events.clear();
  effects_.suffixMaxFactor.clear();
  forEachPagingSequence(line, [this](size_t position, const SequenceEffects& sequence) {
    for (size_t k = 0; k < sequence.count; ++k) {
      effects_.events.push_back({position, sequence.effects[k].first, sequence.effects[k].second});
    }
  });
  if (effects_.events.empty()) return;
  effects_.suffixMaxFactor.assign(effects_.events.size() + 1, INT64_MIN);
  for (size_t k = effects_.events.size(); k-- > 0;) {
    const auto& e = effects_.events[k];
    effects_.suffixMaxFactor[k] =
        e.pitch ? effects_.suffixMaxFactor[k + 1] : std::max(effects_.suffixMaxFactor[k + 1], e.value);
  }
}

void LineLoop::scanControlSequences(std::string_view line, uint64_t origin, bool restFollows) {
  const bool rest = origin == effects_.origin && effects_.begin != nullptr && line.data() >= effects_.begin;
  if (!rest && !restFollows) {
    // Nothing of this line comes back: apply the sequences as they come.
    forEachPagingSequence(line, [this](size_t, const SequenceEffects& sequence) {
      if (sequence.setsFactor) {
        verticalFactor_ = sequence.lastFactor;
        lineFactor_ = std::max(lineFactor_, sequence.maxFactor);
      }
      if (sequence.setsPitch) linePitch_ = sequence.lastPitch;
    });
    return;
  }
  // A rest of the line scanned last shares its events; a line whose rest
  // will come back keeps its events for it.
  if (!rest) collectControlEvents(line, origin);
  const size_t offset = static_cast<size_t>(line.data() - effects_.begin);
  const auto& events = effects_.events;
  const auto first = std::lower_bound(events.begin(), events.end(), offset,
                                      [](const ControlEffects::Event& e, size_t at) { return e.position < at; });
  const size_t from = static_cast<size_t>(first - events.begin());
  if (from == events.size()) return;
  // The last factor and pitch set win; the line factor is the largest
  // factor the line passes through.
  for (size_t k = events.size(); k-- > from;) {
    if (!events[k].pitch) {
      verticalFactor_ = events[k].value;
      break;
    }
  }
  for (size_t k = events.size(); k-- > from;) {
    if (events[k].pitch) {
      linePitch_ = events[k].value;
      break;
    }
  }
  if (effects_.suffixMaxFactor[from] != INT64_MIN) lineFactor_ = std::max(lineFactor_, effects_.suffixMaxFactor[from]);
}

void LineLoop::endPage() {
  linesThisPage_ = 0;
  footerWanted_ = true;
  headerWanted_ = true;
}

// 1. Footer insertion.
void LineLoop::insertFooter() {
  if (footerWanted_ && !inFooter_ && footerBase_ < 0 && !s_.footerFile.empty()) {
    if (push(s_.footerFile, Role::Footer)) {
      inFooter_ = true;
      footerBase_ = static_cast<std::ptrdiff_t>(stack_.size()) - 1;
      footerWanted_ = false;
    }
  }
}

// 2. Header insertion. A header is not started while an earlier copy is
// still being read (a header longer than a page would nest without end),
// nor again before a line of the data was read since the last one, nor
// when nothing is left that a page could hold.
void LineLoop::insertHeader() {
  if (linesThisPage_ != 0 || !headerWanted_ || inFooter_) return;
  if (!dataFinished_ && !s_.headerFile.empty() && dataLineSinceHeader_ && !headerOnStack() && !nothingLeft()) {
    // A form feed that only confirms a full page is taken first, so that a
    // form feed at the end of the data leaves no page holding just the
    // header. (With the extension byte 0x0C the line may be a command
    // instead: the header then comes first.) The header stays wanted for
    // the line after the form feed.
    if (pageFilled_ && s_.extByte != '\f' && formFeedComesNext()) return;
    push(s_.headerFile, Role::Header);
  }
  headerWanted_ = false;
}

// 4. The next line: the pending remainder, else the next line of the top
// file. A file that ends is taken off the stack (Again); when the data
// itself ends, the last page still gets its footer (Again) before the end.
LineLoop::Fetch LineLoop::nextLine(Line& line) {
  if (!pending_.text.empty()) {
    line.text = pending_.text;
    line.origin = pending_.origin;
    pending_ = {};
  } else if (stack_.back().reader->next(line.text)) {
    stack_.back().consumed += line.text.size() + 2;
    ++stack_.back().lineNumber;
    line.origin = ++lastOrigin_;
  } else if (stack_.size() > 1) {
    pop();
    if (footerBase_ >= 0 && static_cast<std::ptrdiff_t>(stack_.size()) == footerBase_) {
      inFooter_ = false;
      endPage();
    }
    return Fetch::Again;
  } else if (linesThisPage_ != 0) {
    linesThisPage_ = 0;
    footerWanted_ = true;
    dataFinished_ = true;
    return Fetch::Again;
  } else {
    return Fetch::End;
  }
  if (formFilesOpen_ == 0) dataLineSinceHeader_ = true;
  return Fetch::Line;
}

// 5. Start of page.
void LineLoop::startPage() {
  if (linesThisPage_ == 0 && !inFooter_) {
    linePitch_ = s_.yPitch;
    printedLines_ = 0;
  }
}

// 6. Classify: a comment, an extension line (7) or a text line with its
// control sequences (8).
void LineLoop::classify(Line& line) {
  lineFactor_ = verticalFactor_;
  const char ext = static_cast<char>(s_.extByte);
  const std::string_view text = line.text;
  if (text.size() >= 2 && text[0] == ext && text[1] == ext) {
    line.comment = true;
    line.notText = true;
  }
  if (!text.empty() && text[0] == ext) {
    // 7. Extension line: the first template that matches.
    const std::string_view rest = text.substr(1);
    for (size_t k = 0; k < templates_.size(); ++k) {
      const std::string_view prefix = templatePrefixes_[k];
      const size_t compared = std::min(prefix.size(), rest.size());
      if (std::memcmp(rest.data(), prefix.data(), compared) != 0) continue;
      // The arguments stay views into the line until the record is written.
      if (!matchTemplateSpans(rest, templates_[k], spans_)) continue;
      noteCutArguments(templates_[k], spans_);
      if (static_cast<int>(k) == kCommandInclude) {
        std::string name;
        appendArgumentText(spans_[0], name);
        push(name, Role::Include);
      }
      makeCommandRecord(static_cast<int>(k), spans_, record_);
      line.text = record_;
      line.notText = true;
      break;
    }
  } else if (!text.empty()) {
    // 8. Control sequences. Where the line breaks (step 11) is found now,
    // since a rest of the line that comes back shares the scan.
    const bool formFeed = text[0] == '\f';
    if (s_.dataKind == DataKind::Text && !formFeed) {
      line.breakAt = breaker_->find(text);
      line.breakKnown = true;
    }
    scanControlSequences(text, line.origin, (formFeed && text.size() > 1) || line.breakAt != LineBreaker::kFits);
  }
  line.formFeed = !line.text.empty() && !line.notText && line.text[0] == '\f';
}

// 9. New page.
void LineLoop::openPage() {
  if (linesThisPage_ == 0 && !inFooter_) {
    closePage();
    pages_.emplace_back();
    pageDepth_ = 0;
    csvField_ = 0;
    footerWanted_ = false;
    footerBase_ = -1;
  }
}

// 10. Form feed: the page ends; the rest of the line comes next.
void LineLoop::endPageAtFormFeed(const Line& line) {
  endPage();
  pending_ = {line.text.substr(1), line.origin};
}

// 11. Wrap.
void LineLoop::wrap(Line& line) {
  if (line.notText || s_.dataKind != DataKind::Text) return;
  if (!line.breakKnown) line.breakAt = breaker_->find(line.text);
  if (line.breakAt != LineBreaker::kFits) {
    const size_t position = line.breakAt;
    pending_ = {line.text.substr(position), line.origin};
    line.text = line.text.substr(0, position);
  }
}

// 12. Store: text lines as they are, a CSV line as one alias record per field.
void LineLoop::store(const Line& line) {
  if (inFooter_ || s_.dataKind == DataKind::Text) {
    if (!line.comment) appendLine(line.text);
  } else {
    forEachCsvField(line.text, [&](std::string_view field) {
      makeCsvAliasRecord(csvField_++, field, csvRecord_);
      appendLine(csvRecord_);
    });
  }
}

// 13. Count.
void LineLoop::count(const Line& line) {
  if (!line.notText) {
    ++printedLines_;
    pageDepth_ += linePitch_ * lineFactor_;
  }
  ++linesThisPage_;
}

// 14. Page end by line count or printable height; 15. CSV data: every
// line ends its page.
void LineLoop::endPageWhenFull() {
  if (s_.formLines > 0) {
    if (printedLines_ == s_.formLines) {
      endPage();
      if (!inFooter_) pageFilled_ = true;
    } else if (!inFooter_) {
      pageFilled_ = false;
    }
  } else if ((static_cast<int64_t>(s_.upMargin) * 20 + pageDepth_ + verticalFactor_ * 20) * 100 / 120 >
             s_.pageHeight) {
    endPage();
  }
  if (!inFooter_ && s_.dataKind == DataKind::Csv) endPage();
}

std::vector<Page> LineLoop::run() {
  for (;;) {
    insertFooter();
    insertHeader();
    reportProgress();  // 3. Progress of the top file.
    Line line;
    const Fetch fetched = nextLine(line);
    if (fetched == Fetch::End) break;
    if (fetched == Fetch::Again) continue;
    startPage();
    classify(line);
    // A form feed right after a page that ended by its line count only
    // confirms that page end. It adds no page of its own: the next line
    // begins the next page as it would have without the form feed, and a
    // form feed at the end of the data leaves no empty page behind.
    if (line.formFeed && pageFilled_ && !inFooter_) {
      pending_ = {line.text.substr(1), line.origin};
      continue;
    }
    openPage();
    if (line.formFeed) {
      endPageAtFormFeed(line);
      continue;
    }
    wrap(line);
    store(line);
    count(line);
    endPageWhenFull();
  }
  closePage();
  return std::move(pages_);
}

}  // namespace

DataKind dataKindOfName(std::string_view fileName) {
  if (fileName.size() < 4) return DataKind::Text;
  if (endsWithIgnoreCase(fileName, ".csv")) return DataKind::Csv;
  if (endsWithIgnoreCase(fileName, ".icv")) return DataKind::Icv;
  return DataKind::Text;
}

std::vector<Page> paginate(LineReader& data, const PagingInput& input) {
  LineLoop loop(data, input);
  return loop.run();
}

}  // namespace tabulon::document
