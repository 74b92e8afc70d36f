#pragma once

#include "document/UndoableChange.h"
#include "engine/Recipe.h"

// The step a commit added to its document's recipe: undoing the commit takes it off, redoing
// puts it back.
class RecipeStepChange : public UndoableChange {
public:
    RecipeStepChange(Recipe& recipe, Recipe::Step step) : recipe_(recipe), step_(std::move(step)) {}
    void undo() override;
    void redo() override;

private:
    Recipe& recipe_;
    Recipe::Step step_;
};
