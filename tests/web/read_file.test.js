'use strict';
// The module reads a file's bytes as the command line reads its input, and writes a text
// back in the file's own encoding and form.
const { test } = require('node:test');
const assert = require('node:assert');
const { load, Status } = require('./module.js');

function utf16(text, bigEndian) {
  const bytes = Buffer.from(text, 'utf16le');
  if (bigEndian) bytes.swap16();
  return bytes;
}

const text = 'あ😀\tb\u00a0\r\nc\r\n';
const rows = [
  { name: 'UTF-8', bytes: Buffer.from(text, 'utf8'), encoding: 'UTF-8', mark: false },
  { name: 'UTF-8 with its mark', bytes: Buffer.from('\ufeff' + text, 'utf8'), encoding: 'UTF-8', mark: true },
  { name: 'UTF-16LE with its mark', bytes: utf16('\ufeff' + text, false), encoding: 'UTF-16LE', mark: true },
  { name: 'UTF-16BE with its mark', bytes: utf16('\ufeff' + text, true), encoding: 'UTF-16BE', mark: true },
  { name: 'UTF-16LE without a mark', bytes: utf16('ab\ncd\n', false), encoding: 'UTF-16LE', mark: false,
    guessed: true, text: 'ab\r\ncd\r\n', lineBreak: 'lf' },
  { name: 'UTF-16BE without a mark', bytes: utf16('ab\rcd\r', true), encoding: 'UTF-16BE', mark: false,
    guessed: true, text: 'ab\r\ncd\r\n', lineBreak: 'cr' },
  { name: 'a U+FEFF after the mark', bytes: Buffer.from('\ufeff\ufeffa\n', 'utf8'), encoding: 'UTF-8', mark: true,
    text: '\ufeffa\r\n', lineBreak: 'lf' },
];

test('a file is read in the encoding its mark or bytes give, and written back to the same bytes', async () => {
  const m = await load();
  for (const row of rows) {
    const read = m.readFile(row.bytes, 'lyrics.txt');
    assert.strictEqual(read.status, Status.Done, `${row.name}: ${read.text}`);
    assert.strictEqual(read.text, row.text || text, row.name);
    assert.strictEqual(read.details.encoding, row.encoding, row.name);
    assert.strictEqual(read.details.byteOrderMark, row.mark, row.name);
    assert.strictEqual(read.details.lineBreak, row.lineBreak || 'crlf', row.name);
    assert.strictEqual(read.details.guessed, Boolean(row.guessed), row.name);
    // Saved as the window's text box holds it (CR LF, no mark) in the file's own form.
    const lineBreak = { crlf: 0, lf: 1, cr: 2 }[read.details.lineBreak];
    const written = m.writeText(read.text, read.details.encoding, read.details.byteOrderMark ? 1 : 0, lineBreak);
    assert.strictEqual(written.status, Status.Done, row.name);
    assert.deepStrictEqual(written.bytes, row.bytes, `${row.name}: written back`);
    // Read as held, the text keeps its mark and line breaks.
    const held = m.readFile(row.bytes, '', true);
    assert.deepStrictEqual(m.writeText(held.text, held.details.encoding, 0).bytes, row.bytes, `${row.name}: as held`);
  }
});

test('bytes no encoding reads are refused with the command line\'s reason', async () => {
  const m = await load();
  const rows = [
    { name: 'bad UTF-8', bytes: Buffer.from([0x61, 0xc3, 0x28]), reason: /invalid UTF-8 at byte offset 1/ },
    { name: 'UTF-16LE cut off', bytes: Buffer.from([0xff, 0xfe, 0x61, 0x00, 0x62]), reason: /invalid UTF-16LE/ },
    { name: 'a lone surrogate in UTF-16', bytes: Buffer.from([0xff, 0xfe, 0x00, 0xdc]), reason: /invalid UTF-16LE/ },
  ];
  for (const { name, bytes, reason } of rows) {
    const read = m.readFile(bytes, 'x.txt');
    assert.strictEqual(read.status, Status.BadInput, name);
    assert.match(read.text, reason, name);
    assert.strictEqual(read.details.message, read.text, name);
  }
});

test('a file named .lrc is read through the LRC reader, with its warnings', async () => {
  const m = await load();
  const read = m.readFile(Buffer.from('[ar:Someone]\n[00:01.50]あ\nno tag\n', 'utf8'), 'song.LRC');
  assert.strictEqual(read.status, Status.Done);
  assert.ok(read.details.lrc);
  assert.strictEqual(read.text, '//ar:Someone\r\n[00:01:50]あ\r\n\r\n//no tag\r\n');
  assert.deepStrictEqual(read.details.lrcWarnings.map((w) => w.line), [3]);
  assert.match(read.details.lrcWarnings[0].message, /^warning: line 3: /);
});

test('a text is written with the mark and line breaks asked, or refused where the encoding has no bytes', async () => {
  const m = await load();
  const rows = [
    { name: 'as it stands', args: ['UTF-8', 0, -1], text: 'a\rb\n', bytes: Buffer.from('a\rb\n') },
    { name: 'mark added', args: ['UTF-8', 1, -1], text: 'a\n', bytes: Buffer.from('\ufeffa\n') },
    { name: 'a U+FEFF of the text kept', args: ['UTF-8', 1, 1], text: '\ufeffa\r\n', bytes: Buffer.from('\ufeff\ufeffa\n') },
    { name: 'LF', args: ['UTF-8', 0, 1], text: 'a\r\nb\r\n', bytes: Buffer.from('a\nb\n') },
    { name: 'CR', args: ['UTF-16BE', 0, 2], text: 'a\r\n', bytes: utf16('a\r', true) },
    { name: 'a lone surrogate in UTF-8', args: ['UTF-8', 0, -1], text: 'a\ud800', bytes: Buffer.from('a\ufffd') },
  ];
  for (const { name, args, text: written, bytes } of rows) {
    const result = m.writeText(written, ...args);
    assert.strictEqual(result.status, Status.Done, name);
    assert.deepStrictEqual(result.bytes, bytes, name);
  }
  const unwritable = m.writeText('a\ud800', 'UTF-16LE');
  assert.strictEqual(unwritable.status, Status.BadInput);
  assert.strictEqual(unwritable.text, 'the result cannot be written in UTF-16LE: it holds U+D800 on line 1');
  assert.strictEqual(m.writeText('a', 'KOI8-R').status, Status.BadInput);
});
