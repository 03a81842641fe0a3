#include "tests/formats/lv2/Lv2Bundle.h"

Lv2Bundle::Lv2Bundle (const std::string& bundlePath, const std::string& pluginUri)
    : world (lilv_world_new())
{
    // lilv takes a bundle as a file URI of its folder, with the trailing slash.
    const Node bundle (lilv_new_file_uri (world, nullptr, (bundlePath + "/").c_str()));
    lilv_world_load_bundle (world, bundle.get());

    const auto pluginNode = uri (pluginUri.c_str());
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), pluginNode.get());
}

Lv2Bundle::~Lv2Bundle()
{
    lilv_world_free (world);
}
