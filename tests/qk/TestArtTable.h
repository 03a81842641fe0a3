#pragma once

#include "qk/ArtSource.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** A product resource table for the tests: names in table order and a data
    function, as a product's generated table gives them.

    The data function is a plain function pointer, so it serves the table
    made last (one table at a time). It counts its requests per name, which
    shows when a store was built.
*/
class TestArtTable
{
public:
    TestArtTable();
    ~TestArtTable();

    /** An entry whose data function returns these bytes. */
    void add (const std::string& name, const juce::MemoryBlock& bytes);

    /** An entry whose data function returns this text. */
    void addText (const std::string& name, const std::string& text);

    /** An entry listed in the names whose data function returns null. */
    void addMissing (const std::string& name);

    /** An entry whose data function returns bytes but a size of 0. */
    void addEmpty (const std::string& name);

    /** Overwrites an entry's bytes in place, as if they had never been a
        picture; shows whether anything decoded them before.
    */
    void spoil (const std::string& name);

    /** The table as the art system sees it; take it after the last add. */
    qk::ArtSource source() const;

    /** How often the data function was asked for that name. */
    int requestsFor (const std::string& name) const;

    /** Requests for every name together. */
    int totalRequests() const;

private:
    struct Entry
    {
        juce::MemoryBlock bytes;
        bool delivered = true;
        bool zeroSize = false;
        std::atomic<int> requests { 0 };
    };

    Entry& entryFor (const std::string& name);
    static const char* lookup (const char* name, int& size);

    std::vector<std::unique_ptr<std::string>> nameStore;
    std::vector<const char*> names;
    std::map<std::string, std::unique_ptr<Entry>> entries;

    static std::atomic<TestArtTable*> current;
};
