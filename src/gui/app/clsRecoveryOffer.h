#pragma once
#include "core/app/clsDocument.h"
#include "core/app/clsFileForm.h"
#include "core/app/clsRecoveryKeeper.h"
#include "core/base/Prompts.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QTimer;

// A window's side of recovery: it keeps the recovery copy of the window's document while it has
// unsaved changes (written a little after the changes stop, removed when nothing is unsaved), tells
// once when the copy cannot be written, and offers the copies that editors no longer running left
// behind.
class clsRecoveryOffer : public QObject {
  Q_OBJECT
public:
  // How long after the last change the copy is written, in milliseconds.
  static int Delay;

  // recoveryFolder holds the copies; guarded runs a step so that an error is told, never fatal.
  clsRecoveryOffer(Prompts& prompts, clsDocument& document, clsFileForm& form, const std::string& recoveryFolder,
                   std::function<void(const QString&, const std::function<void()>&)> guarded, QObject* parent);
  ~clsRecoveryOffer() override;

  // The document's state changed: the copy is scheduled, or removed when nothing is unsaved.
  // Stopped for good once the window has closed.
  void Schedule(bool stopped);
  // Offers, one by one, the recovery copies that editors no longer running left behind.
  void Offer();
  clsRecoveryKeeper& Keeper() { return *keeper_; }

private:
  void Keep();
  void Written(const std::string& failure);
  void Recover(const modRecovery::Copy& copy);

  Prompts& prompts_;
  clsDocument& document_;
  clsFileForm& form_;
  std::string folder_;
  std::function<void(const QString&, const std::function<void()>&)> guarded_;
  std::unique_ptr<clsRecoveryKeeper> keeper_;
  QTimer* timer_ = nullptr;
  QElapsedTimer waiting_; // since the first change not yet in the copy
  std::string failure_;   // told once, until a copy is written again
};
