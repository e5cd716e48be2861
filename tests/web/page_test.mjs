// The page in a real browser, driven by key, mouse and text events as a user drives it:
// the window's rules (interlocks, input rule, speed filter, keys, tab order), a
// conversion per mode against the native mirelune-convert, the refusal message, files
// in and out, exact copies, and nothing on the console and no request made.
// node --test page_test.mjs, with MIRELUNE_PAGE (mirelune.html) and MIRELUNE_CONVERT.
import { after, before, beforeEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Page } from './page_driver.mjs';

const pagePath = process.env.MIRELUNE_PAGE;
const nativeConvert = process.env.MIRELUNE_CONVERT;
const header = '@CorviselSakuraScriptLyricsPrimary=';
const lf = (text) => text.replace(/\r\n/g, '\n');

// What the native command line makes of `bytes` with `args`.
function native(bytes, args) {
  const run = spawnSync(nativeConvert, ['--quiet', ...args], { input: bytes });
  assert.equal(run.status, 0, `mirelune-convert ${args.join(' ')}: ${run.stderr}`);
  return run.stdout;
}

let page;
let files;
before(async () => {
  assert.ok(pagePath && existsSync(pagePath), 'MIRELUNE_PAGE names the built page');
  files = mkdtempSync(join(tmpdir(), 'mirelune-page-'));
  page = await Page.open(pagePath);
});
after(async () => {
  await page?.close();
  if (files) rmSync(files, { recursive: true, force: true });
});
beforeEach(async () => {
  const loaded = page.browser.waitFor('Page.loadEventFired', page.session);
  await page.send('Page.reload', { ignoreCache: true });
  await loaded;
  await page.until('document.getElementById("MainForm").getAttribute("aria-busy") === "false"');
});

const state = () => page.eval(`(() => {
  const s = {};
  for (const e of document.querySelectorAll('#MainForm textarea, #MainForm input, #MainForm button')) {
    s[e.id] = e.type === 'checkbox' || e.type === 'radio' ? [e.checked, !e.disabled] : [e.value, !e.disabled];
  }
  return s;
})()`);
const beeps = () => page.eval('window.__beeps ?? 0');
const countBeeps = () => page.eval(`document.getElementById('TxtMasSpeed').addEventListener('mirelune-beep', () => { window.__beeps = (window.__beeps ?? 0) + 1; })`);
const clickAll = async (ids) => { for (const id of ids) await page.click(`#${id}`); };

describe('the form as the window opens', () => {
  test('defaults, focus and captions', async () => {
    const s = await state();
    assert.equal(await page.focused(), 'TextIN');
    assert.deepEqual(s.TextIN, ['', true]);
    assert.deepEqual(s.TextOUT, ['', true]);
    assert.deepEqual(s.TxtMasSpeed, ['50', true]);
    assert.equal(s.CmdCovert[1], false, 'CmdCovert enabled');
    for (const [id, checked] of [['ChkQTag', false], ['OptNomalWait', false], ['OptHGWait', true], ['ChkCTT', true],
      ['ChkTagNW', true], ['ChkReverse', false], ['ChkOmake', false]]) {
      assert.deepEqual(s[id], [checked, true], id);
    }
    const texts = await page.eval(`[...document.querySelectorAll('#MainForm .caption, #MainForm label span, #MainForm button, #MainForm .label')].map((e) => e.textContent)`);
    assert.deepEqual(texts.sort(), ['ﾒｯｾｰｼﾞｽﾋﾟｰﾄﾞ', 'ms', '\\_qタグの使用', 'ｳｪｲﾄ', '通常ｳｪｲﾄﾀｸﾞ', '高精度ｳｪｲﾄﾀｸﾞ', 'その他',
      'ﾀｲﾑﾀｸﾞ修正', '通常ﾀｸﾞﾉｰｳｪｲﾄ', '逆変換', '変換', 'クリア'].sort());
    assert.equal(await page.eval('document.getElementById("TxtMasSpeed").title'),
      '通常の文字やタグ一つを表示または処理する時間です(ノーウェイトにするには0としてください)');
    assert.equal(await page.eval('document.getElementById("ChkOmake").getAttribute("aria-label")'), 'おまけ機能');
    // Every control a user reaches has a name a screen reader can say.
    const unnamed = await page.eval(`[...document.querySelectorAll('input, textarea, button, select')].filter((e) => e.type !== 'file' && !e.getAttribute('aria-label') && !e.labels?.length && !e.textContent.trim()).map((e) => e.id)`);
    assert.deepEqual(unnamed, []);
  });
});

