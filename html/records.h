// records.h - the records book as the page lays it out.
#pragma once

#include "export/records_book.h"
#include "html/page.h"
#include "html/writer.h"

// Writes the rankings, stables, champions' records and distributions, with
// their charts.
void html_WriteBook(HtmlWriter& out, const RecordsBook& book);
