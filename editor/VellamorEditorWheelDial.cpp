#include "editor/VellamorEditor.h"

bool VellamorEditor::WheelDial::hitTest (int x, int y)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (w <= 0.0f || h <= 0.0f)
        return false;

    // Pixel centres inside the ellipse inscribed in the bounds; the corners
    // outside the rim let the mouse through to what lies behind.
    const auto dx = ((float) x + 0.5f - w * 0.5f) / (w * 0.5f);
    const auto dy = ((float) y + 0.5f - h * 0.5f) / (h * 0.5f);
    return dx * dx + dy * dy <= 1.0f;
}
