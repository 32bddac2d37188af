// What the settings dialog tests share: a real profile in a temporary
// folder that is also the current directory, scripted answers to message
// boxes and questions, and scripted dialogs behind the dialog's buttons.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "text/cp932.h"
#include "document/profile.h"
#include "platform/qt/message_box.h"
#include "ui/form_settings_services.h"

namespace tabulon::ui::testing {

// UTF-8 text as the CP932 bytes the profile holds.
inline std::string sj(std::string_view utf8) { return text::utf8ToCp932(utf8).value(); }

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Records every message and question; answers questions from a queue, or
// with their default when it is empty.
class MessageScript {
 public:
  MessageScript() {
    previous_ = platform::setMessageHook([this](const platform::MessageEvent& e) {
      events.push_back(e);
      if (!e.question || answers.empty()) return e.defaultAnswer;
      const platform::MessageAnswer a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  ~MessageScript() { platform::setMessageHook(std::move(previous_)); }
  MessageScript(const MessageScript&) = delete;
  MessageScript& operator=(const MessageScript&) = delete;

  // "caption: text" of every event, in order.
  std::vector<std::string> seen() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.caption + ": " + e.text);
    return out;
  }

  std::vector<platform::MessageEvent> events;
  std::deque<platform::MessageAnswer> answers;

 private:
  platform::MessageHook previous_;
};

// The dialogs behind the buttons, answered from queues; an empty queue
// answers Cancel. What each was asked is recorded.
struct ScriptedDialogs {
  std::deque<std::optional<std::string>> names, files, faces;
  std::deque<std::optional<ExportKind>> exportKinds;
  std::deque<std::optional<platform::PrinterChoice>> printerChoices;

  struct Asked {
    std::string title, prompt, initial;
  };
  std::vector<Asked> nameQuestions;
  std::vector<std::pair<std::string, std::string>> fileQuestions;  // start, filter
  std::vector<PrinterSetupRequest> printerRequests;

  template <typename T>
  static std::optional<T> next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto v = std::move(queue.front());
    queue.pop_front();
    return v;
  }

  FormSettingsServices services(const platform::PrinterCatalogue* printers = nullptr) {
    FormSettingsServices s;
    s.askName = [this](QWidget*, const char* title, const char* prompt, const std::string& initial) {
      nameQuestions.push_back({title, prompt, initial});
      return next(names);
    };
    s.openFile = [this](QWidget*, const std::string& start, const char* filter) {
      fileQuestions.emplace_back(start, filter);
      return next(files);
    };
    s.chooseFontFace = [this](QWidget*, const std::string&) { return next(faces); };
    s.askExportKind = [this](QWidget*) { return next(exportKinds); };
    s.setupPrinter = [this](QWidget*, const PrinterSetupRequest& request) {
      printerRequests.push_back(request);
      return next(printerChoices);
    };
    s.printers = printers;
    return s;
  }
};

// A temporary folder holding the profile, made the current directory for
// the test (exports are written there).
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tabulon-ui-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::error_code ec;
    previousDir_ = std::filesystem::current_path(ec);  // empty when it is gone
    std::filesystem::current_path(dir_);
    profile_ = document::Profile::open(file("profile.db"));
    ASSERT_NE(profile_, nullptr);
  }
  void TearDown() override {
    profile_.reset();
    std::error_code ec;
    std::filesystem::current_path(previousDir_.empty() ? std::filesystem::temp_directory_path() : previousDir_, ec);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  document::Profile& profile() { return *profile_; }

  std::string dir_;
  std::filesystem::path previousDir_;
  std::unique_ptr<document::Profile> profile_;
  MessageScript messages_;
  ScriptedDialogs dialogs_;
};

}  // namespace tabulon::ui::testing
