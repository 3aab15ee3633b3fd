// The menu's speed in the browser visitors use: Debian's Chromium, driven from outside. browser_bench
// writes the pages (the Classic and the Site look of the same tree, and the two peers showing it)
// and the timing helpers the engine benchmark uses, then runs this script:
//   node menu_bench.mjs ROOT COUNT...
// ROOT/classicN and ROOT/siteN hold the exports of a tree of about N items with their ours.html,
// and classicN also the peers' pages. Every figure is the median of the runs, beside the faster
// peer's as a ratio.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";

const [root, ...counts] = process.argv.slice(2);
const runs = 7;
const helpers = readFileSync(`${root}/helpers.js`, "utf8");
const executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const browser = await chromium.launch({ executablePath, headless: true });
const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
const page = await context.newPage();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

async function load(file) {
  await page.goto(pathToFileURL(file).href);
  await page.waitForFunction("window.bwPainted != null", null, { timeout: 120000 });
}

// Times what the page's timeDone(prepare, start) measures (the script with its forced layout),
// after setup has run and ready holds.
async function timed(setup, ready, act, times) {
  const all = [];
  for (let i = 0; i < times; ++i) {
    await page.evaluate(setup);
    await page.waitForFunction(ready, null, { timeout: 60000 });
    await page.evaluate(act);
    await page.waitForFunction("window.shown != null", null, { timeout: 60000 });
    all.push((await page.evaluate("window.shown"))[0]);
  }
  return median(all);
}

for (const count of counts) {
  if (process.env.BW_BENCH_JS) { // ad-hoc measurements on the Site look's page while tuning
    await load(`${root}/site${count}/ours.html`);
    await page.evaluate(helpers);
    console.log(count, await page.evaluate(process.env.BW_BENCH_JS));
    continue;
  }
  const pages = [
    { name: "Classic look", file: `${root}/classic${count}/ours.html` },
    { name: "Site look", file: `${root}/site${count}/ours.html` },
    { name: "jsTree 3.3", file: `${root}/classic${count}/jstree.html` },
    { name: "Fancytree 2.38", file: `${root}/classic${count}/fancytree.html` },
  ];
  for (const p of pages) Object.assign(p, { laidOut: [], painted: [] });
  for (const p of pages) await load(p.file); // one round unmeasured: the engine warms up
  for (let r = 0; r < runs; ++r)
    for (const p of pages) {
      await load(p.file);
      const [laidOut, painted] = await page.evaluate("[window.bwLaidOut, window.bwPainted]");
      p.laidOut.push(laidOut);
      p.painted.push(painted);
    }
  for (const p of pages) {
    await load(p.file);
    await page.evaluate(helpers);
    p.rows = await page.evaluate("window.itemsPtr ? itemsPtr.length : document.querySelectorAll('#tree li').length");
    p.elements = await page.evaluate("document.getElementById('tree').getElementsByTagName('*').length");
    p.draw = await timed("true", "true", "timeDone(function () { bwPeer.destroy(); }, bwPeer.build)", runs);
    const toggle = "timeDone(function () {}, function (done) { bwPeer.toggle(1); done(); })";
    p.closing = await timed("if (!bwPeer.isOpen(1)) bwPeer.toggle(1)", "bwPeer.isOpen(1)", toggle, runs);
    p.opening = await timed("if (bwPeer.isOpen(1)) bwPeer.toggle(1)", "!bwPeer.isOpen(1)", toggle, runs);
  }
  const figures = [
    ["first draw (script, style, layout)", (p) => p.draw],
    ["navigation start to a laid-out menu", (p) => median(p.laidOut)],
    ["navigation start to the first frame showing it", (p) => median(p.painted)],
    ["close + open of branch 1", (p) => p.closing + p.opening],
  ];
  console.log(`${pages[0].rows} items, ${await browser.version()}`.padEnd(50) +
              pages.map((p) => p.name.padStart(16)).join("") + "   ratio to the faster peer: Classic, Site");
  for (const [what, figure] of figures) {
    const faster = Math.min(figure(pages[2]), figure(pages[3]));
    console.log(`  ${what}`.padEnd(50) + pages.map((p) => `${figure(p).toFixed(1)} ms`.padStart(16)).join("") +
                `   ${(figure(pages[0]) / faster).toFixed(2)}  ${(figure(pages[1]) / faster).toFixed(2)}`);
  }
  console.log("  elements per drawn row".padEnd(50) +
              pages.map((p) => (p.elements / (p.rows || p.elements)).toFixed(2).padStart(16)).slice(0, 2).join(""));
  globalThis.siteTimes = globalThis.siteTimes || {};
  globalThis.siteTimes[count] = { draw: pages[1].draw, laidOut: median(pages[1].laidOut) };
}
const times = globalThis.siteTimes || {};
if (times[20000] && times[5000])
  console.log(`Site look, 20,000 items against 5,000: first draw ${(times[20000].draw / times[5000].draw).toFixed(2)}x, ` +
              `navigation to the laid-out menu ${(times[20000].laidOut / times[5000].laidOut).toFixed(2)}x`);
await browser.close();
