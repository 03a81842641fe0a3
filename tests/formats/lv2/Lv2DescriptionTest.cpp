// What lilv reads from the bundle's description: the maintainer's name, and
// their mailbox as a mailto: URI (an address without a scheme would resolve
// to a file inside the bundle); and the tilt as the one property a host may
// write, under the URI the other tests send it by.

#include "tests/formats/lv2/Lv2Bundle.h"

#include <gtest/gtest.h>

#include <lv2/patch/patch.h>

#include <memory>
#include <string>

TEST (Lv2Description, NamesTheMaintainerAndTheirMailboxAsAMailtoUri)
{
    const Lv2Bundle bundle (VELLAMOR_LV2_BUNDLE, VELLAMOR_LV2_URI);
    ASSERT_NE (bundle.getPlugin(), nullptr);

    const Lv2Bundle::Node name (lilv_plugin_get_author_name (bundle.getPlugin()));
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (std::string (lilv_node_as_string (name.get())), VELLAMOR_MAINTAINER_NAME);

    const Lv2Bundle::Node mailbox (lilv_plugin_get_author_email (bundle.getPlugin()));
    ASSERT_NE (mailbox, nullptr);
    ASSERT_TRUE (lilv_node_is_uri (mailbox.get()));
    EXPECT_EQ (std::string (lilv_node_as_uri (mailbox.get())), "mailto:" VELLAMOR_MAINTAINER_EMAIL);
}

TEST (Lv2Description, OffersTheTiltAsTheOneWritableProperty)
{
    const Lv2Bundle bundle (VELLAMOR_LV2_BUNDLE, VELLAMOR_LV2_URI);
    ASSERT_NE (bundle.getPlugin(), nullptr);

    const auto writable = bundle.uri (LV2_PATCH__writable);
    const std::unique_ptr<LilvNodes, void (*) (LilvNodes*)> properties (lilv_plugin_get_value (bundle.getPlugin(), writable.get()), lilv_nodes_free);
    ASSERT_NE (properties, nullptr);
    ASSERT_EQ (lilv_nodes_size (properties.get()), 1u);
    EXPECT_EQ (std::string (lilv_node_as_uri (lilv_nodes_get_first (properties.get()))), VELLAMOR_LV2_TILT_URI);
}
