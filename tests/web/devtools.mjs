// A DevTools protocol client of our own: headless chromium started with
// --remote-debugging-pipe, its commands and events as NUL-separated JSON on the child's
// file descriptors 3 (ours to write) and 4 (ours to read). Only node's own modules, so
// that it runs with Debian's node 18 and no package manager.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Browser {
  constructor(extraArgs = []) {
    this.profile = mkdtempSync(join(tmpdir(), 'mirelune-chromium-'));
    const args = ['--headless=new', '--remote-debugging-pipe', `--user-data-dir=${this.profile}`,
      '--no-first-run', '--no-default-browser-check', '--disable-gpu', '--mute-audio', ...extraArgs];
    // The sandbox needs user namespaces that a root shell in a container does not have.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    this.child = spawn(process.env.CHROMIUM || '/usr/bin/chromium', args,
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.stderr = '';
    this.child.stderr.on('data', (d) => { this.stderr += d; });
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    this.exited = new Promise((resolve) => this.child.on('exit', resolve));
    let buffered = Buffer.alloc(0);
    this.child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end; (end = buffered.indexOf(0)) >= 0; buffered = buffered.subarray(end + 1)) {
        this.dispatch(JSON.parse(buffered.subarray(0, end).toString('utf8')));
      }
    });
    this.child.on('exit', () => {
      for (const { reject } of this.pending.values()) reject(new Error(`chromium exited\n${this.stderr}`));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id === undefined) {
      for (const listener of this.listeners) listener(message);
      return;
    }
    const waiting = this.pending.get(message.id);
    this.pending.delete(message.id);
    if (!waiting) return;
    if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
    else waiting.resolve(message.result);
  }

  // A command to the browser, or to the page of `sessionId`; its result.
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // Every event ({method, params, sessionId}) until the returned function is called.
  listen(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // The next event `method` of `sessionId` that `accept` takes, within `timeout` ms.
  waitFor(method, sessionId, accept = () => true, timeout = 20000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => stop() && reject(new Error(`no ${method} within ${timeout} ms`)), timeout);
      const stop = this.listen((event) => {
        if (event.method === method && event.sessionId === sessionId && accept(event.params)) {
          stop();
          clearTimeout(timer);
          resolve(event.params);
        }
      });
    });
  }

  // A new tab, attached in flat mode: its session id.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return sessionId;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), this.exited]);
    } catch {
      // The pipe closes as the browser goes; nothing more to hear.
    }
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 3000))]);
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    rmSync(this.profile, { recursive: true, force: true });
  }
}
