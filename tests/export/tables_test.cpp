// tables_test.cpp - the table descriptions against the guides' column
// dictionaries, and the CSV sink's promises that no description shows: a
// row wider than any buffer is written whole, and two exports running at
// once (one inside the other's pump) share nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "export/csv.h"
#include "export/tables.h"
#include "fixtures.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cells of the table rows under `heading` whose second cell is a
// backticked column name, up to the next "### " heading.
std::vector<std::vector<std::string>> dictionaryRows(const std::string& guide, const std::string& heading) {
    std::vector<std::vector<std::string>> rows;
    const std::size_t start = guide.find("\n### " + heading);
    if (start == std::string::npos) return rows;
    std::istringstream lines(guide.substr(start + 1));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.starts_with("### ")) {
        if (!line.starts_with("| ") || line.find("| `") == std::string::npos) continue;
        std::vector<std::string> cells;
        for (std::size_t at = 1; at < line.size();) {
            const std::size_t bar = line.find(" |", at);
            if (bar == std::string::npos) break;
            cells.push_back(line.substr(at + 1, bar - at - 1));
            at = bar + 2;
        }
        if (cells.size() == 5 && cells[1].starts_with("`")) rows.push_back(cells);
    }
    return rows;
}

struct GuideCase {
    const char* file;
    const char* headings[2];                // per table, in export_Tables() order
    bool japanese;                          // meaning and unit compared too
};

const GuideCase kGuides[] = {
    {"README.ja.md", {"Rdata.csv（引退した力士、52列）", "Ydata.csv（歴代の優勝力士、5列）"}, true},
    {"README.md", {"Rdata.csv: retired wrestlers, 52 columns", "Ydata.csv: tournament champions, 5 columns"}, false},
};

TEST(TableDescriptions, TheGuidesAndTheWorkbooksDictionarySayWhatTheDescriptionsSay) {
#ifdef VELKART_SOURCE_DIR
    for (const GuideCase& guide : kGuides) {
        const std::string text = readText(std::string(VELKART_SOURCE_DIR) + "/" + guide.file);
        ASSERT_FALSE(text.empty()) << guide.file;
        ASSERT_EQ(export_Tables().size(), std::size(guide.headings));
        for (std::size_t t = 0; t < export_Tables().size(); ++t) {
            const TableDescription& table = *export_Tables()[t];
            SCOPED_TRACE(std::string(guide.file) + ", " + table.name);
            // The guides' dictionaries are of the CSV's columns.
            std::vector<const ColumnDescription*> csvColumns;
            for (const ColumnDescription& column : table.columns)
                if (column.inCsv) csvColumns.push_back(&column);
            const auto rows = dictionaryRows(text, guide.headings[t]);
            ASSERT_EQ(rows.size(), csvColumns.size());
            for (std::size_t c = 0; c < rows.size(); ++c) {
                const ColumnDescription& column = *csvColumns[c];
                EXPECT_EQ(rows[c][0], std::to_string(c + 1));
                // append, not operator+: optimising, g++ 12 warns falsely (-Wrestrict) inside that operator.
                EXPECT_EQ(rows[c][1], std::string("`").append(column.name).append("`"));
                // The Japanese guide's source text is the one the workbook's
                // dictionary sheet writes (tests/xlsx holds the sheet to that guide).
                const std::string source =
                    guide.japanese          ? export_ColumnSourceJa(column)
                    : column.derive == nullptr ? export_ColumnSource(column)
                                               : std::string("computed: ").append(export_ColumnSource(column));
                EXPECT_EQ(rows[c][4], source) << column.name;
                if (guide.japanese) {
                    EXPECT_EQ(rows[c][2], column.meaning) << column.name;
                    EXPECT_EQ(rows[c][3], column.unit) << column.name;
                }
            }
        }
    }
#else
    GTEST_SKIP() << "built without the source folder's path";
#endif
}

