'use strict';
// The module converts as the native mirelune-convert does, byte for byte: every mode and
// option, lyric files in and out, byte-order marks and line breaks, on generated texts.
const { test } = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const { load, Flag, ToFormat, Status, nativeConverter } = require('./module.js');

const kDefaults = Flag.CTT | Flag.TagNW | Flag.CatchUp | Flag.InputRule | Flag.FindProblems;

// The command line's options as the module's settings.
function settingsOf(args) {
  const settings = { speed: 50, flags: kDefaults, to: 0, precision: 0 };
  for (let i = 0; i < args.length; ++i) {
    switch (args[i]) {
      case '--speed': settings.speed = Number(args[++i]); break;
      case '--q-tag': settings.flags |= Flag.QTag; break;
      case '--normal-wait': settings.flags |= Flag.NomalWait; break;
      case '--no-correct': settings.flags &= ~Flag.CTT; break;
      case '--tags-take-time': settings.flags &= ~Flag.TagNW; break;
      case '--no-catch-up': settings.flags &= ~Flag.CatchUp; break;
      case '--reverse': settings.flags |= Flag.ReverseMode; break;
      case '--segment': settings.flags |= Flag.OmakeMode; break;
      case '--from': settings.flags |= Flag.FromLrc; ++i; break;
      case '--to': settings.to = ToFormat[args[++i]]; break;
      case '--precision': settings.precision = Number(args[++i]); break;
      default: throw new Error(`no setting for ${args[i]}`);
    }
  }
  return settings;
}

function utf16(text, bigEndian) {
  const bytes = Buffer.from(text, 'utf16le');
  if (bigEndian) bytes.swap16();
  return bytes;
}

// The command line's notes and warnings that are about its own options, which the page has none of.
const kCommandLineOnly = /has LRC time tags|has no script line/;

function native(args, input) {
  const run = spawnSync(nativeConverter, ['--all-warnings', ...args], { input });
  const messages = run.stderr.toString('utf8').split('\n').filter((line) => line !== '')
      .map((line) => line.replace(/^mirelune-convert: /, ''))
      .filter((line) => !kCommandLineOnly.test(line));
  return { status: run.status, output: run.stdout, messages };
}

// The module's path for the same bytes: read as the command line reads them, converted,
// written back in the encoding they were read in.
function inModule(m, args, input) {
  const read = m.readFile(input, '', true);
  if (read.status !== Status.Done) return { status: read.status, output: Buffer.alloc(0), messages: [read.text] };
  const converted = m.convert(read.text, settingsOf(args));
  if (converted.status !== Status.Done) return { status: converted.status, output: Buffer.alloc(0), messages: [] };
  const written = m.writeText(converted.text, read.details.encoding);
  assert.strictEqual(written.status, Status.Done, written.text);
  return {
    status: Status.Done,
    output: written.bytes,
    messages: [...read.details.notes, ...converted.details.notes, ...converted.details.warnings]
        .filter((line) => !kCommandLineOnly.test(line)),
  };
}

const header = '@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e';
const timed = [
  '[00:00:00]あいうえお\\h\\s[10]かき',
  '[00:00:50]くけこ\\w5さし',
  '[00:00:60]すせそたちつてと',  // late: the text before takes longer than the gap
  '[00:01:00]\\_q\\b[2]😀な\\_w[300]に',
  '',
  '[00:03:00]ぬ',
  '[00:02:00]ね',  // a tag earlier than the one before it
  'の',
  '[00:04:00]は',  // dropped by the block rule
];
const forward = timed.join('\n') + '\n';
const script = '[00:00:00]\\_w[500]あい\\w9う\\_w[120]え\\n[100]\\b[2]お\\e\n[00:01:00]か\\j[x]き\n';
const plain = 'あいうえお、かきくけこ。ABC def 123!\nさしすせそ\n\nたちつてと「なにぬ」ねの\n';
const lrc = '[ti:Title]\n[offset:+100]\n[00:01.00]あい\n[00:02.50]<00:02.50>う <00:03.00>え\n' +
    'no tag\n[00:04.123][00:05.00]お\n';

