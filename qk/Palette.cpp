/*
 * Defines each palette colour once as a constant ARGB value, read by the look, the lane and any
 * other code that includes the header.
 */
#include "qk/Palette.h"

namespace qk::palette
{
const juce::Colour background { 0xFF1F1D1B };
const juce::Colour panel { 0xFF2A2724 };
const juce::Colour outline { 0xFF4A453F };
const juce::Colour text { 0xFFF2E9DC };
const juce::Colour textDim { 0xFF9A918A };
const juce::Colour accent { 0xFFFF7A3D };
const juce::Colour accentDeep { 0xFF8A4A2A };
const juce::Colour good { 0xFF7ED07E };
const juce::Colour warn { 0xFFFFC857 };
} // namespace qk::palette
