#pragma once
#include <string>
#include <utility>
#include <vector>

// What a reader or a writer of the core reports: done, or not and why, in the program's own words,
// ready to show; and, for work over many entries (the pages of a site, the entries of an outline),
// what befell the entries worth naming. The core never shows it: the caller decides what the user
// sees, through Prompts, on standard error, or not at all.
struct OutcomeDetail {
  std::string entry;  // the page, file or entry, as the user knows it
  std::string reason; // what happened to it
};

class Outcome {
public:
  enum class Status { Done, Failed, Cancelled };

  Outcome() = default;
  static Outcome Done() { return {}; }
  static Outcome Failed(std::string reason) { return Outcome(Status::Failed, std::move(reason)); }
  // The user stopped the work: nothing to tell, and nothing done.
  static Outcome Cancelled() { return Outcome(Status::Cancelled, {}); }

  bool ok() const { return status_ == Status::Done; }
  explicit operator bool() const { return ok(); }
  bool cancelled() const { return status_ == Status::Cancelled; }
  Status status() const { return status_; }
  // Empty when done; else the message that says why, as the user reads it.
  const std::string& reason() const { return reason_; }

  const std::vector<OutcomeDetail>& details() const { return details_; }
  Outcome& addDetail(std::string entry, std::string reason) {
    details_.push_back({std::move(entry), std::move(reason)});
    return *this;
  }
  // Turns a done outcome into a failed one, keeping the details gathered so far.
  Outcome& fail(std::string reason) {
    status_ = Status::Failed;
    reason_ = std::move(reason);
    return *this;
  }

private:
  Outcome(Status status, std::string reason) : status_(status), reason_(std::move(reason)) {}
  Status status_ = Status::Done;
  std::string reason_;
  std::vector<OutcomeDetail> details_;
};

// An outcome that carries what was made when it was done: an item read, an outline imported.
template <class T>
struct Made {
  Outcome outcome;
  T value{};
  explicit operator bool() const { return outcome.ok(); }
};
