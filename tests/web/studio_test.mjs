// The timing studio in a real browser: a generated song played with autoplay allowed,
// taps sent by key at known playing positions, the edits by key and mouse, the
// calibration on its click track, a lyric file saved and read back by the module's LRC
// reader, and the session offered back after a reload.
// node --test studio_test.mjs, with MIRELUNE_PAGE (mirelune.html) and MIRELUNE_MODULE.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Page } from './page_driver.mjs';

const require = createRequire(import.meta.url);
const pagePath = process.env.MIRELUNE_PAGE;
const offset = 100;  // the tap offset the taps are sent with
const lyrics = 'はじめの行\nふたつめの行\nみっつめの行\nよっつめの行\n';

// A mono 16-bit WAV of `seconds`: a quiet 440 Hz tone with a louder beat each second,
// so that the waveform has something to draw.
function wav(seconds, rate = 8000) {
  const samples = seconds * rate;
  const bytes = Buffer.alloc(44 + samples * 2);
  bytes.write('RIFF', 0);
  bytes.writeUInt32LE(36 + samples * 2, 4);
  bytes.write('WAVEfmt ', 8);
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(1, 20);
  bytes.writeUInt16LE(1, 22);
  bytes.writeUInt32LE(rate, 24);
  bytes.writeUInt32LE(rate * 2, 28);
  bytes.writeUInt16LE(2, 32);
  bytes.writeUInt16LE(16, 34);
  bytes.write('data', 36);
  bytes.writeUInt32LE(samples * 2, 40);
  for (let i = 0; i < samples; i++) {
    const loud = i % rate < rate / 20 ? 0.8 : 0.1;
    bytes.writeInt16LE(Math.round(loud * 32767 * Math.sin((2 * Math.PI * 440 * i) / rate)), 44 + i * 2);
  }
  return bytes;
}

let page;
let files;
const times = () => page.eval(`[...document.querySelectorAll('#Pieces span')].map((e) => e.dataset.time === undefined ? null : +e.dataset.time)`);
const selected = () => page.eval(`[...document.querySelectorAll('#Pieces span')].findIndex((e) => e.classList.contains('selected'))`);
const position = () => page.eval(`document.getElementById('Song').currentTime * 1000`);
// Resolves in the page once the song has played up to `ms`, with the position it read.
const playedTo = (ms) => page.eval(`new Promise((done) => {
  const song = document.getElementById('Song');
  const look = () => (song.currentTime * 1000 >= ${ms} ? done(song.currentTime * 1000) : setTimeout(look, 0));
  look();
})`);

async function setFile(selector, path) {
  const { root } = await page.send('DOM.getDocument');
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  await page.send('DOM.setFileInputFiles', { nodeId, files: [path] });
}

before(async () => {
  assert.ok(pagePath && existsSync(pagePath), 'MIRELUNE_PAGE names the built page');
  files = mkdtempSync(join(tmpdir(), 'mirelune-studio-'));
  writeFileSync(join(files, 'song.wav'), wav(12));
  page = await Page.open(pagePath, { args: ['--autoplay-policy=no-user-gesture-required'] });
  await page.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: files });
  // Leaving with unsaved stamps asks first; the tests always leave.
  page.browser.listen(({ method, sessionId }) => {
    if (method === 'Page.javascriptDialogOpening' && sessionId === page.session) page.send('Page.handleJavaScriptDialog', { accept: true });
  });
  await page.click('#StudioTab');
  await setFile('#SongFile', join(files, 'song.wav'));
  await page.until(`document.getElementById('Song').readyState >= 3`);
  await page.click('#Lyrics');
  await page.insert(lyrics);
  await page.click('#StartLyrics');
  await page.eval(`(() => { const o = document.getElementById('Offset'); o.value = ${offset}; o.dispatchEvent(new Event('change')); })()`);
});
after(async () => {
  await page?.close();
  if (files) rmSync(files, { recursive: true, force: true });
});

