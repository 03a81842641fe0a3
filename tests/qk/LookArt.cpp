/*
 * Returns the look after pointing its kit at this test's art.
 */
#include "tests/qk/LookArt.h"

qk::LookAndFeel& LookArt::look()
{
    lookAndFeel.kit = &kit();
    return lookAndFeel;
}
