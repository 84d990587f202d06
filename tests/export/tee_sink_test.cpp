// tee_sink_test.cpp - the tee between a format's sink and the records
// book: the watcher sees exactly what the output took, and the output's
// answers, rows and errors are the tee's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/tee_sink.h"

namespace {

// An output that refuses its begin, or every row from the `refuseFrom`th
// (from 0) on, and a watcher that notes each call as a letter.
struct Calls {
    bool refuseBegin = false;
    std::size_t refuseFrom = 99;
    std::size_t offered = 0;
    std::string watched;
};

RowSink outputOf(Calls& calls) {
    return RowSink{
        .context = &calls,
        .begin = [](void* context, const TableDescription&, int& error) {
            error = static_cast<Calls*>(context)->refuseBegin ? 28 : 0;
            return error == 0;
        },
        .row = [](void* context, std::span<const CellValue>) {
            Calls& c = *static_cast<Calls*>(context);
            return c.offered++ < c.refuseFrom;
        },
        .finish = [](void* context, std::uint64_t& rows, int& error) {
            const Calls& c = *static_cast<Calls*>(context);
            rows = std::min(c.offered, c.refuseFrom);
            error = c.offered > c.refuseFrom ? 5 : 0;
            return error == 0;
        },
    };
}

RowWatcher watcherOf(Calls& calls) {
    return RowWatcher{
        .context = &calls,
        .begin = [](void* context, const TableDescription&) { static_cast<Calls*>(context)->watched += 'b'; },
        .row = [](void* context, std::span<const CellValue>) { static_cast<Calls*>(context)->watched += 'r'; },
        .finish = [](void* context) { static_cast<Calls*>(context)->watched += 'f'; },
    };
}

struct TeeCase {
    const char* name;
    bool refuseBegin;
    std::size_t refuseFrom;
    const char* watched;      // what the watcher was told
    std::vector<bool> taken;  // the tee's answer to each of three rows offered
    std::uint64_t rows;
    int error;
};

const TeeCase kCases[] = {
    {"every row taken", false, 99, "brrrf", {true, true, true}, 3, 0},
    {"the second row refused", false, 1, "brf", {true, false, false}, 1, 5},
    {"no output to begin", true, 99, "", {}, 0, 28},
};

TEST(TeeSink, TheWatcherSeesWhatTheOutputTookAndTheOutputAnswers) {
    const TableDescription table{.name = "T", .title = "", .fileName = "", .inputs = {}, .columns = {},
                                 .pairedBy = {}, .gate = {}, .passes = nullptr};
    for (const TeeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Calls calls{.refuseBegin = c.refuseBegin, .refuseFrom = c.refuseFrom, .offered = 0, .watched = ""};
        TeeSink tee{outputOf(calls), watcherOf(calls)};
        const RowSink sink = export_TeeSink(tee);
        int error = 0;
        const bool begun = sink.begin(sink.context, table, error);
        EXPECT_EQ(begun, !c.refuseBegin);
        std::vector<bool> taken;
        std::uint64_t rows = 0;
        if (begun) {
            for (int i = 0; i < 3; ++i) taken.push_back(sink.row(sink.context, {}));
            EXPECT_EQ(sink.finish(sink.context, rows, error), c.error == 0);
        }
        EXPECT_EQ(calls.watched, c.watched);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