describe('tapping along the song', () => {
  const positions = [1500, 3000, 4500, 6000];
  test('each tap lands where the song was at the key, less the offset', async () => {
    assert.equal(await page.focused(), 'Pieces');
    await page.eval(`document.getElementById('Song').play()`);
    const errors = [];
    for (const known of positions) {
      const read = await playedTo(known);
      await page.press(' ');
      const stamped = (await times())[errors.length];
      assert.notEqual(stamped, null, `the tap at ${known} ms`);
      errors.push(stamped - (read - offset));
    }
    await page.eval(`document.getElementById('Song').pause()`);
    const stamps = await times();
    positions.forEach((known, i) => {
      assert.ok(Math.abs(errors[i]) <= 20, `tap at ${known} ms landed ${errors[i]} ms from the position less the offset (${stamps[i]})`);
    });
    // The measured error of each tap, for the record.
    console.log(`tap errors (ms): ${errors.map((e) => e.toFixed(1)).join(', ')}`);
  });

  test('Backspace, Ctrl+Z, Ctrl+Y, and the nudges with their replay', async () => {
    const stamped = await times();
    await page.press('Backspace');
    assert.deepEqual(await times(), [...stamped.slice(0, 3), null]);
    await page.press('z', ['ctrl']);
    assert.deepEqual(await times(), stamped);
    await page.press('z', ['ctrl']);
    await page.press('y', ['ctrl']);
    assert.deepEqual(await times(), stamped);
    // The last stamp is selected; a run of nudges is one step of the history.
    assert.equal(await selected(), 3);
    await page.press('=');
    await page.press('=', ['shift']);
    await page.press('-');
    assert.equal((await times())[3], stamped[3] + 100);
    const replay = await position();
    assert.ok(replay >= stamped[3] + 100 - 1000 && replay < stamped[3] + 100 - 1000 + 500, `replayed from ${replay} ms`);
    await page.eval(`document.getElementById('Song').pause()`);
    await page.press('z', ['ctrl']);
    assert.deepEqual(await times(), stamped);
    // A nudge never passes the stamp before it, and says so.
    await page.eval(`document.getElementById('Song').pause()`);
    for (let i = 0; i < 20; i++) await page.press('-', ['shift']);
    assert.equal((await times())[3], stamped[2]);
    assert.match(await page.eval(`document.getElementById('StudioStatus').textContent`), /前の区切り/);
    await page.press('z', ['ctrl']);
    await page.eval(`document.getElementById('Song').pause()`);
    assert.deepEqual(await times(), stamped);
  });

  test('a click on a piece selects it and seeks to 2 s before it', async () => {
    const stamped = await times();
    await page.click('#Pieces span[data-piece="2"]');
    assert.equal(await selected(), 2);
    assert.ok(Math.abs((await position()) - (stamped[2] - 2000)) < 1, 'seeked 2 s before the stamp');
    await page.click('#Pieces');
  });

  test('a lyric file saved reads back through the LRC reader with the same times', async () => {
    const { load } = require('./module.js');
    const module = await load();
    const stamped = await times();
    await page.eval(`document.getElementById('StudioFormat').value = '1'`);
    await page.click('#StudioSave');
    await page.until(`document.getElementById('StudioStatus').textContent.includes('song.lrc')`);
    const end = Date.now() + 5000;
    while (!readdirSync(files).includes('song.lrc') && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
    const read = module.readFile(readFileSync(join(files, 'song.lrc')), 'song.lrc');
    const tags = [...read.text.matchAll(/^\[(\d+):(\d+):(\d+)\]/gm)].map(([, m, s, cs]) => (+m * 60 + +s) * 1000 + +cs * 10);
    // A time tag holds centiseconds.
    assert.deepEqual(tags, stamped.map((t) => Math.round(t / 10) * 10));
  });
});

describe('the preview', () => {
  test('shows the converted script character by character from the first stamp', async () => {
    const first = (await times())[0];
    await page.click('#PreviewButton');
    await playedTo(first - 200);
    assert.equal(await page.eval(`document.getElementById('Balloon').textContent`), '');
    await playedTo(first + 150);
    const shown = await page.eval(`document.getElementById('Balloon').textContent`);
    await page.eval(`document.getElementById('Song').pause()`);
    // 50 ms a character: about three of the first line by then.
    assert.ok(shown.length >= 1 && shown.length < 'はじめの行'.length && 'はじめの行'.startsWith(shown), `shown «${shown}»`);
  });
});

describe('the calibration', () => {
  test('taps 120 ms after each click give an offset near 120 ms', async () => {
    await page.click('#Calibrate');
    const first = +(await page.eval(`document.getElementById('Calibrate').dataset.first`));
    for (let i = 0; i < 8; i++) {
      await page.eval(`new Promise((done) => setTimeout(done, Math.max(0, ${first + i * 500 + 120} - performance.now())))`);
      await page.press(' ');
    }
    await page.until(`/\\d+ ms でした/.test(document.getElementById('StudioStatus').textContent)`, 10000);
    const measured = +(await page.value('Offset'));
    console.log(`calibrated offset: ${measured} ms for taps 120 ms late`);
    assert.ok(Math.abs(measured - 120) <= 40, `offset ${measured} ms`);
    assert.equal(+(await page.eval(`localStorage.getItem('mirelune-tap-offset')`)), measured);
  });
});

describe('storage', () => {
  test('the session is offered back after a reload', async () => {
    const stamped = await times();
    const loaded = page.browser.waitFor('Page.loadEventFired', page.session);
    await page.send('Page.reload', {});
    await loaded;
    await page.until('document.getElementById("MainForm").getAttribute("aria-busy") === "false"');
    await page.click('#StudioTab');
    await page.click('#StudioRestore');
    assert.deepEqual(await times(), stamped);
    assert.equal(await selected(), 2);
  });
});
