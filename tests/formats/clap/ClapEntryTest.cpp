// The binary as a host's scanner meets it: the entry record, the factory,
// the one descriptor with the build's identity, and refusals of what the
// factory must not make.

#include "tests/formats/clap/ClapTestBinary.h"
#include "tests/formats/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST (clapEntry, LoadsAndOffersThePluginFactoryAlone)
{
    const auto* entry = ClapTestBinary::entry();
    ASSERT_NE (entry, nullptr) << ClapTestBinary::loadError();

    // The entry's version must be one that this build's CLAP headers accept.
    EXPECT_TRUE (clap_version_is_compatible (entry->clap_version));
    EXPECT_NE (entry->get_factory (CLAP_PLUGIN_FACTORY_ID), nullptr);

    // Only the plug-in factory is offered; other factory ids, and an empty id, give null.
    for (const auto* other : { "clap.preset-discovery-factory/2", "clap.plugin-invalidation-factory/1", "" })
        EXPECT_EQ (entry->get_factory (other), nullptr) << other;
}

TEST (clapEntry, DescriptorCarriesTheBuildsIdentity)
{
    const auto* factory = ClapTestBinary::factory();
    ASSERT_NE (factory, nullptr) << ClapTestBinary::loadError();
    // Exactly one plug-in is listed; index 1, just past the end, must give null.
    ASSERT_EQ (factory->get_plugin_count (factory), 1u);
    EXPECT_EQ (factory->get_plugin_descriptor (factory, 1), nullptr);

    const auto* descriptor = factory->get_plugin_descriptor (factory, 0);
    ASSERT_NE (descriptor, nullptr);
    EXPECT_TRUE (clap_version_is_compatible (descriptor->clap_version));

    // Each field must be present and equal the build's identity; url and support_url both expect
    // the website.
    const struct
    {
        const char* field;
        const char* actual;
        const char* expected;
    } texts[] = {
        { "id", descriptor->id, VELLAMOR_CLAP_ID },
        { "name", descriptor->name, VELLAMOR_CLAP_NAME },
        { "vendor", descriptor->vendor, VELLAMOR_CLAP_VENDOR },
        { "version", descriptor->version, VELLAMOR_CLAP_VERSION },
        { "description", descriptor->description, VELLAMOR_CLAP_DESCRIPTION },
        { "url", descriptor->url, VELLAMOR_CLAP_WEBSITE },
        { "support_url", descriptor->support_url, VELLAMOR_CLAP_WEBSITE },
    };

    for (const auto& t : texts)
    {
        SCOPED_TRACE (t.field);
        ASSERT_NE (t.actual, nullptr);
        EXPECT_STREQ (t.actual, t.expected);
    }

    // manual_url must exist; its text is not checked.
    ASSERT_NE (descriptor->manual_url, nullptr);

    std::set<std::string> features;
    ASSERT_NE (descriptor->features, nullptr);
    // features is a null-terminated list; collecting it into a set makes the comparison ignore
    // order.
    for (auto** f = descriptor->features; *f != nullptr; ++f)
        features.insert (*f);

    EXPECT_EQ (features, (std::set<std::string> { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_STEREO, CLAP_PLUGIN_FEATURE_MONO }));
}

TEST (clapEntry, FactoryMakesTheOnePluginForCompatibleHostsOnly)
{
    const auto* factory = ClapTestBinary::factory();
    ASSERT_NE (factory, nullptr) << ClapTestBinary::loadError();

    // Each case gives an id, a host CLAP version and whether create_plugin must return an
    // instance. 1.0.0 is accepted and 0.9.9 refused; any id but the build's, the empty one
    // included, is refused.
    const struct
    {
        const char* id;
        clap_version_t hostVersion;
        bool made;
    } cases[] = {
        { VELLAMOR_CLAP_ID, CLAP_VERSION, true },
        { VELLAMOR_CLAP_ID, { 1, 0, 0 }, true },
        { VELLAMOR_CLAP_ID, { 0, 9, 9 }, false }, // development versions have another ABI
        { "com.example.tamsel.other", CLAP_VERSION, false },
        { "", CLAP_VERSION, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " for host " << c.hostVersion.major << "." << c.hostVersion.minor);
        ClapTestHost host ({});
        // Only the copy's version is changed, and the copy lives through the iteration, longer
        // than the plug-in made with it.
        auto hostStruct = *host.get();
        hostStruct.clap_version = c.hostVersion;

        const auto* plugin = factory->create_plugin (factory, &hostStruct, c.id);
        EXPECT_EQ (plugin != nullptr, c.made);

        if (plugin != nullptr)
        {
            // A plug-in that is made points at the descriptor the factory lists, and its init must
            // succeed before destroy.
            EXPECT_EQ (plugin->desc, factory->get_plugin_descriptor (factory, 0));
            EXPECT_TRUE (plugin->init (plugin));
            plugin->destroy (plugin);
        }
    }
}
