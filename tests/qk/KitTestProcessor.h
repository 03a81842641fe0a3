#pragma once

#include "tests/support/ParameterTreeTestProcessor.h"

/** A silent processor for the editor-kit tests. Its tree state holds one
    float parameter "amount" from -2 to +2 in steps of 0.01 (default 0) whose
    text is a sign and two decimals, "0.00" at zero.
*/
class KitTestProcessor : public ParameterTreeTestProcessor
{
public:
    KitTestProcessor();
};
