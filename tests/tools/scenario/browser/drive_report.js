// Drives the runner's --html report in headless Chromium through
// puppeteer-core: a node's full name on hover and focus, a click that marks
// its parents and children and tells its --explain lines, the keyboard, what
// went drawn as removed, the legend against the marks drawn, on the
// building the objects that went and came listed and a click that marks
// the chain from a changed parameter through the expressions that read it,
// and, on a
// report of a 1,000-room building over 200 steps, the search box that draws
// a callback's neighbourhood, every step showing a picture or a focus view,
// and the time that takes. Every request but the page's own is refused and
// counted: a report needs none. A screenshot of each state goes to OUT.
//
// usage: node drive_report.js RUNNER PLANT_SCENARIO BUILDING_SCENARIO ROOMS_GENERATOR OUT [CHROMIUM]
// (NODE_PATH names the folder that holds puppeteer-core.)
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [runner, plantScenario, buildingScenario, roomsGenerator, out] = process.argv.slice(2, 7);
const chromium = process.argv[7] || "/usr/bin/chromium";
const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
}

function report(scenario, name) {
  const file = path.join(out, name);
  execFileSync(runner, ["--html", file, scenario], { stdio: ["ignore", "ignore", "inherit"] });
  return file;
}

// A page of the browser on which every request but `file` itself is
// refused and kept in `refused`.
async function open(browser, file, refused) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 860 });
  await page.setRequestInterception(true);
  const own = "file://" + file;
  page.on("request", (request) => {
    if (request.url().split(/[?#]/)[0] === own) {
      request.continue();
    } else {
      refused.push(request.url());
      request.abort();
    }
  });
  return page;
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(out, name + ".png") });
}

// The number of the node named `name` ("TYPE NAME") in the page's table.
async function nodeNumber(page, name) {
  return page.evaluate((wanted) => {
    const nodes = JSON.parse(document.getElementById("report-data").textContent).nodes;
    return nodes.findIndex((node) => node[0] + " " + node[1] === wanted);
  }, name);
}

