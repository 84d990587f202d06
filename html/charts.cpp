// charts.cpp - bar, stacked bar and line charts as SVG, with a value axis
// of round steps over the range the records book chose.
#include "html/charts.h"

#include "export/book_words.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Turns a filled HtmlChart or HtmlGrid into a figure: an SVG drawn at fixed coordinates, then the
// same figures as an HTML table. html_Chart checks that there is something to draw, fixes the
// value range in a Plot and hands it to the axes and to the bars or lines, so ticks and marks
// share one scale. html_GridChart lays out its own cells but shares the opening, label thinning
// and axis titles. Some helpers leave an element open for a later one to close, so the order of
// calls is part of the markup. The plot area is 560 wide (640 - 64 - 16) and 216 high (300 - 28 -
// 56).
constexpr double kWidth = 640, kHeight = 300;
constexpr double kLeft = 64, kRight = 16, kTop = 28, kBottom = 56;
// Okabe and Ito's colours, told apart with any colour vision.
constexpr const char* kColours[] = {"#0072B2", "#E69F00", "#009E73", "#CC79A7",
                                    "#56B4E9", "#D55E00", "#F0E442", "#000000"};

// A round step (1, 2 or 5 times a power of ten) giving about five ticks over `span`.
double roundStep(double span) {
    // Written as !(span > 0) so that NaN is caught along with zero and negative spans; the
    // logarithm below needs a positive, finite number.
    if (!(span > 0) || !std::isfinite(span)) return 1;
    const double raw = span / 5;
    // The power of ten at or below the raw step, which leaves `scaled` between 1 and 10. A span of
    // 30 gives raw 6, power 1, scaled 6, so a step of 10; a span of 12 gives raw 2.4 and a step of
    // 5.
    const double power = std::pow(10, std::floor(std::log10(raw)));
    const double scaled = raw / power;
    return (scaled <= 1 ? 1 : scaled <= 2 ? 2 : scaled <= 5 ? 5 : 10) * power;
}

// Coordinates go out with one decimal, enough for a drawing 640 units wide.
void number(HtmlWriter& out, double value) {
    html_Raw(out, html_Number(value, 1));
}

// Every how many of `labels` a category axis `room` pixels long shows: at
// most `most` of them, and no more than fit side by side at the axes' font
// size (a Japanese character taken as one em, any other as 0.6).
std::size_t labelEvery(const std::vector<std::string>& labels, std::size_t most, double room) {
    constexpr double kFontSize = 11, kGap = 6;
    double widest = 0;
    // The widest label sets the spacing for all of them, since the labels shown are evenly spaced.
    for (const std::string& label : labels) {
        double width = 0;
        for (const char c : label) {
            const auto byte = static_cast<unsigned char>(c);
            // UTF-8 continuation bytes (0x80 to 0xBF) match neither branch, so a character of
            // several bytes is measured once, at its lead byte.
            if (byte < 0x80) width += 0.6 * kFontSize;
            else if (byte >= 0xC0) width += kFontSize;  // a lead byte: one character
        }
        widest = std::max(widest, width);
    }
    const std::size_t count = labels.size();
    // For 45 labels like "1990s" the widest is 5 * 6.6 = 33, so with the gap they need 45 * 39 =
    // 1755 units; over 560 that is 3.1, rounded up to every 4th.
    const auto fitting = static_cast<std::size_t>(std::ceil(static_cast<double>(count) * (widest + kGap) / room));
    // The stricter of the two limits wins: 45 labels with `most` 20 give (45 + 19) / 20 = 3, but
    // the 4 from the widths is used. The 1 keeps the callers' loops moving, as a step of 0 would
    // not end.
    return std::max<std::size_t>({1, (count + most - 1) / most, fitting});
}

// A fill or stroke of series `index`.
const char* colour(std::size_t index) {
    // Past the eighth series the colours start again from the first.
    return kColours[index % std::size(kColours)];
}

