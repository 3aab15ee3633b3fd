/*
 * Hands recovery work from the calling threads to one worker through a queue with a single place:
 * callers set a flag or a snapshot under the mutex and wake the worker, which takes what waits,
 * does the disk work unlocked and then reports. A removal and a newer snapshot can wait together,
 * and the removal runs first.
 */
#include "core/app/clsRecoveryKeeper.h"

#include "core/base/Prompts.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "core/model/modMedia.h"

clsRecoveryKeeper::clsRecoveryKeeper(std::string path, std::function<void(const Outcome&)> written)
    : path_(std::move(path)), written_(std::move(written)), thread_([this] { Run(); }) {}

clsRecoveryKeeper::~clsRecoveryKeeper() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void clsRecoveryKeeper::Keep(modRecovery::Snapshot snapshot) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = std::move(snapshot);
    kept_ = true;
  }
  wake_.notify_all();
}

// Dropping the waiting snapshot here is what keeps the order: when the worker finds both a removal
// and a snapshot, the snapshot was asked for later.
void clsRecoveryKeeper::Discard() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.reset();
    discard_ = true;
    kept_ = false;
  }
  wake_.notify_all();
}

// busy_ covers the stretch in which the worker has emptied the queue but is still at the disk. The
// written callback runs inside that stretch, so a call to Wait from it would never return.
void clsRecoveryKeeper::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !busy_ && !pending_ && !discard_; });
}

Outcome clsRecoveryKeeper::LastWrite() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastWrite_;
}

bool clsRecoveryKeeper::Kept() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return kept_;
}

std::vector<std::string_view> clsRecoveryKeeper::ImageEntries(const std::vector<std::string>& values,
                                                               const std::string& mediaPath) {
  for (const std::string& value : values) {
    std::optional<std::string> file = modMedia::FileBelow(mediaPath, value);
    // The stamp is taken before the image is read, so a change between the two leaves the older
    // stamp and the next call reads the image again.
    modFileStamp::FileStamp stamp = file ? modFileStamp::StampOf(*file) : modFileStamp::FileStamp{};
    auto it = images_.find(value);
    if (it == images_.end() || !stamp.exists || !(it->second.stamp == stamp))
      images_.insert_or_assign(value, Entry{stamp, modTree::ImageEntry(value, mediaPath)});
  }
  // Views only once every entry is in place: replacing one would leave a view dangling.
  std::vector<std::string_view> entries;
  entries.reserve(values.size());
  for (const std::string& value : values) entries.push_back(images_.at(value).text);
  return entries;
}

void clsRecoveryKeeper::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || pending_ || discard_; });
    if (!pending_ && !discard_) return; // stopping, with nothing left to do
    const bool discard = discard_;
    std::optional<modRecovery::Snapshot> snapshot = std::move(pending_);
    discard_ = false;
    // A moved-from optional still counts as holding a value; without the reset the worker would
    // write again and Wait would go on waiting.
    pending_.reset();
    busy_ = true;
    lock.unlock();
    Outcome written;
    if (discard) modRecovery::Discard(path_);
    if (snapshot) {
      try {
        written = modRecovery::Write(path_, *snapshot, ImageEntries(modTree::ImageValues(*snapshot->base), snapshot->mediaPath));
      } catch (const std::exception& e) {
        // Reading an image of the library failed before anything was written.
        written = Outcome::Failed(modRecovery::WriteFailure(path_, e.what()));
      }
    }
    if (written_) written_(written);
    lock.lock();
    if (snapshot) lastWrite_ = written;
    busy_ = false;
    idle_.notify_all();
  }
}
