'use strict';
// The page's WebAssembly module loaded under node, with the calls of web/module_api.h
// wrapped as the page's script makes them: texts copied in and out as UTF-16 code units,
// files as bytes, details parsed from their JSON.
const fs = require('fs');
const path = require('path');

const modulePath = process.env.MIRELUNE_MODULE ||
    path.join(__dirname, '..', '..', 'build', 'wasm', 'web', 'mirelune_module.js');
const nativeConverter = process.env.MIRELUNE_CONVERT ||
    path.join(__dirname, '..', '..', 'build', 'release', 'cli', 'mirelune-convert');

// Flag values of module_api.h's MireluneFlag, by the name of the ConvertOptions field
// or request setting each sets.
const Flag = {
  QTag: 1 << 0, NomalWait: 1 << 1, CTT: 1 << 2, TagNW: 1 << 3, ReverseMode: 1 << 4,
  OmakeMode: 1 << 5, CatchUp: 1 << 6, FromLrc: 1 << 7, InputRule: 1 << 8, FindProblems: 1 << 9,
};
const ToFormat = { lrc: 1, elrc: 2, ass: 3, srt: 4 };
const Status = { Done: 0, Refused: 1, OutOfMemory: 2, BadInput: 3 };

async function load() {
  const factory = require(modulePath);
  // The WebAssembly's bytes handed over, as the page hands its inlined ones: the module
  // fetches nothing itself.
  const wasmBinary = fs.readFileSync(modulePath.replace(/\.js$/, '.wasm'));
  const m = await factory({ wasmBinary });

  const putText = (text) => {
    const at = m._mirelune_text_buffer(text.length);
    if (at === 0) throw new Error('no memory for the text');
    const units = new Uint16Array(m.HEAPU16.buffer, at, text.length);
    for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
  };
  const putBytes = (bytes) => {
    const at = m._mirelune_byte_buffer(bytes.length);
    if (at === 0 && bytes.length > 0) throw new Error('no memory for the bytes');
    m.HEAPU8.set(bytes, at);
  };
  const result = (status) => {
    const at = m._mirelune_result_text();
    const units = m._mirelune_result_text_units();
    const view = new Uint16Array(m.HEAPU16.buffer, at, units);
    // As the page reads it: the decoder where it is exact, unit by unit where a lone
    // surrogate makes it refuse.
    let text = '';
    try {
      text = new TextDecoder('utf-16le', { ignoreBOM: true, fatal: true }).decode(view);
    } catch (loneSurrogate) {
      for (let i = 0; i < units; i += 8192) text += String.fromCharCode.apply(null, view.subarray(i, i + 8192));
    }
    const bytes = Buffer.from(m.HEAPU8.subarray(m._mirelune_result_bytes(),
        m._mirelune_result_bytes() + m._mirelune_result_byte_count()));
    const json = Buffer.from(m.HEAPU8.subarray(m._mirelune_result_details(),
        m._mirelune_result_details() + m._mirelune_result_details_length())).toString('utf8');
    return { status, text, bytes, details: json ? JSON.parse(json) : {} };
  };

  return {
    // `text` converted with { speed, flags, to, precision }.
    convert(text, { speed = 50, flags = 0, to = 0, precision = 0 } = {}) {
      putText(text);
      return result(m._mirelune_convert(text.length, speed, flags, to, precision));
    },
    // A file's `bytes` read as the command line reads the file `name`.
    readFile(bytes, name = '', asHeld = false) {
      putBytes(bytes);
      putText(name);
      return result(m._mirelune_read_file(bytes.length, name.length, asHeld ? 1 : 0));
    },
    // `text` written in the encoding `label`, with the byte-order mark and line break asked.
    writeText(text, label = '', byteOrderMark = 0, lineBreak = -1) {
      putBytes(Buffer.from(label, 'latin1'));
      putText(text);
      return result(m._mirelune_write_text(text.length, label.length, byteOrderMark, lineBreak));
    },
    release() { m._mirelune_release(); },
    // The studio's session: opened from `text`, edited, written out.
    studioOpen(text, from) {
      putText(text);
      return result(m._mirelune_studio_open(text.length, from));
    },
    studioEdit(edit, a = 0, b = 0) { return result(m._mirelune_studio_edit(edit, a, b)); },
    studioOut(what, precision = 2) { return result(m._mirelune_studio_out(what, precision)); },
    // The display lines of a script with the moment each character is shown.
    scriptTimes(script, speed = 50, flags = 0) {
      putText(script);
      return result(m._mirelune_script_times(script.length, speed, flags));
    },
  };
}

module.exports = { load, Flag, ToFormat, Status, nativeConverter };
