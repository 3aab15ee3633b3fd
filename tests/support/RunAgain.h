#pragma once
// Runs this test binary again, for settings that Qt or its browser engine read only when they
// start (a scale factor, the engine's switches).
#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Runs only the tests that filter names, with the variables set; the calling test fails unless
// the run passes, with that many tests.
inline void RunAgain(const std::vector<std::pair<QString, QString>>& variables, const QString& filter, int passed = 1,
                     int timeoutMs = 120000) {
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : variables) env.insert(name, value);
  run.setProcessEnvironment(env);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
  ASSERT_TRUE(run.waitForFinished(timeoutMs));
  const QString output = QString::fromLocal8Bit(run.readAll());
  EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
  const QString tests = passed == 1 ? QStringLiteral("1 test") : QString("%1 tests").arg(passed);
  EXPECT_TRUE(output.contains("[  PASSED  ] " + tests)) << output.toStdString();
}
