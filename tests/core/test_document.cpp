#include "core/app/clsDocument.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace {

using Kind = clsDocument::Change::Kind;

// Base holding A (with A1 and A2), B and C.
struct Doc {
  clsDocument doc;
  ItemPtr base, a, a1, a2, b, c;
  Doc() {
    base = TreeBuilder::Base();
    a = TreeBuilder::Add(base, TreeBuilder::Item({{"Label", "A"}}));
    a1 = TreeBuilder::Add(a, TreeBuilder::Item({{"Label", "A1"}}));
    a2 = TreeBuilder::Add(a, TreeBuilder::Item({{"Label", "A2"}}));
    b = TreeBuilder::Add(base, TreeBuilder::Item({{"Label", "B"}}));
    c = TreeBuilder::Add(base, TreeBuilder::Item({{"Label", "C"}}));
    // Opened only once the tree is complete, so building it leaves no steps and the document
    // starts unchanged.
    doc.Open(base, "/trees/doc.tree");
  }
  // Reads through the fixture's own base, which works because the document edits that object in
  // place. After Open with another base this would still give the old tree.
  std::string XML() const { return base->XMLText(); }
};

// Every item's key with its object: keys and objects must both survive edits and undo.
std::map<std::string, const clsItem*> Keys(const clsItem& base) {
  std::map<std::string, const clsItem*> out;
  // An explicit stack replaces recursion. The order of the walk does not matter, since the map
  // sorts by key.
  std::vector<const clsItem*> pending{&base};
  while (!pending.empty()) {
    const clsItem* item = pending.back();
    pending.pop_back();
    out[item->Key()] = item;
    for (const ItemPtr& sub : item->SubItems()) pending.push_back(sub.get());
  }
  return out;
}

// SetProps takes a whole set, not a single value, so this starts from all the item has and alters
// one property.
clsPropSet WithValue(const clsItem& item, const char* name, const char* value) {
  clsPropSet props = item.Props();
  props.Item(name).setValue(std::string_view(value));
  return props;
}

struct Listener : clsDocument::Listener {
  std::vector<Kind> kinds;
  void DocumentChanged(const clsDocument::Change& change) override { kinds.push_back(change.kind); }
};

} // namespace