// Maps category indexes and values to SVG coordinates. It needs max > min, for the clamp and the
// division in y(), and html_Chart sees to that before any use.
struct Plot {
    double min, max;
    double x(std::size_t index, std::size_t count) const {
        // The middle of the category's band, not its edge: with 4 categories, index 0 lies at 64 +
        // 560 * 0.5 / 4 = 134. `count` must not be 0.
        return kLeft + (kWidth - kLeft - kRight) * (static_cast<double>(index) + 0.5) / static_cast<double>(count);
    }
    double y(double value) const {
        // Values beyond the axis are held at its end, so a mark cannot leave the plot.
        const double clamped = std::clamp(value, min, max);
        // SVG's y grows downwards, so the height is taken off the foot at 244: on an axis from 0
        // to 10, the value 5 lands at 244 - 108 = 136.
        return kHeight - kBottom - (kHeight - kTop - kBottom) * (clamped - min) / (max - min);
    }
};

// The two axes' titles, under the plot and above it, closing the axes'
// group: the same place on every chart of the page.
void writeAxisTitles(HtmlWriter& out, const std::string& across, const std::string& up) {
    // The middle of the plot area, (64 + 624) / 2 = 344, rather than of the whole drawing.
    html_Raw(out, "<text x=\"" + html_Number((kLeft + kWidth - kRight) / 2, 0) + "\" y=\"" +
                      html_Number(kHeight - 12, 0) + "\" text-anchor=\"middle\">");
    html_Text(out, across);
    html_Wrapped(out, "</text><text x=\"12\" y=\"" + html_Number(kTop - 10, 0) + "\">", up, "</text></g>");
}

void writeAxes(HtmlWriter& out, const HtmlChart& chart, const Plot& plot) {
    const double step = roundStep(plot.max - plot.min);
    // Just enough decimals to tell neighbouring ticks apart: a step of 0.5 needs 1, a step of 0.02
    // needs 2.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    // This group stays open until writeAxisTitles closes it.
    html_Raw(out, "<g class=\"axis\" font-size=\"11\" fill=\"#333\">");
    // Starts at the first multiple of the step inside the range: with min 7 and step 2, at 8. The
    // small slack at the top keeps the last tick when repeated addition has drifted just past max.
    for (double tick = std::ceil(plot.min / step) * step; tick <= plot.max + step * 1e-9; tick += step) {
        const double y = plot.y(tick);
        html_Raw(out,
                 "<line x1=\"" + html_Number(kLeft, 0) + "\" x2=\"" + html_Number(kWidth - kRight, 0) + "\" y1=\"");
        number(out, y);
        html_Raw(out, "\" y2=\"");
        number(out, y);
        html_Raw(out, "\" stroke=\"#ddd\"/><text x=\"" + html_Number(kLeft - 6, 0) + "\" y=\"");
        // Text is placed by its baseline, so 4 units down sets the label about level with its grid
        // line.
        number(out, y + 4);
        html_Raw(out, "\" text-anchor=\"end\">");
        // Adding up negative steps can end a hair off zero; such a tick is written as 0, not as
        // "-0".
        html_Raw(out, html_Number(std::fabs(tick) < step * 1e-9 ? 0 : tick, decimals));
        html_Raw(out, "</text>");
    }
    // Category labels, thinned to about twenty, fewer when they are long.
    const std::size_t count = chart.categories.size();
    const std::size_t every = labelEvery(chart.categories, 20, kWidth - kLeft - kRight);
    for (std::size_t i = 0; i < count; i += every) {
        html_Raw(out, "<text x=\"");
        number(out, plot.x(i, count));
        html_Wrapped(out, "\" y=\"" + html_Number(kHeight - kBottom + 16, 0) + "\" text-anchor=\"middle\">",
                     chart.categories[i], "</text>");
    }
    // The axis line lies at the foot of the plot, at min, even when the range holds zero further
    // up.
    html_Raw(out, "<line x1=\"" + html_Number(kLeft, 0) + "\" x2=\"" + html_Number(kWidth - kRight, 0) + "\" y1=\"");
    number(out, plot.y(plot.min));
    html_Raw(out, "\" y2=\"");
    number(out, plot.y(plot.min));
    html_Raw(out, "\" stroke=\"#333\"/>");
    writeAxisTitles(out, chart.categoryTitle, chart.valueTitle);
}

