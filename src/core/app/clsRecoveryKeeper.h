#pragma once
#include "core/files/modFileStamp.h"
#include "core/files/modRecovery.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

// Keeps one document's recovery copy on a thread of its own, so that writing it is never felt
// while the user edits. Requests run in the order they were made: a copy asked for after a
// removal is written, one asked for before it is not. Of several copies waiting, only the newest
// is written. The images' scrambled entries are kept between writes and read again only when
// their file changed.
class clsRecoveryKeeper {
public:
  // The copy is path; written tells, on the keeper's thread, the outcome of each write or removal.
  explicit clsRecoveryKeeper(std::string path, std::function<void(const Outcome&)> written = {});
  // Finishes what was asked for, then stops. The copy stays where it is unless Discard was asked.
  ~clsRecoveryKeeper();
  clsRecoveryKeeper(const clsRecoveryKeeper&) = delete;
  clsRecoveryKeeper& operator=(const clsRecoveryKeeper&) = delete;

  const std::string& Path() const { return path_; }
  // Writes the snapshot as the copy.
  void Keep(modRecovery::Snapshot snapshot);
  // Removes the copy (and drops a copy still waiting to be written).
  void Discard();
  // Returns when every request made so far is done.
  void Wait();
  // Whether a copy stands on the disk once the requests so far are done.
  bool Kept() const;
  // The outcome of the last write.
  Outcome LastWrite() const;

  // The Image entries of the image values, read from the media library at mediaPath and kept
  // since the last write where the image file did not change; valid until the next call (the
  // keeper's own thread only; public for the benchmark).
  std::vector<std::string_view> ImageEntries(const std::vector<std::string>& values, const std::string& mediaPath);

private:
  void Run();

  std::string path_;
  std::function<void(const Outcome&)> written_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<modRecovery::Snapshot> pending_;
  bool discard_ = false; // a removal waits, to run before pending_
  bool busy_ = false;
  bool stop_ = false;
  bool kept_ = false; // what the disk holds once the queue is done
  Outcome lastWrite_;
  struct Entry {
    modFileStamp::FileStamp stamp;
    std::string text;
  };
  std::unordered_map<std::string, Entry> images_;
  std::thread thread_;
};
