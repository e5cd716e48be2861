'use strict';
// The studio's module calls under node: the session's state as the page draws it after
// each edit, a refused export naming its piece, a stored session read back, and the
// element times of a script agreeing with the reverse mode's element lines.
const test = require('node:test');
const assert = require('node:assert/strict');
const { load, Flag, ToFormat, Status } = require('./module.js');

const From = { Lines: 0, Pieces: 1, Timed: 2, Stored: 3 };
const Edit = { State: 0, Stamp: 1, Unstamp: 2, Nudge: 3, Move: 4, Select: 6, Undo: 7, Redo: 8, Offset: 9, Options: 10 };
const Stored = 5;

let m;
test.before(async () => { m = await load(); });
const times = (r) => r.details.pieces.map((p) => p.time ?? null);

test('edits answer with the session as the page draws it', () => {
  let r = m.studioOpen('一行目\r\n\r\n二行目\r\n', From.Lines);
  assert.equal(r.status, Status.Done);
  assert.deepEqual(r.details.blocks.map((b) => [b.first, b.count, b.written]), [[0, 1, ''], [1, 0, ''], [1, 1, '']]);
  assert.deepEqual(r.details.unstamped, [0, 1]);
  m.studioEdit(Edit.Offset, 100);
  const rows = [
    // [edit, a, b, times after, cursor, selected, clamp]
    [Edit.Stamp, 1100, 0, [1000, null], 1, 0, 'none'],
    [Edit.Stamp, 900, 0, [1000, 1000], 2, 1, 'toStampBefore'],
    [Edit.Nudge, 250, 0, [1000, 1250], 2, 1, 'none'],
    [Edit.Move, 0, 5000, [1250, 1250], 2, 0, 'toStampAfter'],
    [Edit.Undo, 0, 0, [1000, 1250], 2, 1, 'none'],
    [Edit.Redo, 0, 0, [1250, 1250], 2, 0, 'none'],
    [Edit.Unstamp, 0, 0, [1250, null], 1, 0, 'none'],
    [Edit.Select, -1, 0, [1250, null], 1, -1, 'none'],
  ];
  for (const [edit, a, b, after, cursor, selected, clamp] of rows) {
    r = m.studioEdit(edit, a, b);
    const name = `edit ${edit} (${a}, ${b})`;
    assert.equal(r.status, Status.Done, name);
    assert.deepEqual(times(r), after, name);
    assert.deepEqual([r.details.cursor, r.details.selected, r.details.clamp], [cursor, selected, clamp], name);
  }
  assert.equal(m.studioEdit(99).status, Status.BadInput);
});

test('a lyric file is refused while a piece has no time, and written once all have', () => {
  m.studioOpen('あ\r\nい\r\nう\r\n', From.Lines);
  m.studioEdit(Edit.Offset, 0);
  m.studioEdit(Edit.Stamp, 1000);
  m.studioEdit(Edit.Stamp, 2000);
  const refused = m.studioOut(ToFormat.lrc);
  assert.equal(refused.status, Status.BadInput);
  assert.equal(refused.details.piece, 2);
  m.studioEdit(Edit.Stamp, 3000);
  const lrc = m.studioOut(ToFormat.lrc);
  assert.equal(lrc.status, Status.Done);
  assert.match(lrc.text, /\[00:03\.00\]う/);
  assert.equal(m.studioOut(0).text, '[00:01:00]あ\\n\r\n[00:02:00]い\\n\r\n[00:03:00]う\r\n');
  // Re-timing the converter's lines gives the same lines back.
  m.studioOpen(m.studioOut(0).text, From.Timed);
  assert.equal(m.studioOut(0).text, '[00:01:00]あ\\n\r\n[00:02:00]い\\n\r\n[00:03:00]う\r\n');
});

test('a stored session comes back whole, and a text that is none is refused', () => {
  m.studioOpen('あ\r\nい\r\n', From.Lines);
  m.studioEdit(Edit.Offset, 50);
  m.studioEdit(Edit.Stamp, 1050);
  const before = m.studioEdit(Edit.State).details;
  const stored = m.studioOut(Stored).text;
  m.studioOpen('別の歌詞\r\n', From.Lines);
  const back = m.studioOpen(stored, From.Stored);
  assert.equal(back.status, Status.Done);
  assert.deepEqual(back.details, before);
  assert.equal(m.studioOpen('ただの文章', From.Stored).status, Status.BadInput);
});

test('element times agree with the reverse mode', () => {
  for (const [speed, flags] of [[50, 0], [0, 0], [80, Flag.TagNW | Flag.CTT]]) {
    const script = m.convert('[00:01:00]あい\r\n[00:01:10]うえお\\n\r\n[00:05:00]か\\nき\r\n', { speed, flags: Flag.CTT }).text;
    const reverse = m.convert(script, { speed, flags: flags | Flag.ReverseMode }).text;
    const expected = [...reverse.matchAll(/^\[(\d+):(\d+):(\d+)\](.)$/gmu)]
        .map(([, mm, ss, cs, ch]) => [ch, (+mm * 60 + +ss) * 1000 + +cs * 10]);
    assert.ok(expected.length >= 7, reverse);
    const lines = m.scriptTimes(script, speed, flags).details.lines;
    const shown = lines.flatMap((l) => l.texts.map((t, i) => [t, Math.round(l.times[i] / 10) * 10]));
    assert.deepEqual(shown, expected, `speed ${speed}, flags ${flags}`);
  }
});
