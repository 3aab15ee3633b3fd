#pragma once
// Acts on the next modal dialog of a type as soon as it shows, so that a test can answer a dialog
// that the code under test opens with exec().
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace guitest {

template <class Dialog>
void WhenShown(std::function<void(Dialog&)> act, int triesLeft = 300) {
  QTimer::singleShot(10, [act, triesLeft] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->isVisible()) {
      act(*dialog);
      // A dialog that the act left open would block the test for ever: fail and close it.
      QPointer<QDialog> left(dialog);
      QTimer::singleShot(100, [left] {
        if (left && left->isVisible()) {
          ADD_FAILURE() << "the dialog stayed open";
          left->done(QDialog::Rejected);
        }
      });
    } else if (triesLeft > 0) {
      WhenShown<Dialog>(act, triesLeft - 1);
    } else {
      ADD_FAILURE() << "the dialog never showed";
    }
  });
}

} // namespace guitest
