/*
 * Checks the version resource of the compiled script: its number and language, the fixed numeric
 * part, the string table and the translation entry. versionInfo() fetches and parses the tree, and
 * child() walks it by key. Each test that reads the tree parses it into a root of its own, which
 * has to outlive the pointers taken from it.
 */
#include "bytes.hpp"
#include "compiled_script.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr int rtVersion = 16;

// Gives the first child with that key, or null. ascii() turns other characters into '?', which
// none of the keys asked for contain.
const VersionNode* child(const VersionNode& node, const std::string& key)
{
    for (const VersionNode& c : node.children)
        if (ascii(c.key) == key)
            return &c;
    return nullptr;
}

// The one VS_VERSIONINFO tree, or a failure saying why there is none.
testing::AssertionResult versionInfo(VersionNode& out)
{
    const CompiledScript& script = compiledScript();
    if (!script.error.empty())
        return testing::AssertionFailure() << script.error;
    const auto versions = script.ofType(rtVersion);
    if (versions.size() != 1)
        return testing::AssertionFailure() << versions.size() << " version resources";
    // out is written only on success, so callers assert on the result before using it.
    out = parseVersionInfo(versions.front()->data);
    return testing::AssertionSuccess();
}

} // namespace

TEST(WindowsVersionResource, IsNumberOneInFrenchFrance)
{
    const CompiledScript& script = compiledScript();
    ASSERT_TRUE(script.error.empty()) << script.error;
    const auto versions = script.ofType(rtVersion);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions.front()->name, (ResourceId{1, {}}));
    EXPECT_EQ(versions.front()->language, frenchFrance);
}

TEST(WindowsVersionResource, FixedPartIsVersion1_0_0_0OfAWindowsApp)
{
    VersionNode root;
    ASSERT_TRUE(versionInfo(root));
    EXPECT_EQ(ascii(root.key), "VS_VERSION_INFO");
    ASSERT_EQ(root.value.size(), 52u); // VS_FIXEDFILEINFO

    // Offsets count bytes into VS_FIXEDFILEINFO. A version is two 32-bit halves of two 16-bit
    // numbers each: 0x00010000 then 0 reads 1.0.0.0.
    const struct {
        const char* field;
        std::size_t offset;
        std::uint32_t value;
    } fields[] = {
        {"signature", 0, 0xFEEF04BD},   {"file version, high", 8, 0x00010000},
        {"file version, low", 12, 0},   {"product version, high", 16, 0x00010000},
        {"product version, low", 20, 0}, {"flags mask", 24, 0},
        {"flags", 28, 0},               {"OS: VOS__WINDOWS32", 32, 0x4},
        {"type: VFT_APP", 36, 0x1},     {"subtype", 40, 0},
    };
    for (const auto& f : fields)
        EXPECT_EQ(u32At(root.value, f.offset), f.value) << f.field;
}

TEST(WindowsVersionResource, StringsAreTheFiveFrenchUnicodeOnesInOrder)
{
    VersionNode root;
    ASSERT_TRUE(versionInfo(root));
    const VersionNode* stringFileInfo = child(root, "StringFileInfo");
    ASSERT_NE(stringFileInfo, nullptr);
    ASSERT_EQ(stringFileInfo->children.size(), 1u);
    const VersionNode& table = stringFileInfo->children.front();
    // The key is language and code page in hex: 040C is French (France), 04B0 is 1200, Unicode.
    // The Translation value holds the same pair as two words.
    EXPECT_EQ(ascii(table.key), "040C04B0");

    std::vector<std::pair<std::string, std::string>> strings;
    for (const VersionNode& value : table.children) {
        EXPECT_TRUE(value.isText) << ascii(value.key);
        strings.emplace_back(ascii(value.key), ascii(value.text()));
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ProductName", "Olvenitique"},    {"FileVersion", "1.00"},
        {"ProductVersion", "1.00"},        {"InternalName", "Olvenitique"},
        {"OriginalFilename", "Olvenitique.exe"},
    };
    // Compared as a list, so an extra, missing or moved string fails as well.
    EXPECT_EQ(strings, expected);
}

TEST(WindowsVersionResource, TranslationIsFrenchFranceInUnicode)
{
    VersionNode root;
    ASSERT_TRUE(versionInfo(root));
    const VersionNode* varFileInfo = child(root, "VarFileInfo");
    ASSERT_NE(varFileInfo, nullptr);
    const VersionNode* translation = child(*varFileInfo, "Translation");
    ASSERT_NE(translation, nullptr);
    EXPECT_FALSE(translation->isText);
    ASSERT_EQ(translation->value.size(), 4u);
    EXPECT_EQ(u16At(translation->value, 0), 0x040C);
    EXPECT_EQ(u16At(translation->value, 2), 1200);
}