describe('input rule', () => {
  const rows = [
    { name: 'one character enables Convert', steps: [['type', 'a']], convert: true, qTag: false },
    { name: 'deleting it disables Convert again', steps: [['type', 'a'], ['press', 'Backspace']], convert: false, qTag: false },
    { name: 'a header asking for \\_q checks ChkQTag', steps: [['insert', `${header}\\_q%ILYX\\e\n歌詞`]], convert: true, qTag: true },
    { name: 'the header further down', steps: [['insert', `歌詞\n${header}\\_q%ILYX\\e\n`]], convert: true, qTag: true },
    { name: '%ILYX before \\_q', steps: [['insert', `${header}%ILYX\\_q\\e\n`]], convert: true, qTag: false },
    { name: '\\_q without %ILYX', steps: [['insert', `${header}\\_q\\e\n`]], convert: true, qTag: false },
    { name: 'the header as the last line without a break', steps: [['insert', `${header}\\_q%ILYX\\e`]], convert: true, qTag: false },
    { name: 'then Enter at its end', steps: [['insert', `${header}\\_q%ILYX\\e`], ['press', 'Enter']], convert: true, qTag: true },
    { name: 'deleting the \\_q leaves it checked', steps: [['insert', `${header}\\_q%ILYX\\e\n`], ['select', [header.length, header.length + 3]], ['press', 'Delete']], convert: true, qTag: true },
  ];
  for (const row of rows) {
    test(row.name, async () => {
      for (const [kind, what] of row.steps) {
        if (kind === 'select') await page.eval(`document.getElementById('TextIN').setSelectionRange(${what[0]}, ${what[1]})`);
        else await page[kind](what);
      }
      const s = await state();
      assert.equal(s.CmdCovert[1], row.convert, 'CmdCovert enabled');
      assert.equal(s.ChkQTag[0], row.qTag, 'ChkQTag checked');
      assert.deepEqual(s.TxtMasSpeed, row.qTag ? ['0', false] : ['50', true]);
    });
  }
});

describe('speed field', () => {
  const rows = [
    { name: 'a letter, a space, a minus or Enter beeps and changes nothing', keys: ['a', ' ', '-', 'Enter'], value: '50', beeps: 4 },
    { name: '5 after 50 gives 200', keys: ['End', '5'], value: '200', beeps: 0 },
    { name: '201 becomes 200', select: true, keys: ['2', '0', '1'], value: '200', beeps: 0 },
    { name: '200 stays', select: true, keys: ['2', '0', '0'], value: '200', beeps: 0 },
    { name: 'deleting both digits leaves 0', keys: ['End', 'Backspace', 'Backspace'], value: '0', beeps: 0 },
    { name: '007 stays', select: true, keys: ['0', '0', '7'], value: '007', beeps: 0 },
    { name: 'an input method\'s letters beep as typed ones', select: false, insert: '5a', value: '50', beeps: 1 },
    { name: 'pasting 1000 leaves 0', select: true, paste: '1000', value: '0', beeps: 0 },
    { name: 'pasting abc leaves 0', select: true, paste: 'abc', value: '0', beeps: 0 },
    { name: 'pasting " 5" leaves 0', select: true, paste: ' 5', value: '0', beeps: 0 },
  ];
  before(() => page.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] }));
  for (const row of rows) {
    test(row.name, async () => {
      await countBeeps();
      await page.click('#TxtMasSpeed');
      if (row.select) await page.eval(`document.getElementById('TxtMasSpeed').select()`);
      for (const key of row.keys ?? []) await page.press(key);
      if (row.insert) await page.insert(row.insert);
      if (row.paste) {
        await page.eval(`navigator.clipboard.writeText(${JSON.stringify(row.paste)})`);
        await page.press('v', ['ctrl']);
      }
      assert.equal(await page.value('TxtMasSpeed'), row.value);
      assert.equal(await beeps(), row.beeps);
    });
  }
  test('007 converts with speed 7', async () => {
    await page.insert('[00:01:00]abc\n[00:02:00]de');
    await page.click('#TxtMasSpeed');
    await page.eval(`document.getElementById('TxtMasSpeed').select()`);
    await page.type('007');
    await page.click('#CmdCovert');
    assert.equal(await page.value('TextOUT'), '[00:01:00]abc\\_w[979]de\n');
  });
});

