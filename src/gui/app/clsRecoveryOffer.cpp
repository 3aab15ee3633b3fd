#include "gui/app/clsRecoveryOffer.h"

#include "core/files/modRecovery.h"

#include <QTimer>

int clsRecoveryOffer::Delay = 2000;

clsRecoveryOffer::clsRecoveryOffer(Prompts& prompts, clsDocument& document, clsFileForm& form,
                                   const std::string& recoveryFolder,
                                   std::function<void(const QString&, const std::function<void()>&)> guarded,
                                   QObject* parent)
    : QObject(parent), prompts_(prompts), document_(document), form_(form), folder_(recoveryFolder),
      guarded_(std::move(guarded)) {
  // Each window of the run keeps its own copy. The keeper tells from its own thread how a write
  // went; the window hears it on its own.
  static int windows = 0;
  keeper_ = std::make_unique<clsRecoveryKeeper>(modRecovery::CopyPath(folder_, ++windows), [this](const Outcome& written) {
    const std::string failure = written.reason();
    QMetaObject::invokeMethod(this, [this, failure] { Written(failure); }, Qt::QueuedConnection);
  });
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { guarded_("Recovery", [this] { Keep(); }); });
}

clsRecoveryOffer::~clsRecoveryOffer() {
  keeper_.reset(); // its last write done, before the window it reports to goes
}

void clsRecoveryOffer::Schedule(bool stopped) {
  if (document_.IsOpen() && document_.Changed() && !stopped) {
    // A little after the changes stop, but never much later than the first of them.
    if (!timer_->isActive()) waiting_.start();
    if (!timer_->isActive() || waiting_.elapsed() < 5 * Delay) timer_->start(Delay);
    return;
  }
  timer_->stop();
  if (keeper_->Kept()) keeper_->Discard();
}

void clsRecoveryOffer::Keep() {
  if (!document_.IsOpen() || !document_.Changed()) return;
  // Copying the items is all the window does; the copy is written on the keeper's thread.
  keeper_->Keep(modRecovery::Take(*document_.Base(), document_.FileName(), form_.MediaPath()));
}

void clsRecoveryOffer::Written(const std::string& failure) {
  if (failure.empty() || failure == failure_) {
    failure_ = failure;
    return;
  }
  failure_ = failure;
  prompts_.Message(failure + "\r\nUntil it can be written, the changes are only in this window: save them to keep them.",
                   PromptIcon::Exclamation);
}

void clsRecoveryOffer::Offer() {
  for (const modRecovery::Copy& copy : modRecovery::Orphans(folder_)) {
    if (!copy.outcome) {
      // Kept for whoever can still read it, and told once: where it stays when it cannot be moved.
      const std::string kept = modRecovery::SetAside(copy.path).value;
      prompts_.Message(copy.outcome.reason() + "\r\nThe recovery copy is kept as [" + kept + "].", PromptIcon::Exclamation);
      continue;
    }
    const std::string name = copy.fileName.empty() ? std::string("Untitled") : copy.fileName;
    const int answer = prompts_.Choose(
        "Branchwork ended without saving the changes to [" + name + "]. They were last changed on " +
            modRecovery::TimeText(copy.made) + ".\r\nRecover them now, discard them, or decide at the next start?",
        {"&Recover", "&Discard", "&Later"}, 0, 2, PromptIcon::Question);
    if (answer == 1) modRecovery::Discard(copy.path);
    else if (answer == 0) guarded_("Recover", [&] { Recover(copy); });
  }
}

void clsRecoveryOffer::Recover(const modRecovery::Copy& copy) {
  if (!ShowOutcome(prompts_, form_.Recover(copy.path, copy.fileName))) return;
  // This window's own copy stands on the disk before the old one goes.
  keeper_->Keep(modRecovery::Take(*document_.Base(), copy.fileName, form_.MediaPath()));
  keeper_->Wait();
  if (keeper_->LastWrite()) modRecovery::Discard(copy.path);
}
