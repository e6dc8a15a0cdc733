// The report's script: one step at a time, nodes that answer when hovered,
// focused or clicked, and the focus view, all from the page's own data
// (HtmlReport.h describes it). Nothing is fetched.
(function () {
  "use strict";
  var data = JSON.parse(document.getElementById("report-data").textContent);
  var nodes = data.nodes;  // number -> [type, name]
  var sections = document.querySelectorAll("section.step");
  var count = sections.length;
  var number = document.getElementById("step-number");
  var slider = document.getElementById("step-slider");
  var eventful = document.getElementById("eventful");
  var focusName = document.getElementById("focus-name");
  var focusDepth = document.getElementById("focus-depth");
  var focusNote = document.getElementById("focus-note");
  var focusGraph = document.getElementById("focus-graph");
  var details = document.getElementById("details");
  var tip = document.getElementById("tip");
  var names = document.getElementById("node-names");
  var current = 0;
  var chosen = null;
  var focused = null;  // the node the focus view is drawn around
  var asked = false;  // whether a person chose it, rather than the step
  var svgNs = "http://www.w3.org/2000/svg";
  var byName = new Map();
  nodes.forEach(function (node, at) { byName.set(fullName(at), at); });

  function fullName(at) { return nodes[at][0] + " " + nodes[at][1]; }
  function element(tag, text, className) {
    var made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    if (className) made.className = className;
    return made;
  }
  function stepData(n) { return data.steps[n - 1]; }
  function has(list, at) { return list.indexOf(at) >= 0; }

  // The graph after step n, made from the steps' changes in order; the
  // graph of the last step asked for is kept.
  var graphStep = 0;
  var parents = new Map();
  var children = new Map();
  function ends(map, at) {
    var found = map.get(at);
    if (!found) { found = new Set(); map.set(at, found); }
    return found;
  }
  function graphAt(n) {
    if (n < graphStep) { graphStep = 0; parents = new Map(); children = new Map(); }
    for (; graphStep < n; ++graphStep) {
      var change = data.steps[graphStep];
      change.removedEdges.forEach(function (edge) {
        ends(parents, edge[1]).delete(edge[0]);
        ends(children, edge[0]).delete(edge[1]);
      });
      change.removed.forEach(function (at) { parents.delete(at); children.delete(at); });
      change.added.forEach(function (at) { ends(parents, at); ends(children, at); });
      change.addedEdges.forEach(function (edge) {
        ends(parents, edge[1]).add(edge[0]);
        ends(children, edge[0]).add(edge[1]);
      });
    }
  }
  function inGraph(at) { graphAt(current); return parents.has(at); }
  function parentsOf(at) { graphAt(current); return Array.from(parents.get(at) || []); }
  function childrenOf(at) { graphAt(current); return Array.from(children.get(at) || []); }

  // Whether something happened in step n besides plain values changing.
  function happened(n) {
    var step = stepData(n);
    return step.pending.length > 0 || graphChanged(step) ||
        sections[n - 1].querySelector(".events li:not(.no-node)") !== null;
  }
  function graphChanged(step) {
    return step.added.length > 0 || step.removed.length > 0 || step.addedEdges.length > 0 ||
        step.removedEdges.length > 0;
  }

  function show(n) {
    if (!(n >= 1 && n <= count)) n = 1;
    current = n;
    for (var i = 0; i < count; ++i) {
      sections[i].hidden = (i + 1 !== n);
      sections[i].classList.toggle("current", i + 1 === n);
    }
    document.body.setAttribute("data-step", String(n));
    number.value = String(n);
    slider.value = String(n);
    eventful.value = happened(n) ? String(n) : "";
    hideTip();
    // A step without a picture opens the focus view on what it touched,
    // unless the node asked for is in its graph.
    var picture = sections[n - 1].querySelector(".graph svg");
    if (!picture && (focused === null || !asked || !inGraph(focused))) {
      var touched = firstTouched(n);
      if (touched !== null) focused = touched;
    }
    if (focused !== null) drawFocus(focused);
    else focusNote.textContent = "Choose a node to draw its neighbourhood.";
    if (chosen !== null) choose(chosen);
    else details.replaceChildren();
  }
  // The node a step without a picture is first seen through: a callback
  // that became pending, else a node it updated or changed, else any.
  function firstTouched(n) {
    var step = stepData(n);
    var lists = [step.pending, step.updated, step.changed, step.announced];
    for (var i = 0; i < lists.length; ++i) {
      for (var j = 0; j < lists[i].length; ++j) if (inGraph(lists[i][j])) return lists[i][j];
    }
    graphAt(n);
    var first = parents.keys().next();
    return first.done ? null : first.value;
  }
  function go(n) {
    if (n >= 1 && n <= count && n !== current) location.hash = "#step-" + n;
  }
  function fromHash() {
    var match = /^#step-(\d+)$/.exec(location.hash);
    show(match ? Number(match[1]) : 1);
  }

  // What a node is in the current step, in words.
  function roles(at) {
    var step = stepData(current);
    var said = [];
    if (has(step.changed, at)) said.push("changed");
    if (has(step.announced, at)) said.push("announced");
    if (has(step.updated, at)) said.push("updated");
    if (has(step.pending, at)) said.push("became pending");
    if (has(step.removed, at)) said.push("went in this step");
    if (has(step.added, at)) said.push("came in this step");
    return said;
  }
  function because(at) {
    var why = stepData(current).why[String(at)];
    return why ? "because " + why : "";
  }

  function showTip(target, x, y) {
    var at = Number(target.getAttribute("data-node"));
    var said = roles(at);
    tip.replaceChildren(element("div", fullName(at), "name"));
    if (said.length) tip.appendChild(element("div", "in this step: " + said.join(", ")));
    if (because(at)) tip.appendChild(element("div", because(at)));
    tip.hidden = false;
    if (x === undefined) {
      var box = target.getBoundingClientRect();
      x = box.left;
      y = box.bottom;
    }
    tip.style.left = Math.max(0, Math.min(x + 12, window.innerWidth - tip.offsetWidth - 4)) + "px";
    tip.style.top = Math.max(0, Math.min(y + 12, window.innerHeight - tip.offsetHeight - 4)) + "px";
  }
  function hideTip() { tip.hidden = true; }
  function nodeOf(target) {
    return target && target.closest ? target.closest("g.node[data-node]") : null;
  }
  document.addEventListener("mouseover", function (event) {
    var target = nodeOf(event.target);
    if (target) showTip(target, event.clientX, event.clientY);
  });
  document.addEventListener("mouseout", function (event) {
    if (nodeOf(event.target)) hideTip();
  });
  document.addEventListener("focusin", function (event) {
    var target = nodeOf(event.target);
    if (target) showTip(target);
  });
  document.addEventListener("focusout", function (event) {
    if (nodeOf(event.target)) hideTip();
  });
  document.addEventListener("click", function (event) {
    var target = nodeOf(event.target);
    if (target) choose(Number(target.getAttribute("data-node")));
  });

  // `list` sorted in place, the nodes the step touched first: where a list
  // is cut, the chain of the step stays.
  function touchedFirst(list) {
    var step = stepData(current);
    function touched(node) {
      return has(step.changed, node) || has(step.updated, node) || has(step.announced, node);
    }
    return list.sort(function (a, b) { return Number(touched(b)) - Number(touched(a)); });
  }

  // The nodes and edges ("from to") of the chains from the step's changed
  // parameters down to `at`, through the expressions that read them.
  function pathTo(at) {
    var chains = (stepData(current).paths || {})[String(at)] || [];
    var path = { nodes: new Set(), edges: new Set() };
    chains.forEach(function (chain) {
      chain.concat([at]).forEach(function (node, i, all) {
        if (node !== at) path.nodes.add(node);
        if (i > 0) path.edges.add(all[i - 1] + " " + node);
      });
    });
    return path;
  }

  // Marks `at` as chosen, its parents and children and its path from the
  // changed parameters in every picture of the step, and tells about it
  // beside the picture.
  function choose(at) {
    chosen = at;
    var up = touchedFirst(parentsOf(at));
    var down = touchedFirst(childrenOf(at));
    var path = pathTo(at);
    var pictures = [sections[current - 1], focusGraph];
    pictures.forEach(function (picture) {
      picture.querySelectorAll("g.node, g.edge").forEach(function (group) {
        group.classList.remove("chosen", "parent", "child", "path");
        var from = Number(group.getAttribute("data-from"));
        var to = Number(group.getAttribute("data-to"));
        var node = Number(group.getAttribute("data-node"));
        if (group.classList.contains("node")) {
          if (node === at) group.classList.add("chosen");
          else if (has(up, node)) group.classList.add("parent");
          else if (has(down, node)) group.classList.add("child");
          if (path.nodes.has(node)) group.classList.add("path");
        } else {
          if (to === at) group.classList.add("parent");
          else if (from === at) group.classList.add("child");
          if (path.edges.has(from + " " + to)) group.classList.add("path");
        }
      });
    });
    tell(at, up, down, Array.from(path.nodes));
  }

  function tell(at, up, down, path) {
    var said = roles(at);
    details.replaceChildren(element("h2", "Chosen node"), element("p", fullName(at), "name"));
    details.appendChild(element("p", inGraph(at) || has(stepData(current).removed, at)
        ? "In this step: " + (said.length ? said.join(", ") : "nothing happened to it") + "."
        : "Not in the graph after this step."));
    if (because(at)) details.appendChild(element("p", because(at)));
    var step = stepData(current);
    var explain = step.explain[String(at)];
    if (explain) {
      details.appendChild(element("h2", "--explain " + nodes[at][1] + " at this step"));
      details.appendChild(element("pre", explain, "lines"));
    } else if (!step.explainedAll && nodes[at][0] === 'CBCK' && has(step.updated, at)) {
      details.appendChild(element(
          'p',
          'This step updated more callbacks than the page holds ' +
              'the --explain lines of: the runner\'s --explain prints them.'));
    }
    if (path.length) list("Its path from the changed parameters", path);
    list("Parents", up);
    list("Children", down);
    var button = element("button", "Draw its neighbourhood");
    button.type = "button";
    button.addEventListener("click", function () { focusOn(at); });
    details.appendChild(button);
  }
  // A list of nodes that can be chosen in turn, the first kListed of them.
  var kListed = 12;
  function list(title, members) {
    details.appendChild(element("h2", title + " (" + members.length + ")"));
    var items = element("ul");
    members.slice(0, kListed).forEach(function (at) {
      var item = element("li");
      var button = element("button", fullName(at), "link");
      button.type = "button";
      button.addEventListener("click", function () { choose(at); });
      item.appendChild(button);
      items.appendChild(item);
    });
    if (members.length > kListed) {
      items.appendChild(element("li", "and " + (members.length - kListed) + " more"));
    }
    details.appendChild(items);
  }

  // The focus view: `at` with its parents and children to the chosen
  // depth, laid out in columns by distance, at most kColumn nodes a column.
  var kColumn = 12;
  function focusOn(at) {
    asked = true;
    focusName.value = fullName(at);
    drawFocus(at);
    choose(at);
  }
  // The nodes within `depth` of `at` through `next`, by distance, those the
  // step touched first in each, so that a cut column keeps the chain.
  function reach(at, depth, next) {
    var levels = [[at]];
    var seen = new Set([at]);
    var left = 0;
    for (var d = 1; d <= depth + 1; ++d) {
      var level = [];
      levels[d - 1].forEach(function (from) {
        next(from).forEach(function (to) {
          if (!seen.has(to)) { seen.add(to); level.push(to); }
        });
      });
      touchedFirst(level);
      if (d > depth) { left += level.length; break; }
      if (level.length > kColumn) { left += level.length - kColumn; level = level.slice(0, kColumn); }
      if (level.length === 0) break;
      levels.push(level);
    }
    return { levels: levels.slice(1), left: left };
  }
  function drawFocus(at) {
    focused = at;
    focusGraph.replaceChildren();
    if (!inGraph(at)) {
      focusNote.textContent = fullName(at) + " is not in the graph after this step.";
      return;
    }
    var depth = Math.max(1, Math.min(9, Number(focusDepth.value) || 2));
    var up = reach(at, depth, parentsOf);
    var down = reach(at, depth, childrenOf);
    var columns = up.levels.slice().reverse().concat([[at]], down.levels);
    var place = new Map();
    var width = 260, gap = 60, height = 44, rowGap = 10;
    columns.forEach(function (column, x) {
      column.forEach(function (node, y) { place.set(node, { x: x, y: y }); });
    });
    var rows = Math.max.apply(null, columns.map(function (column) { return column.length; }));
    var svg = document.createElementNS(svgNs, "svg");
    var totalWidth = columns.length * (width + gap);
    var totalHeight = rows * (height + rowGap) + rowGap;
    svg.setAttribute("viewBox", "0 0 " + totalWidth + " " + totalHeight);
    svg.setAttribute("width", String(totalWidth));
    svg.setAttribute("height", String(totalHeight));
    function centre(node) {
      var p = place.get(node);
      var offset = (rows - columns[p.x].length) * (height + rowGap) / 2;
      return { x: p.x * (width + gap) + gap / 2, y: rowGap + offset + p.y * (height + rowGap) };
    }
    var step = stepData(current);
    place.forEach(function (p, node) {
      childrenOf(node).forEach(function (child) {
        var q = place.get(child);
        if (!q || q.x !== p.x + 1) return;
        var a = centre(node), b = centre(child);
        var edge = document.createElementNS(svgNs, "g");
        edge.setAttribute("class", "edge");
        edge.setAttribute("data-from", String(node));
        edge.setAttribute("data-to", String(child));
        var title = document.createElementNS(svgNs, "title");
        title.textContent = fullName(node) + " \u2192 " + fullName(child);
        var path = document.createElementNS(svgNs, "path");
        var x1 = a.x + width, y1 = a.y + height / 2, x2 = b.x, y2 = b.y + height / 2;
        path.setAttribute("d", "M" + x1 + "," + y1 + " C" + (x1 + gap / 2) + "," + y1 + " " +
            (x2 - gap / 2) + "," + y2 + " " + x2 + "," + y2);
        path.setAttribute("fill", "none");
        path.setAttribute("stroke", "black");
        edge.append(title, path);
        svg.appendChild(edge);
      });
    });
    place.forEach(function (p, node) {
      var c = centre(node);
      var group = document.createElementNS(svgNs, "g");
      group.setAttribute("class", "node");
      group.setAttribute("tabindex", "0");
      group.setAttribute("data-node", String(node));
      var title = document.createElementNS(svgNs, "title");
      title.textContent = fullName(node);
      var box = document.createElementNS(svgNs, "rect");
      var kind = nodes[node][0];
      box.setAttribute("x", String(c.x));
      box.setAttribute("y", String(c.y));
      box.setAttribute("width", String(width));
      box.setAttribute("height", String(height));
      box.setAttribute("rx", kind === "CBCK" ? "20" : "2");
      var marks = ["kind-" + kind];
      if (has(step.changed, node)) marks.push("changed");
      if (has(step.pending, node)) marks.push("pending");
      if (has(step.announced, node)) marks.push("announced");
      box.setAttribute("class", marks.join(" "));
      group.append(title, box, label(kind, c.x, c.y + 17), label(nodes[node][1], c.x, c.y + 35));
      svg.appendChild(group);
    });
    focusGraph.appendChild(svg);
    var shown = place.size;
    focusNote.textContent = fullName(at) + ": " + (shown - 1) + " nodes within depth " + depth +
        " drawn; " + up.left + " parents and " + down.left + " children beyond them are left out.";
  }
  // A label that fits its box: a name too long for it shows its end, which
  // tells nodes apart, after an ellipsis; the <title> holds it whole.
  function label(text, x, y) {
    var made = document.createElementNS(svgNs, "text");
    made.setAttribute("x", String(x + 6));
    made.setAttribute("y", String(y));
    made.setAttribute("font-size", "12");
    made.textContent = text.length > 38 ? "\u2026" + text.slice(text.length - 37) : text;
    return made;
  }

  function fillNames() {
    if (names.childElementCount > 0) return;
    var options = document.createDocumentFragment();
    nodes.forEach(function (node, at) {
      var option = document.createElement("option");
      option.value = fullName(at);
      options.appendChild(option);
    });
    names.appendChild(options);
  }
  function focusFromName() {
    var at = byName.get(focusName.value.trim());
    if (at === undefined) {
      focusNote.textContent = "No node is named \u201c" + focusName.value + "\u201d; " +
          "choose one of the list (a type, a space, then the name).";
      return;
    }
    focusOn(at);
  }
  focusName.addEventListener("focus", fillNames);
  focusName.addEventListener("input", function () {
    if (byName.has(focusName.value.trim())) focusFromName();
  });
  document.getElementById("focus-form").addEventListener("submit", function (event) {
    event.preventDefault();
    focusFromName();
  });
  focusDepth.addEventListener("change", function () { if (focused !== null) drawFocus(focused); });

  for (var n = 1; n <= count; ++n) {
    if (!happened(n)) continue;
    var step = stepData(n);
    var said = [];
    if (step.pending.length) said.push(step.pending.length + " pending");
    if (graphChanged(step)) said.push("the graph changed");
    if (sections[n - 1].querySelector(".events li:not(.no-node)")) said.push("objects, callbacks or nodes came or went");
    var option = element("option", "Step " + n + ": " + said.join(", "));
    option.value = String(n);
    eventful.appendChild(option);
  }
  var none = element("option", eventful.childElementCount + " of " + count + " steps");
  none.value = "";
  eventful.insertBefore(none, eventful.firstChild);
  eventful.addEventListener("change", function () { if (eventful.value) go(Number(eventful.value)); });
  number.addEventListener("change", function () { go(Number(number.value)); });
  slider.addEventListener("input", function () { go(Number(slider.value)); });
  document.getElementById("previous").addEventListener("click", function () { go(current - 1); });
  document.getElementById("next").addEventListener("click", function () { go(current + 1); });
  document.addEventListener("keydown", function (event) {
    var target = nodeOf(event.target);
    if (target && (event.key === "Enter" || event.key === " ")) {
      event.preventDefault();
      choose(Number(target.getAttribute("data-node")));
      return;
    }
    if (event.target.closest && event.target.closest("input, select, textarea")) return;
    if (event.key === "ArrowLeft" || event.key === "k") go(current - 1);
    if (event.key === "ArrowRight" || event.key === "j") go(current + 1);
  });
  window.addEventListener("hashchange", fromHash);
  document.querySelector("nav").hidden = false;
  document.getElementById("side").hidden = false;
  fromHash();
})();