describe('interlocks', () => {
  // Clicks, then the controls that must be disabled (all others enabled) and the speed.
  const all = ['TxtMasSpeed', 'ChkQTag', 'OptNomalWait', 'OptHGWait', 'ChkCTT', 'ChkTagNW', 'ChkReverse', 'ChkOmake', 'CmdClear', 'TextIN', 'TextOUT'];
  const rows = [
    { clicks: ['ChkQTag'], disabled: ['TxtMasSpeed'], speed: '0' },
    { clicks: ['ChkQTag', 'ChkQTag'], disabled: [], speed: '0' },
    { clicks: ['ChkReverse'], disabled: ['OptHGWait', 'OptNomalWait', 'ChkCTT'], speed: '50' },
    { clicks: ['ChkReverse', 'ChkReverse'], disabled: [], speed: '50' },
    { clicks: ['ChkOmake'], disabled: ['TxtMasSpeed', 'ChkQTag', 'OptNomalWait', 'OptHGWait', 'ChkCTT', 'ChkTagNW', 'ChkReverse'], speed: '50' },
    { clicks: ['ChkQTag', 'ChkOmake', 'ChkOmake'], disabled: [], speed: '0' },
    { clicks: ['ChkReverse', 'ChkOmake', 'ChkOmake'], disabled: [], speed: '50' },
    { clicks: ['ChkReverse', 'ChkQTag'], disabled: ['OptHGWait', 'OptNomalWait', 'ChkCTT', 'TxtMasSpeed'], speed: '0' },
  ];
  for (const row of rows) {
    test(row.clicks.join(', '), async () => {
      await clickAll(row.clicks);
      const s = await state();
      for (const id of all) assert.equal(s[id][1], !row.disabled.includes(id), `${id} enabled`);
      assert.equal(s.TxtMasSpeed[0], row.speed);
      assert.equal(s.OptHGWait[0], true, 'a disabled option keeps its selection');
    });
  }
});

describe('keys', () => {
  test('Esc clears TextOUT from any control, TextIN keeps its text', async () => {
    await page.insert('[00:01:00]abc');
    await page.click('#CmdCovert');
    assert.notEqual(await page.value('TextOUT'), '');
    await page.click('#TextIN');
    await page.press('Escape');
    assert.equal(await page.value('TextOUT'), '');
    assert.equal(await page.value('TextIN'), '[00:01:00]abc');
  });
  test('Ctrl+A selects the whole text of either box, Ctrl+Shift+A does not', async () => {
    await page.insert('ab\ncd');
    await page.eval(`document.getElementById('TextIN').setSelectionRange(1, 1)`);
    await page.press('a', ['ctrl', 'shift']);
    assert.deepEqual(await page.eval(`[TextIN.selectionStart, TextIN.selectionEnd]`), [1, 1]);
    await page.press('a', ['ctrl']);
    assert.deepEqual(await page.eval(`[TextIN.selectionStart, TextIN.selectionEnd]`), [0, 5]);
  });
  test('Tab visits the controls in the window order, the options as one stop', async () => {
    await page.insert('x');
    const seen = [];
    for (let i = 0; i < 10; i++) {
      await page.press('Tab');
      seen.push(await page.focused());
    }
    assert.deepEqual(seen, ['TextOUT', 'TxtMasSpeed', 'ChkQTag', 'OptHGWait', 'ChkCTT', 'ChkTagNW', 'ChkReverse', 'CmdCovert', 'CmdClear', 'ChkOmake']);
  });
});

