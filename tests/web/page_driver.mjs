// The page in a headless chromium, driven as a user drives it: real key, mouse and text
// input events through the DevTools protocol, with what the page says on its console and
// every request it makes collected for the tests to check.
import { pathToFileURL } from 'node:url';
import { Browser } from './devtools.mjs';

// Key name → [code, keyCode, text typed]; letters and digits are worked out.
const keys = {
  Tab: ['Tab', 9, ''], Enter: ['Enter', 13, '\r'], Escape: ['Escape', 27, ''], Backspace: ['Backspace', 8, ''],
  Delete: ['Delete', 46, ''], ' ': ['Space', 32, ' '], ArrowDown: ['ArrowDown', 40, ''], ArrowUp: ['ArrowUp', 38, ''],
  End: ['End', 35, ''], Home: ['Home', 36, ''], '-': ['Minus', 189, '-'], '=': ['Equal', 187, '='],
};
const modifierBits = { alt: 1, ctrl: 2, meta: 4, shift: 8 };

export class Page {
  static async open(pagePath, { width = 1000, height = 700, fontSize, args = [] } = {}) {
    const browser = new Browser(args);
    const page = new Page(browser, await browser.newPage());
    await page.start(pagePath, width, height, fontSize);
    return page;
  }

  constructor(browser, session) {
    this.browser = browser;
    this.session = session;
    this.problems = [];  // console errors, exceptions, CSP reports
    this.requests = [];  // every request the page made, the page itself included
    browser.listen(({ method, params, sessionId }) => {
      if (sessionId !== session) return;
      if (method === 'Runtime.exceptionThrown') this.problems.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
      if (method === 'Runtime.consoleAPICalled' && ['error', 'warning', 'assert'].includes(params.type)) {
        this.problems.push(params.args.map((a) => a.value ?? a.description).join(' '));
      }
      if (method === 'Log.entryAdded' && ['error', 'warning'].includes(params.entry.level)) this.problems.push(params.entry.text);
      if (method === 'Network.requestWillBeSent') this.requests.push(params.request.url);
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.session);
  }

  async start(pagePath, width, height, fontSize) {
    for (const domain of ['Page', 'Runtime', 'Log', 'Network', 'DOM']) await this.send(`${domain}.enable`);
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    await this.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    if (fontSize) {
      await this.send('Page.addScriptToEvaluateOnNewDocument', {
        source: `document.addEventListener('DOMContentLoaded', () => { document.documentElement.style.fontSize = '${fontSize}px'; });`,
      });
    }
    const loaded = this.browser.waitFor('Page.loadEventFired', this.session);
    this.url = pathToFileURL(pagePath).href;
    await this.send('Page.navigate', { url: this.url });
    await loaded;
    await this.until('document.getElementById("MainForm").getAttribute("aria-busy") === "false"');
  }

  // The value of `expression` in the page, awaited.
  async eval(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  async until(expression, timeout = 10000) {
    const end = Date.now() + timeout;
    while (!(await this.eval(expression))) {
      if (Date.now() > end) throw new Error(`still not ${expression}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  // One key pressed and released, with `modifiers` held (['ctrl', 'shift'...]).
  async press(key, modifiers = []) {
    let [code, keyCode, text] = keys[key] ?? [];
    if (!code && /^[a-zA-Z]$/.test(key)) [code, keyCode, text] = [`Key${key.toUpperCase()}`, key.toUpperCase().charCodeAt(0), key];
    if (!code && /^[0-9]$/.test(key)) [code, keyCode, text] = [`Digit${key}`, key.charCodeAt(0), key];
    if (!code) throw new Error(`no key ${key}`);
    const bits = modifiers.reduce((sum, m) => sum | modifierBits[m], 0);
    if (bits & (modifierBits.ctrl | modifierBits.alt | modifierBits.meta)) text = '';
    const event = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers: bits };
    await this.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text: text || undefined, unmodifiedText: text || undefined, ...event });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  }

  // Each character of `text` typed as its key.
  async type(text) {
    for (const ch of text) await this.press(ch);
  }

  // `text` entered as an input method commits it (no key events), as a paste would.
  async insert(text) {
    await this.send('Input.insertText', { text });
  }

  // A left click in the middle of the element `selector` finds.
  async click(selector) {
    const box = await this.eval(`(() => { const e = document.querySelector(${JSON.stringify(selector)}); e.scrollIntoView({block: 'nearest'}); const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
    const at = { x: box[0], y: box[1], button: 'left', clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...at });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
  }

  focused() {
    return this.eval('document.activeElement.id');
  }

  value(id) {
    return this.eval(`document.getElementById(${JSON.stringify(id)}).value`);
  }

  close() {
    return this.browser.close();
  }
}
