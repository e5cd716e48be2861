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
    const text = () => {
      const units = new Uint16Array(M.HEAPU16.buffer, M._mirelune_result_text(), M._mirelune_result_text_units());
      let out = '';
      for (let i = 0; i < units.length; i += 8192) out += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
      return out;
    };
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
        const written = new Uint16Array(bytes().buffer);
        let units16 = '';
        for (let i = 0; i < written.length; i += 8192) units16 += String.fromCharCode.apply(null, written.subarray(i, i + 8192));
        return LegacyText.encode(units16, held.encoding);
      },
      release: () => M._mirelune_release(),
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
    let read = $('OpenEncoding').value ? { code: BAD_INPUT } : core.readFile(fileBytes, file.name);
    // Bytes that are no UTF-8 may be a legacy encoding, which the browser reads: the one
    // chosen, or the only one that reads them whole. Its text then goes through the module
    // as UTF-16 with a mark, so that an LRC file is still read as one, and the file's own
    // encoding is kept for saving.
    const chosen = $('OpenEncoding').value;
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
      if (e.key !== 'Escape' || $('MessageBox').open || e.defaultPrevented) return;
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
      open([...e.dataTransfer.files]);
    });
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
    show();
    controls[index.TextIN].focus();
    form.setAttribute('aria-busy', 'false');
    performance.mark('mirelune-ready');
  }, (error) => {
    note(`読み込めませんでした: ${error}`, true);
  });
})();