describe('keyboard alone', () => {
  test('options, check boxes and Convert by keys give the conversion', async () => {
    await page.insert('[00:01:00]abc\n[00:02:00]de');
    for (let i = 0; i < 4; i++) await page.press('Tab');  // to the selected option
    assert.equal(await page.focused(), 'OptHGWait');
    await page.press('ArrowUp');
    assert.equal(await page.focused(), 'OptNomalWait');
    await page.press('Tab');
    await page.press(' ');  // ChkCTT off
    await page.press('Tab');
    await page.press('Tab');
    await page.press('Tab');
    assert.equal(await page.focused(), 'CmdCovert');
    await page.press('Enter');
    const expected = native(Buffer.from('[00:01:00]abc\r\n[00:02:00]de'), ['--normal-wait', '--no-correct']).toString('utf8');
    assert.equal(await page.value('TextOUT'), lf(expected));
  });
});

describe('a conversion per mode, as the native command line', () => {
  const timed = '[00:01:00]\\_q\\h abc\n[00:01:50]d\n\n[00:03:00]ef\n[00:02:00]late\n[00:04:00]g';
  const rows = [
    { name: 'forward', input: timed, clicks: [], args: [] },
    { name: 'forward, \\w waits, no correction, tags take time', input: timed, clicks: ['OptNomalWait', 'ChkCTT', 'ChkTagNW'], args: ['--normal-wait', '--no-correct', '--tags-take-time'] },
    { name: 'forward with \\_q', input: `${header}%ILYX\\e\n${timed}`, clicks: ['ChkQTag'], args: ['--q-tag', '--speed', '0'] },
    { name: 'reverse', input: '[00:01:00]ab\\_w[500]c\\n\\w9\\_q xyz\\_q', clicks: ['ChkReverse'], args: ['--reverse'] },
    { name: 'segmenting', input: 'きゃりーぱみゅぱみゅ\nHello, world!\n\nつぎ', clicks: ['ChkOmake'], args: ['--segment'] },
    { name: 'emoji and no-break spaces', input: '[00:01:00]🎵\u00a0a\tb\n[00:01:10]c', clicks: [], args: [] },
  ];
  for (const row of rows) {
    test(row.name, async () => {
      await page.insert(row.input);
      await clickAll(row.clicks);
      await page.click('#CmdCovert');
      const expected = native(Buffer.from(row.input.replace(/\n/g, '\r\n')), row.args).toString('utf8');
      assert.equal(await page.value('TextOUT'), lf(expected));
      assert.equal(await page.value('TextIN'), row.input);
    });
  }
});

describe("the README's examples, with the network off", () => {
  // What the README tells a user to type into the window, and what it says comes out.
  const rows = [
    { name: 'forward', input: '[00:01:00]abc\n[00:02:00]de', clicks: [], args: [], shows: '[00:01:00]abc\\_w[850]de' },
    { name: 'reverse', input: '[00:01:00]ab\\_w[500]c', clicks: ['ChkReverse'], args: ['--reverse'] },
    { name: 'segmenting', input: 'Hello world!', clicks: ['ChkOmake'], args: ['--segment'] },
  ];
  for (const row of rows) {
    test(row.name, async () => {
      await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      try {
        const loaded = page.browser.waitFor('Page.loadEventFired', page.session);
        await page.send('Page.reload', { ignoreCache: true });
        await loaded;
        await page.until('document.getElementById("MainForm").getAttribute("aria-busy") === "false"');
        await page.insert(row.input);
        await clickAll(row.clicks);
        await page.click('#CmdCovert');
        const expected = lf(native(Buffer.from(row.input.replace(/\n/g, '\r\n')), row.args).toString('utf8'));
        const shown = await page.value('TextOUT');
        assert.equal(shown, expected);
        if (row.shows) assert.equal(shown.split('\n')[0], row.shows);
      } finally {
        await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      }
    });
  }
});