// A field outside its file's record would be read from the next record; a
// column named as an input must come earlier, or its value is not there yet.
TEST(TableDescriptions, EveryInputIsInsideItsRecordOrAnEarlierColumn) {
    for (const TableDescription* table : export_Tables()) {
        for (std::size_t c = 0; c < table->columns.size(); ++c) {
            const ColumnDescription& column = table->columns[c];
            SCOPED_TRACE(std::string(table->name) + "." + column.name);
            std::size_t inputs = 0;
            for (const ColumnInput& input : column.inputs) {
                if (input.column != nullptr) {
                    bool earlier = false;
                    for (std::size_t e = 0; e < c; ++e) earlier = earlier || std::string(table->columns[e].name) == input.column;
                    EXPECT_TRUE(earlier) << input.column;
                } else if (input.field.type != kFieldNone) {
                    const std::uint64_t size = input.field.type == kFieldInt8 ? 1 : 4;
                    EXPECT_LE(input.field.offset + size, export_InputFile(input.field.file).recordSize);
                    EXPECT_NE(std::find(table->inputs.begin(), table->inputs.end(), input.field.file), table->inputs.end());
                } else {
                    continue;
                }
                ++inputs;
            }
            EXPECT_EQ(inputs == 1 || column.derive != nullptr, true) << "a copied column copies one field";
            EXPECT_GE(inputs, 1u);
        }
    }
}

TEST(TableDescriptions, NamesAndTitlesAreUniqueWithinATable) {
    for (const TableDescription* table : export_Tables()) {
        for (std::size_t a = 0; a < table->columns.size(); ++a) {
            for (std::size_t b = a + 1; b < table->columns.size(); ++b) {
                EXPECT_STRNE(table->columns[a].name, table->columns[b].name);
                EXPECT_STRNE(table->columns[a].title, table->columns[b].title);
            }
        }
    }
}

// The records book, the page and the workbook find columns by role: each
// role a table's subject promises is there, in one column only, and no
// other role names two columns but the skills' kRoleAbility.
TEST(TableDescriptions, EveryRoleOfASubjectIsInExactlyOneColumn) {
    for (const TableDescription* table : export_Tables()) {
        SCOPED_TRACE(table->name);
        const std::span<const ColumnRole> promised = export_SubjectRoles(table->subject);
        EXPECT_FALSE(promised.empty()) << "every table's rows stand for something";
        for (ColumnRole role : promised) {
            const auto columns = std::count_if(table->columns.begin(), table->columns.end(),
                                               [role](const ColumnDescription& c) { return c.role == role; });
            EXPECT_EQ(columns, 1) << export_RoleName(role);
        }
        for (std::size_t a = 0; a < table->columns.size(); ++a) {
            for (std::size_t b = a + 1; b < table->columns.size(); ++b) {
                if (table->columns[a].role == kRoleNone || table->columns[a].role == kRoleAbility) continue;
                EXPECT_NE(table->columns[a].role, table->columns[b].role) << table->columns[a].name;
            }
        }
    }
}

// The page picks its columns by these keys: one each, short ASCII words.
TEST(TableDescriptions, EveryRoleHasAKeyOfItsOwn) {
    std::set<std::string> keys;
    for (int role = kRoleNone; role <= kRoleAbility; ++role) {
        const std::string key = export_RoleKey(static_cast<ColumnRole>(role));
        SCOPED_TRACE(export_RoleName(static_cast<ColumnRole>(role)));
        EXPECT_EQ(key.empty(), role == kRoleNone);
        EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
        EXPECT_TRUE(keys.insert(key).second) << key;
    }
}

// A wrestler's 37 attributes, 身長 to 左掬い投げ, are the abilities a view
// places him by; none of the columns before them is.
TEST(TableDescriptions, TheRetiredWrestlersAbilitiesAreHisThirtySevenAttributes) {
    std::vector<std::string> abilities;
    for (const ColumnDescription& column : kRdataTable.columns)
        if (export_IsAbility(column.role)) abilities.push_back(column.name);
    ASSERT_EQ(abilities.size(), 37u);
    EXPECT_EQ(abilities.front(), "sinchou");
    EXPECT_EQ(abilities.back(), "hidarisukuinage");
    const int first = export_ColumnIndex(kRdataTable.columns, "sinchou");
    EXPECT_EQ(export_ColumnIndex(kRdataTable.columns, "hidarisukuinage") - first, 36);
    EXPECT_EQ(kRdataTable.columns[static_cast<std::size_t>(export_RoleColumn(kRdataTable.columns, kRoleTechniqueCode))].name,
              std::string("tokui"));
    for (const ColumnDescription& column : kYdataTable.columns) EXPECT_FALSE(export_IsAbility(column.role)) << column.name;
}

