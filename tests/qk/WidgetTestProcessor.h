#pragma once

#include "tests/support/ParameterTreeTestProcessor.h"

/** A silent processor whose tree state holds what the widget tests bind to:
    "mode", a choice of four (Off, Low, Mid, High) at Mid; "shape", a choice
    of three (Sine, Saw, Square) at Sine; and "gain", a continuous parameter.
    The tree state records undo steps in undoManager.
*/
class WidgetTestProcessor : public ParameterTreeTestProcessor
{
public:
    WidgetTestProcessor();
};
