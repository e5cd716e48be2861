'use strict';
// The page's module against the native converter on one core: a 1 MB forward and a 1 MB
// reverse conversion, best of five runs each, in the module under node (the text copied in
// and the result read out as a JavaScript string, as the page does), in the same API built
// natively (bench/module_api_native), and in mirelune-convert; then the page's size
// gzipped. Run after building the release and wasm presets: node bench/web_bench.js
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const { load, Flag, nativeConverter } = require('../tests/web/module.js');

const kRuns = 5;
// As mirelune-convert --quiet converts: the input rule, and no late lines looked for.
const kDefaults = Flag.CTT | Flag.TagNW | Flag.CatchUp | Flag.InputRule;

// About 1 MB of UTF-8 lyrics: blocks of time-tagged lines with script tags in them.
function forwardText() {
  const lines = [];
  let size = 0;
  for (let i = 0; size < 1 << 20; ++i) {
    const t = i * 150;
    const tag = `[${String(Math.floor(t / 6000)).padStart(2, '0')}:${String(Math.floor(t / 100) % 60).padStart(2, '0')}:${String(t % 100).padStart(2, '0')}]`;
    const line = i % 8 === 7 ? '' : `${tag}あいうえお\\h かきくけこ${i % 3 === 0 ? '\\s[10]' : ''}さしすせそ`;
    lines.push(line);
    size += Buffer.byteLength(line) + 1;
  }
  return lines.join('\r\n') + '\r\n';
}

function best(run) {
  let fastest = Infinity;
  for (let i = 0; i < kRuns; ++i) {
    const start = process.hrtime.bigint();
    run();
    fastest = Math.min(fastest, Number(process.hrtime.bigint() - start) / 1e6);
  }
  return fastest;
}

(async () => {
  const m = await load();
  const forward = forwardText();
  const reverse = m.convert(forward, { flags: kDefaults }).text;
  // Pinned to one core: the native converter then works its pieces one after another.
  const native = (args, text) => {
    const run = spawnSync('taskset', ['-c', '0', nativeConverter, '--quiet', ...args],
        { input: Buffer.from(text, 'utf8'), maxBuffer: 1 << 28 });
    if (run.status !== 0) throw new Error(run.stderr.toString());
  };
  // The same calls of the module's API built natively, on the same text and one core.
  const apiNative = path.join(path.dirname(nativeConverter), '..', 'bench', 'module_api_native');
  const nativeApi = (flags, text) => {
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'web-bench-')), 'text.txt');
    fs.writeFileSync(file, text);
    const run = spawnSync('taskset', ['-c', '0', apiNative, file, String(flags), String(kRuns)]);
    if (run.status !== 0) throw new Error(run.stderr.toString());
    return Number(run.stdout.toString());
  };
  const rows = [
    { name: 'forward', text: forward, args: [], flags: kDefaults },
    { name: 'reverse', text: reverse, args: ['--reverse'], flags: kDefaults | Flag.ReverseMode },
  ];
  console.log('| conversion | input | native API, one core | module | module / native API | mirelune-convert, one core |');
  console.log('|---|---|---:|---:|---:|---:|');
  for (const row of rows) {
    const nativeApiMs = nativeApi(row.flags, row.text);
    const moduleMs = best(() => m.convert(row.text, { flags: row.flags }));
    const nativeMs = best(() => native(row.args, row.text));
    const kb = Math.round(Buffer.byteLength(row.text) / 1024);
    console.log(`| ${row.name} | ${kb} kB | ${nativeApiMs.toFixed(1)} ms | ${moduleMs.toFixed(1)} ms | ` +
        `${(moduleMs / nativeApiMs).toFixed(2)} × | ${nativeMs.toFixed(1)} ms |`);
  }
  // The page as people get it: one file with the module's WebAssembly inside.
  const pagePath = process.env.MIRELUNE_PAGE || path.join(__dirname, '..', 'build', 'wasm', 'web', 'page', 'mirelune.html');
  const page = fs.readFileSync(pagePath);
  console.log(`\nmirelune.html: ${(page.length / 1024).toFixed(0)} kB, ${(zlib.gzipSync(page, { level: 9 }).length / 1024).toFixed(1)} kB gzipped`);
})();
