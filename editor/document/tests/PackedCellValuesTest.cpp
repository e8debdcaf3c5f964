/*
 * Checks the numbers that cells store: relay choices and module commands packed into 32 bits, and
 * the kind of value that belongs to each cell type. Packing is compared with fixed numbers as well
 * as with its own reverse, because stored values must keep their meaning and a matching change to
 * both directions would otherwise pass.
 */
#include <gtest/gtest.h>

#include <climits>

#include "editor/document/CellType.h"
#include "editor/document/ModuleCommandValue.h"
#include "editor/document/RelayChoice.h"

TEST(RelayChoice, PacksRowAndModeAndNamesTheRelay)
{
    struct Case {
        int row, mode;
        std::int32_t packed;
        int module, relay;
    };
    // The row fills the low six bits and the mode the two above: row 11 with mode 1 is 64 + 11 =
    // 0x4B. Twelve rows make a module, and relays count from 1, so row 12 is relay 1 of module 1.
    const Case cases[] = {
        {0, 0, 0x00, 0, 1},
        {11, 1, 0x4B, 0, 12},
        {12, 2, 0x8C, 1, 1},
        {23, 3, 0xD7, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        EXPECT_EQ((RelayChoice{c.row, c.mode}.Pack()), c.packed);
        const RelayChoice r = RelayChoice::Unpack(c.packed);
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.Module(), c.module);
        EXPECT_EQ(r.RelayNumber(), c.relay);
    }
}

TEST(RelayChoice, UnpackKeepsToItsBitsForAnyStoredValue)
{
    // With all bits set, each field gives its largest value, and the bits above the mode are
    // ignored.
    const RelayChoice r = RelayChoice::Unpack(-1);
    EXPECT_EQ(r.row, 63);
    EXPECT_EQ(r.mode, 3);
}

TEST(ModuleCommandValue, PacksAndUnpacksEveryField)
{
    const ModuleCommandValue v{3, 1000, 4, 6};
    // From the top: address 03, code 03E8 (1000), function 4, relay 6.
    EXPECT_EQ(v.Pack(), 0x0303E846);

    // An address with its top bit set makes the stored value negative.
    const ModuleCommandValue high{254, 0xFFFF, 5, 6};
    const std::int32_t packed = high.Pack();
    EXPECT_EQ(static_cast<std::uint32_t>(packed), 0xFEFFFF56u);
    const ModuleCommandValue back = ModuleCommandValue::Unpack(packed);
    EXPECT_EQ(back.address, 254);
    EXPECT_EQ(back.code, 0xFFFF);
    EXPECT_EQ(back.function, 5);
    EXPECT_EQ(back.relay, 6);
}

TEST(ModuleCommandValue, FieldsOutOfRangeDoNotSpillIntoTheirNeighbours)
{
    // Each field keeps its low bits: 16 for the code, so 0x12345 becomes 0x2345, and four each for
    // function and relay.
    const ModuleCommandValue v{1, 0x12345, 0x1F, 0x1F};
    const ModuleCommandValue back = ModuleCommandValue::Unpack(v.Pack());
    EXPECT_EQ(back.address, 1);
    EXPECT_EQ(back.code, 0x2345);
    EXPECT_EQ(back.function, 0xF);
    EXPECT_EQ(back.relay, 0xF);
}

TEST(CellType, LookupsOutsideTheKnownTypesAnswerNothing)
{
    for (std::int32_t raw : {-1, 32, 33, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(IsKnownCellType(raw));
        EXPECT_EQ(CellTypeName(raw), nullptr);
        EXPECT_EQ(CellTypeValueKind(raw), CellValueKind::Nothing);
    }
    EXPECT_TRUE(IsKnownCellType(0));
    EXPECT_TRUE(IsKnownCellType(31));
}

TEST(CellType, ValueKindsOfTheTypesWithAValue)
{
    const std::pair<CellType, CellValueKind> cases[] = {
        {CellType::SheetReference, CellValueKind::SheetNumber},
        {CellType::Character, CellValueKind::CharacterCode},
        {CellType::TextFunction, CellValueKind::TableRow},
        {CellType::ComputerKey, CellValueKind::TableRow},
        {CellType::LearnedCode, CellValueKind::PlaceRow},
        {CellType::MouseFunction, CellValueKind::TableRow},
        {CellType::Memory, CellValueKind::MemoryNumber},
        {CellType::Relay, CellValueKind::PackedRelay},
        {CellType::LibraryCode, CellValueKind::InfraredCodeId},
        {CellType::WordFormFunction, CellValueKind::TableRow},
        {CellType::ModuleCommand, CellValueKind::PackedModuleCommand},
        {CellType::GsmFunction, CellValueKind::TableRow},
        {CellType::Special, CellValueKind::TableRow},
    };
    int withValue = 0;
    for (const auto& [type, kind] : cases) {
        SCOPED_TRACE(CellTypeName(ToRaw(type)));
        EXPECT_EQ(CellTypeValueKind(ToRaw(type)), kind);
    }
    // Counts over all types, so a type that gains a value but is not listed above makes the test
    // fail.
    for (int t = 0; t < CellTypeCount; ++t)
        withValue += CellTypeValueKind(t) != CellValueKind::Nothing;
    EXPECT_EQ(withValue, static_cast<int>(std::size(cases)));
}
