#pragma once

namespace qk
{
/** A radio-group identity that no other caller in the loaded library gets:
    39680 for the first call, then one more for each further call.

    The numbers start far from 0 and 1 so that they do not meet the small
    identities a product may give its own radio buttons. Safe from any thread.
*/
int nextRadioGroupId() noexcept;

} // namespace qk