describe('refusal', () => {
  test('the message, an empty TextOUT, then a good conversion', async () => {
    const input = '[00:00:00]\\_w[-99999999999999]\n[00:00:01]a\n';
    await page.eval(`TextOUT.value = '前の結果'`);
    await page.insert(input);
    await clickAll(['OptNomalWait', 'ChkCTT', 'CmdCovert']);
    await page.until(`document.getElementById('MessageBox').open`);
    assert.equal(await page.eval(`MessageText.textContent`), '変換結果が大きくなりすぎるため、変換できませんでした。\n入力を分けて変換してください。');
    assert.equal(await page.value('TextOUT'), '');
    assert.equal(await page.value('TextIN'), input);
    await page.press('Enter');
    await page.until(`!document.getElementById('MessageBox').open`);
    await page.eval(`TextIN.select()`);
    await page.insert('[00:01:00]abc\n[00:02:00]de');
    await page.click('#CmdCovert');
    const expected = native(Buffer.from('[00:01:00]abc\r\n[00:02:00]de'), ['--normal-wait', '--no-correct']).toString('utf8');
    assert.equal(await page.value('TextOUT'), lf(expected));
  });
});

describe('late lines', () => {
  test('each late line is listed and selects its line in TextIN', async () => {
    const input = '[00:01:00]abcdefghijklmnopqrstuvwxyz\n[00:01:10]late\n[00:09:00]x';
    await page.insert(input);
    await page.click('#CmdCovert');
    assert.equal(await page.eval(`LateLines.hidden`), false);
    const items = await page.eval(`[...LateLinesList.querySelectorAll('button')].map((b) => b.textContent)`);
    assert.equal(items.length, 1);
    assert.match(items[0], /^2 行目 \[00:01:10\]/);
    await page.click('#LateLinesList button');
    assert.equal(await page.focused(), 'TextIN');
    assert.equal(await page.eval(`TextIN.value.slice(TextIN.selectionStart, TextIN.selectionEnd)`), '[00:01:10]late');
  });
});

describe('files', () => {
  const download = async (buttonId) => {
    const dir = mkdtempSync(join(files, 'download-'));
    await page.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true });
    // Asked for in the page's session, the browser's download events come in it too.
    const begun = page.browser.waitFor('Browser.downloadWillBegin', page.session);
    const done = page.browser.waitFor('Browser.downloadProgress', page.session, (p) => p.state === 'completed');
    await page.click(`#${buttonId}`);
    const { suggestedFilename } = await begun;
    await done;
    return { name: suggestedFilename, bytes: readFileSync(join(dir, suggestedFilename)) };
  };
  const open = async (path) => {
    await page.send('Page.setInterceptFileChooserDialog', { enabled: true });
    const chooser = page.browser.waitFor('Page.fileChooserOpened', page.session);
    await page.click('#OpenButton');
    const { backendNodeId } = await chooser;
    await page.send('DOM.setFileInputFiles', { files: [path], backendNodeId });
    await page.until(`TextIN.value !== ''`);
  };
  const rows = [
    { name: 'UTF-8 with LF', file: 'lf.txt', bytes: Buffer.from('[00:01:00]abc\n[00:02:00]dé\n'), shown: '[00:01:00]abc\n[00:02:00]dé\n' },
    // A legacy file, chosen as 文字コード as --encoding names it: half-width katakana, NEC's
    // ① and 表, whose second byte is a backslash.
    { name: 'Shift_JIS with CR LF', file: 'sjis.txt', args: ['--encoding', 'Shift_JIS'], choices: 1, bytes: Buffer.concat([Buffer.from('[00:01:00]'), Buffer.from([0x82, 0xa0, 0xb1, 0x87, 0x40, 0x95, 0x5c]), Buffer.from('\\_w[500]x\r\n[00:02:00]'), Buffer.from([0x82, 0xa2]), Buffer.from('\r\n')]), shown: '[00:01:00]あｱ①表\\_w[500]x\n[00:02:00]い\n' },
    { name: 'UTF-16LE with a byte-order mark and CR LF', file: 'bom16.txt', bytes: Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('[00:01:00]あ\r\n[00:02:00]い\r\n', 'utf16le')]), shown: '[00:01:00]あ\n[00:02:00]い\n' },
  ];
  for (const row of rows) {
    test(`open and save ${row.name} in its own form`, async () => {
      const path = join(files, row.file);
      writeFileSync(path, row.bytes);
      await page.eval('OpenEncoding.focus()');
      for (let i = 0; i < (row.choices || 0); i++) await page.press('ArrowDown');
      await open(path);
      await page.eval(`OpenEncoding.value = ''`);
      assert.equal(await page.value('TextIN'), row.shown);
      await page.click('#CmdCovert');
      const saved = await download('SaveButton');
      assert.deepEqual(saved.bytes, native(row.bytes, row.args || []));
    });
  }
  test('a short legacy file that several encodings read is refused, naming them, until one is chosen', async () => {
    const path = join(files, 'short-sjis.txt');
    writeFileSync(path, Buffer.concat([Buffer.from('[00:01:00]'), Buffer.from([0x83, 0x89, 0x83, 0x43, 0x83, 0x93]), Buffer.from('\n')]));
    await page.insert('前の入力');
    await page.send('Page.setInterceptFileChooserDialog', { enabled: true });
    const chooser = page.browser.waitFor('Page.fileChooserOpened', page.session);
    await page.click('#OpenButton');
    await page.send('DOM.setFileInputFiles', { files: [path], backendNodeId: (await chooser).backendNodeId });
    await page.until(`PageStatus.textContent.includes('読み込めませんでした')`);
    assert.match(await page.eval('PageStatus.textContent'), /Shift_JIS, GB18030, Windows-1252 で読めます/);
    assert.equal(await page.value('TextIN'), '前の入力');
  });
  test('a drop of two files reads the first as one edit, which Ctrl+Z takes back', async () => {
    const first = join(files, 'dropped.txt');
    writeFileSync(first, '[00:01:00]落ちた\n');
    writeFileSync(join(files, 'second.txt'), 'second');
    await page.insert('前の入力');
    const [x, y] = await page.eval(`(() => { const r = TextOUT.getBoundingClientRect(); return [r.x + 20, r.y + 20]; })()`);
    const data = { items: [], files: [first, join(files, 'second.txt')], dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) await page.send('Input.dispatchDragEvent', { type, x, y, data });
    await page.until(`TextIN.value === '[00:01:00]落ちた\\n'`);
    assert.match(await page.eval('PageStatus.textContent'), /2 個のファイルのうち、最初の一つだけ/);
    assert.equal(await page.value('TextOUT'), '');
    await page.press('z', ['ctrl']);
    assert.equal(await page.value('TextIN'), '前の入力');
  });
  for (const format of ['lrc', 'elrc', 'ass', 'srt']) {
    test(`export ${format} from a reverse conversion`, async () => {
      const script = '[00:01:00]ab\\_w[500]c\\n\\_w[1000]de\r\n';
      const path = join(files, 'script.txt');
      writeFileSync(path, script);
      await open(path);
      await page.click('#ChkReverse');
      await page.eval(`ExportFormat.value = '${format}'`);
      const exported = await download('ExportButton');
      assert.deepEqual(exported.bytes, native(Buffer.from(script), ['--reverse', '--to', format]));
      assert.match(exported.name, format === 'elrc' ? /\.lrc$/ : new RegExp(`\\.${format}$`));
    });
  }
});

