// Draws the README's pictures of the page, docs/page.png and docs/page-large-font.png,
// from the built page in headless chromium, at the browser's default font size and at a
// larger one, with the README's example converted.
// node scripts/page-pictures.mjs build/wasm/web/page/mirelune.html docs
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Page } from '../tests/web/page_driver.mjs';

const [pagePath, folder = 'docs'] = process.argv.slice(2);
for (const [name, fontSize, width, height] of [['page.png', 16, 760, 520], ['page-large-font.png', 20, 940, 640]]) {
  const page = await Page.open(pagePath, { width, height, fontSize });
  await page.insert('[00:01:00]abc\n[00:02:00]de\n[00:02:50]f');
  await page.click('#CmdCovert');
  await page.click('#TextIN');
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(folder, name), Buffer.from(data, 'base64'));
  await page.close();
  console.log(`page-pictures: wrote ${join(folder, name)}`);
}
