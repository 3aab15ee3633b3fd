#pragma once
// Runs a command that opens a modal dialog and acts on that dialog once it is up.
#include <QApplication>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace guitest {

// Runs the command and, once the modal dialog of type D is up, f on it. Returns whether the
// dialog came up; another modal window is closed so the test never hangs, and the script never
// outlives the call.
template <class D>
bool WithDialog(const std::function<void()>& command, const std::function<void(D&)>& f) {
  bool seen = false;
  QObject context;
  QTimer::singleShot(0, &context, [&] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    seen = d != nullptr;
    if (d) f(*d);
    else if (QWidget* other = QApplication::activeModalWidget()) other->close();
  });
  command();
  QCoreApplication::processEvents(); // a command that showed nothing still runs the script now
  return seen;
}

} // namespace guitest
