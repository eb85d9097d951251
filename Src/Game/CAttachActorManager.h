#pragma once

// The pool of attach actors lives with the attach actor.
#include "CAttachActor.h"
