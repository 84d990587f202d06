// read_back_test.cpp - the workbook's read-back counting a sheet's rows, on
// a zip file made here whose rows start across two reads of the part, split
// at every byte.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "xlsx/read_back.h"

namespace fs = std::filesystem;

namespace {

// What the read-back takes from a part at each read.
constexpr std::size_t kRead = 1u << 16;

struct Part {
    std::string name;
    std::string text;
};

// Writes `parts`, deflated, into a new zip at `path`.
void writeZip(const fs::path& path, const std::vector<Part>& parts) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const Part& part : parts) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, part.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 1),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, part.text.data(), static_cast<unsigned>(part.text.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

std::uint64_t countOf(const std::string& text, const std::string& what) {
    std::uint64_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// A sheet with a row at the end of each of its first splits.size() reads:
// splits[k] bytes of that row's "<row " fall in read k, the rest in read
// k + 1 (0: the whole of it in the next read; 5: all of it in this one).
std::string sheetAcrossReads(const std::vector<std::size_t>& splits) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    for (std::size_t k = 0; k < splits.size(); ++k) {
        const std::size_t start = (k + 1) * kRead - splits[k];
        text.append(start - text.size(), ' ');
        text += "<row r=\"" + std::to_string(k + 2) + "\"><c><v>2</v></c></row>";
    }
    text += "<row r=\"9999\"/></sheetData></worksheet>\n";
    return text;
}

class ReadBack : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velkart-read-back-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// Every row is counted once, whichever read holds its start or however the
// start is split between two: a count off by one either way fails it.
TEST_F(ReadBack, RowsAreCountedOnceWhereverTwoReadsSplitTheirStart) {
    const std::string sheet = sheetAcrossReads({0, 1, 2, 3, 4, 5, 3});
    const std::uint64_t rows = countOf(sheet, "<row ");
    ASSERT_EQ(rows, 9u);
    const fs::path path = folder_ / "book.xlsx";
    writeZip(path, {{"[Content_Types].xml", "<Types></Types>"}, {"xl/worksheets/sheet1.xml", sheet}});

    std::string why;
    int error = -1;
    EXPECT_TRUE(xlsx_ReadBack(path.string(), {rows}, why, error)) << why;
    EXPECT_EQ(error, 0);
    for (std::uint64_t wrong : {rows - 1, rows + 1}) {
        SCOPED_TRACE(wrong);
        why.clear();
        EXPECT_FALSE(xlsx_ReadBack(path.string(), {wrong}, why, error));
        EXPECT_EQ(why, "xl/worksheets/sheet1.xml holds " + std::to_string(rows) + " rows instead of " +
                           std::to_string(wrong));
    }
}

}  // namespace