TEST(Document, EveryCommandUndoesAndRedoesExactlyAndKeepsKeys) {
  struct Case {
    // Besides labelling a failure, the name must begin with the step name passed to the command;
    // the rest is free text. "Remove Item: a branch" passes for a step called "Remove Item".
    const char* name;
    std::function<bool(Doc&)> run;
    Kind kind; // what the listener hears from Do
  } cases[] = {
      {"Item Properties", [](Doc& d) { return d.doc.SetProps(d.a, WithValue(*d.a, "Label", "A*"), "Item Properties"); },
       Kind::Props},
      {"Tree Properties", [](Doc& d) { return d.doc.SetProps(d.base, WithValue(*d.base, "Height", "30"), "Tree Properties"); },
       Kind::Props},
      {"Add Item", [](Doc& d) { return d.doc.Insert(d.a, TreeBuilder::Item({{"Label", "new"}}), 2, "Add Item"); },
       Kind::Inserted},
      {"Paste Item at the front",
       [](Doc& d) {
         ItemPtr copy = NewItem();
         copy->setXMLText(d.a->XMLText());
         return d.doc.Insert(d.c, copy, 0, "Paste Item");
       },
       Kind::Inserted},
      {"Import: several items in one step",
       [](Doc& d) {
         // Position 1 in A lies between A1 and A2, so the list becomes A1, x, y, A2, with x1
         // inside x. Both items must disappear with a single Undo.
         ItemPtr branch = TreeBuilder::Item({{"Label", "x"}});
         TreeBuilder::Add(branch, TreeBuilder::Item({{"Label", "x1"}}));
         return d.doc.InsertItems(d.a, {branch, TreeBuilder::Item({{"Label", "y"}})}, 1, "Import");
       },
       Kind::Inserted},
      {"Remove Item: a branch", [](Doc& d) { return d.doc.Remove(d.a, "Remove Item"); }, Kind::Removed},
      {"Remove Item: a sub-item", [](Doc& d) { return d.doc.Remove(d.a1, "Remove Item"); }, Kind::Removed},
      {"Move Item up", [](Doc& d) { return d.doc.Move(d.b, d.base, 0, "Move Item"); }, Kind::Moved},
      {"Move Item down", [](Doc& d) { return d.doc.Move(d.a, d.base, 2, "Move Item"); }, Kind::Moved},
      {"Move Item to the end of its list", [](Doc& d) { return d.doc.Move(d.a, d.base, 99, "Move Item"); }, Kind::Moved},
      {"Move Item across what lies between",
       [](Doc& d) { return d.doc.Exchange(d.c, d.a, "Move Item"); }, Kind::Moved},
      {"Move Item into another parent", [](Doc& d) { return d.doc.Move(d.c, d.a, 1, "Move Item"); }, Kind::Moved},
      {"Move Item: a sub-item up a level", [](Doc& d) { return d.doc.Move(d.a2, d.base, 0, "Move Item"); }, Kind::Moved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a new document the command is the sole step, which is why one Undo must empty the undo
    // side and one Redo the redo side.
    Doc d;
    Listener heard;
    d.doc.AddListener(&heard);
    const std::string before = d.XML();
    const auto keysBefore = Keys(*d.base);

    ASSERT_TRUE(c.run(d));
    const std::string after = d.XML();
    const auto keysAfter = Keys(*d.base);
    // A command that did nothing would pass the undo comparisons below without proving anything.
    EXPECT_NE(after, before);
    EXPECT_TRUE(d.doc.Changed());
    // One command may report several changes, all of the same kind. An empty list has to fail
    // here, because the loop below would accept it.
    ASSERT_FALSE(heard.kinds.empty());
    for (Kind kind : heard.kinds) EXPECT_EQ(kind, c.kind);
    // The step is called by the name it was given ("Undo Remove Item").
    EXPECT_TRUE(std::string(c.name).starts_with(d.doc.UndoName())) << d.doc.UndoName();
    // Nothing but the items a command creates or removes gains or loses a key or an object.
    for (const auto& [key, item] : keysBefore) {
      // A missing key belongs to something the command took out, as A1 and A2 go with A. A key
      // that remains must still lead to the same object.
      if (keysAfter.count(key)) {
        EXPECT_EQ(keysAfter.at(key), item);
      }
    }

    d.doc.Undo();
    EXPECT_EQ(d.XML(), before);
    // The maps compare addresses too, so an undo that rebuilt a removed item from its text would
    // match the XML but fail here.
    EXPECT_EQ(Keys(*d.base), keysBefore);
    EXPECT_FALSE(d.doc.Changed());
    EXPECT_FALSE(d.doc.CanUndo());
    EXPECT_TRUE(d.doc.CanRedo());

    d.doc.Redo();
    EXPECT_EQ(d.XML(), after);
    EXPECT_EQ(Keys(*d.base), keysAfter);
    EXPECT_TRUE(d.doc.Changed());
    EXPECT_FALSE(d.doc.CanRedo());
  }
}

// Move's position counts gaps in the list with the item still in it. B stands at 1, so 1 (before
// it) and 2 (after it) both leave it in place and must be refused.
TEST(Document, CommandsThatChangeNothingOrAreNotAllowedAreNotRecorded) {
  struct Case {
    const char* name;
    std::function<bool(Doc&)> run;
  } cases[] = {
      {"the same properties", [](Doc& d) { return d.doc.SetProps(d.a, d.a->Props(), "Item Properties"); }},
      {"only Opened differs", [](Doc& d) { return d.doc.SetProps(d.a, WithValue(*d.a, "Opened", "True"), "x"); }},
      // An empty set is what a failed read of an edit gives: taking it would wipe the item.
      {"an empty property set", [](Doc& d) { return d.doc.SetProps(d.a, clsPropSet(), "Item Properties"); }},
      {"an empty set for the base", [](Doc& d) { return d.doc.SetProps(d.base, clsPropSet(), "Tree Properties"); }},
      {"the base item moved", [](Doc& d) { return d.doc.Move(d.base, d.a, 0, "Move Item"); }},
      {"into itself", [](Doc& d) { return d.doc.Move(d.a, d.a, 0, "Move Item"); }},
      {"into its own sub-item", [](Doc& d) { return d.doc.Move(d.a, d.a1, 0, "Move Item"); }},
      {"before itself", [](Doc& d) { return d.doc.Move(d.b, d.base, 1, "Move Item"); }},
      {"after itself", [](Doc& d) { return d.doc.Move(d.b, d.base, 2, "Move Item"); }},
      {"the base item removed", [](Doc& d) { return d.doc.Remove(d.base, "Remove Item"); }},
      {"an item not in the document removed", [](Doc& d) { return d.doc.Remove(TreeBuilder::Item(), "Remove Item"); }},
      {"an item exchanged with itself", [](Doc& d) { return d.doc.Exchange(d.b, d.b, "Move Item"); }},
      {"items of different parents exchanged", [](Doc& d) { return d.doc.Exchange(d.b, d.a1, "Move Item"); }},
      {"an item inserted twice", [](Doc& d) { return d.doc.Insert(d.c, d.a1, 0, "Paste Item"); }},
      {"an import of nothing", [](Doc& d) { return d.doc.InsertItems(d.c, {}, 0, "Import"); }},
      {"an import holding an item of the document",
       [](Doc& d) { return d.doc.InsertItems(d.c, {TreeBuilder::Item(), d.a1}, 0, "Import"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc d;
    const std::string before = d.XML();
    // False is how a command reports a refusal; text, history and changed flag must then be as
    // before.
    EXPECT_FALSE(c.run(d));
    EXPECT_EQ(d.XML(), before);
    EXPECT_FALSE(d.doc.CanUndo());
    EXPECT_FALSE(d.doc.Changed());
  }
}

TEST(Document, ChangedIsTheDistanceFromTheSavePoint) {
  Doc d;
  d.doc.Remove(d.c, "Remove Item");
  d.doc.Move(d.b, d.base, 0, "Move Item");
  // The save point lies two steps in, after the removal and the move, so one Undo leaves it and
  // one Redo returns to it.
  d.doc.Saved("/trees/other.tree");
  EXPECT_FALSE(d.doc.Changed());
  EXPECT_EQ(d.doc.TreeFolder(), "/trees");
  d.doc.Undo();
  EXPECT_TRUE(d.doc.Changed());
  d.doc.Redo();
  EXPECT_FALSE(d.doc.Changed());
  // Undo, then a different step: the saved state lies on the dropped branch and is gone for good.
  d.doc.Undo();
  // This brings the history back to two steps, the depth of the save but with a different tree, so
  // depth alone cannot tell whether the document is saved.
  d.doc.Remove(d.a, "Remove Item");
  d.doc.Undo();
  EXPECT_TRUE(d.doc.Changed());
  // The dropped step was a "Move Item"; that name here would mean the old branch was still there.
  EXPECT_EQ(d.doc.RedoName(), "Remove Item");
  // Open starts afresh.
  d.doc.Open(TreeBuilder::Base(), {});
  EXPECT_FALSE(d.doc.Changed());
  EXPECT_FALSE(d.doc.CanUndo());
  EXPECT_FALSE(d.doc.CanRedo());
}

// Work put back after a crash was never saved: no undo or redo may make it look saved.
TEST(Document, WorkMarkedChangedStaysChangedUntilSaved) {
  Doc d;
  d.doc.MarkChanged();
  EXPECT_TRUE(d.doc.Changed());
  EXPECT_FALSE(d.doc.CanUndo());
  d.doc.Remove(d.c, "Remove Item");
  // Back to where the history began, which without the mark would count as unchanged.
  d.doc.Undo();
  EXPECT_TRUE(d.doc.Changed());
  d.doc.Redo();
  EXPECT_TRUE(d.doc.Changed());
  d.doc.Saved("/trees/doc.tree");
  EXPECT_FALSE(d.doc.Changed());
}

TEST(Document, OpeningABranchIsNoStepAndSurvivesUndoOfAnEdit) {
  Doc d;
  ASSERT_TRUE(d.doc.SetProps(d.a, WithValue(*d.a, "Label", "renamed"), "Item Properties"));
  d.doc.SetOpened(*d.a, true);
  EXPECT_EQ(d.doc.UndoName(), "Item Properties");
  // Undo must put back the label alone. Restoring the item's whole earlier set would also close
  // the branch opened since.
  d.doc.Undo();
  EXPECT_EQ(d.a->Text("Label"), "A");
  EXPECT_TRUE(d.a->Bool("Opened"));
  d.doc.SetOpened(*d.a, false);
  d.doc.Redo();
  EXPECT_EQ(d.a->Text("Label"), "renamed");
  EXPECT_FALSE(d.a->Bool("Opened"));
  // The base item's label follows the file name, not the undo stack.
  d.doc.SetTitle("doc");
  ASSERT_TRUE(d.doc.SetProps(d.base, WithValue(*d.base, "Height", "30"), "Tree Properties"));
  d.doc.SetTitle("renamed file");
  d.doc.Undo();
  EXPECT_EQ(d.base->Text("Label"), "renamed file");
}

TEST(Document, ExchangeLeavesWhatLiesBetweenInPlace) {
  Doc d;
  // Moving C to the front would give C, A, B; an exchange swaps the two ends and B keeps the
  // middle.
  ASSERT_TRUE(d.doc.Exchange(d.c, d.a, "Move Item"));
  std::vector<std::string> labels;
  for (const ItemPtr& sub : d.base->SubItems()) labels.push_back(sub->Text("Label"));
  EXPECT_EQ(labels, (std::vector<std::string>{"C", "B", "A"}));
  // SubItem counts from one, unlike the positions given to Move and Insert, so 3 is the last item.
  EXPECT_EQ(d.base->SubItem(3), d.a);
}

// Changes made in a group are one step: one Undo takes all of them back in reverse order and
// Redo does them again; a group that changed nothing records nothing, and a group inside a
// group is part of it.
TEST(Document, AGroupOfChangesIsOneStep) {
  Doc d;
  const std::string before = d.XML();
  const auto keys = Keys(*d.base);
  EXPECT_TRUE(d.doc.Group("Indent", [&] {
    EXPECT_TRUE(d.doc.Move(d.b, d.a, 2, "Move Item"));
    EXPECT_TRUE(d.doc.Group("inner", [&] { EXPECT_TRUE(d.doc.Move(d.c, d.a, 3, "Move Item")); }));
    EXPECT_TRUE(d.doc.SetProps(d.a1, WithValue(*d.a1, "Label", "First"), "Item Properties"));
    EXPECT_FALSE(d.doc.Move(d.a, d.a1, 0, "Move Item")); // refused inside: not part of the step
  }));
  const std::string after = d.XML();
  EXPECT_EQ(d.a->SubItems().size(), 4u);
  EXPECT_EQ(d.doc.UndoName(), "Indent");
  d.doc.Undo();
  EXPECT_FALSE(d.doc.CanUndo());
  EXPECT_EQ(d.XML(), before);
  EXPECT_FALSE(d.doc.Changed());
  d.doc.Redo();
  EXPECT_EQ(d.XML(), after);
  EXPECT_EQ(Keys(*d.base), keys);

  EXPECT_FALSE(d.doc.Group("Nothing", [&] { d.doc.Move(d.b, d.a, 2, "Move Item"); })); // already there
  EXPECT_EQ(d.doc.UndoName(), "Indent");
}

// A group that throws keeps the steps it did as one step, so the document and its undo stack
// still agree.
TEST(Document, AGroupThatThrowsKeepsWhatItDidAsOneStep) {
  Doc d;
  const std::string before = d.XML();
  EXPECT_THROW(d.doc.Group("Remove Items", [&] {
    d.doc.Remove(d.b, "Remove Item");
    throw std::runtime_error("stopped");
  }), std::runtime_error);
  EXPECT_EQ(d.doc.UndoName(), "Remove Items");
  d.doc.Undo();
  EXPECT_EQ(d.XML(), before);
  EXPECT_TRUE(d.doc.Remove(d.c, "Remove Item")); // no group is left open
  EXPECT_EQ(d.doc.UndoName(), "Remove Item");
}