void writeBars(HtmlWriter& out, const HtmlChart& chart, const Plot& plot) {
    const std::size_t count = chart.categories.size();
    const double band = (kWidth - kLeft - kRight) / static_cast<double>(count);
    // Where the next bar of each category starts. With min 0 a category of 3 then 2 draws its
    // first bar from 0 to 3 and its second from 3 to 5, so series order is stacking order.
    std::vector<double> base(count, std::max(plot.min, 0.0));
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        html_Raw(out, "<g fill=\"");
        html_Raw(out, colour(s));
        html_Raw(out, "\">");
        for (std::size_t i = 0; i < count && i < chart.series[s].values.size(); ++i) {
            const double value = chart.series[s].values[i];
            // A gap must not reach `base`: adding NaN would spoil every later bar of that
            // category.
            if (!std::isfinite(value) || value == 0) continue;
            const double top = plot.y(base[i] + value), bottom = plot.y(base[i]);
            base[i] += value;
            html_Raw(out, "<rect x=\"");
            // A bar takes 80% of its band, centred, which leaves a tenth of the band free on
            // either side.
            number(out, plot.x(i, count) - band * 0.4);
            html_Raw(out, "\" y=\"");
            // A rect needs its upper edge and a height that is not negative; for a negative value
            // `top` lies below `bottom`, hence min and fabs.
            number(out, std::min(top, bottom));
            html_Raw(out, "\" width=\"");
            number(out, band * 0.8);
            html_Raw(out, "\" height=\"");
            number(out, std::fabs(bottom - top));
            html_Raw(out, "\"/>");
        }
        html_Raw(out, "</g>");
    }
}

void writeLines(HtmlWriter& out, const HtmlChart& chart, const Plot& plot) {
    const std::size_t count = chart.categories.size();
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        std::string points;
        for (std::size_t i = 0; i < count && i < chart.series[s].values.size(); ++i) {
            const double value = chart.series[s].values[i];
            // A gap adds no point, so the line runs straight from the value before it to the value
            // after it.
            if (!std::isfinite(value)) continue;
            points += html_Number(plot.x(i, count), 1) + "," + html_Number(plot.y(value), 1) + " ";
        }
        html_Raw(out, "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"");
        html_Raw(out, colour(s));
        html_Raw(out, "\" points=\"");
        html_Raw(out, points);
        html_Raw(out, "\"/>");
    }
}

// A key to the series of a stacked chart, along its top.
void writeLegend(HtmlWriter& out, const HtmlChart& chart) {
    // With a single series there is nothing to tell apart.
    if (chart.series.size() < 2) return;
    // Starts well to the right, leaving room for the value axis's title at the upper left.
    double x = kLeft + 120;
    html_Raw(out, "<g font-size=\"11\">");
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        html_Raw(out, "<rect x=\"");
        number(out, x);
        html_Raw(out, "\" y=\"8\" width=\"10\" height=\"10\" fill=\"");
        html_Raw(out, colour(s));
        html_Raw(out, "\"/><text x=\"");
        number(out, x + 13);
        html_Wrapped(out, "\" y=\"17\">", chart.series[s].name, "</text>");
        // size() counts bytes, so a Japanese character of three bytes moves the next key by 21
        // units, more than the 11 it needs.
        x += 24 + 7 * static_cast<double>(chart.series[s].name.size());
    }
    html_Raw(out, "</g>");
}

