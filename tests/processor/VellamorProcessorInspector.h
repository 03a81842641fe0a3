#pragma once

#include "processor/VellamorProcessor.h"

/** Read access to the processor's private fields for the tests. */
class VellamorProcessorInspector
{
public:
    explicit VellamorProcessorInspector (VellamorProcessor& p)
        : processor (p)
    {
    }

    float pivotHz() const { return processor.pivotHz.load(); }
    float pendingPivotHz() const { return processor.pendingPivotHz.load(); }
    const TiltEngine& engine() const { return processor.engine; }

private:
    VellamorProcessor& processor;
};
