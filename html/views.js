// views.js - the views inside the page, drawn by this script from the
// retired wrestlers' rows (velkart.tables, from report.js before it) and
// from the records book's own tables, never fetched: one wrestler
// (#力士/1012), one stable (#部屋/42) and up to four wrestlers side by side
// (#比較/1012,1026). The address's hash says which view shows, so a link
// opens one, back and forward move between them, and no route (or one the
// page does not know) shows the page as it is.
(function (v) {
  "use strict";
  // The views' labels, in one place; the routes' words and the 型 names come from the page (view-words).
  var TEXT = {
    back: "← 戻る", page: "記録のページへ", compareTitle: "力士の比較",
    unknown: function (what, id, table) {
      return what + "「" + id + "」は" + (table ? table + "の表" : "このページ") + "にありません。";
    },
    career: function (wins, losses, ratio) { return "通算 " + wins + "勝" + losses + "敗（勝率 " + ratio + "）"; },
    honours: "受賞", noHonours: "受賞はありません。",
    rankings: "記録集のランキング", place: function (title, place) { return title + " " + place + "位"; },
    noPlace: "記録集のランキングには載っていません。",
    abilities: "能力", ability: "能力", value: "値", percentile: "パーセンタイル", typeMean: "型の平均",
    bar: "グラフ",
    abilitiesNote: "パーセンタイル: この保存スロットの引退力士のうち値が下回る人の割合" +
      "（同じ値の人は半分と数えます）。グラフは濃い棒が本人、薄い棒が同じ型の力士の平均です。",
    values: function (table) { return table + "の表の値"; },
    stable: "所属部屋", compareBest: function (id) { return "部屋で優勝回数が最も多い力士（" + id + "）と比較"; },
    compareNext: function (id) { return "部屋で優勝回数が次に多い力士（" + id + "）と比較"; },
    alone: "部屋にほかの力士はいないので、比べる相手はいません。",
    stableRow: function (table) { return table + "の値"; },
    roster: "所属力士", typeMix: "型の内訳",
    typeMixDescription: "この部屋の力士を型ごとに数えた横棒グラフ。",
    people: function (count) { return count + " 人"; },
    best: "ランキングの項目ごとの部屋の一番", measure: "項目", noBest: "該当なし",
    tooMany: function (most) { return "比べられるのは " + most + " 人までです。最初の " + most + " 人を表示しています。"; },
    someUnknown: function (what, ids, table) {
      return "次の" + what + "は" + (table ? table + "の表" : "このページ") + "にありません: " + ids.join("、");
    },
    highest: "（最高）"
  };
  // The book's rankings, in its order, by what each ranks (the page's
  // ranking-measures block): its title and block, the roles of the columns
  // it takes and how they make its value, whom it takes and which way it runs.
  var measuresBlock = document.getElementById("ranking-measures");
  var MEASURES = measuresBlock ? JSON.parse(measuresBlock.textContent) : [];
  // Rows of a comparison with no highest value to mark: names and codes.
  var UNRANKED = { id: true, stable: true, rank: true, technique: true, stance: true };
  var SVG = "http://www.w3.org/2000/svg";
  // Rows a page of a stable's roster shows: fewer than the main table's, so the view is drawn at once.
  var ROSTER_PAGE = 50;

  var element = v.element, words = v.words;
  var data = v.tables.retired || { rows: [], columns: [] };
  var rows = data.rows, columns = data.columns;
  var byRole = {};
  columns.forEach(function (column) { if (column.role && !byRole[column.role]) byRole[column.role] = column; });
  var abilities = columns.filter(function (column) { return column.ability; });
  var routeKinds = Object.create(null);
  Object.keys(words.routes).forEach(function (kind) { routeKinds[words.routes[kind]] = kind; });
  var main = document.querySelector("main");
  var pageTitle = document.title;
  var retiredHeading = document.getElementById("retired-heading");
  var tableTitle = retiredHeading ? retiredHeading.textContent : "";
  var idTitle = byRole.id ? byRole.id.title : words.routes.wrestler + "ID";
  var stableTitle = byRole.stable ? byRole.stable.title : words.routes.stable + "ID";

  // What the views look up, each made when first needed: rows by 力士ID, the
  // book's ranking places by 力士ID, 部屋別's rows by 部屋ID, the abilities' columns.
  var idIndex = null, places = null, stableRows = null, stats = null;
  var shown = { key: null, depth: -1 }, viewElement = null, depth = -1;

  // An SVG element, as `element` makes an HTML one: the charts the views draw themselves.
  function svgElement(name, attributes, text) {
    var made = document.createElementNS(SVG, name);
    for (var key in attributes) made.setAttribute(key, attributes[key]);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // A route from a hash: "#力士/1012" percent-encoded as a browser does it, or raw.
  function parseRoute(hash) {
    var text = hash.charAt(0) === "#" ? hash.slice(1) : hash;
    try {
      text = decodeURIComponent(text);
    } catch (error) {
      // Not percent-encoded: taken as it is.
    }
    var slash = text.indexOf("/");
    var kind = slash < 0 ? undefined : routeKinds[text.slice(0, slash)];
    if (!kind) return null;
    var ids = text.slice(slash + 1).split(",").map(function (id) { return id.trim(); });
    return { kind: kind, ids: ids, key: kind + "/" + ids.join(",") };
  }

  // An ID's number from a route's text; null when it is none.
  function idOf(text) {
    return /^-?\d{1,10}$/.test(text) ? Number(text) : null;
  }

  // The retired table's row of wrestler `id` (the first, should a damaged file repeat him); null: none.
  function rowOf(id) {
    if (!idIndex) {
      idIndex = new Map();
      if (byRole.id) {
        for (var r = 0; r < rows.length; ++r) {
          var key = rows[r][byRole.id.at];
          if (!idIndex.has(key)) idIndex.set(key, r);
        }
      }
    }
    var at = id === null ? undefined : idIndex.get(id);
    return at === undefined ? null : rows[at];
  }

  // A row's value in the column of `role`; undefined when the table has no such column.
  function valueOf(row, role) {
    return byRole[role] ? row[byRole[role].at] : undefined;
  }

  // The text of a book's heading without its note (<small>).
  function headingText(heading) {
    return heading && heading.firstChild ? heading.firstChild.textContent.trim() : "";
  }

  // Each wrestler's places in the book's rankings, read from its tables.
  function rankingPlaces() {
    if (places) return places;
    places = new Map();
    document.querySelectorAll("#rankings .ranking-block").forEach(function (block) {
      var title = headingText(block.querySelector("h3, h4"));
      block.querySelectorAll("tbody tr").forEach(function (tr) {
        var link = tr.querySelector("a[href]");
        var route = link && parseRoute(link.getAttribute("href"));
        if (!route || route.kind !== "wrestler") return;
        var id = idOf(route.ids[0]);
        if (!places.has(id)) places.set(id, []);
        places.get(id).push({ href: "#" + block.id, title: title, place: tr.cells[0].textContent });
      });
    });
    return places;
  }

  // 部屋別's header and its rows by 部屋ID, read from the book.
  function stableTable() {
    if (stableRows) return stableRows;
    stableRows = { titles: [], rows: new Map() };
    var table = document.getElementById("stables-table");
    if (!table) return stableRows;
    stableRows.titles = Array.prototype.map.call(table.tHead.rows[0].cells, function (th) { return th.textContent; });
    Array.prototype.forEach.call(table.tBodies[0].rows, function (tr) {
      var link = tr.cells[0].querySelector("a[href]");
      var route = link && parseRoute(link.getAttribute("href"));
      if (route && route.kind === "stable") stableRows.rows.set(idOf(route.ids[0]), tr);
    });
    return stableRows;
  }

  // The abilities by column, each column's smallest and largest value, and
  // each 型's sums, in one pass over the rows.
  function abilityStats() {
    if (stats) return stats;
    var n = rows.length, count = abilities.length, typeAt = byRole.stance ? byRole.stance.at : -1;
    var values = [], low = new Float64Array(count).fill(Infinity), high = new Float64Array(count).fill(-Infinity);
    var types = new Map(), a;
    for (a = 0; a < count; ++a) values.push(new Float64Array(n));
    for (var r = 0; r < n; ++r) {
      var row = rows[r], type = typeAt >= 0 ? types.get(row[typeAt]) : undefined;
      if (typeAt >= 0 && type === undefined) {
        type = { sums: new Float64Array(count), count: 0 };
        types.set(row[typeAt], type);
      }
      if (type) ++type.count;
      for (a = 0; a < count; ++a) {
        var x = row[abilities[a].at];
        values[a][r] = x;
        if (type) type.sums[a] += x;
        if (x < low[a]) low[a] = x;
        if (x > high[a]) high[a] = x;
      }
    }
    stats = { values: values, low: low, high: high, types: types };
    return stats;
  }

  // The share of the slot's wrestlers below `x` in ability `a`, those equal counted half, in percent.
  function percentile(a, x) {
    var values = stats.values[a], below = 0, equal = 0;
    for (var r = 0; r < values.length; ++r) {
      if (values[r] < x) ++below;
      else if (values[r] === x) ++equal;
    }
    return values.length ? Math.round(100 * (below + equal / 2) / values.length) : 0;
  }

  // Bars of `values` on ability `a`'s scale over the slot, from 0 or its smallest value.
  function abilityBars(a, values, classes) {
    var low = Math.min(0, stats.low[a]), high = Math.max(stats.high[a], low + 1);
    var svg = svgElement("svg", { viewBox: "0 0 100 " + 9 * values.length, preserveAspectRatio: "none",
                                  "aria-hidden": "true", focusable: "false" });
    values.forEach(function (x, i) {
      var width = isFinite(x) ? Math.max(0, Math.min(100, 100 * (x - low) / (high - low))) : 0;
      svg.appendChild(svgElement("rect", { x: "0", y: String(9 * i + 1), width: width.toFixed(1), height: "7",
                                           "class": classes[i] }));
    });
    return svg;
  }

  // 勝率 as a career line writes it: ".806", "1.000"; "—" for none.
  function shortRatio(value) {
    if (typeof value !== "number" || !isFinite(value)) return "—";
    return value.toFixed(3).replace(/^(-?)0\./, "$1.");
  }

  // A <ul> of texts or elements, for the short lists a view shows as one line.
  function list(items, className) {
    var made = element("ul", { "class": className });
    items.forEach(function (item) {
      var li = element("li");
      if (typeof item === "string") li.textContent = item;
      else li.appendChild(item);
      made.appendChild(li);
    });
    return made;
  }

  // A table in a box of its own that scrolls sideways, so that a narrow screen keeps its width.
  function wrap(table, label) {
    var box = element("div", { "class": "table-wrap", role: "region", tabindex: "0", "aria-label": label });
    box.appendChild(table);
    return box;
  }

  // A view's container, with its way back and its heading.
  function viewSection(kind, heading) {
    var section = element("section", { "class": "view", id: "view", "data-view": kind, "aria-labelledby": "view-heading" });
    var nav = element("nav", { "class": "view-nav" });
    var back = element("a", { href: "#contents", "data-back": "" }, TEXT.back);
    back.addEventListener("click", function (event) {
      if (depth > 0) {
        event.preventDefault();
        history.back();
      }
    });
    nav.appendChild(back);
    nav.appendChild(element("a", { href: "#contents" }, TEXT.page));
    section.appendChild(nav);
    section.appendChild(element("h2", { id: "view-heading", tabindex: "-1" }, heading));
    return section;
  }

  // The one line a view shows for an ID the page does not hold.
  function unknown(section, what, id) {
    section.appendChild(element("p", { "class": "unknown", role: "status" }, TEXT.unknown(what, id, tableTitle)));
    return section;
  }

  // A part's heading within a view.
  function heading3(section, text) {
    section.appendChild(element("h3", {}, text));
  }

  // Every value of a row, titled as the table's columns are.
  function valueList(row) {
    var dl = element("dl", { "class": "values" });
    columns.forEach(function (column) {
      var pair = element("div");
      pair.appendChild(element("dt", {}, column.title));
      var dd = element("dd");
      var cell = v.cellElement(column, row[column.at]);
      while (cell.firstChild) dd.appendChild(cell.firstChild);
      pair.appendChild(dd);
      dl.appendChild(pair);
    });
    return dl;
  }

  // The stable's wrestlers, as rows of the retired table.
  function rosterOf(stableId) {
    var roster = [];
    if (!byRole.stable) return roster;
    var at = byRole.stable.at;
    for (var r = 0; r < rows.length; ++r) if (rows[r][at] === stableId) roster.push(rows[r]);
    return roster;
  }

  // The wrestler of `roster` with the most 優勝, the lowest 力士ID on a tie; `except` left out.
  function mostChampionships(roster, except) {
    var best = null;
    roster.forEach(function (row) {
      var id = valueOf(row, "id");
      if (id === except) return;
      var count = valueOf(row, "championships");
      if (!best || count > valueOf(best, "championships") ||
          (count === valueOf(best, "championships") && id < valueOf(best, "id"))) best = row;
    });
    return best;
  }

  // A wrestler's view: what the table says of him and where he stands among the others.
  function drawWrestler(route) {
    var text = route.ids.join(","), id = route.ids.length === 1 ? idOf(text) : null;
    var section = viewSection("wrestler", idTitle + " " + text);
    var row = rowOf(id);
    if (!row) return unknown(section, idTitle, text);

    section.appendChild(element("p", { "class": "career" },
      TEXT.career(valueOf(row, "wins"), valueOf(row, "losses"), shortRatio(valueOf(row, "ratio")))));

    // His stable, and a comparison with its best wrestler by 優勝回数 (the next best when that is he).
    var stableId = valueOf(row, "stable");
    var links = element("p", { "class": "view-links" });
    links.appendChild(document.createTextNode(TEXT.stable + " "));
    links.appendChild(v.routeLink("stable", stableId));
    links.appendChild(document.createTextNode(" "));
    var roster = rosterOf(stableId), best = mostChampionships(roster, null);
    var partner = best && valueOf(best, "id") !== id ? best : mostChampionships(roster, id);
    if (partner) {
      var partnerId = valueOf(partner, "id");
      links.appendChild(element("a", { href: v.routeHref("compare", [id, partnerId]), "data-compare-best": "" },
        partner === best ? TEXT.compareBest(partnerId) : TEXT.compareNext(partnerId)));
    } else {
      links.appendChild(element("span", {}, TEXT.alone));
    }
    section.appendChild(links);

    heading3(section, TEXT.honours);
    var honours = ["championships", "goldStars", "prizeShukun", "prizeKantou", "prizeGinou"].filter(function (role) {
      return byRole[role] && valueOf(row, role) !== 0;
    }).map(function (role) { return byRole[role].title + " " + valueOf(row, role); });
    section.appendChild(honours.length ? list(honours, "honours") : element("p", { "class": "empty" }, TEXT.noHonours));

    heading3(section, TEXT.rankings);
    var mine = rankingPlaces().get(id) || [];
    section.appendChild(mine.length ? list(mine.map(function (place) {
      return element("a", { href: place.href }, TEXT.place(place.title, place.place));
    }), "places") : element("p", { "class": "empty" }, TEXT.noPlace));

    if (abilities.length) section.appendChild(abilityTable(row));

    heading3(section, TEXT.values(tableTitle));
    section.appendChild(valueList(row));
    return section;
  }

  // Each ability: his value, his percentile, his 型's mean, and the two as bars.
  function abilityTable(row) {
    abilityStats();
    var part = element("div", { "class": "abilities" });
    part.appendChild(element("h3", {}, TEXT.abilities));
    part.appendChild(element("p", { "class": "note" }, TEXT.abilitiesNote));
    var table = element("table", { "class": "abilities" });
    var head = element("tr");
    [TEXT.ability, TEXT.value, TEXT.percentile, TEXT.typeMean, TEXT.bar].forEach(function (title) {
      head.appendChild(element("th", { scope: "col" }, title));
    });
    table.appendChild(element("thead")).appendChild(head);
    var body = table.appendChild(element("tbody"));
    var type = stats.types.get(valueOf(row, "stance"));
    abilities.forEach(function (column, a) {
      var x = row[column.at], mean = type && type.count ? type.sums[a] / type.count : NaN;
      var tr = element("tr", { "data-name": column.name || "" });
      tr.appendChild(element("th", { scope: "row" }, column.title));
      tr.appendChild(element("td", {}, v.cellText(column.kind, x)));
      tr.appendChild(element("td", {}, String(percentile(a, x))));
      tr.appendChild(element("td", {}, isFinite(mean) ? mean.toFixed(1) : "—"));
      var bars = element("td", { "class": "bar" });
      bars.appendChild(abilityBars(a, [x, mean], ["own", "type"]));
      tr.appendChild(bars);
      body.appendChild(tr);
    });
    part.appendChild(wrap(table, TEXT.abilities));
    return part;
  }

  // The best of `roster` by a ranking's measure, by the book's rules: of
  // those it takes, the first by its value (a count or sum above 0; 勝率 a
  // number, with enough bouts; a measure any value), the lowest 力士ID on a tie.
  function bestBy(roster, measure) {
    var best = null, bestValue = 0, sign = measure.lowestFirst ? -1 : 1, takes = measure.wrestlers;
    var at = measure.roles.map(function (role) { return byRole[role] ? byRole[role].at : -1; });
    var takesAt = takes ? (byRole[takes.role] ? byRole[takes.role].at : -1) : 0;
    if (!at.length || at.indexOf(-1) >= 0 || takesAt < 0) return null;
    roster.forEach(function (row) {
      if (takes && ((takes.min !== undefined && !(row[takesAt] >= takes.min)) ||
                    (takes.max !== undefined && !(row[takesAt] <= takes.max)))) return;
      var value = 0;
      if (measure.ranked === "ratio") {
        var bouts = (row[at[1]] + row[at[2]]) | 0;
        value = row[at[0]];
        if (bouts < measure.minimumBouts || typeof value !== "number" || !isFinite(value)) return;
      } else if (measure.ranked === "sum") {
        at.forEach(function (column) { value += row[column]; });
        if (!(value > 0)) return;
      } else {
        value = row[at[0]];
        if (measure.ranked === "count" && !(value > 0)) return;
      }
      var id = valueOf(row, "id");
      if (!best || sign * value > sign * bestValue || (value === bestValue && id < valueOf(best, "id"))) {
        best = row;
        bestValue = value;
      }
    });
    return best ? { row: best, value: bestValue } : null;
  }

  // A stable's view: its row of 部屋別, its 型 mix, its best wrestlers and its roster.
  function drawStable(route) {
    var text = route.ids.join(","), id = route.ids.length === 1 ? idOf(text) : null;
    var section = viewSection("stable", stableTitle + " " + (id === null ? text : v.codeText("stable", id)));
    var roster = id === null ? [] : rosterOf(id);
    if (!roster.length) return unknown(section, stableTitle, text);

    // 部屋別's row of it, as the book shows it.
    var book = stableTable(), tr = book.rows.get(id);
    if (tr) {
      var bookHeading = document.getElementById("stables-heading");
      heading3(section, TEXT.stableRow(bookHeading ? headingText(bookHeading) : ""));
      var dl = element("dl", { "class": "values stable-row" });
      Array.prototype.forEach.call(tr.cells, function (td, c) {
        var pair = element("div");
        pair.appendChild(element("dt", {}, book.titles[c] || ""));
        var dd = element("dd");
        Array.prototype.forEach.call(td.childNodes, function (node) { dd.appendChild(node.cloneNode(true)); });
        pair.appendChild(dd);
        dl.appendChild(pair);
      });
      section.appendChild(dl);
    }

    section.appendChild(typeMix(roster));
    section.appendChild(bestTable(roster));
    section.appendChild(rosterTable(roster));
    return section;
  }

  // The roster, sorted and paged as the main table is, each row linked by its 力士ID.
  function rosterTable(roster) {
    var part = element("div", { "class": "roster", id: "roster-section" });
    part.appendChild(element("h3", { id: "roster-heading" }, TEXT.roster));
    var controls = element("div", { "class": "controls", role: "group", "aria-label": TEXT.roster });
    var count = element("p", { "class": "count", id: "roster-count", "aria-live": "polite" });
    var table = element("table", { id: "roster", "aria-labelledby": "roster-heading" });
    var head = element("tr");
    var shownColumns = columns.filter(function (column) { return !column.ability && column.role !== "stable"; })
      .map(function (column) {
        var th = element("th", { scope: "col", "data-kind": column.kind, "data-name": column.name || "",
                                  title: column.th.title }, column.title);
        head.appendChild(th);
        return { title: column.title, kind: column.kind, role: column.role, codes: column.codes, name: column.name,
                 at: column.at, th: th };
      });
    table.appendChild(element("thead")).appendChild(head);
    table.appendChild(element("tbody"));
    part.appendChild(controls);
    part.appendChild(count);
    part.appendChild(wrap(table, TEXT.roster));
    v.makeTable(table, roster, shownColumns, { controls: controls, count: count, page: ROSTER_PAGE });
    return part;
  }

  // How many of the roster hold each 型, in the game's order, as bars.
  function typeMix(roster) {
    var part = element("div", { "class": "type-mix" });
    part.appendChild(element("h3", { id: "type-mix-heading" }, TEXT.typeMix));
    var counts = new Map();
    words.types.forEach(function (type) { counts.set(type, 0); });
    roster.forEach(function (row) {
      var type = valueOf(row, "stance");
      counts.set(type, (counts.get(type) || 0) + 1);
    });
    var most = Math.max.apply(null, Array.from(counts.values()).concat([1]));
    var line = 26, width = 360, left = 84, right = 64;
    var svg = svgElement("svg", { viewBox: "0 0 " + width + " " + line * counts.size, width: String(width),
                                  height: String(line * counts.size), role: "img",
                                  "aria-labelledby": "type-mix-title type-mix-desc" });
    svg.appendChild(svgElement("title", { id: "type-mix-title" }, TEXT.typeMix));
    svg.appendChild(svgElement("desc", { id: "type-mix-desc" }, TEXT.typeMixDescription));
    var i = 0;
    counts.forEach(function (count, type) {
      var y = i++ * line;
      svg.appendChild(svgElement("text", { x: String(left - 6), y: String(y + 17), "text-anchor": "end" }, String(type)));
      var length = (width - left - right) * count / most;
      svg.appendChild(svgElement("rect", { x: String(left), y: String(y + 5), width: length.toFixed(1), height: "15",
                                           "class": "own", "data-type": String(type), "data-count": String(count) }));
      svg.appendChild(svgElement("text", { x: (left + length + 6).toFixed(1), y: String(y + 17) }, TEXT.people(count)));
    });
    part.appendChild(svg);
    return part;
  }

  // The roster's best by each of the book's rankings, titled as the book titles them.
  function bestTable(roster) {
    var part = element("div", { "class": "stable-best" });
    part.appendChild(element("h3", {}, TEXT.best));
    var table = element("table", { "class": "book" });
    var head = element("tr");
    [TEXT.measure, idTitle, TEXT.value].forEach(function (title) { head.appendChild(element("th", { scope: "col" }, title)); });
    table.appendChild(element("thead")).appendChild(head);
    var body = table.appendChild(element("tbody"));
    MEASURES.forEach(function (measure) {
      var first = byRole[measure.roles[0]];
      if (!first) return;
      var tr = element("tr", { "data-block": measure.block });
      tr.appendChild(element("th", { scope: "row" }, measure.title));
      var best = bestBy(roster, measure);
      if (best) {
        tr.appendChild(v.cellElement(byRole.id, valueOf(best.row, "id")));
        tr.appendChild(element("td", {}, v.cellText(measure.ranked === "ratio" ? "ratio" : "int", best.value)));
      } else {
        tr.appendChild(element("td", { "class": "t", colspan: "2" }, TEXT.noBest));
      }
      body.appendChild(tr);
    });
    part.appendChild(wrap(table, TEXT.best));
    return part;
  }

  // Up to COMPARE_MAX wrestlers side by side, the highest value of each row marked.
  function drawCompare(route) {
    var section = viewSection("compare", TEXT.compareTitle);
    var ids = [], missing = [];
    route.ids.forEach(function (text) {
      var id = idOf(text);
      if (id !== null && rowOf(id)) {
        if (ids.indexOf(id) < 0) ids.push(id);
      } else if (text !== "") {
        missing.push(text);
      }
    });
    if (missing.length) {
      section.appendChild(element("p", { "class": "unknown", role: "status" },
        TEXT.someUnknown(idTitle, missing, tableTitle)));
    }
    if (!ids.length) return missing.length ? section : unknown(section, idTitle, route.ids.join(","));
    if (ids.length > v.COMPARE_MAX) {
      section.appendChild(element("p", { "class": "note" }, TEXT.tooMany(v.COMPARE_MAX)));
      ids = ids.slice(0, v.COMPARE_MAX);
    }
    var chosen = ids.map(rowOf);
    if (abilities.length) abilityStats();
    var table = element("table", { "class": "compare" });
    var head = element("tr");
    head.appendChild(element("td"));
    ids.forEach(function (id) {
      var th = element("th", { scope: "col" });
      th.appendChild(v.routeLink("wrestler", id));
      head.appendChild(th);
    });
    table.appendChild(element("thead")).appendChild(head);
    var body = table.appendChild(element("tbody"));
    columns.forEach(function (column) {
      var tr = element("tr", { "data-name": column.name || "" });
      tr.appendChild(element("th", { scope: "row" }, column.title));
      var keys = chosen.map(function (row) { return v.cellKey(column.kind, row[column.at]); });
      var numbers = keys.filter(function (key) { return typeof key === "number" && key === key; });
      var highest = Math.max.apply(null, numbers);
      var marked = column.kind !== "text" && !UNRANKED[column.role] &&
        numbers.some(function (key) { return key !== highest; });
      var a = abilities.indexOf(column);
      chosen.forEach(function (row, i) {
        var td = element("td", { "class": column.kind === "text" ? "t" : "" });
        var value = v.cellElement(column, row[column.at]);
        var span = element("span", { "class": "value" });
        while (value.firstChild) span.appendChild(value.firstChild);
        td.appendChild(span);
        if (marked && keys[i] === highest) {
          td.className = "best";
          td.appendChild(element("span", { "class": "mark", "aria-hidden": "true" }, "★"));
          td.appendChild(element("span", { "class": "visually-hidden" }, TEXT.highest));
        }
        if (a >= 0) td.appendChild(abilityBars(a, [row[column.at]], ["own"]));
        tr.appendChild(td);
      });
      body.appendChild(tr);
    });
    section.appendChild(wrap(table, TEXT.compareTitle));
    return section;
  }

  var DRAW = { wrestler: drawWrestler, stable: drawStable, compare: drawCompare };

  // The page (no route): the view goes, and the page comes back where it was left.
  function showPage(state) {
    if (viewElement) {
      viewElement.remove();
      viewElement = null;
      main.classList.remove("behind");
      main.inert = false;
      document.title = pageTitle;
      if (typeof state.velkartScroll === "number") {
        window.scrollTo(0, state.velkartScroll);
      } else {
        var target = null;
        try {
          target = document.getElementById(decodeURIComponent(location.hash.slice(1)));
        } catch (error) {
          target = null;
        }
        if (target) target.scrollIntoView();
        else window.scrollTo(0, 0);
      }
    }
  }

  // A route's view in the page's place, scrolled as its history entry was left, its heading focused.
  function showView(route, state) {
    var made = DRAW[route.kind](route);
    if (viewElement) viewElement.replaceWith(made);
    else main.parentNode.insertBefore(made, main.nextSibling);
    viewElement = made;
    main.classList.add("behind");
    main.inert = true;
    var heading = made.querySelector("h2");
    document.title = heading.textContent + " - " + pageTitle;
    window.scrollTo(0, typeof state.velkartScroll === "number" ? state.velkartScroll : 0);
    heading.focus({ preventScroll: true });
    performance.mark("velkart-view-drawn");
  }

  // Shows what the address says. Each history entry of the page is numbered
  // (its depth), so that 戻る goes back only within the page.
  function show() {
    var state = history.state || {};
    if (typeof state.velkartDepth !== "number") {
      state = Object.assign({}, state, { velkartDepth: depth + 1 });
      history.replaceState(state, "");
    }
    depth = state.velkartDepth;
    var route = parseRoute(location.hash), key = route ? route.key : "";
    if (key === shown.key && depth === shown.depth) return;
    shown = { key: key, depth: depth };
    if (route) showView(route, state);
    else showPage(state);
  }

  // Where the page or view was scrolled, kept in its history entry before a link leaves it.
  document.addEventListener("click", function (event) {
    var target = event.target.closest ? event.target.closest("a[href^='#'], [data-compare]") : null;
    if (target) history.replaceState(Object.assign({}, history.state, { velkartScroll: window.scrollY }), "");
  }, true);

  // The 部屋ID of the 部屋別 chart's numbers, linked as every 部屋ID is; a
  // named one reads "宮城野（42）", its ID in the last brackets.
  var stableChart = document.getElementById("chart-stables-title");
  var chartFigure = stableChart && stableChart.closest("figure");
  if (chartFigure) {
    chartFigure.querySelectorAll("table.numbers tbody th").forEach(function (th) {
      var shownId = th.textContent, open = shownId.lastIndexOf("（");
      if (open >= 0 && shownId.slice(-1) === "）") shownId = shownId.slice(open + 1, -1);
      var id = idOf(shownId);
      if (id === null) return;
      th.textContent = "";
      th.appendChild(v.routeLink("stable", id));
    });
  }

  if ("scrollRestoration" in history) history.scrollRestoration = "manual";
  window.addEventListener("hashchange", show);
  window.addEventListener("popstate", show);
  show();
  // Make the look-ups while the reader looks at the page, so the first view is quick.
  var idle = window.requestIdleCallback || function (task) { return setTimeout(task, 200); };
  idle(function () {
    rowOf(null);
    rankingPlaces();
    stableTable();
    if (abilities.length) abilityStats();
  });
})(velkart);
