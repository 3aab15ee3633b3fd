#pragma once
#include <stdexcept>
#include <string>

// The document model's one exception type: a missing property or key, a duplicate name, a key
// number out of range. Callers that may meet such a document catch it.
class ModelError : public std::runtime_error {
public:
  enum class Kind { NotFound, Duplicate, Overflow, Invalid };
  ModelError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

private:
  Kind kind_;
};
