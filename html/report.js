"use strict";
// The report's tables in the browser: 100 rows a page, sorting on a column's
// header, a filter per column, a search by ID, and the count of the rows
// that match. The rows come from each table's JSON block; the first page is
// already in the document as plain HTML, drawn the same way. A wrestler's
// rows can be ticked to be compared. What the views (views.js, after this
// in the same script) share with the tables is in `velkart`. A text
// column's header may give its values' order (the game's order of the 型),
// which its sorting and its filter's list follow.
var velkart = (function () {
  var PAGE = 100;
  // The most wrestlers a comparison shows side by side.
  var COMPARE_MAX = 4;
  // The tables' own labels, in one place.
  var LABELS = {
    select: "比較", selectRow: "を比較に加える", compare: "比較", clearSelection: "選択を解除",
    selected: function (count) { return "比較に選んだ力士 " + count + " 人（" + COMPARE_MAX + " 人まで）"; },
    // What the ID search matched: IDs equal to a searched one, and IDs that only hold one as a part.
    searchMatches: function (terms, whole, parts) {
      var list = terms.join("・");
      return list + " と一致する ID が " + numberFormat.format(whole) + " 件、" + list + " を一部に含む ID が " +
        numberFormat.format(parts) + " 件";
    },
    searchExample: "例: 1012, 1023"
  };
  // The columns that stay in sight while a table scrolls sideways, by their header's role.
  var PINNED_ROLES = ["id", "year", "month"];
  var numberFormat = new Intl.NumberFormat("ja-JP");
  var words = readJson("view-words") || { routes: {}, types: [] };
  // The players' names for 番付 codes and 部屋IDs, by kind ("rank", "stable")
  // and code, each as the page shows it: "関脇（3）". Outside text: only ever shown as text.
  var names = readJson("names") || {};
  var tables = {};

  // A JSON block of the page by its id; null when the page has none.
  function readJson(id) {
    var block = document.getElementById(id);
    return block ? JSON.parse(block.textContent) : null;
  }

  function element(name, attributes, text) {
    var made = document.createElement(name);
    for (var key in attributes) made.setAttribute(key, attributes[key]);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // A cell's text, as the CSV writes the number: a ratio with six decimals.
  function cellText(kind, value) {
    if (kind === "ratio" && typeof value === "number") return (Object.is(value, -0) ? "-" : "") + value.toFixed(6);
    return String(value);
  }

  // A cell's value for sorting and ranges: a number, NaN for none.
  function cellKey(kind, value) {
    if (kind === "text") return value;
    if (typeof value === "number") return value;
    return value === "+INF" ? Infinity : value === "-INF" ? -Infinity : NaN;
  }

  // A code of `kind` ("rank", "stable") as the page shows it: with its name where the players gave one.
  function codeText(kind, code) {
    var named = names[kind], key = String(code);
    return named && Object.prototype.hasOwnProperty.call(named, key) ? String(named[key]) : key;
  }

  // The address of a view: "#力士/1012", "#比較/1012,1026".
  function routeHref(route, ids) {
    return "#" + words.routes[route] + "/" + ids.join(",");
  }

  // A link to the view of the wrestler or stable `id`, its text the ID (a stable's with its name).
  function routeLink(route, id) {
    return element("a", { href: routeHref(route, [id]) }, route === "stable" ? codeText("stable", id) : String(id));
  }

  // A cell of `column` for `value`: text as the table shows it, an ID as a link to its view.
  function cellElement(column, value) {
    var td = document.createElement("td");
    if (column.kind === "text") td.className = "t";
    if (column.role === "id") td.appendChild(routeLink("wrestler", value));
    else if (column.role === "stable") td.appendChild(routeLink("stable", value));
    else if (column.codes === "rank") td.textContent = codeText("rank", value);
    else td.textContent = cellText(column.kind, value);
    return td;
  }

  // A table's columns from its header: title, kind, filter, role (data-role), whether the views place a
  // wrestler by it (data-ability), `codes` (the kind of names its values take: "rank", "stable" or none),
  // and `at`, the value's place in a row.
  function columnsOf(table, retired) {
    return Array.prototype.map.call(table.tHead.rows[0].cells, function (th, at) {
      var role = th.dataset.role || "";
      return { title: th.textContent, kind: th.dataset.kind, filter: th.dataset.filter, name: th.dataset.name,
               role: retired ? role : "", ability: retired && th.dataset.ability !== undefined,
               codes: role === "rank" || role === "stable" ? role : "", at: at, th: th,
               order: th.dataset.order === undefined ? [] : JSON.parse(th.dataset.order) };
    });
  }

  // A text column's values in order: those its header orders first, in
  // that order, then any other as Japanese sorts it.
  function textOrder(column, values) {
    var place = new Map(column.order.map(function (value, index) { return [value, index]; }));
    return values.slice().sort(function (a, b) {
      var x = place.has(a) ? place.get(a) : place.size, y = place.has(b) ? place.get(b) : place.size;
      return x !== y ? x - y : a.localeCompare(b, "ja");
    });
  }

  // Each value of a text column of `rows` by its place in textOrder, worked
  // out once for the column.
  function textPlaces(column, rows) {
    if (!column.places) {
      var distinct = Array.from(new Set(rows.map(function (row) { return String(row[column.at]); })));
      column.places = new Map(textOrder(column, distinct).map(function (value, index) { return [value, index]; }));
    }
    return column.places;
  }

  // The order of `order` (row numbers into `rows`) by the value at `at`:
  // ascending, or descending, NaN last whichever way, ties in row order; a
  // text column by `places` (textPlaces) when given.
  function sortRows(rows, order, at, kind, descending, places) {
    var sign = descending ? -1 : 1;
    var keys = rows.map(function (row) { return places ? places.get(String(row[at])) : cellKey(kind, row[at]); });
    order.sort(function (a, b) {
      var x = keys[a], y = keys[b];
      var xNone = x !== x, yNone = y !== y;  // NaN: last, whichever way
      if (xNone || yNone) return xNone === yNone ? a - b : xNone ? 1 : -1;
      if (x < y) return -sign;
      if (x > y) return sign;
      return a - b;
    });
  }

  // Makes a <table> of `rows` page by page, sorted from its header, with a
  // pager and a count: `columns` as columnsOf gives them; `options.controls`
  // the element the pager goes into, `options.count` the count's,
  // `options.page` its rows a page (else 100), `options.select` true for a
  // column of boxes that tick wrestlers to compare, `options.drawn` true when
  // the document already shows the first page. Gives back what the caller's
  // filters need: `refresh` to show the rows a test keeps, and `place`.
  function makeTable(table, rows, columns, options) {
    var size = options.page || PAGE;
    var heads = columns.map(function (column) { return column.th; });
    var state = { sortColumn: -1, descending: false, page: 0, order: [], shown: [], matches: null, first: null };
    var pager = element("div", { "class": "pager" });
    var pageLabel = element("span", { "aria-live": "polite" });
    var pageInput = element("input", { type: "number", min: "1", value: "1", "aria-label": "ページ番号" });
    var buttons = {};
    var idColumn = columns.filter(function (column) { return column.role === "id"; })[0];
    var selection = options.select && idColumn ? { ids: [], label: element("span", { "aria-live": "polite" }) } : null;

    for (var i = 0; i < rows.length; ++i) state.order.push(i);

    // The rows the test keeps in the sort's order; those `state.first` picks
    // ahead of the others, each group still in that order.
    function refilter() {
      state.shown = state.matches ? state.order.filter(function (r) { return state.matches(rows[r]); }) : state.order.slice();
      if (state.first) {
        var ahead = [], behind = [];
        state.shown.forEach(function (r) { (state.first(rows[r]) ? ahead : behind).push(r); });
        state.shown = ahead.concat(behind);
      }
      state.page = 0;
    }

    function resort() {
      var c = state.sortColumn;
      var places = columns[c].kind === "text" ? textPlaces(columns[c], rows) : null;
      sortRows(rows, state.order, columns[c].at, columns[c].kind, state.descending, places);
      heads.forEach(function (th, index) {
        if (index === c) th.setAttribute("aria-sort", state.descending ? "descending" : "ascending");
        else th.removeAttribute("aria-sort");
      });
    }

    // The box that ticks a row's wrestler, as ticked and as free as the selection leaves it.
    function selectCell(row) {
      var value = row[idColumn.at], td = element("td", { "class": "select" });
      var box = element("input", { type: "checkbox", "aria-label": value + LABELS.selectRow, "data-id": String(value) });
      var at = selection.ids.indexOf(value);
      box.checked = at >= 0;
      box.disabled = at < 0 && selection.ids.length >= COMPARE_MAX;
      td.appendChild(box);
      return td;
    }

    // The columns at `options.pinned` (places in the header, the boxes'
    // column counted) stay at the box's left edge while it scrolls sideways:
    // each one's offset is the widths of the pinned ones before it, measured
    // again whenever the rows or a width change.
    var pinned = (options.pinned || []).map(function (c) { return c + (selection ? 1 : 0); });
    if (selection && pinned.length) pinned.unshift(0);
    function pin() {
      if (!pinned.length) return;
      var left = 0, lefts = pinned.map(function (place) {
        var at = left;
        left += table.tHead.rows[0].cells[place].getBoundingClientRect().width;
        return at + "px";
      });
      Array.prototype.forEach.call(table.rows, function (tr) {
        pinned.forEach(function (place, k) {
          var cell = tr.cells[place];
          if (!cell) return;
          cell.classList.add("pinned");
          cell.classList.toggle("pinned-last", k === pinned.length - 1);
          cell.style.left = lefts[k];
        });
      });
    }

    function drawRows(first, last) {
      var body = document.createElement("tbody");
      for (var r = first; r < last; ++r) {
        var row = rows[state.shown[r]], tr = document.createElement("tr");
        if (selection) tr.appendChild(selectCell(row));
        for (var c = 0; c < columns.length; ++c) tr.appendChild(cellElement(columns[c], row[columns[c].at]));
        body.appendChild(tr);
      }
      table.replaceChild(body, table.tBodies[0]);
    }

    // Draws the page of rows asked for; `rowsDrawn` false when the table
    // already shows it (the first page, as the document holds it).
    function draw(rowsDrawn) {
      var pages = Math.max(1, Math.ceil(state.shown.length / size));
      if (state.page >= pages) state.page = pages - 1;
      var first = state.page * size, last = Math.min(first + size, state.shown.length);
      if (rowsDrawn !== false) drawRows(first, last);
      pin();
      options.count.textContent = "該当 " + numberFormat.format(state.shown.length) + " 行（全 " +
        numberFormat.format(rows.length) + " 行）" +
        (last > first ? "・" + numberFormat.format(first + 1) + "〜" + numberFormat.format(last) + " 行目" : "");
      pageLabel.textContent = (state.page + 1) + " / " + pages + " ページ";
      pageInput.max = String(pages);
      pageInput.value = String(state.page + 1);
      buttons.first.disabled = buttons.previous.disabled = state.page === 0;
      buttons.next.disabled = buttons.last.disabled = state.page === pages - 1;
    }

    function goTo(page) {
      state.page = Math.max(0, page);
      draw();
    }

    // Sorting: a button in each header, so a click, Enter or Space sorts.
    heads.forEach(function (th, c) {
      var button = element("button", { type: "button", title: th.title }, th.textContent);
      th.textContent = "";
      th.appendChild(button);
      button.addEventListener("click", function () {
        state.descending = state.sortColumn === c ? !state.descending : columns[c].kind !== "text";
        state.sortColumn = c;
        resort();
        refilter();
        draw();
      });
    });

    [["first", "最初", function () { goTo(0); }], ["previous", "前へ", function () { goTo(state.page - 1); }],
     ["next", "次へ", function () { goTo(state.page + 1); }],
     ["last", "最後", function () { goTo(Math.ceil(state.shown.length / size) - 1); }]].forEach(function (spec) {
      var button = element("button", { type: "button", "data-page": spec[0] }, spec[1]);
      button.addEventListener("click", spec[2]);
      buttons[spec[0]] = button;
    });
    pageInput.addEventListener("change", function () { goTo(Number(pageInput.value) - 1 || 0); });
    pager.appendChild(buttons.first);
    pager.appendChild(buttons.previous);
    pager.appendChild(pageLabel);
    pager.appendChild(buttons.next);
    pager.appendChild(buttons.last);
    var jump = element("label", {}, "ページ ");
    jump.appendChild(pageInput);
    pager.appendChild(jump);
    options.controls.appendChild(pager);

    // The boxes that tick wrestlers, kept across pages, and the button that
    // opens their comparison once two are ticked.
    if (selection) {
      var headRow = table.tHead.rows[0];
      headRow.insertBefore(element("th", { scope: "col", "class": "select" }, LABELS.select), headRow.cells[0]);
      if (options.drawn) {
        Array.prototype.forEach.call(table.tBodies[0].rows, function (tr, r) { tr.insertBefore(selectCell(rows[r]), tr.cells[0]); });
      }
      var compare = element("button", { type: "button", "data-compare": "" }, LABELS.compare);
      var clear = element("button", { type: "button", "data-clear-selection": "" }, LABELS.clearSelection);
      var showSelection = function () {
        selection.label.textContent = LABELS.selected(selection.ids.length);
        compare.disabled = selection.ids.length < 2;
        clear.disabled = selection.ids.length === 0;
        table.querySelectorAll("td.select input").forEach(function (box) {
          box.disabled = !box.checked && selection.ids.length >= COMPARE_MAX;
        });
      };
      table.addEventListener("change", function (event) {
        var box = event.target;
        if (!box.matches || !box.matches("td.select input")) return;
        var value = Number(box.dataset.id), at = selection.ids.indexOf(value);
        if (box.checked && at < 0 && selection.ids.length < COMPARE_MAX) selection.ids.push(value);
        else if (!box.checked && at >= 0) selection.ids.splice(at, 1);
        box.checked = selection.ids.indexOf(value) >= 0;
        showSelection();
      });
      compare.addEventListener("click", function () {
        if (selection.ids.length >= 2) location.hash = routeHref("compare", selection.ids);
      });
      clear.addEventListener("click", function () {
        selection.ids = [];
        table.querySelectorAll("td.select input").forEach(function (box) { box.checked = false; });
        showSelection();
      });
      var group = element("div", { "class": "selection" });
      group.appendChild(selection.label);
      group.appendChild(compare);
      group.appendChild(clear);
      options.controls.appendChild(group);
      showSelection();
    }

    refilter();
    draw(options.drawn ? false : undefined);
    // A width known only once laid out (the page opened on a view) or changed by a font.
    if (pinned.length && window.ResizeObserver) {
      var watch = new ResizeObserver(pin);
      pinned.forEach(function (place) { watch.observe(table.tHead.rows[0].cells[place]); });
    }
    return {
      state: state,
      // Shows the rows `matches` keeps (null: all) from the first page, those
      // `first` picks (null: none) ahead of the others.
      refresh: function (matches, first) {
        state.matches = matches;
        state.first = first || null;
        refilter();
        draw();
      },
      // Where column `c` stands in the header, the boxes' column counted.
      place: function (c) { return c + (selection ? 1 : 0); }
    };
  }

  // The IDs a search box asks for, as the IME may type them: full-width
  // digits, spaces and commas (「１０１２、１０２３」) read as ASCII, the IDs
  // split at spaces and commas, each once.
  function searchTerms(text) {
    var ascii = text.replace(/[\uff10-\uff19]/g, function (digit) {
      return String.fromCharCode(digit.charCodeAt(0) - 0xfee0);
    }).replace(/[\uff0c\u3001\uff64]/g, ",").replace(/\u3000/g, " ");
    return ascii.split(/[\s,]+/).filter(function (term, at, terms) { return term !== "" && terms.indexOf(term) === at; });
  }

  // A table of the page: its rows from its JSON block, with a search by ID
  // and a filter per column on top of makeTable.
  function setUp(section) {
    var table = section.querySelector("table");
    var id = table.id;
    var rows = JSON.parse(document.getElementById(id + "-data").textContent);
    var retired = table.dataset.search !== undefined;
    var columns = columnsOf(table, retired);
    var searchColumn = table.dataset.search === undefined ? -1 : Number(table.dataset.search);
    var filterState = { search: [], filters: [] };
    var count = document.getElementById(id + "-count");
    var controls = element("div", { "class": "controls", role: "group",
      "aria-label": document.getElementById(id + "-heading").textContent + "の表示" });
    // With the players' names the first page is drawn again, the names beside its codes.
    var pinned = columns.filter(function (column) { return PINNED_ROLES.indexOf(column.th.dataset.role) >= 0; })
      .map(function (column) { return column.at; });
    var shown = makeTable(table, rows, columns, { controls: controls, count: count, pinned: pinned,
                                                  drawn: Object.keys(names).length === 0, select: retired });
    var searchStatus = element("span", { "class": "search-status", id: id + "-search-status", "aria-live": "polite" });

    // Whether a row's ID is one the search names whole.
    function searchedWhole(row) {
      return filterState.search.indexOf(String(row[searchColumn])) >= 0;
    }

    // Whether a row's ID holds one the search names, whole or as a part.
    function searched(row) {
      var value = String(row[searchColumn]);
      return filterState.search.some(function (term) { return value.indexOf(term) >= 0; });
    }

    function matches(row) {
      if (filterState.search.length && !searched(row)) return false;
      for (var c = 0; c < filterState.filters.length; ++c) {
        var filter = filterState.filters[c];
        if (!filter) continue;
        var key = cellKey(columns[c].kind, row[c]);
        if (filter.choice !== undefined) {
          if (cellText(columns[c].kind, row[c]) !== filter.choice) return false;
        } else if (filter.min !== null && !(key >= filter.min)) {
          return false;
        } else if (filter.max !== null && !(key <= filter.max)) {
          return false;
        }
      }
      return true;
    }

    // The rows the search and filters keep, or every row when none is set,
    // whole IDs first, and what the search matched said beside its box.
    function refresh() {
      var searching = filterState.search.length > 0;
      var any = searching || filterState.filters.some(function (filter) { return filter; });
      shown.refresh(any ? matches : null, searching ? searchedWhole : null);
      var whole = 0;
      if (searching) shown.state.shown.forEach(function (r) { if (searchedWhole(rows[r])) ++whole; });
      searchStatus.textContent = searching ?
        LABELS.searchMatches(filterState.search, whole, shown.state.shown.length - whole) : "";
    }

    var pending = 0;
    function later(action) {
      clearTimeout(pending);
      pending = setTimeout(function () { action(); refresh(); }, 150);
    }

    if (searchColumn >= 0) {
      var label = element("label", {}, columns[searchColumn].title + "で検索 ");
      var search = element("input", { type: "search", inputmode: "numeric", id: id + "-search",
                                      placeholder: LABELS.searchExample });
      search.addEventListener("input", function () { later(function () { filterState.search = searchTerms(search.value); }); });
      label.appendChild(search);
      var searchGroup = element("span", { "class": "search" });
      searchGroup.appendChild(label);
      searchGroup.appendChild(searchStatus);
      controls.insertBefore(searchGroup, controls.firstChild);
    }

    // A filter per column: a list of its values for a choice, else a range.
    // Each control's id ends with the column's place in the header.
    var filters = element("details", { "class": "filters" });
    filters.appendChild(element("summary", {}, "列で絞り込む"));
    var grid = element("div", { "class": "grid" });
    columns.forEach(function (column, c) {
      var box = element("fieldset", {});
      var place = shown.place(c);
      box.appendChild(element("legend", {}, column.title));
      if (column.filter === "choice") {
        var tally = new Map();
        rows.forEach(function (row) {
          var text = cellText(column.kind, row[c]);
          tally.set(text, (tally.get(text) || 0) + 1);
        });
        var values = column.kind === "text" ? textOrder(column, Array.from(tally.keys()))
          : Array.from(tally.keys()).sort(function (a, b) { return Number(a) - Number(b); });
        var select = element("select", { id: id + "-filter-" + place, "aria-label": column.title + "で絞り込む" });
        select.appendChild(element("option", { value: "" }, "すべて"));
        values.forEach(function (value) {
          var label = column.codes ? codeText(column.codes, value) : value;
          var option = element("option", {}, label + "（" + numberFormat.format(tally.get(value)) + "）");
          option.value = value;
          select.appendChild(option);
        });
        select.addEventListener("change", function () {
          filterState.filters[c] = select.value === "" ? undefined : { choice: select.value };
          refresh();
        });
        box.appendChild(select);
      } else {
        var low = element("input", { type: "number", step: "any", id: id + "-min-" + place, "aria-label": column.title + "の下限" });
        var high = element("input", { type: "number", step: "any", id: id + "-max-" + place, "aria-label": column.title + "の上限" });
        var update = function () {
          later(function () {
            var min = low.value === "" ? null : Number(low.value), max = high.value === "" ? null : Number(high.value);
            filterState.filters[c] = min === null && max === null ? undefined : { min: min, max: max };
          });
        };
        low.addEventListener("input", update);
        high.addEventListener("input", update);
        box.appendChild(low);
        box.appendChild(document.createTextNode(" 〜 "));
        box.appendChild(high);
      }
      grid.appendChild(box);
    });
    filters.appendChild(grid);
    var reset = element("button", { type: "button" }, "絞り込みを解除");
    reset.addEventListener("click", function () {
      filters.querySelectorAll("input, select").forEach(function (input) { input.value = ""; });
      if (searchColumn >= 0) document.getElementById(id + "-search").value = "";
      filterState.filters = [];
      filterState.search = [];
      refresh();
    });
    filters.appendChild(reset);

    section.insertBefore(controls, count);
    section.insertBefore(filters, count);
    tables[id] = { rows: rows, columns: columns };
  }

  document.querySelectorAll("section.table-section").forEach(setUp);
  // Every table is drawn and working from here: what scripts/bench-html times.
  performance.mark("velkart-tables-ready");

  return {
    words: words, tables: tables, numberFormat: numberFormat, element: element, cellText: cellText,
    cellKey: cellKey, cellElement: cellElement, codeText: codeText, routeHref: routeHref, routeLink: routeLink,
    sortRows: sortRows, makeTable: makeTable, COMPARE_MAX: COMPARE_MAX
  };
})();
