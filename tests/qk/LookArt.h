#pragma once

#include "qk/LookAndFeel.h"
#include "tests/qk/TestArtKit.h"

/** A look and feel drawing from a small art table built in the test: add
    pictures (at scale 1) and an "art" document, then take the look.
*/
class LookArt : public TestArtKit
{
public:
    /** The look with its kit pointing at the art added so far. */
    qk::LookAndFeel& look();

private:
    qk::LookAndFeel lookAndFeel;
};
