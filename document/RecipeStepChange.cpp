/*
 * Undo removes whichever step is last, so commits must be undone newest first.
 */
#include "document/RecipeStepChange.h"

void RecipeStepChange::undo() { recipe_.takeLastStep(); }

void RecipeStepChange::redo() { recipe_.appendStep(step_); }
