/*
 * Holds named byte entries that a plain data function serves to the art system, reaching the table
 * through a static pointer to the most recently constructed one. entryFor makes or reuses an
 * entry, and the add methods set it to bytes, text, a null result or a zero size. source() hands
 * over the name list and the static lookup, which counts every request per name.
 */
#include "tests/qk/TestArtTable.h"

std::atomic<TestArtTable*> TestArtTable::current { nullptr };

TestArtTable::TestArtTable()
{
    // The newest table replaces any older one as the table that lookup reads.
    current = this;
}

TestArtTable::~TestArtTable()
{
    TestArtTable* self = this;
    // Clears current only if it still points here, so destroying an older table leaves a newer one
    // connected.
    current.compare_exchange_strong (self, nullptr);
}

TestArtTable::Entry& TestArtTable::entryFor (const std::string& name)
{
    // Each name lives in its own heap string, so the c_str pointers in names stay valid as
    // nameStore grows.
    nameStore.push_back (std::make_unique<std::string> (name));
    names.push_back (nameStore.back()->c_str());

    // operator[] inserts an empty slot for a new name; an existing entry is reused, so later calls
    // change its earlier settings.
    auto& entry = entries[name];

    if (entry == nullptr)
        entry = std::make_unique<Entry>();

    return *entry;
}

void TestArtTable::add (const std::string& name, const juce::MemoryBlock& bytes)
{
    entryFor (name).bytes = bytes;
}

void TestArtTable::addText (const std::string& name, const std::string& text)
{
    add (name, juce::MemoryBlock (text.data(), text.size()));
}

void TestArtTable::addMissing (const std::string& name)
{
    entryFor (name).delivered = false;
}

void TestArtTable::addEmpty (const std::string& name)
{
    auto& entry = entryFor (name);
    // One real byte gives getData a non-empty block while lookup still reports size 0.
    entry.bytes = juce::MemoryBlock ("x", 1);
    entry.zeroSize = true;
}

void TestArtTable::spoil (const std::string& name)
{
    // at throws std::out_of_range for a name never added; the bytes are zeroed in place, behind
    // any pointer already handed out.
    entries.at (name)->bytes.fillWith (0);
}

qk::ArtSource TestArtTable::source() const
{
    // names.data() moves when the vector grows, so a source taken before a later add can point at
    // freed storage.
    return { names.data(), (int) names.size(), &TestArtTable::lookup };
}

int TestArtTable::requestsFor (const std::string& name) const
{
    const auto found = entries.find (name);
    return found != entries.end() ? found->second->requests.load() : 0;
}

int TestArtTable::totalRequests() const
{
    int total = 0;

    for (const auto& entry : entries)
        total += entry.second->requests.load();

    return total;
}

const char* TestArtTable::lookup (const char* name, int& size)
{
    // Cleared first, so every null return also reports a size of 0.
    size = 0;
    auto* table = current.load();

    if (table == nullptr || name == nullptr)
        return nullptr;

    const auto found = table->entries.find (name);

    if (found == table->entries.end())
        return nullptr;

    auto& entry = *found->second;
    // Counted before the delivered check, so entries made with addMissing are counted too.
    ++entry.requests;

    if (! entry.delivered)
        return nullptr;

    // addText ("a", "abc") reports 3; addEmpty reports 0 over its one byte.
    size = entry.zeroSize ? 0 : (int) entry.bytes.getSize();
    return static_cast<const char*> (entry.bytes.getData());
}