// Writes the table after the SVG has been closed; the figure around it stays open for html_Chart
// to end.
void writeNumbers(HtmlWriter& out, const HtmlChart& chart) {
    html_Wrapped(out, "<table class=\"numbers\"><caption>", export_NumbersCaption(chart.title),
                 "</caption><thead><tr><th scope=\"col\">");
    html_Text(out, chart.categoryTitle);
    html_Raw(out, "</th>");
    for (const HtmlSeries& series : chart.series) {
        html_Wrapped(out, "<th scope=\"col\">", series.name, "</th>");
    }
    html_Raw(out, "</tr></thead><tbody>\n");
    for (std::size_t i = 0; i < chart.categories.size(); ++i) {
        html_Wrapped(out, "<tr><th scope=\"row\">", chart.categories[i], "</th>");
        for (const HtmlSeries& series : chart.series) {
            html_Raw(out, "<td>");
            // A series shorter than the categories gets empty cells, while a value that is no
            // number shows as a dash from html_Number.
            html_Raw(out, i < series.values.size() ? html_Number(series.values[i], chart.decimals) : "");
            html_Raw(out, "</td>");
        }
        html_Raw(out, "</tr>\n");
    }
    html_Raw(out, "</tbody></table>");
}

// Opens a chart's figure and its SVG, titled and described for a screen
// reader as for the eye: every chart of the page starts the same way.
void openFigure(HtmlWriter& out, const std::string& id, const std::string& title, const std::string& description) {
    // Leaves both the figure and the svg open for the caller. `id` is put into attributes as it
    // stands, so it must be plain text, and unique, since aria-labelledby points to the ids built
    // from it.
    html_Raw(out, "<figure class=\"chart\"><figcaption>");
    html_Text(out, title);
    html_Raw(out, "</figcaption><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + html_Number(kWidth, 0) +
                      " " + html_Number(kHeight, 0) + "\" width=\"" + html_Number(kWidth, 0) + "\" height=\"" +
                      html_Number(kHeight, 0) + "\" role=\"img\" aria-labelledby=\"" + id + "-title " + id +
                      "-desc\" font-family=\"sans-serif\"><title id=\"" + id + "-title\">");
    html_Text(out, title);
    html_Wrapped(out, "</title><desc id=\"" + id + "-desc\">", description, "</desc>");
}

}  // namespace

std::string html_Number(double value, int decimals) {
    // Tested first, as to_chars would spell such values "nan" or "inf".
    if (!std::isfinite(value)) return "—";
    // The largest double has 309 digits before the point, so 400 leaves room for a sign, the point
    // and up to 89 decimals.
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
    return std::string(digits, end);
}

