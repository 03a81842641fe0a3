#include "qk/RadioGroupIds.h"

#include <atomic>

namespace qk
{
namespace
{
// One counter for the loaded library, shared by every editor of every
// instance, so radio groups never share an identity within a window.
std::atomic<int> nextId { 0x9B00 };
} // namespace

int nextRadioGroupId() noexcept
{
    return nextId.fetch_add (1);
}

} // namespace qk
