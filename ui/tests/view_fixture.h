// A document of the tests' own, read with a private profile, and a
// document window for it inside an MDI area of a fixed size.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "document/profile.h"
#include "document/settings_scope.h"
#include "document/tabulon_doc.h"
#include "ui/child_frame.h"

namespace tabulon::ui::testing {

class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tabulon-view-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    profile_ = document::Profile::openInMemory();
    env_.profile = profile_.get();
    env_.scope = &scope_;
    env_.changeDirectory = false;
  }
  void TearDown() override {
    area_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Writes a data file and, when `setting` is given, its form setting.
  std::string dataFile(const std::string& name, const std::string& bytes,
                       const document::FormSetting* setting = nullptr) {
    if (setting) {
      EXPECT_TRUE(document::writeFormSetting(*profile_, document::settingSection(scope_.base, name), *setting));
    }
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // `pages` pages of one line each.
  static std::string pagesOf(int pages) {
    std::string bytes;
    for (int i = 1; i <= pages; ++i) bytes += (i > 1 ? "\f" : "") + ("P" + std::to_string(i)) + "\r\n";
    return bytes;
  }

  std::shared_ptr<document::CTabulonDoc> openDocument(const std::string& path) {
    auto doc = std::make_shared<document::CTabulonDoc>(env_);
    EXPECT_TRUE(doc->open(path)) << doc->error();
    return doc;
  }

  // A document window in an MDI area of `areaSize`, shown.
  ChildFrame& showWindow(std::shared_ptr<document::CTabulonDoc> doc, QSize areaSize = {900, 700}) {
    area_ = std::make_unique<QMdiArea>();
    area_->resize(areaSize);
    auto* frame = new ChildFrame(std::move(doc));
    QMdiSubWindow* sub = area_->addSubWindow(frame);
    area_->show();
    sub->show();
    QApplication::processEvents();
    QApplication::processEvents();
    return *frame;
  }

  std::filesystem::path dir_;
  std::unique_ptr<document::Profile> profile_;
  document::SettingsScope scope_;
  document::DocumentEnvironment env_;
  std::unique_ptr<QMdiArea> area_;
};

}  // namespace tabulon::ui::testing
