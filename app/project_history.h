// Undo and redo for the editor: one copy of the project's content per accepted
// change (a project holds at most about 64 KB, so copies are cheap and cannot
// drift from what the editors did). The position that was last saved is kept,
// so that `modified` can follow the position rather than the last edit.
//
// A step also remembers the group that was shown while it was the current state,
// so that an undo or a redo comes back to that group (ShowRestoredGroup: the
// first group when it is gone, and no frame line). The selection is never part of
// a step's comparison: choosing another group or line is no step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/editor_selection.h"
#include "app/project_content.h"
#include "model/project.h"

namespace orna {

ProjectContent TakeContent(const ProjectModel& model);
// Puts the content back; the file identity stays.
void PutContent(ProjectModel& model, const ProjectContent& content);

// The bytes a save of the project would write (both blocks, as built for a file).
// Fields the image building fills (counts, indexes, lengths) are part of them, so
// two projects that differ only there give the same bytes. Empty for a project
// that does not fit one block.
std::vector<uint8_t> ProjectFileBytes(const ProjectModel& model);
std::vector<uint8_t> ProjectFileBytes(const ProjectContent& content);

class ProjectHistory {
 public:
  explicit ProjectHistory(size_t limit = 100) : limit_(limit < 2 ? 2 : limit) {}

  // Forgets every step: the model's content is the one state, and it is saved
  // (`saved` false: a project that was never written, such as a read-in one).
  void Reset(const ProjectModel& model, const EditorSelection& selection, bool saved = true);
  // Takes the model's content as a new step when a save of it would write other
  // bytes than the current one; the steps that could have been redone are dropped.
  // true when a step was taken. Either way the group shown is the current step's.
  bool Record(const ProjectModel& model, const EditorSelection& selection);

  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ + 1 < states_.size(); }
  // The names of the steps Undo and Redo would take ("Delete Frame 'Ans1'"); empty for none.
  std::string UndoName() const { return CanUndo() ? states_[position_].name : std::string(); }
  std::string RedoName() const { return CanRedo() ? states_[position_ + 1].name : std::string(); }
  // Moves one step, puts that state into the model and shows its group; false
  // when there is none.
  bool Undo(ProjectModel& model, EditorSelection& selection);
  bool Redo(ProjectModel& model, EditorSelection& selection);

  // The current state is what the file holds now.
  void MarkSaved() { saved_ = position_; }
  // No state is on disk any more (the project lost its file).
  void ForgetSaved() { saved_ = kNone; }
  bool AtSavedState() const { return saved_ == position_; }

 private:
  struct State {
    ProjectContent content;
    int shownGroup = -1;  // the group shown while this state was the current one
    std::string name;     // the step that led here; empty for the first state
  };
  void MoveTo(size_t position, ProjectModel& model, EditorSelection& selection);

  static constexpr size_t kNone = SIZE_MAX;
  size_t limit_;
  std::deque<State> states_;
  size_t position_ = 0;
  size_t saved_ = kNone;
};

}  // namespace orna
