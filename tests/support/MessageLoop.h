#pragma once

/** Runs JUCE's message loop on the calling (message) thread for a while:
    timers fire, asynchronous updates and window events arrive. The builds
    leave JUCE's modal loops out, and with them
    MessageManager::runDispatchLoopUntil, so tests pump through this.
*/
namespace MessageLoop
{
/** Dispatches messages for the given time (milliseconds), sleeping a
    millisecond whenever none is waiting.
*/
void runFor (int milliseconds);
} // namespace MessageLoop
