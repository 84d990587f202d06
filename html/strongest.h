// strongest.h - 歴代最強 in the page: the part of the records book whose
// sliders and top block the page's script (strongest.js) draws from the
// retired wrestlers' rows, with the words and columns it takes.
#pragma once

#include "export/records_book.h"
#include "html/writer.h"

// Writes the part: its rules, a line for a reader without script, and the
// JSON block (id "strongest-words") of the measures, their default
// weights, where each finds its values in the retired wrestlers' rows (by
// column role), and the words the script shows.
void html_WriteStrongest(HtmlWriter& out, const RecordsBook& book);
