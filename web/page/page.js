'use strict';
// The page draws the window's form from the module's design table and forwards every
// event to the module's form model, then shows the state the model answers with: the
// form's rules live in the model alone. What the page adds (files, export, the late-line
// report) sits outside the form, in the bar above it and the section below it.
(() => {
  const $ = (id) => document.getElementById(id);
  const form = $('MainForm');
  const status = $('PageStatus');
  const largestFile = 16 << 20;  // as the window: a file far larger is no lyric
  const BAD_INPUT = 3;  // the module's status for input it cannot take, such as bytes that are no UTF-8

  // The module's functions over its memory: texts cross as UTF-16 code units (never
  // through a decoder, which would drop a leading U+FEFF and replace lone surrogates).
  function coreOver(M) {
    const DONE = 0;
    const flag = { QTAG: 1, NOMAL_WAIT: 2, CTT: 4, TAG_NW: 8, REVERSE: 16, OMAKE: 32, CATCH_UP: 64,
      FROM_LRC: 128, INPUT_RULE: 256, FIND_PROBLEMS: 512 };
    const putText = (text) => {
      const at = M._mirelune_text_buffer(text.length);
      if (!at && text.length) throw new Error('memory');
      const units = new Uint16Array(M.HEAPU16.buffer, at, text.length);
      for (let i = 0; i < text.length; i++) units[i] = text.charCodeAt(i);
      return text.length;
    };
    const putBytes = (bytes) => {
      const at = M._mirelune_byte_buffer(bytes.length);
      if (!at && bytes.length) throw new Error('memory');
      M.HEAPU8.set(bytes, at);
      return bytes.length;
    };
    // The browser's UTF-16 decoder is several times faster on a large result, and exact
    // as long as the result holds no lone surrogate, which it refuses (fatal) rather than
    // replace; a result that holds one is read unit by unit.
    const exactUtf16 = new TextDecoder('utf-16le', { ignoreBOM: true, fatal: true });
    const stringOf = (units) => {
      try {
        return exactUtf16.decode(units);
      } catch (loneSurrogate) {
        let out = '';
        for (let i = 0; i < units.length; i += 8192) out += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
        return out;
      }
    };
    const text = () => stringOf(new Uint16Array(M.HEAPU16.buffer, M._mirelune_result_text(), M._mirelune_result_text_units()));
    const bytes = () => M.HEAPU8.slice(M._mirelune_result_bytes(), M._mirelune_result_bytes() + M._mirelune_result_byte_count());
    const details = () => {
      const length = M._mirelune_result_details_length();
      if (!length) return {};
      const at = M._mirelune_result_details();
      return JSON.parse(new TextDecoder().decode(M.HEAPU8.subarray(at, at + length)));
    };
    // A call's outcome: its text and details, or its message.
    const outcome = (code) => (code === DONE ? { text: text(), details: details() } : { refused: text(), code });
    const utf8 = (s) => new TextEncoder().encode(s);
    return {
      flag,
      design: () => (M._mirelune_form_design(), details()),
      state: () => (M._mirelune_form_state(), details()),
      speedKeyPress: (code) => M._mirelune_form_speed_key_press(code) !== 0,
      speedChange: (value) => M._mirelune_form_speed_change(putText(value)),
      textInChange: (value) => M._mirelune_form_text_in_change(putText(value)),
      setChecked: (control, checked) => M._mirelune_form_set_checked(control, checked ? 1 : 0),
      options: () => (M._mirelune_form_options(), details()),
      convert: (input) => outcome(M._mirelune_form_convert(putText(input), 1)),
      convertWith: (input, speed, flags, toFormat) => outcome(M._mirelune_convert(putText(input), speed, flags, toFormat, 0)),
      readFile(fileBytes, name) {
        const nameUnits = putText(name);
        return outcome(M._mirelune_read_file(putBytes(fileBytes), nameUnits, 0));
      },
      write(output, held) {
        // A legacy encoding's bytes come from the page's own table, from UTF-16 the module
        // has put the line breaks of the file into.
        const legacy = LegacyText.knows(held.encoding);
        const units = putText(output);
        const code = M._mirelune_write_text(units, putBytes(utf8(legacy ? 'UTF-16LE' : held.encoding || '')),
          held.byteOrderMark ? 1 : 0, { crlf: 0, lf: 1, cr: 2 }[held.lineBreak] ?? 0);
        if (code !== DONE) return { refused: text() };
        if (!legacy) return { bytes: bytes() };
        return LegacyText.encode(stringOf(new Uint16Array(bytes().buffer)), held.encoding);
      },
      release: () => M._mirelune_release(),
      // The studio's session: every call answers with its state, or with its refusal.
      studioOpen: (input, from) => outcome(M._mirelune_studio_open(putText(input), from)),
      studioEdit: (edit, a = 0, b = 0) => outcome(M._mirelune_studio_edit(edit, a, b)),
      studioOut: (what, precision = 2) => outcome(M._mirelune_studio_out(what, precision)),
      scriptTimes: (script, speed, flags) => outcome(M._mirelune_script_times(putText(script), speed, flags)),
    };
  }

  // A text box's value with the conversion's line breaks, as the window gives it: a text
  // box holds LF, and a line or paragraph separator also breaks a line there.
  const crlf = (value) => value.replace(/[\n\u2028\u2029]/g, '\r\n');

  let core;
  let design;
  const controls = [];  // the control elements, indexed as the model's controls
  const choices = [];   // for check boxes and options, the label drawn around them
  const index = {};     // a control's index by name
  let held = { encoding: '', byteOrderMark: false, lineBreak: 'crlf', name: '' };  // the input's file form

  function place(element, p) {
    element.style.setProperty('--l', p.left);
    element.style.setProperty('--t', p.top);
    element.style.setProperty('--w', p.width);
    element.style.setProperty('--h', p.height);
  }

  function describe(element, c) {
    if (c.toolTip) element.title = c.toolTip;
    if (c.accessibleName) element.setAttribute('aria-label', c.accessibleName);
    if (c.accessibleDescription) element.setAttribute('aria-description', c.accessibleDescription);
  }

  function create(c) {
    let element;
    let focusable;
    switch (c.kind) {
      case 'TextBox':
        element = focusable = document.createElement('textarea');
        element.spellcheck = false;
        element.autocomplete = 'off';
        break;
      case 'SpeedField':
        element = focusable = document.createElement('input');
        element.type = 'text';
        element.inputMode = 'numeric';
        element.autocomplete = 'off';
        element.classList.add('speed');
        break;
      case 'Label':
        element = document.createElement('span');
        element.classList.add('label');
        element.textContent = c.caption;
        if (c.accessibleDescription) element.setAttribute('aria-description', c.accessibleDescription);
        break;
      case 'GroupBox': {
        element = document.createElement('div');
        element.classList.add('group');
        element.setAttribute('role', 'group');
        const caption = document.createElement('span');
        caption.className = 'caption';
        caption.textContent = c.caption;
        caption.setAttribute('aria-hidden', 'true');
        element.append(caption);
        describe(element, c);
        break;
      }
      case 'CheckBox':
      case 'OptionButton': {
        element = document.createElement('label');
        element.classList.add('choice');
        focusable = document.createElement('input');
        focusable.type = c.kind === 'CheckBox' ? 'checkbox' : 'radio';
        if (c.kind === 'OptionButton') focusable.name = c.container;
        element.append(focusable);
        if (c.caption) {
          const caption = document.createElement('span');
          caption.textContent = c.caption;
          element.append(caption);
        }
        if (c.toolTip) element.title = c.toolTip;
        break;
      }
      case 'Button':
        element = focusable = document.createElement('button');
        element.type = 'button';
        element.textContent = c.caption;
        break;
      default:
        throw new Error(`a control of kind ${c.kind}`);
    }
    element.classList.add('control');
    place(element, c);
    const named = focusable || element;
    named.id = c.name;
    if (focusable) describe(focusable, c);
    return element;
  }

  // The controls in tab order, so that Tab walks them as the window does (a group of
  // options is one stop by itself); a control whose group box the tab order has left
  // is drawn beside the box, at the same place, and the box still owns it.
  function draw() {
    design.controls.forEach((c, i) => { index[c.name] = i; });
    const elements = design.controls.map(create);
    design.controls.forEach((c, i) => {
      const choice = elements[i].tagName === 'LABEL';
      controls[i] = choice ? elements[i].querySelector('input') : elements[i];
      if (choice) choices[i] = elements[i];
    });
    const order = [...design.tabOrder];
    design.controls.forEach((c, i) => {  // controls Tab never visits, after the control drawn before them
      if (order.includes(c.name) || c.kind === 'GroupBox') return;
      order.splice(order.indexOf(design.controls[i - 1].name) + 1, 0, c.name);
    });
    let openGroup = null;
    for (const name of order) {
      const c = design.controls[index[name]];
      const element = elements[index[name]];
      const group = c.container === undefined ? null : design.controls[index[c.container]];
      if (group && openGroup !== group.name && !form.contains(elements[index[group.name]])) {
        layOut(elements[index[group.name]], group.name);
        form.append(elements[index[group.name]]);
        openGroup = group.name;
      }
      if (group && openGroup === group.name) {
        elements[index[group.name]].append(element);
        continue;
      }
      openGroup = null;
      if (group) {
        place(element, { left: group.left + c.left, top: group.top + c.top, width: c.width, height: c.height });
        layOut(element, group.name);
        const box = elements[index[group.name]];
        box.setAttribute('aria-owns', `${box.getAttribute('aria-owns') || ''} ${name}`.trim());
      } else {
        layOut(element, name);
      }
      form.append(element);
    }
  }

  // The layout rule: which controls follow the right edge or the bottom right corner.
  function layOut(element, name) {
    if (/^Frm/.test(name) || /^Cmd/.test(name)) element.classList.add('keeps-right');
    if (/^Cmd/.test(name)) element.classList.add('keeps-bottom');
  }

  function show() {
    const state = core.state();
    const enabled = (name) => state.controls[index[name]].enabled;
    const checked = (name) => state.controls[index[name]].checked;
    controls.forEach((element, i) => {
      const { enabled: on, checked: marked } = state.controls[i];
      if ('disabled' in element && element.tagName !== 'DIV') element.disabled = !on;
      if (choices[i]) choices[i].classList.toggle('disabled', !on);
      if (element.type === 'checkbox' || element.type === 'radio') element.checked = marked;
    });
    const speed = controls[index.TxtMasSpeed];
    if (speed.value !== state.speed) speed.value = state.speed;
    const reverse = checked('ChkReverse') && !checked('ChkOmake');
    $('ExportFormat').disabled = $('ExportButton').disabled = !reverse || !enabled('CmdCovert');
    $('SaveButton').disabled = controls[index.TextOUT].value === '';
  }

  let audio;
  // The system beep's stand-in: a short quiet tone, or nothing where the page has no sound.
  function beep() {
    controls[index.TxtMasSpeed].dispatchEvent(new CustomEvent('mirelune-beep'));
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      volume.gain.value = 0.1;
      tone.frequency.value = 880;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    } catch {
      // No sound here; the refused character is dropped all the same.
    }
  }

  function tell(message) {
    $('MessageText').textContent = message;
    $('MessageBox').showModal();
  }

  function note(text, problem = false) {
    status.textContent = text;
    status.classList.toggle('problem', problem);
  }

  // Replaces TextIN's text as one edit the user can undo, as a paste would; the edit's
  // input event runs the input rule.
  function replaceTextIN(text) {
    const box = controls[index.TextIN];
    box.focus();
    box.select();
    if (!document.execCommand('insertText', false, text)) {
      box.value = text;
      box.dispatchEvent(new Event('input'));
    }
    box.setSelectionRange(0, 0);
    box.scrollTop = 0;
  }

  const tagTime = (ms) => {
    const cs = Math.round(ms / 10);
    const two = (n) => String(n).padStart(2, '0');
    return `[${two(Math.floor(cs / 6000))}:${two(Math.floor(cs / 100) % 60)}:${two(cs % 100)}]`;
  };

  // TextIN's line `line` (from 1) selected, as the conversion counted its lines.
  function selectLine(line) {
    const box = controls[index.TextIN];
    const breaks = /[\n\u2028\u2029]/g;
    let start = 0;
    for (let n = 1; n < line; n++) {
      if (!breaks.exec(box.value)) return;
      start = breaks.lastIndex;
    }
    breaks.lastIndex = start;
    const end = breaks.exec(box.value) ? breaks.lastIndex - 1 : box.value.length;
    box.focus();
    box.setSelectionRange(start, end);
    // Bring the line into view: the box scrolls to its caret when it gains the focus.
    box.blur();
    box.focus();
  }

  function reportLateLines(details) {
    const section = $('LateLines');
    const list = $('LateLinesList');
    list.replaceChildren();
    const late = details.lateLines || [];
    const dropped = details.droppedTags || [];
    if (!late.length && !dropped.length) {
      section.hidden = true;
      return;
    }
    $('LateLinesSummary').textContent =
      `時間つきの ${details.timedLines ?? 0} 行のうち ${late.length} 行が、タイムタグより遅れて表示されます。` +
      (dropped.length ? `タイムタグ ${dropped.length} 個はブロックの途中のため使われません。` : '');
    const item = (line, text) => {
      const entry = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = text;
      button.addEventListener('click', () => selectLine(line));
      entry.append(button);
      list.append(entry);
    };
    for (const l of late) item(l.line, `${l.line} 行目 ${tagTime(l.tagTime)}: ${(l.late / 1000).toFixed(2)} 秒遅れ (表示 ${tagTime(l.shownTime)})`);
    for (const d of dropped) item(d.line, `${d.line} 行目: タイムタグ ${d.tag} は使われません`);
    section.hidden = false;
  }

  function convert() {
    const TextOUT = controls[index.TextOUT];
    let result;
    try {
      result = core.convert(crlf(controls[index.TextIN].value));
    } catch {
      result = { refused: design.tooLarge };
    }
    if (result.refused !== undefined) {
      TextOUT.value = '';
      reportLateLines({});
      core.release();
      show();
      tell(result.refused);
      return;
    }
    TextOUT.value = result.text;
    reportLateLines(result.details);
    show();
  }

  function download(bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  const stem = () => (held.name ? held.name.replace(/\.[^.]*$/, '') : 'lyrics');

  function save() {
    const written = core.write(crlf(controls[index.TextOUT].value), held);
    if (written.refused !== undefined) {
      note(`保存できませんでした: ${written.refused}`, true);
      return;
    }
    download(written.bytes, `${stem()}-mirelune.txt`);
    note(`「${stem()}-mirelune.txt」を保存しました (${held.encoding || 'UTF-8'})。`);
  }

  function exportLyrics() {
    const format = $('ExportFormat').value;
    const options = core.options();
    const toFormat = { lrc: 1, elrc: 2, ass: 3, srt: 4 }[format];
    const converted = core.convertWith(crlf(controls[index.TextIN].value), options.speed, options.flags, toFormat);
    if (converted.refused !== undefined) {
      tell(converted.refused);
      return;
    }
    const written = core.write(converted.text, held);
    if (written.refused !== undefined) {
      note(`書き出せませんでした: ${written.refused}`, true);
      return;
    }
    const name = `${stem()}.${format === 'elrc' ? 'lrc' : format}`;
    download(written.bytes, name);
    note(`「${name}」を書き出しました。`);
  }

  async function open(files) {
    if (!files.length) return;
    const file = files[0];
    if (file.size > largestFile) {
      note(`「${file.name}」を読み込めませんでした: 大きすぎます(${largestFile >> 20} MB まで)。入力は変わっていません。`, true);
      return;
    }
    const fileBytes = new Uint8Array(await file.arrayBuffer());
    // Bytes that are no UTF-8 may be a legacy encoding, which the browser reads: the one
    // chosen, or the only one that reads them whole. Its text then goes through the module
    // as UTF-16 with a mark, so that an LRC file is still read as one, and the file's own
    // encoding is kept for saving.
    const chosen = $('OpenEncoding').value;
    let read = chosen ? { code: BAD_INPUT } : core.readFile(fileBytes, file.name);
    const reading = !chosen && read.code === BAD_INPUT ? LegacyText.reading(fileBytes) : [];
    const label = chosen || (reading.length === 1 ? reading[0] : '');
    const legacy = label ? LegacyText.decode(fileBytes, label) : null;
    if (chosen && legacy === null) {
      read = { refused: `${chosen} として読めないバイトがあります。` };
    } else if (reading.length > 1) {
      read = { refused: `${read.refused} (${reading.join(', ')} で読めます。「文字コード」で選んでから開いてください。)` };
    }
    if (legacy !== null) {
      const units = new Uint16Array(legacy.length + 1);
      units[0] = 0xfeff;
      for (let i = 0; i < legacy.length; i++) units[i + 1] = legacy.charCodeAt(i);
      read = core.readFile(new Uint8Array(units.buffer), file.name);
      if (read.details) Object.assign(read.details, { encoding: label, byteOrderMark: false, guessed: !chosen });
    }
    if (read.refused !== undefined) {
      note(`「${file.name}」を読み込めませんでした: ${read.refused} 入力は変わっていません。`, true);
      return;
    }
    const d = read.details;
    held = { encoding: d.encoding || '', byteOrderMark: !!d.byteOrderMark, lineBreak: d.lineBreak || 'crlf', name: file.name };
    replaceTextIN(read.text);
    const more = files.length > 1 ? ` ${files.length} 個のファイルのうち、最初の一つだけを読み込みました。` : '';
    const notes = [...(d.notes || []), ...(d.lrcWarnings || []).map((w) => `${w.line} 行目: ${w.kind} ${w.written || ''}`)];
    note(`「${file.name}」を読み込みました (${d.encoding || 'UTF-8'}${d.byteOrderMark ? ', BOM' : ''})。${more}${notes.length ? ' ' + notes.join(' / ') : ''}`);
  }

  function connect() {
    const TextIN = controls[index.TextIN];
    const TextOUT = controls[index.TextOUT];
    const speed = controls[index.TxtMasSpeed];
    TextIN.addEventListener('input', () => {
      core.textInChange(crlf(TextIN.value));
      show();
    });
    TextOUT.addEventListener('input', show);
    // The character filter sees each typed character; pasted or dropped text reaches the
    // field and the normalisation deals with it.
    speed.addEventListener('beforeinput', (e) => {
      if (e.inputType !== 'insertText' || e.data === null) return;
      for (const ch of e.data) {
        if (!core.speedKeyPress(ch.charCodeAt(0))) {
          e.preventDefault();
          beep();
          return;
        }
      }
    });
    speed.addEventListener('keydown', (e) => {
      // Enter types a character (13) that an input never receives; it is refused all the same.
      if (e.key === 'Enter' && !e.ctrlKey && !e.altKey && !e.metaKey && !core.speedKeyPress(13)) beep();
    });
    speed.addEventListener('input', () => {
      core.speedChange(speed.value);
      const before = speed.value;
      show();
      if (speed.value !== before) speed.setSelectionRange(speed.value.length, speed.value.length);
    });
    design.controls.forEach((c, i) => {
      if (c.kind === 'CheckBox' || c.kind === 'OptionButton') {
        controls[i].addEventListener('change', () => {
          core.setChecked(i, controls[i].checked);
          show();
        });
      }
    });
    controls[index.CmdCovert].addEventListener('click', convert);
    controls[index.CmdClear].addEventListener('click', () => {
      TextOUT.value = '';
      show();
    });
    for (const box of [TextIN, TextOUT]) {
      box.addEventListener('keydown', (e) => {
        if (e.code === 'KeyA' && e.ctrlKey && !e.shiftKey && !e.altKey && !e.metaKey) {
          e.preventDefault();
          box.setSelectionRange(0, box.value.length);
        } else if (e.code === 'KeyA' && e.ctrlKey) {
          e.preventDefault();  // with Shift or Alt, Ctrl+A does nothing special
        }
      });
    }
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape' || $('MessageBox').open || e.defaultPrevented || form.hidden) return;
      controls[index.CmdClear].click();
    });

    $('OpenButton').addEventListener('click', () => $('OpenFile').click());
    $('OpenFile').addEventListener('change', async () => {
      await open([...$('OpenFile').files]);
      $('OpenFile').value = '';
    });
    $('SaveButton').addEventListener('click', save);
    $('ExportButton').addEventListener('click', exportLyrics);
    const carriesFiles = (e) => e.dataTransfer && [...e.dataTransfer.types].includes('Files');
    document.addEventListener('dragover', (e) => {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
      form.classList.add('dragging');
    });
    document.addEventListener('dragleave', () => form.classList.remove('dragging'));
    document.addEventListener('drop', (e) => {
      form.classList.remove('dragging');
      if (!carriesFiles(e)) return;
      e.preventDefault();
      if (form.hidden) studio.drop([...e.dataTransfer.files]);
      else open([...e.dataTransfer.files]);
    });
  }

  // The timing studio: the song plays in an <audio>, its clock is read at each key, and
  // every rule of the timing (stamps, clamping, undo, problems, files) is the module's
  // session. The script keeps only what the browser alone has: the song, its waveform,
  // the calibration's clicks and the storage.
  let studio;
  function timingStudio() {
    const edit = { STATE: 0, STAMP: 1, UNSTAMP: 2, NUDGE: 3, MOVE: 4, SELECT: 6, UNDO: 7, REDO: 8, OFFSET: 9, OPTIONS: 10 };
    const storeKey = 'mirelune-studio';
    const offsetKey = 'mirelune-tap-offset';
    const song = $('Song');
    const list = $('Pieces');
    const wave = $('Wave');
    const say = (text, problem = false) => {
      $('StudioStatus').textContent = text;
      $('StudioStatus').classList.toggle('problem', problem);
    };
    const clock = (ms) => `${Math.floor(ms / 60000)}:${String(Math.floor(ms / 1000) % 60).padStart(2, '0')}.${String(Math.floor(ms) % 1000).padStart(3, '0')}`;
    const clampWarning = {
      atZero: '曲の始まりより前には打てないため 0 にしました。',
      atLatest: 'タイムタグの最大の時間にとどめました。',
      toStampBefore: '前の区切りより前には置けないため、前の区切りの時間にとどめました。',
      toStampAfter: '次の区切りより後には置けないため、次の区切りの時間にとどめました。',
    };
    let s = { pieces: [], blocks: [], cursor: 0, selected: -1, offset: 0, late: [] };
    let unsaved = false;
    let storing;
    let peaks = null;  // per 10 ms of the song: the largest sample's size
    let songName = 'lyrics';

    // The form's options without its mode: the studio's script is always the forward one.
    const options = () => {
      const o = core.options();
      return { speed: o.speed, flags: o.flags & ~(core.flag.REVERSE | core.flag.OMAKE) };
    };
    // Applies a call's answer; true when it was the session's state.
    function take(result, edited = false) {
      if (result.refused !== undefined) {
        say(result.refused, true);
        return false;
      }
      s = result.details;
      if (edited && s.applied) {
        unsaved = unsaved || s.pieces.some((p) => p.time !== undefined);
        clearTimeout(storing);
        storing = setTimeout(store, 400);
      }
      // An edit held at a bound warns even when it changed nothing; a warning stays until
      // an edit goes where it was asked.
      if (edited && (s.applied || s.clamp !== 'none')) say(clampWarning[s.clamp] || '', s.clamp !== 'none');
      draw();
      return true;
    }
    const act = (kind, a, b) => take(core.studioEdit(kind, a, b), true);
    function store() {
      const stored = core.studioOut(5);
      if (stored.refused === undefined) localStorage.setItem(storeKey, stored.text);
    }
    function open(text, from) {
      const o = options();
      core.studioEdit(edit.OPTIONS, o.speed, o.flags);
      if (take(core.studioOpen(crlf(text), from))) {
        act(edit.OFFSET, offset());
        unsaved = false;
        list.focus();
      }
    }

    function draw() {
      list.replaceChildren();
      const late = new Set(s.late.map((l) => l.piece));
      for (const block of s.blocks) {
        const line = document.createElement('li');
        if (!block.count) line.textContent = block.written || '\u00a0';
        for (let p = block.first; p < block.first + block.count; p++) {
          const piece = document.createElement('span');
          const t = s.pieces[p].time;
          piece.textContent = s.pieces[p].text || '\u00a0';
          piece.dataset.piece = p;
          piece.title = t === undefined ? '未' : clock(t);
          if (t !== undefined) piece.dataset.time = t;
          piece.className = `${t === undefined ? '' : 'stamped'}${p === s.cursor ? ' cursor' : ''}${p === s.selected ? ' selected' : ''}${late.has(p) ? ' late' : ''}`;
          line.append(piece);
        }
        list.append(line);
      }
      list.querySelector('.cursor, .selected')?.scrollIntoView({ block: 'nearest' });
      $('StudioUndo').disabled = !s.canUndo;
      $('StudioRedo').disabled = !s.canRedo;
      $('Offset').value = s.offset;
      $('PreviewLate').replaceChildren(...s.late.map((l) => {
        const item = document.createElement('li');
        item.textContent = `${l.line} 行目 ${tagTime(l.tagTime)}: ${(l.late / 1000).toFixed(2)} 秒遅れ`;
        return item;
      }));
      drawWave();
    }

    // The waveform between `from` and `to` (ms), with the stamps and the playing position.
    let view = [0, 0];
    function drawWave() {
      const width = (wave.width = wave.clientWidth || 600);
      const height = wave.height;
      const g = wave.getContext('2d');
      const length = song.duration * 1000 || (peaks ? peaks.length * 10 : 0);
      const span = Math.max(3000, length * (1 - $('Zoom').value / 100));
      const now = song.currentTime * 1000;
      if (now < view[0] || now > view[0] + span || view[1] - view[0] !== span) view[0] = Math.max(0, Math.min(now - span / 4, length - span));
      view[1] = view[0] + span;
      const x = (ms) => ((ms - view[0]) / span) * width;
      const text = getComputedStyle(wave).color;
      g.clearRect(0, 0, width, height);
      g.fillStyle = text;
      g.globalAlpha = 0.5;
      if (peaks) {
        for (let px = 0; px < width; px++) {
          let top = 0;
          for (let i = Math.floor((view[0] + (px * span) / width) / 10), end = (view[0] + ((px + 1) * span) / width) / 10; i < end && i < peaks.length; i++) top = Math.max(top, peaks[i]);
          g.fillRect(px, (height / 2) * (1 - top), 1, Math.max(1, height * top));
        }
      }
      g.globalAlpha = 1;
      s.pieces.forEach((p, i) => {
        if (p.time === undefined || p.time < view[0] || p.time > view[1]) return;
        g.fillStyle = i === s.selected ? 'Highlight' : text;
        g.fillRect(x(p.time) - (i === s.selected ? 1 : 0), 0, i === s.selected ? 3 : 1, height);
        g.fillText(p.text, x(p.time) + 3, 10);
      });
      g.fillStyle = 'red';
      g.fillRect(x(now), 0, 1, height);
    }
    const frame = () => {
      drawWave();
      preview.show();
      if (!song.paused) requestAnimationFrame(frame);
    };
    song.addEventListener('play', () => requestAnimationFrame(frame));
    song.addEventListener('seeked', frame);
    $('Zoom').addEventListener('input', drawWave);

    // Stamps on the waveform follow the mouse; a drag is one step of the undo history.
    let dragging = -1;
    const waveTime = (e) => view[0] + ((e.clientX - wave.getBoundingClientRect().left) / wave.clientWidth) * (view[1] - view[0]);
    wave.addEventListener('pointerdown', (e) => {
      const t = waveTime(e);
      const near = (3 * (view[1] - view[0])) / wave.clientWidth;
      dragging = s.pieces.findIndex((p) => p.time !== undefined && Math.abs(p.time - t) <= near);
      if (dragging < 0) song.currentTime = Math.max(0, t / 1000);
      else wave.setPointerCapture(e.pointerId);
    });
    wave.addEventListener('pointermove', (e) => {
      if (dragging >= 0) act(edit.MOVE, dragging, Math.round(waveTime(e)));
    });
    wave.addEventListener('pointerup', () => { dragging = -1; });

    function replayFrom(ms) {
      song.currentTime = Math.max(0, ms / 1000);
      song.play().catch(() => {});
    }
    // The keys of the tap surface; the text boxes and fields keep theirs.
    document.addEventListener('keydown', (e) => {
      if ($('Studio').hidden || e.altKey || e.metaKey || /^(TEXTAREA|SELECT)$/.test(e.target.tagName) || (e.target.tagName === 'INPUT' && e.target.type !== 'range')) return;
      const ctrl = e.ctrlKey;
      if (calibration.tap(e)) return;
      if (e.code === 'Space' && !ctrl) {
        e.preventDefault();
        // The position is read now, at the key, whatever the drawing does after it.
        if (!e.repeat) act(edit.STAMP, Math.round(song.currentTime * 1000));
      } else if (e.code === 'Backspace' && !ctrl) {
        act(edit.UNSTAMP);
      } else if (ctrl && (e.code === 'KeyZ' || e.code === 'KeyY')) {
        act(e.code === 'KeyY' || e.shiftKey ? edit.REDO : edit.UNDO);
      } else if (!ctrl && (e.code === 'Minus' || e.code === 'Equal')) {
        if (act(edit.NUDGE, (e.code === 'Minus' ? -1 : 1) * (e.shiftKey ? 100 : 10)) && s.applied) replayFrom(s.time - 1000);
      } else {
        return;
      }
      e.preventDefault();
    });
    list.addEventListener('click', (e) => {
      const p = e.target.dataset?.piece;
      if (p === undefined) return;
      act(edit.SELECT, +p);
      const t = s.pieces[p].time;
      if (t !== undefined) song.currentTime = Math.max(0, (t - 2000) / 1000);
    });
    $('StudioUndo').addEventListener('click', () => act(edit.UNDO));
    $('StudioRedo').addEventListener('click', () => act(edit.REDO));

    // The song: only an object URL of the file, and its samples for the waveform.
    async function openSong(file) {
      songName = file.name.replace(/\.[^.]*$/, '');
      if (song.src) URL.revokeObjectURL(song.src);
      song.src = URL.createObjectURL(file);
      song.preservesPitch = true;
      song.playbackRate = $('Rate').value / 100;
      peaks = null;
      say(`「${file.name}」を開きました。`);
      try {
        const decoded = await new AudioContext().decodeAudioData(await file.arrayBuffer());
        const samples = decoded.getChannelData(0);
        const step = decoded.sampleRate / 100;
        peaks = new Float32Array(Math.ceil(samples.length / step));
        for (let i = 0; i < samples.length; i++) {
          const j = Math.floor(i / step);
          const v = Math.abs(samples[i]);
          if (v > peaks[j]) peaks[j] = v;
        }
      } catch {
        say(`「${file.name}」の波形は描けません(曲は再生できるかもしれません)。`, true);
      }
      drawWave();
    }
    async function openLyrics(file) {
      const read = core.readFile(new Uint8Array(await file.arrayBuffer()), file.name);
      if (read.refused !== undefined) say(read.refused, true);
      else open(read.text, 2);
    }
    const isSong = (file) => /^(audio|video)\//.test(file.type) || /\.(mp3|ogg|opus|flac|wav|m4a|aac|webm)$/i.test(file.name);
    const drop = (files) => {
      for (const file of files) (isSong(file) ? openSong : openLyrics)(file);
    };
    $('SongButton').addEventListener('click', () => $('SongFile').click());
    $('SongFile').addEventListener('change', () => drop([...$('SongFile').files]));
    $('LyricsButton').addEventListener('click', () => $('LyricsFile').click());
    $('LyricsFile').addEventListener('change', () => drop([...$('LyricsFile').files]));
    $('StartLyrics').addEventListener('click', () => open($('Lyrics').value, +$('Grain').value));
    $('StartConverter').addEventListener('click', () => open(controls[index.TextIN].value, 2));
    $('Rate').addEventListener('input', () => {
      song.playbackRate = $('Rate').value / 100;
      $('RateShown').textContent = `${$('Rate').value}%`;
    });

    // The tap offset: measured by the calibration or typed, and kept for the next visit.
    const offset = () => Math.round(+$('Offset').value || 0);
    function setOffset(ms) {
      localStorage.setItem(offsetKey, String(ms));
      $('Offset').value = ms;
      act(edit.OFFSET, ms);
    }
    $('Offset').value = +localStorage.getItem(offsetKey) || 0;
    $('Offset').addEventListener('change', () => setOffset(offset()));

    // Eight clicks half a second apart; each tap's lag behind the nearest click, and
    // their median as the offset. The audio clock times both, so the output's own delay
    // counts as the song's does. Its currentTime moves in steps of the output's buffer
    // (tens of milliseconds where the output is slow or muted), so a moment is read from
    // the output's timestamp, which pairs the audio clock with the page's own.
    const audioTime = (context, pageTime = performance.now()) => {
      const stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : {};
      if (!(stamp.performanceTime > 0)) return context.currentTime;
      return stamp.contextTime + (pageTime - stamp.performanceTime) / 1000;
    };
    const calibration = {
      clicks: [],
      context: null,
      start() {
        const context = (this.context = this.context || new AudioContext());
        const first = context.currentTime + 1;
        this.clicks = Array.from({ length: 8 }, (_, i) => first + i * 0.5);
        this.lags = [];
        for (const at of this.clicks) {
          const tone = context.createOscillator();
          tone.frequency.value = 1500;
          tone.connect(context.destination);
          tone.start(at);
          tone.stop(at + 0.03);
        }
        // When the first click sounds on the page's own clock, for whoever taps along.
        const now = performance.now();
        $('Calibrate').dataset.first = now + (first - audioTime(context, now)) * 1000;
        say('クリック音に合わせてスペースキーを 8 回押してください。');
        list.focus();
        clearTimeout(this.timer);
        this.timer = setTimeout(() => this.finish(), 5500);
      },
      tap(e) {
        if (!this.clicks.length || e.code !== 'Space') return false;
        e.preventDefault();
        if (e.repeat) return true;
        const now = audioTime(this.context, e.timeStamp);
        const nearest = this.clicks.reduce((a, b) => (Math.abs(b - now) < Math.abs(a - now) ? b : a));
        this.lags.push((now - nearest) * 1000);
        return true;
      },
      finish() {
        this.clicks = [];
        const lags = this.lags.sort((a, b) => a - b);
        if (lags.length < 3) {
          say('タップが少なすぎて測れませんでした。', true);
          return;
        }
        const median = Math.round(lags.length % 2 ? lags[lags.length >> 1] : (lags[lags.length / 2 - 1] + lags[lags.length / 2]) / 2);
        setOffset(median);
        say(`タップの遅れは ${median} ms でした(${lags.length} 回)。`);
      },
    };
    $('Calibrate').addEventListener('click', () => calibration.start());

    // The preview: the converted script's characters at the moments the converter's own
    // model of the host shows them, with the lines it shows late marked.
    const preview = {
      lines: [],
      build() {
        const o = options();
        const timed = core.studioOut(0);
        const script = timed.refused === undefined && core.convertWith(timed.text, o.speed, o.flags, 0);
        const times = script && script.refused === undefined && core.scriptTimes(script.text, o.speed, o.flags);
        if (!times || times.refused !== undefined) {
          say((times || script || timed).refused, true);
          return false;
        }
        const late = s.late;
        this.lines = times.details.lines.map((l) => ({ ...l, late: late.some((x) => x.shownTime >= l.start && x.shownTime <= l.end) }));
        return true;
      },
      show() {
        if (!this.lines.length) return;
        const now = song.currentTime * 1000;
        let opened = 0;
        this.lines.forEach((l, i) => { if (l.opens && l.start <= now) opened = i; });
        const shown = [];
        for (let i = opened; i < this.lines.length && this.lines[i].start <= now && (i === opened || !this.lines[i].opens); i++) {
          const l = this.lines[i];
          const line = document.createElement('div');
          line.textContent = l.texts.filter((_, j) => l.times[j] <= now).join('');
          line.classList.toggle('late', l.late);
          shown.push(line);
        }
        $('Balloon').replaceChildren(...shown);
      },
    };
    $('PreviewButton').addEventListener('click', () => {
      if (preview.build()) replayFrom(0);
    });

    // Out: the converter's input box, or a lyric file.
    $('ToConverter').addEventListener('click', () => {
      const timed = core.studioOut(0);
      if (timed.refused !== undefined) return say(timed.refused, true);
      for (const name of ['ChkReverse', 'ChkOmake']) {
        if (controls[index[name]].checked) controls[index[name]].click();
      }
      choose(false);
      replaceTextIN(timed.text);
      unsaved = false;
    });
    $('StudioSave').addEventListener('click', () => {
      const o = options();
      core.studioEdit(edit.OPTIONS, o.speed, o.flags);
      const file = core.studioOut(+$('StudioFormat').value);
      if (file.refused !== undefined) {
        const piece = file.details?.piece;
        return say(piece === undefined ? file.refused : `「${s.pieces[piece].text}」にまだタイムタグがありません。`, true);
      }
      const written = core.write(file.text, { encoding: '', byteOrderMark: false, lineBreak: 'crlf' });
      const name = `${songName}.${['', 'lrc', 'lrc', 'ass', 'srt'][$('StudioFormat').value]}`;
      download(written.bytes, name);
      unsaved = false;
      say(`「${name}」を保存しました。`);
    });

    // The session kept as the user works, offered back when the page opens again.
    const kept = localStorage.getItem(storeKey);
    if (kept) {
      const restore = document.createElement('button');
      restore.type = 'button';
      restore.id = 'StudioRestore';
      restore.textContent = '前回のタイミングを復元';
      restore.addEventListener('click', () => {
        if (take(core.studioOpen(kept, 3))) say('前回のタイミングを復元しました。');
        restore.remove();
        list.focus();
      });
      $('StudioStatus').before(restore);
    }
    addEventListener('beforeunload', (e) => {
      if (!unsaved) return;
      store();
      e.preventDefault();
      e.returnValue = '';
    });

    // The two views: the converter's form and the studio, as tabs.
    function choose(toStudio) {
      $('Studio').hidden = !toStudio;
      form.hidden = toStudio;
      $('LateLines').hidden = toStudio || !$('LateLinesList').children.length;
      for (const [tab, on] of [['ConverterTab', !toStudio], ['StudioTab', toStudio]]) {
        $(tab).setAttribute('aria-selected', on);
        $(tab).tabIndex = on ? 0 : -1;
      }
      if (toStudio) drawWave();
    }
    $('ConverterTab').addEventListener('click', () => choose(false));
    $('StudioTab').addEventListener('click', () => choose(true));
    for (const tab of ['ConverterTab', 'StudioTab']) {
      $(tab).addEventListener('keydown', (e) => {
        if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;
        const other = tab === 'ConverterTab' ? 'StudioTab' : 'ConverterTab';
        choose(other === 'StudioTab');
        $(other).focus();
      });
    }
    return { drop };
  }

  // The module's WebAssembly, held by the page gzip-compressed in base64: unpacked here
  // and handed to the module's factory, which so loads it without asking fetch() for
  // anything (the page's policy refuses every connection).
  const moduleWasm = async () => {
    const packed = atob(document.getElementById('ModuleWasm').textContent);
    const bytes = Uint8Array.from(packed, (c) => c.charCodeAt(0));
    const unpacked = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(unpacked).arrayBuffer());
  };
  // MireluneModule is the module's factory, from the script before this one.
  const loading = moduleWasm().then((wasmBinary) => MireluneModule({ wasmBinary }));
  loading.then((M) => {
    core = coreOver(M);
    design = core.design();
    draw();
    connect();
    studio = timingStudio();
    show();
    controls[index.TextIN].focus();
    form.setAttribute('aria-busy', 'false');
    performance.mark('mirelune-ready');
  }, (error) => {
    note(`読み込めませんでした: ${error}`, true);
  });
})();