async function plantChecks(browser, refused) {
  const file = report(plantScenario, "plant.html");
  const page = await open(browser, file, refused);
  await page.goto("file://" + file + "#step-2", { waitUntil: "load" });
  await shot(page, "plant-step-2");
  const titles = await page.$$eval("#step-2 g.node > title", (all) => all.map((t) => t.textContent));
  check(titles.includes("CBCK tankBalance"), `step 2's node titles are ${titles}`);
  check(titles.every((title) => !/^n\d+$/.test(title)), `a node title is a Graphviz id: ${titles}`);

  // Hover: the full name and the causes.
  const tank = await nodeNumber(page, "CBCK tankBalance");
  const node = await page.$(`#step-2 g.node[data-node="${tank}"]`);
  await node.hover();
  const tip = await page.$eval("#tip", (t) => ({ hidden: t.hidden, text: t.textContent }));
  check(!tip.hidden && tip.text.includes("CBCK tankBalance"), `hover shows ${JSON.stringify(tip)}`);
  check(tip.text.includes("because /Plant:p1/Pump:main#speed changed"), `hover lacks the causes: ${tip.text}`);
  await shot(page, "plant-hover");

  // Click: the parents and children marked, the --explain lines told.
  await node.click();
  const marked = await page.evaluate((at) => {
    const data = JSON.parse(document.getElementById("report-data").textContent);
    const parents = [...document.querySelectorAll(`#step-2 g.edge[data-to="${at}"]`)]
      .map((edge) => edge.getAttribute("data-from"));
    return {
      parents,
      markedParents: [...document.querySelectorAll("#step-2 g.node.parent")]
        .map((n) => n.getAttribute("data-node")),
      markedEdges: document.querySelectorAll("#step-2 g.edge.parent").length,
      chosen: [...document.querySelectorAll("#step-2 g.node.chosen")].map((n) => n.getAttribute("data-node")),
      details: document.getElementById("details").textContent,
      names: parents.map((p) => data.nodes[p][1]),
    };
  }, tank);
  check(marked.parents.length === 3, `tankBalance has ${marked.parents.length} parents in the picture`);
  check(JSON.stringify(marked.markedParents.sort()) === JSON.stringify(marked.parents.sort()),
    `the marked parents ${marked.markedParents} are not the parents ${marked.parents}`);
  check(marked.markedEdges === marked.parents.length, `${marked.markedEdges} edges marked`);
  check(marked.chosen.length === 1 && marked.chosen[0] === String(tank), `chosen: ${marked.chosen}`);
  check(marked.details.includes("pending      tankBalance  because /Plant:p1/Pump:main#speed changed"),
    `the details lack the --explain lines: ${marked.details}`);
  await shot(page, "plant-click");

  // The keyboard: Tab reaches a node, Enter chooses it.
  await page.keyboard.press("Escape");
  await page.focus("#step-number");
  let reached = null;
  for (let i = 0; i < 40 && reached === null; ++i) {
    await page.keyboard.press("Tab");
    reached = await page.evaluate(() => {
      const active = document.activeElement;
      return active && active.matches && active.matches("#step-2 g.node") ? active.getAttribute("data-node") : null;
    });
  }
  check(reached !== null, "Tab does not reach a node of the picture");
  if (reached !== null) {
    await page.keyboard.press("Enter");
    const chosen = await page.$$eval("#step-2 g.node.chosen", (all) => all.map((n) => n.getAttribute("data-node")));
    check(chosen.length === 1 && chosen[0] === reached, `Enter chose ${chosen}, not ${reached}`);
    const tipShown = await page.$eval("#tip", (t) => !t.hidden && t.textContent.length > 0);
    check(tipShown, "focusing a node does not show its name");
  }
  // The keys move between steps, the step number follows.
  await page.focus("#previous");
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => document.body.getAttribute("data-step") === "3");
  check(await page.$eval("#step-number", (i) => i.value) === "3", "the step number does not follow");

  // What went is drawn: the flow that went back to a plain value at step 5.
  await page.goto("file://" + file + "#step-5", { waitUntil: "load" });
  await page.evaluate(() => window.dispatchEvent(new HashChangeEvent("hashchange")));
  const removed = await page.$$eval("#step-5 g.node.removed > title", (all) => all.map((t) => t.textContent));
  check(removed.includes("EXRF /Plant:p1/Pump:main#flow"), `step 5 draws as removed: ${removed}`);
  const listed = await page.$eval("#step-5", (s) => s.querySelector(".events")?.textContent || "");
  check(listed.includes("node removed: EXRF /Plant:p1/Pump:main#flow"), `step 5 lists: ${listed}`);
  await shot(page, "plant-removed");
  const added = await page.$eval("#step-3", (s) => s.querySelector(".events")?.textContent || "");
  check(added.includes("callback added: logPumps"), `step 3 lists: ${added}`);
  const gone = await page.$eval("#step-4", (s) => s.querySelector(".events")?.textContent || "");
  check(gone.includes("callback removed: onPumps"), `step 4 lists: ${gone}`);

  await legendChecks(page, ["chosen", "parent", "child"], "plant");
  await page.close();
}

// The legend holds the marks the pictures draw and `scripted`, the marks the
// page's script draws on a click, and nothing else.
async function legendChecks(page, scripted, name) {
  const legend = await page.$$eval(".legend li", (all) => all.map((li) => li.getAttribute("data-mark")));
  const drawn = await page.evaluate(() => {
    const marks = new Set();
    document.querySelectorAll("section.step svg g.node").forEach((group) => {
      const type = group.querySelector("title").textContent.split(" ")[0];
      marks.add(type === "CBCK" || type === "EXRF" ? type : "other");
      const shape = group.querySelector("ellipse, polygon");
      const fill = shape ? shape.getAttribute("fill") : "";
      if (fill === "#f6b26b") marks.add("changed");
      if (fill === "#f2b8b5") marks.add("pending");
      if (shape && shape.getAttribute("stroke") === "#1f5fa8") marks.add("announced");
      if (group.classList.contains("removed")) marks.add("removed");
    });
    return [...marks];
  });
  check(JSON.stringify(legend.filter((m) => !scripted.includes(m)).sort()) === JSON.stringify(drawn.sort()),
    `${name}: the legend ${legend} is not what the pictures draw: ${drawn}`);
  check(JSON.stringify(legend.filter((m) => scripted.includes(m))) === JSON.stringify(scripted),
    `${name}: the legend ${legend} does not hold the script's marks ${scripted}`);
}