const texts = [
  { name: 'forward, LF', text: forward },
  { name: 'forward with the header asking for \\_q', text: header + '\n' + forward },
  { name: 'forward, CR LF', text: forward.replace(/\n/g, '\r\n') },
  { name: 'forward, lone CR', text: forward.replace(/\n/g, '\r') },
  { name: 'forward, no line break at the end', text: '[00:00:00]あ\n[00:01:00]い' },
  { name: 'forward, a U+FEFF after the mark', text: '\ufeff\ufeff' + forward },
  { name: 'script', text: script },
  { name: 'plain lyrics', text: plain },
  { name: 'LRC', text: lrc },
];
const optionSets = [
  [], ['--speed', '0'], ['--speed', '200'], ['--q-tag'], ['--normal-wait'], ['--no-correct'],
  ['--tags-take-time'], ['--no-catch-up'], ['--normal-wait', '--no-catch-up', '--speed', '120'],
  ['--reverse'], ['--reverse', '--q-tag'], ['--reverse', '--to', 'lrc'], ['--reverse', '--to', 'elrc'],
  ['--reverse', '--to', 'lrc', '--precision', '3'], ['--reverse', '--to', 'elrc', '--precision', '3'],
  ['--reverse', '--to', 'ass'], ['--reverse', '--to', 'srt'], ['--segment'], ['--segment', '--speed', '10'],
  ['--from', 'lrc'], ['--from', 'lrc', '--normal-wait'],
];
const encodings = [
  { name: 'UTF-8', bytes: (text) => Buffer.from(text, 'utf8') },
  { name: 'UTF-8 with its mark', bytes: (text) => Buffer.from('\ufeff' + text, 'utf8') },
  { name: 'UTF-16LE with its mark', bytes: (text) => utf16('\ufeff' + text, false) },
  { name: 'UTF-16BE with its mark', bytes: (text) => utf16('\ufeff' + text, true) },
];

test('the module converts every text with every option as mirelune-convert does', async () => {
  const m = await load();
  for (const { name, text } of texts) {
    for (const args of optionSets) {
      for (const encoding of name.startsWith('forward, LF') || name === 'LRC' ? encodings : encodings.slice(0, 1)) {
        const input = encoding.bytes(text);
        const row = `${name} in ${encoding.name}, ${args.join(' ') || 'no options'}`;
        const expected = native(args, input);
        const actual = inModule(m, args, input);
        if (expected.status !== 0) {
          assert.notStrictEqual(actual.status, Status.Done, `${row}: the module converted what the command line refused`);
          continue;
        }
        assert.strictEqual(actual.status, Status.Done, `${row}: ${actual.messages}`);
        assert.deepStrictEqual(actual.output, expected.output, row);
        assert.deepStrictEqual(actual.messages, expected.messages, `${row}: notes and warnings`);
      }
    }
  }
});

test('a lone surrogate goes through the conversion as it is', async () => {
  const m = await load();
  // The command line cannot be given one; it reads U+FFFD where the page holds the surrogate.
  for (const args of [[], ['--reverse'], ['--segment']]) {
    const converted = m.convert('[00:00:00]a\ud800b\n[00:01:00]c\n', settingsOf(args));
    assert.strictEqual(converted.status, Status.Done);
    assert.ok(converted.text.includes('\ud800'), args.join(' '));
    const expected = native(args, Buffer.from('[00:00:00]a\ufffdb\n[00:01:00]c\n', 'utf8'));
    assert.deepStrictEqual(Buffer.from(converted.text.replace(/\ud800/g, '\ufffd'), 'utf8'), expected.output);
  }
});

test('a result too large is refused with the window\'s message, and the next conversion works', async () => {
  const m = await load();
  const refused = m.convert('[00:00:00]\\_w[-99999999999999]\n[00:00:01]a\n',
      settingsOf(['--normal-wait', '--no-correct']));
  assert.strictEqual(refused.status, Status.Refused);
  assert.match(refused.text, /^変換結果が大きくなりすぎるため/);
  assert.strictEqual(refused.details.message, refused.text);
  const good = m.convert('[00:00:00]あ\r\n[00:01:00]い\r\n', settingsOf([]));
  assert.strictEqual(good.status, Status.Done);
  assert.strictEqual(good.text, '[00:00:00]あ\\_w[950]い\r\n');
});

test('options that do not go together are refused with the command line\'s reason', async () => {
  const m = await load();
  const rows = [
    { name: 'a lyric file out of the forward mode', settings: { ...settingsOf([]), to: ToFormat.lrc } },
    { name: 'precision 4', settings: { ...settingsOf(['--reverse', '--to', 'lrc']), precision: 4 } },
    { name: 'speed past 200', settings: { ...settingsOf([]), speed: 201 } },
  ];
  for (const { name, settings } of rows) {
    const result = m.convert('[00:00:00]a\n', settings);
    assert.strictEqual(result.status, Status.BadInput, name);
    assert.ok(result.text.length > 0, name);
  }
});
