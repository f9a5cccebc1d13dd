/*
 * Checks the icon in the compiled script: that one group resource lists the images, that each
 * listed number leads to an image resource with the bytes of the .ico, and that all of them carry
 * the expected language.
 */
#include "bytes.hpp"
#include "compiled_script.hpp"
#include "ico_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The numbers of RT_ICON and RT_GROUP_ICON, spelled out because the Windows headers are not
// included.
constexpr int rtIcon = 3;
constexpr int rtGroupIcon = 14;

} // namespace

TEST(WindowsIconResource, GroupOneHoldsTheThreeImagesOfTheIcoNumberedFrom30001)
{
    const CompiledScript& script = compiledScript();
    ASSERT_TRUE(script.error.empty()) << script.error;
    const auto groups = script.ofType(rtGroupIcon);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front()->name, (ResourceId{1, {}}));
    const std::vector<std::uint8_t>& group = groups.front()->data;
    EXPECT_EQ(u16At(group, 0), 0);
    EXPECT_EQ(u16At(group, 2), 1); // icons
    ASSERT_EQ(u16At(group, 4), 3);

    const struct {
        int size, colours, bits;
    } expected[] = {{32, 2, 1}, {32, 16, 4}, {16, 16, 4}};
    const IcoFile ico = parseIco(readFile(OLVENITIQUE_ICO_FILE));
    ASSERT_EQ(ico.entries.size(), 3u);
    const auto images = script.ofType(rtIcon);
    ASSERT_EQ(images.size(), 3u);

    std::set<int> ids;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        // A group entry is 14 bytes where an .ico entry is 16: it ends in a 2-byte resource number
        // instead of a 4-byte file offset. The second one starts at 20.
        const std::size_t at = 6 + 14 * i; // GRPICONDIRENTRY
        EXPECT_EQ(u8At(group, at), expected[i].size);
        EXPECT_EQ(u8At(group, at + 1), expected[i].size);
        EXPECT_EQ(u8At(group, at + 2), expected[i].colours);
        EXPECT_EQ(u16At(group, at + 4), 1);
        EXPECT_EQ(u16At(group, at + 6), expected[i].bits);
        const std::uint32_t bytes = u32At(group, at + 8);
        const int id = u16At(group, at + 12);
        EXPECT_EQ(id, 30001 + int(i));
        ids.insert(id);

        // Looked up by number, so the order of the image resources in the .res file does not
        // matter.
        const auto image = std::find_if(images.begin(), images.end(),
                                        [&](const Resource* r) { return r->name == ResourceId{id, {}}; });
        ASSERT_NE(image, images.end()) << "no icon image numbered " << id;
        EXPECT_EQ((*image)->data.size(), bytes);
        const auto fromIco = ico.image(i);
        EXPECT_TRUE(std::ranges::equal((*image)->data, fromIco)) << "image " << id << " is not the ico's";
    }
    EXPECT_EQ(ids.size(), 3u) << "images share a number";
}

TEST(WindowsIconResource, GroupAndImagesAreFrenchFrance)
{
    const CompiledScript& script = compiledScript();
    ASSERT_TRUE(script.error.empty()) << script.error;
    // Both types must be present: without the check, an empty list would pass the inner loop.
    for (const int type : {rtIcon, rtGroupIcon}) {
        ASSERT_FALSE(script.ofType(type).empty()) << "no resource of type " << type;
        for (const Resource* resource : script.ofType(type))
            EXPECT_EQ(resource->language, frenchFrance) << "type " << type << " number " << resource->name.ordinal;
    }
}
