// xlsx_reference.cpp - the floor for the workbook: the same cells written
// with libxlsxwriter alone, from values already in memory. It reads the
// tables' CSV files first (not timed), then writes one sheet per file in
// constant-memory mode (a header row of strings, then each value as a number,
// the win ratio with a three-decimal format, every other text as a string)
// and prints the CPU milliseconds of that writing, the file's close included:
//
//   velkart_xlsx_reference OUT.xlsx Rdata.csv Ydata.csv
#include <xlsxwriter.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Cell {
    bool isNumber;
    bool isRatio;
    double number;
    std::string text;
};

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<Cell>> rows;
};

std::vector<std::string> splitLine(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(field);
    return fields;
}

Table readTable(const char* path) {
    Table table;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields = splitLine(line);
        if (table.header.empty()) {
            table.header = fields;
            continue;
        }
        std::vector<Cell> row;
        for (const std::string& field : fields) {
            Cell cell{false, false, 0, field};
            const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), cell.number);
            cell.isNumber = ec == std::errc{} && end == field.data() + field.size();
            cell.isRatio = cell.isNumber && field.find('.') != std::string::npos;
            row.push_back(cell);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.xlsx TABLE.csv...\n", argv[0]);
        return 2;
    }
    std::vector<Table> tables;
    for (int i = 2; i < argc; ++i) tables.push_back(readTable(argv[i]));

    const double start = cpuMs();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(argv[1], &options);
    lxw_format* ratio = workbook_add_format(book);
    format_set_num_format(ratio, "0.000");
    for (const Table& table : tables) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (lxw_col_t col = 0; col < table.header.size(); ++col)
            worksheet_write_string(sheet, 0, col, table.header[col].c_str(), nullptr);
        lxw_row_t r = 0;
        for (const std::vector<Cell>& row : table.rows) {
            ++r;
            for (lxw_col_t col = 0; col < row.size(); ++col) {
                const Cell& cell = row[col];
                if (cell.isNumber) worksheet_write_number(sheet, r, col, cell.number, cell.isRatio ? ratio : nullptr);
                else worksheet_write_string(sheet, r, col, cell.text.c_str(), nullptr);
            }
        }
    }
    const lxw_error closed = workbook_close(book);
    std::printf("%.1f\n", cpuMs() - start);
    return closed == LXW_NO_ERROR ? 0 : 1;
}