// The building: objects that went and came listed, the callbacks it starts
// with not listed as added, and a click that marks the chain from the
// changed base setpoint through the expressions that read it.
async function buildingChecks(browser, refused) {
  const file = report(buildingScenario, "building.html");
  const page = await open(browser, file, refused);
  const events = async (n) => {
    await page.goto("file://" + file + "?" + n + "#step-" + n, { waitUntil: "load" });
    return page.$eval("#step-" + n, (s) => s.querySelector(".events")?.textContent || "");
  };
  const first = await events(1);
  check(!first.includes("callback added"), `step 1 lists the starting callbacks: ${first}`);
  const removed = await events(3);
  check(removed.includes("object removed: /Building:hq/Floor:f1/Room:r12 (and 1 below)"),
    `step 3 lists: ${removed}`);
  await shot(page, "building-object-removed");
  const added = await events(4);
  check(added.includes("object added: /Building:hq/Floor:f3/Room:r31 (and 1 above)") &&
    added.includes("object added: /Building:hq/Floor:f3/Room:r31/Thermostat:t31"), `step 4 lists: ${added}`);
  await shot(page, "building-object-added");

  // Step 2: the base setpoint reaches roomComfort through t11's setpoint,
  // which s11's alarm reads, then the alarm.
  await page.goto("file://" + file + "?2#step-2", { waitUntil: "load" });
  const comfort = await nodeNumber(page, "CBCK roomComfort");
  const chain = [];
  for (const name of ["EXRF /Building:hq#baseSetpoint",
    "EXRF /Building:hq/Floor:f1/Room:r11/Thermostat:t11#setpoint",
    "EXRF /Building:hq/Floor:f1/Room:r11/Sensor:s11#tooWarm"]) chain.push(await nodeNumber(page, name));
  const before = await page.$$eval("#step-2 g.path", (all) => all.length);
  check(before === 0, `${before} nodes and edges are marked as a path before a click`);
  await page.click(`#step-2 g.node[data-node="${comfort}"]`);
  const marked = await page.evaluate(() => ({
    nodes: [...document.querySelectorAll("#step-2 g.node.path")].map((n) => Number(n.getAttribute("data-node"))),
    edges: [...document.querySelectorAll("#step-2 g.edge.path")]
      .map((e) => e.getAttribute("data-from") + " " + e.getAttribute("data-to")),
    details: document.getElementById("details").textContent,
  }));
  check(JSON.stringify(marked.nodes.sort()) === JSON.stringify(chain.slice().sort()),
    `the path marks ${marked.nodes}, not the chain ${chain}`);
  const along = chain.concat([comfort]);
  const edges = along.slice(1).map((to, i) => along[i] + " " + to);
  check(JSON.stringify(marked.edges.sort()) === JSON.stringify(edges.sort()),
    `the path marks the edges ${marked.edges}, not ${edges}`);
  check(marked.details.includes("Its path from the changed parameters (3)"),
    `the details lack the path: ${marked.details}`);
  await shot(page, "building-path");
  await legendChecks(page, ["chosen", "parent", "child", "path"], "building");
  await page.close();
}