// `grid.counts` must hold rows * columns entries, one row after another; they are read by index
// with no check of the length.
void html_GridChart(HtmlWriter& out, const HtmlGrid& grid, const char* empty) {
    const std::size_t columns = grid.xLabels.size(), rows = grid.yLabels.size();
    std::uint64_t most = 0;
    for (std::uint64_t count : grid.counts) most = std::max(most, count);
    // With every count 0 there is nothing to shade, and `most` divides below.
    if (columns == 0 || rows == 0 || most == 0) {
        html_Wrapped(out, "<p class=\"empty\">", empty, "</p>\n");
        return;
    }
    const double cellWidth = (kWidth - kLeft - kRight) / static_cast<double>(columns);
    const double cellHeight = (kHeight - kTop - kBottom) / static_cast<double>(rows);
    openFigure(out, grid.id, grid.title, grid.description);
    html_Raw(out, "<g fill=\"#0072B2\">");
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < columns; ++x) {
            const std::uint64_t count = grid.counts[y * columns + x];
            // Empty cells are left undrawn. The others start at 0.12 opacity so that a single
            // count still shows: with a maximum of 50, a count of 1 gets 0.14 and a count of 50
            // gets 1.
            if (count == 0) continue;
            // The first y bin at the foot, as on any value axis.
            html_Raw(out, "<rect x=\"" + html_Number(kLeft + cellWidth * static_cast<double>(x), 1) + "\" y=\"" +
                              html_Number(kHeight - kBottom - cellHeight * static_cast<double>(y + 1), 1) +
                              "\" width=\"" + html_Number(cellWidth, 1) + "\" height=\"" + html_Number(cellHeight, 1) +
                              "\" fill-opacity=\"" +
                              html_Number(0.12 + 0.88 * static_cast<double>(count) / static_cast<double>(most), 2) +
                              "\"/>");
        }
    }
    // writeAxisTitles closes this second group, after the labels.
    html_Raw(out, "</g><g font-size=\"11\" fill=\"#333\">");
    // Each label under or beside the middle of its bin's cells.
    const std::size_t everyX = labelEvery(grid.xLabels, 10, kWidth - kLeft - kRight), everyY = (rows + 9) / 10;
    for (std::size_t x = 0; x < columns; x += everyX) {
        html_Raw(out, "<text x=\"" + html_Number(kLeft + cellWidth * (static_cast<double>(x) + 0.5), 1) + "\" y=\"" +
                          html_Number(kHeight - kBottom + 16, 0) + "\" text-anchor=\"middle\">");
        html_Text(out, grid.xLabels[x]);
        html_Raw(out, "</text>");
    }
    // Thinned by number alone, as these labels stand one above another: 25 rows give (25 + 9) / 10
    // = 3, so every third is shown.
    for (std::size_t y = 0; y < rows; y += everyY) {
        html_Raw(out, "<text x=\"" + html_Number(kLeft - 6, 0) + "\" y=\"" +
                          html_Number(kHeight - kBottom - cellHeight * (static_cast<double>(y) + 0.5) + 4, 1) +
                          "\" text-anchor=\"end\">");
        html_Text(out, grid.yLabels[y]);
        html_Raw(out, "</text>");
    }
    writeAxisTitles(out, grid.xTitle, grid.yTitle);
    html_Raw(out, "</svg>");
    // Its numbers: a row per y bin, a column per x bin.
    html_Wrapped(out, "<div class=\"table-wrap\"><table class=\"numbers\"><caption>",
                 export_GridNumbersCaption(grid.title, grid.yTitle, grid.xTitle), "</caption><thead><tr><td></td>");
    for (const std::string& label : grid.xLabels) {
        html_Wrapped(out, "<th scope=\"col\">", label, "</th>");
    }
    html_Raw(out, "</tr></thead><tbody>\n");
    // The table begins with the first y bin, so its rows run the opposite way to the drawing,
    // where that bin is at the foot.
    for (std::size_t y = 0; y < rows; ++y) {
        html_Wrapped(out, "<tr><th scope=\"row\">", grid.yLabels[y], "</th>");
        for (std::size_t x = 0; x < columns; ++x) {
            html_Raw(out, "<td>");
            html_Integer(out, static_cast<std::int64_t>(grid.counts[y * columns + x]));
            html_Raw(out, "</td>");
        }
        html_Raw(out, "</tr>\n");
    }
    html_Raw(out, "</tbody></table></div>");
    if (!grid.note.empty()) {
        html_Wrapped(out, "<p class=\"note\">", grid.note, "</p>");
    }
    html_Raw(out, "</figure>\n");
}

void html_Chart(HtmlWriter& out, const HtmlChart& chart, const char* empty) {
    // A chart of nothing but gaps (means of no value) has no data to draw either.
    const bool anyValue = std::any_of(chart.series.begin(), chart.series.end(), [](const HtmlSeries& series) {
        return std::any_of(series.values.begin(), series.values.end(), [](double value) { return std::isfinite(value); });
    });
    // This also keeps a category count of 0 away from the divisions in Plot::x and writeBars.
    if (chart.categories.empty() || !anyValue) {
        html_Wrapped(out, "<p class=\"empty\">", empty, "</p>\n");
        return;
    }
    // A copy of the range, so widening it leaves the caller's chart as it was.
    Plot plot{chart.min, chart.max};
    // An axis without height, such as 0 to 0, becomes 0 to 1, so Plot::y does not divide by zero.
    if (!(plot.max > plot.min)) plot.max = plot.min + 1;
    openFigure(out, chart.id, chart.title, chart.description);
    // The axes come first because SVG paints in order: bars and lines then cover the grid lines.
    writeAxes(out, chart, plot);
    if (chart.line)
        writeLines(out, chart, plot);
    else
        writeBars(out, chart, plot);
    writeLegend(out, chart);
    html_Raw(out, "</svg>");
    writeNumbers(out, chart);
    if (!chart.note.empty()) {
        html_Wrapped(out, "<p class=\"note\">", chart.note, "</p>");
    }
    html_Raw(out, "</figure>\n");
}
