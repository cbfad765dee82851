#include "cli/writing/define_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "model/encodings.h"
#include "model/forms.h"

namespace kivo::cli {

bool operator==(const NameOwner& a, const NameOwner& b) {
    return std::tie(a.rgb, a.written, a.place) == std::tie(b.rgb, b.written, b.place);
}

void PrintTo(const NameOwner& owner, std::ostream* out) {
    *out << "{rgb " << owner.rgb << ", written " << owner.written << ", place " << owner.place
         << "}";
}

namespace {

std::string DigitsName(std::uint32_t rgb, const std::string& prefix) {
    return model::CConstantName(model::Unpack888(static_cast<std::int32_t>(rgb)), {}, prefix);
}

// The names of a long run, taken one by one and each looked for first, against a plain map:
// written names, names made of digits (bare, and written by a name that looks like digits) and
// numbered ones. A few names held in memory send most of them through the temporary file's
// batches and the marks that find them there.
TEST(DefineNames, FindsEveryNameItTookAndNoOther) {
    for (const std::string& prefix :
         {std::string("COLOUR_"), std::string("Kivo__"), std::string("9")}) {
        SCOPED_TRACE(prefix);
        DefineNames names(prefix, 64);
        std::map<std::string, NameOwner> taken;
        const auto take = [&](const std::string& name, const NameOwner& owner,
                              std::optional<std::uint32_t> digits) {
            const auto earlier = taken.find(name);
            const std::optional<NameOwner> found = names.Find(name, digits);
            ASSERT_EQ(found.has_value(), earlier != taken.end()) << name;
            if (found) {
                EXPECT_EQ(*found, earlier->second) << name;
                return;
            }
            names.Take(name, owner, digits);
            taken.emplace(name, owner);
        };
        for (std::uint32_t i = 0; i < 6000; ++i) {
            const std::uint32_t rgb = (i * 2654435761u) & 0xFFFFFFu;
            const std::uint64_t place = 2 * i + 1;
            switch (i % 4) {
                case 0:
                    take(DigitsName(rgb, prefix), {rgb, 0, 0}, rgb);
                    break;
                case 1:
                    take(prefix + "Name" + std::to_string(i), {rgb, WrittenHash("Name"), place},
                         std::nullopt);
                    break;
                case 2:
                    // A name written as another colour's digits, and that colour after it.
                    take(DigitsName(rgb ^ 1u, prefix), {rgb, WrittenHash("x"), place},
                         std::nullopt);
                    take(DigitsName(rgb ^ 1u, prefix), {rgb ^ 1u, 0, 0}, rgb ^ 1u);
                    break;
                default:
                    take(prefix + "Name" + std::to_string(i - 2), {rgb, 0, place}, std::nullopt);
                    take(prefix + "Name_" + std::to_string(i % 50), {rgb, 0, place}, std::nullopt);
                    break;
            }
        }
        for (const auto& [name, owner] : taken) {
            const std::optional<NameOwner> found = names.Find(name);
            ASSERT_TRUE(found.has_value()) << name;
            EXPECT_EQ(*found, owner) << name;
        }
        for (const std::string& never :
             {prefix + "Name6001", prefix + "Nam", DigitsName(1, prefix), std::string("Name1")}) {
            EXPECT_FALSE(names.Find(never).has_value()) << never;
        }
    }
}

}  // namespace
}  // namespace kivo::cli