describe('copies', () => {
  test('copying out of either box keeps no-break spaces, tabs and byte-order marks', async () => {
    await page.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
    const input = '[00:01:00]a\u00a0b\tc\ufeffd\n[00:01:50]\u3000e';
    await page.insert(input);
    await page.click('#CmdCovert');
    for (const id of ['TextIN', 'TextOUT']) {
      await page.click(`#${id}`);
      await page.press('a', ['ctrl']);
      await page.press('c', ['ctrl']);
      const copied = await page.eval('navigator.clipboard.readText()');
      assert.equal(copied, await page.value(id), id);
    }
    assert.match(await page.value('TextOUT'), /a\u00a0b\tc\ufeffd/);
  });
});

describe('the page itself', () => {
  test('no console error and no request but the page, after everything above', async () => {
    assert.deepEqual(page.problems, []);
    assert.deepEqual([...new Set(page.requests)].filter((url) => url !== page.url && !url.startsWith('blob:')), []);
  });
  test('the policy forbids every connection', async () => {
    const policy = await page.eval(`document.querySelector('meta[http-equiv="Content-Security-Policy"]').content`);
    assert.match(policy, /default-src 'none'/);
    assert.match(policy, /connect-src 'none'/);
    const refused = await page.eval(`fetch('data:text/plain,x').then(() => 'fetched', () => 'refused')`);
    assert.equal(refused, 'refused');
    page.problems.length = 0;  // the refusal just provoked is reported on the console
  });
});
