'use strict';
// Lyric files in the legacy encodings the command line also reads when a file is no
// UTF-8 or UTF-16: Shift_JIS (as Windows writes it), EUC-JP, GB18030, Big5 and
// Windows-1252. The module holds no tables for them (they would double the page), so the
// browser's own decoders read them, and a file is saved back in its encoding through a
// table made from those same decoders: every character is written as the bytes that read
// back as it.
const LegacyText = (() => {
  // The command line's names, in the order it tries them on a file that names none: the
  // first that reads the whole file is taken, so Japanese encodings come before the others.
  const kEncodings = [
    { label: 'Shift_JIS', decoder: 'shift_jis', leads: [0x81, 0x9f, 0xe0, 0xfc], laterLeads: [0xed, 0xee] },
    { label: 'EUC-JP', decoder: 'euc-jp', leads: [0x8e, 0x8e, 0xa1, 0xfe], laterLeads: [] },
    { label: 'GB18030', decoder: 'gb18030', leads: [0x81, 0xfe], laterLeads: [] },
    { label: 'Big5', decoder: 'big5', leads: [0xa1, 0xfe, 0x81, 0xa0], laterLeads: [] },
    { label: 'Windows-1252', decoder: 'windows-1252', leads: [], laterLeads: [] },
  ];
  const known = (label) => kEncodings.find((e) => e.label.toLowerCase() === String(label).toLowerCase());

  // The lead bytes of `encoding` in the order their characters are preferred: where two
  // byte sequences read as one character, the encoder writes the one Windows writes
  // (Shift_JIS: NEC's row 13 and IBM's extensions before NEC's copies of the latter).
  function leadBytes(encoding) {
    const leads = [];
    for (let i = 0; i < encoding.leads.length; i += 2) {
      for (let b = encoding.leads[i]; b <= encoding.leads[i + 1]; b++) {
        if (!encoding.laterLeads.includes(b)) leads.push(b);
      }
    }
    return leads.concat(encoding.laterLeads);
  }

  const tables = new Map();
  // Each character's bytes in `encoding`, made once, when a file is first saved in it.
  function tableOf(encoding) {
    if (tables.has(encoding.label)) return tables.get(encoding.label);
    const decoder = new TextDecoder(encoding.decoder);
    const table = new Map();
    const add = (bytes) => {
      const text = decoder.decode(bytes);
      const codePoint = text.codePointAt(0);
      if (text.length > 0 && text.length === String.fromCodePoint(codePoint).length && codePoint !== 0xfffd &&
          !table.has(codePoint)) {
        table.set(codePoint, bytes);
      }
    };
    for (let b = 0; b < 0x100; b++) add(Uint8Array.of(b));
    for (const lead of leadBytes(encoding)) {
      for (let trail = 0x40; trail <= 0xfe; trail++) {
        if (trail !== 0x7f) add(Uint8Array.of(lead, trail));
      }
    }
    tables.set(encoding.label, table);
    return table;
  }

  return {
    // Whether `label` names an encoding read and written here rather than by the module.
    knows: (label) => known(label) !== undefined,

    // The text of `bytes` in the encoding `label`, or null when they are not that encoding.
    decode(bytes, label) {
      try {
        return new TextDecoder(known(label).decoder, { fatal: true }).decode(bytes);
      } catch (notThisOne) {
        return null;
      }
    },

    // The names of the encodings that read `bytes` whole, in the command line's order. A
    // text is read in one only when it is the only one: with no detector to choose among
    // several, taking the first would misread a short Shift_JIS text that is also GB18030,
    // and write it back changed.
    reading(bytes) {
      return kEncodings.filter((encoding) => this.decode(bytes, encoding.label) !== null).map((e) => e.label);
    },

    // `text` as bytes in the encoding `label`, or the command line's message naming the
    // first character it cannot write and its line.
    encode(text, label) {
      const encoding = known(label);
      const table = tableOf(encoding);
      const parts = [];
      let size = 0;
      let line = 1;
      for (const character of text) {
        const codePoint = character.codePointAt(0);
        const bytes = table.get(codePoint);
        if (bytes === undefined) {
          const name = codePoint.toString(16).toUpperCase().padStart(4, '0');
          return { refused: `the result cannot be written in ${encoding.label}: it holds U+${name} on line ${line}` };
        }
        if (codePoint === 0x0a) line++;
        parts.push(bytes);
        size += bytes.length;
      }
      const out = new Uint8Array(size);
      let at = 0;
      for (const bytes of parts) {
        out.set(bytes, at);
        at += bytes.length;
      }
      return { bytes: out };
    },
  };
})();
