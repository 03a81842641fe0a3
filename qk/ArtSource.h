#pragma once

namespace qk
{
/** A product's embedded resource table as the art system reads it.

    Everything it points at is static data of the product that outlives every
    store made from it; the art system keeps raw pointers into it. The address
    of the names list is also the table's identity: the shared cache keeps one
    store per names pointer.
*/
struct ArtSource
{
    /** The table's resource variable names (UTF-8, NUL-terminated). */
    const char* const* names = nullptr;

    /** How many entries names holds. */
    int count = 0;

    /** Returns the bytes of the named resource and sets size to their number,
        or returns null for a name the table does not know. Any thread may
        call it; it keeps no state.
    */
    const char* (*getData) (const char* name, int& size) = nullptr;
};

} // namespace qk
