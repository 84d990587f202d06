// strongest.js - 歴代最強 in the page: a slider per measure, its number
// beside it, and the top block by the weighted score, drawn again as a
// slider moves. The measures, their default weights, the columns they take
// (by role) and every word come from the page's "strongest-words" block;
// the rows are the retired wrestlers' (velkart.tables, from report.js).
// The arithmetic is the workbook's: each measure scaled by
// weight / (max - min) after its lowest value is taken off, the measures
// summed in order, 勝率 counted only with its bouts; equal scores share a
// place and go by 力士ID, then by row.
(function (v) {
  "use strict";
  var section = document.getElementById("strongest");
  var block = document.getElementById("strongest-words");
  var words = block ? JSON.parse(block.textContent) : null;
  var data = words ? v.tables[words.table] : null;
  if (!section || !words || !data) return;
  var element = v.element, rows = data.rows, count = rows.length, at = words.columns;
  var measures = words.measures;

  // Each measure's values, NaN where a wrestler is not counted on it (勝率
  // with no number or too few bouts), and its lowest and highest value:
  // what the weights do not change, worked out once.
  var values = measures.map(function (measure) {
    var column = new Float64Array(count);
    for (var r = 0; r < count; ++r) {
      var row = rows[r], value = 0;
      if (measure.ratio) {
        value = row[measure.parts[0]];
        var counted = typeof value === "number" && isFinite(value) &&
          row[at.wins] + row[at.losses] >= words.minimumBouts;
        if (!counted) value = NaN;
      } else {
        for (var p = 0; p < measure.parts.length; ++p) value += row[measure.parts[p]];
      }
      column[r] = value;
    }
    return column;
  });
  var lows = [], highs = [];
  values.forEach(function (column) {
    var low = Infinity, high = -Infinity;
    for (var r = 0; r < count; ++r) {
      var value = column[r];
      if (value < low) low = value;
      if (value > high) high = value;
    }
    lows.push(low <= high ? low : 0);
    highs.push(low <= high ? high : 0);
  });
  var ids = new Float64Array(count);
  for (var r = 0; r < count; ++r) ids[r] = rows[r][at.wrestler];
  var scores = new Float64Array(count);

  // Whether row a goes before row b: the higher score, then the lower ID, then the earlier row.
  function before(a, b) {
    if (scores[a] !== scores[b]) return scores[a] > scores[b];
    return ids[a] !== ids[b] ? ids[a] < ids[b] : a < b;
  }

  // The first words.rows rows in the score's order under `weights`.
  function topRows(weights) {
    var factors = weights.map(function (weight, m) {
      return highs[m] > lows[m] ? weight / (highs[m] - lows[m]) : 0;
    });
    var m, r;
    for (r = 0; r < count; ++r) scores[r] = 0;
    for (m = 0; m < measures.length; ++m) {
      var column = values[m], factor = factors[m], low = lows[m];
      for (r = 0; r < count; ++r) {
        var value = column[r];
        if (value === value) scores[r] += factor * (value - low);
      }
    }
    // The head of the order, kept sorted as the rows go by.
    var top = [];
    for (r = 0; r < count; ++r) {
      if (top.length === words.rows && !before(r, top[top.length - 1])) continue;
      var i = top.length === words.rows ? top.length - 1 : top.length;
      while (i > 0 && before(r, top[i - 1])) {
        top[i] = top[i - 1];
        --i;
      }
      top[i] = r;
    }
    return top;
  }

  var sliders = [], outputs = [];
  var body = document.createElement("tbody");

  // The top block under the sliders' weights.
  function draw() {
    var weights = sliders.map(function (slider) { return Number(slider.value); });
    outputs.forEach(function (output, m) { output.textContent = String(weights[m]); });
    var top = topRows(weights), fresh = document.createElement("tbody"), place = 0;
    top.forEach(function (r, k) {
      var row = rows[r], tr = document.createElement("tr");
      if (k === 0 || scores[r] !== scores[top[k - 1]]) place = k + 1;
      tr.appendChild(element("td", {}, String(place)));
      var id = element("td", {}), stable = element("td", {});
      id.appendChild(v.routeLink("wrestler", row[at.wrestler]));
      stable.appendChild(v.routeLink("stable", row[at.stable]));
      tr.appendChild(id);
      tr.appendChild(stable);
      tr.appendChild(element("td", {}, String(row[at.rank])));
      tr.appendChild(element("td", { "class": "t" }, String(row[at.stance])));
      tr.appendChild(element("td", {}, scores[r].toFixed(3)));
      fresh.appendChild(tr);
    });
    if (top.length === 0) {
      var none = element("td", { "class": "t", colspan: String(words.headings.length) }, words.nobody);
      fresh.appendChild(element("tr", {})).appendChild(none);
    }
    body.parentNode.replaceChild(fresh, body);
    body = fresh;
  }

  // A slider per measure with its number beside it, and why its default is what it is.
  var weights = element("fieldset", { "class": "strongest-weights" });
  weights.appendChild(element("legend", {}, words.weights));
  measures.forEach(function (measure, m) {
    var id = "strongest-weight-" + m;
    var line = element("div", { "class": "weight" });
    line.appendChild(element("label", { "for": id }, measure.title));
    var slider = element("input", { type: "range", id: id, min: "0", max: String(words.weightMax), step: "1",
                                    value: String(measure.weight), "aria-describedby": id + "-why" });
    var output = element("output", { "for": id, id: id + "-value" }, String(measure.weight));
    slider.addEventListener("input", draw);
    line.appendChild(slider);
    line.appendChild(output);
    line.appendChild(element("span", { "class": "why", id: id + "-why" }, measure.why));
    weights.appendChild(line);
    sliders.push(slider);
    outputs.push(output);
  });
  var reset = element("button", { type: "button", "data-reset": "" }, words.reset);
  reset.addEventListener("click", function () {
    sliders.forEach(function (slider, m) { slider.value = String(measures[m].weight); });
    draw();
  });
  weights.appendChild(reset);

  var table = element("table", { "class": "book ranking", id: "strongest-table", "aria-labelledby": "strongest-top" });
  var head = element("tr", {});
  words.headings.forEach(function (title) { head.appendChild(element("th", { scope: "col" }, title)); });
  table.appendChild(element("thead", {})).appendChild(head);
  table.appendChild(body);

  section.querySelector(".strongest-noscript").remove();
  section.querySelector(".strongest-how").hidden = false;
  section.appendChild(weights);
  section.appendChild(element("h3", { id: "strongest-top" }, words.top));
  section.appendChild(table);
  draw();
})(velkart);
