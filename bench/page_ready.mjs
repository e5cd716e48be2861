// How soon the page is ready to convert: from the start of its navigation (file://) to
// the mark the page sets once the module is compiled and the form drawn, in headless
// chromium, over several loads; and the page file's size, plain and gzipped.
// node bench/page_ready.mjs build/wasm/web/page/mirelune.html [loads]
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { Page } from '../tests/web/page_driver.mjs';

const [pagePath, loadsText = '15'] = process.argv.slice(2);
if (!pagePath) {
  console.error('usage: node bench/page_ready.mjs PAGE [loads]');
  process.exit(2);
}
const page = await Page.open(pagePath);
const times = [];
for (let i = 0; i < Number(loadsText); i++) {
  const loaded = page.browser.waitFor('Page.loadEventFired', page.session);
  await page.send('Page.reload', { ignoreCache: true });
  await loaded;
  await page.until('performance.getEntriesByName("mirelune-ready").length > 0');
  times.push(await page.eval('performance.getEntriesByName("mirelune-ready")[0].startTime'));
}
await page.close();
times.sort((a, b) => a - b);
const bytes = readFileSync(pagePath);
const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(1);
console.log(`ready to convert after navigation, ${times.length} loads: median ${at(0.5)} ms, fastest ${at(0)} ms, slowest ${at(1)} ms`);
console.log(`page: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
