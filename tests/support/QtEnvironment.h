#pragma once
// What every program of the tests that starts Qt sets first: the offscreen platform unless the
// caller chose another, the browser engine's sandbox off (the tests run as root), shared contexts.
#include <QCoreApplication>
#include <QtGlobal>

inline void PrepareQtEnvironment() {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qgetenv("QTWEBENGINE_DISABLE_SANDBOX").isEmpty()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
