// The plain match exercise: drag each item onto the piece whose name contains the item's name.
// It is the family's shape with its default values and nothing added.
#pragma once

#include "exercises/ExerciseScreen.h"

namespace lh {

class MatchScreen : public ExerciseScreen {};

} // namespace lh
