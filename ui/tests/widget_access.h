// Reaching a dialog's controls by object name and working them as a user
// does: typing goes through key events, so validators and the signals of
// user edits take part.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

namespace tabulon::ui::testing {

template <typename T>
T* child(QObject* parent, const char* name) {
  T* found = parent->findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(found, nullptr) << "no control " << name;
  return found;
}

inline QLineEdit* lineEdit(QObject* d, const char* name) { return child<QLineEdit>(d, name); }
inline QAbstractButton* button(QObject* d, const char* name) { return child<QAbstractButton>(d, name); }
inline QComboBox* combo(QObject* d, const char* name) { return child<QComboBox>(d, name); }
inline QSlider* slider(QObject* d, const char* name) { return child<QSlider>(d, name); }
inline QListWidget* list(QObject* d, const char* name) { return child<QListWidget>(d, name); }

// Replaces the edit's text by typing `text` key by key.
inline void type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(edit, &erase);
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &release);
  }
}
inline void type(QLineEdit* edit, const char* utf8) { type(edit, QString::fromUtf8(utf8)); }

inline QStringList items(QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

}  // namespace tabulon::ui::testing
