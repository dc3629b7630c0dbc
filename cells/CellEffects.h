#pragma once

#include "cells/Animations.h"

class PopCell;

/// How a cell takes a pooled effect, and what it does when none is free.
namespace CellEffects {

enum class WhenNoneFree {
    Skip,      // show nothing this time
    MakeKept,  // make a fresh one and add it to the pool
    MakeOnce,  // make a fresh one that goes when its user releases it
};

/// Takes an effect of the kind for the cell: in use, added to the cell with
/// the z-order and tag, at the cell centre. A fresh one (kept or once) goes
/// in at freshZ. None when the rule is Skip and none is free.
Animations* take(PopCell* cell, GAME_EFF_TYPE type, int z, int tag, WhenNoneFree rule, int freshZ);
/// Clears the in-use mark of the effect under the tag and takes it off the
/// cell; a pooled one stays in the pool for the next user.
void release(PopCell* cell, int tag);
/// Shows the points on the cell's score label: it rises, shrinks and hides.
void popScore(engine::Node* label, int points);

}  // namespace CellEffects
