// charts.h - charts drawn here as inline SVG, each with its title, a
// description a screen reader reads, and its numbers in a table beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "html/writer.h"

struct HtmlSeries {
    std::string name;
    std::vector<double> values;  // one per category
};

struct HtmlChart {
    std::string id;             // unique in the page
    std::string title;
    std::string description;    // what the chart shows, in a sentence
    std::string categoryTitle;  // the category axis
    std::string valueTitle;     // the value axis
    std::vector<std::string> categories = {};
    std::vector<HtmlSeries> series = {};  // stacked when more than one
    double min = 0, max = 1;    // the value axis; values beyond it are drawn to its end
    bool line = false;          // a line through the points instead of bars
    int decimals = 0;           // of the values in the table beside it
    std::string note = {};      // under the chart: points outside the axis, and the like
};

// The chart and its table, or `empty` as a line of text when it has no category.
void html_Chart(HtmlWriter& out, const HtmlChart& chart, const char* empty);
// `value` with `decimals` decimals (no separators); "—" for one that is no number.
std::string html_Number(double value, int decimals);

// Counts over two axes of bins: a shaded grid, darker for more.
struct HtmlGrid {
    std::string id, title, description;
    std::string xTitle, yTitle;
    std::vector<std::string> xLabels, yLabels;  // the bins, as export_BinLabel words them
    std::vector<std::uint64_t> counts;          // yLabels.size() rows of xLabels.size(), the first y first
    std::string note = {};
};

// The grid and its numbers, or `empty` as a line of text when it has no bin.
void html_GridChart(HtmlWriter& out, const HtmlGrid& grid, const char* empty);