async function roomsChecks(browser, refused) {
  const scenario = path.join(out, "rooms.json");
  execFileSync("python3", [roomsGenerator, scenario, "10", "200"]);
  const file = report(scenario, "rooms.html");
  const bytes = fs.statSync(file).size;
  const page = await open(browser, file, refused);

  // Opening the page at a step: until its picture or its focus view shows.
  const opening = [];
  for (const step of [1, 2, 100, 150, 200]) {
    const start = Date.now();
    // A query of its own makes each a new load, not a move within the page.
    await page.goto("file://" + file + "?" + step + "#step-" + step, { waitUntil: "load" });
    await page.waitForFunction((n) => {
      const section = document.getElementById("step-" + n);
      return !section.hidden && (section.querySelector(".graph svg") || document.querySelector("#focus-graph svg"));
    }, {}, step);
    opening.push([step, Date.now() - start]);
  }
  await shot(page, "rooms-step-200");

  // Every step, one after the other, as the slider or the keys choose it.
  const steps = await page.evaluate(async () => {
    const times = [];
    const sections = document.querySelectorAll("section.step");
    for (let n = 1; n <= sections.length; ++n) {
      const start = performance.now();
      await new Promise((resolve) => {
        window.addEventListener("hashchange", () => requestAnimationFrame(() => resolve()), { once: true });
        location.hash = "#step-" + n + (location.hash === "#step-" + n ? "x" : "");
      });
      const section = sections[n - 1];
      const shown = !section.hidden &&
        (section.querySelector(".graph svg") !== null || document.querySelector("#focus-graph svg") !== null);
      times.push({ n, ms: performance.now() - start, shown });
    }
    return times;
  });
  const unseen = steps.filter((s) => !s.shown).map((s) => s.n);
  check(unseen.length === 0, `steps without a picture or a focus view: ${unseen}`);

  // Why f7-Lab became pending at step 150: the step number, then the name.
  await page.goto("file://" + file, { waitUntil: "load" });
  await page.click("#step-number", { clickCount: 3 });
  await page.keyboard.type("150");
  await page.keyboard.press("Enter");  // interaction 1
  await page.waitForFunction(() => document.body.getAttribute("data-step") === "150");
  await page.click("#focus-name", { clickCount: 3 });
  const options = await page.$$eval("#node-names option", (all) => all.length);
  check(options >= 1050, `the search box completes from ${options} names`);
  await page.keyboard.type("CBCK f7-Lab");  // interaction 2: typed or picked from the list
  const lab = await nodeNumber(page, "CBCK f7-Lab");
  await page.waitForSelector(`#focus-graph g.node.chosen[data-node="${lab}"]`);
  const answer = await page.evaluate(() => ({
    note: document.getElementById("focus-note").textContent,
    details: document.getElementById("details").textContent,
    nodes: document.querySelectorAll("#focus-graph g.node").length,
    parents: document.querySelectorAll("#focus-graph g.node.parent").length,
  }));
  check(answer.details.includes("became pending") &&
    answer.details.includes("because") && answer.details.includes("/Building:hq/Floor:f7/Lab:r1#setpoint changed"),
    `the details do not say why f7-Lab became pending: ${answer.details}`);
  check(/left out/.test(answer.note) && answer.nodes > 1, `the focus view: ${answer.note}`);
  check(answer.parents > 0, "the focus view marks no parent of the callback");
  // Tall enough for the answer beside the step and the focus view below it.
  await page.setViewport({ width: 1280, height: 1700 });
  await shot(page, "rooms-focus-step-150");
  await page.close();
  return { bytes, opening, steps };
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--host-resolver-rules=MAP * ~NOTFOUND",
    "--proxy-server=127.0.0.1:9"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  const refused = [];
  let rooms;
  try {
    await plantChecks(browser, refused);
    await buildingChecks(browser, refused);
    rooms = await roomsChecks(browser, refused);
  } finally {
    await browser.close();
  }
  check(refused.length === 0, `the pages asked for ${refused.join(", ")}`);
  const slowest = rooms.steps.reduce((a, b) => (b.ms > a.ms ? b : a));
  const figures = {
    roomsReportBytes: rooms.bytes,
    openingAtStepMs: Object.fromEntries(rooms.opening),
    slowestStepChangeMs: { step: slowest.n, ms: Math.round(slowest.ms) },
    medianStepChangeMs: Math.round(rooms.steps.map((s) => s.ms).sort((a, b) => a - b)[100]),
    requests: refused.length,
  };
  fs.writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 1) + "\n");
  console.log(JSON.stringify(figures));
  for (const failure of failures) console.log("FAIL: " + failure);
  console.log(`screenshots and figures in ${out}`);
  process.exit(failures.length ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