// A one-column table whose only row is a text of `width` bytes.
std::string gWideText;
CellValue wideText(const std::int32_t*) {
    return CellValue{.kind = kValueText, .integer = 0, .ratio = 0, .text = gWideText.c_str()};
}
const ColumnDescription kWideColumns[] = {
    {"wide", "幅", "", "", kValueText, kRoleNone, {export_Field(kFileChampion, 0)}, wideText}};
const SaveFile kWideInputs[] = {kFileChampion};
const TableDescription kWideTable = {"Wide", "幅", "Wide.csv", kWideInputs, kWideColumns, {}, {}, nullptr};

TEST(CsvSink, ARowWiderThanTheBufferIsWrittenWhole) {
    auto game = fixture_EnterGame();
    fixture_WriteSlotFile(0, kFileChampion, fixture_Champion(1, 2, 3, 4, 5));
    for (std::size_t width : {std::size_t{16380}, std::size_t{16384}, std::size_t{50000}}) {
        SCOPED_TRACE(width);
        gWideText.assign(width, 'w');
        const ExportOutcome out = export_WriteCsv(kWideTable, 0, {"..", "Wide.csv"}, ExportProgress{});
        EXPECT_EQ(out.status, kExportFinished);
        EXPECT_EQ(out.rows, 1u);
        EXPECT_EQ(fixture_ReadFile("Wide.csv"), std::string("wide\r\n").append(gWideText).append("\r\n"));
    }
}

// The window's pump may run anything, another export too: the inner one
// must not take the outer one's read buffers or state.
TEST(CsvSink, AnExportInsideAnothersPumpLeavesBothWhole) {
    auto game = fixture_EnterGame();
    std::vector<Bytes> retired1, career1, retired2, career2;
    for (std::int32_t id = 0; id < 120; ++id) {
        retired1.push_back(fixture_Retired(id));
        career1.push_back(fixture_Career(id));
        retired2.push_back(fixture_Retired(1000 + id));
        career2.push_back(fixture_Career(1000 + id));
    }
    fixture_WriteSlotFile(1, kFileRetired, fixture_Concat(retired1));
    fixture_WriteSlotFile(1, kFileCareer, fixture_Concat(career1));
    fixture_WriteSlotFile(2, kFileRetired, fixture_Concat(retired2));
    fixture_WriteSlotFile(2, kFileCareer, fixture_Concat(career2));
    std::string expected1, expected2;
    for (std::int32_t id = 0; id < 120; ++id) {
        expected1 += fixture_ExpectedRow(id);
        expected2 += fixture_ExpectedRow(1000 + id);
    }

    struct Nested {
        int steps = 0;
        ExportOutcome inner;
    } nested;
    const ExportProgress outerProgress = {&nested, [](void* context, const ExportStep&) {
        Nested& run = *static_cast<Nested*>(context);
        // Well into the outer export's reading, once.
        if (++run.steps == 160) run.inner = export_WriteCsv(kRdataTable, 2, {"..", "inner.csv"}, ExportProgress{});
        return 0;
    }};
    const ExportOutcome outer = export_WriteCsv(kRdataTable, 1, {"..", "outer.csv"}, outerProgress);
    const ExportOutcome& inner = nested.inner;
    ASSERT_GE(nested.steps, 160);
    EXPECT_EQ(outer.status, kExportFinished);
    EXPECT_EQ(inner.status, kExportFinished);
    const std::string outerText = fixture_ReadFile("outer.csv"), innerText = fixture_ReadFile("inner.csv");
    EXPECT_EQ(outerText.substr(outerText.find("\r\n") + 2), expected1);
    EXPECT_EQ(innerText.substr(innerText.find("\r\n") + 2), expected2);
}

}  // namespace
