#pragma once
#include <string>

class clsDocument;

// One recorded change of a document. Do and Undo are exact inverses; each tells the document's
// listeners what it changed. Do returns false when it changed nothing, and such a command is not
// recorded.
class clsCommand {
public:
  virtual ~clsCommand() = default;
  virtual bool Do(clsDocument& document) = 0;
  virtual void Undo(clsDocument& document) = 0;
  // What the step is called in the Undo and Redo entries ("Remove Item").
  virtual const std::string& Name() const = 0;
};
