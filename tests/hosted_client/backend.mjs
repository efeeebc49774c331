// Starts one kelvra-backend for the suite on a free loopback port (its data in memory,
// its test controls on) and hands out clients of the official JavaScript library
// pointed at it.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { createClient } from '@supabase/supabase-js';
import WebSocket from 'ws';

const START_LIMIT_MS = 20000;

export async function startBackend() {
  const binary = process.env.KELVRA_BACKEND_BINARY;
  if (!binary) throw new Error('KELVRA_BACKEND_BINARY names the kelvra-backend program to test');
  const child = spawn(binary, ['--port', '0', '--data', ':memory:', '--test-controls', '--password-iterations', '2'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const lines = createInterface({ input: child.stdout });
  const found = {};
  await new Promise((resolve, reject) => {
    const guard = setTimeout(() => reject(new Error('kelvra-backend did not print its address in time')), START_LIMIT_MS);
    child.once('exit', (code) => { clearTimeout(guard); reject(new Error(`kelvra-backend ended with ${code}`)); });
    lines.on('line', (line) => {
      const url = line.match(/^listening on (\S+)/);
      const key = line.match(/^publishable key: (\S+)/);
      if (url) found.url = url[1];
      if (key) found.key = key[1];
      if (found.url && found.key) { clearTimeout(guard); resolve(); }
    });
  });
  child.removeAllListeners('exit');
  const clients = [];
  return {
    url: found.url,
    key: found.key,
    // A client as an application would make it, speaking the realtime version given
    // (undefined: the library's default).
    client(vsn) {
      const realtime = { transport: WebSocket };
      if (vsn) realtime.vsn = vsn;
      const client = createClient(found.url, found.key, { auth: { persistSession: false, autoRefreshToken: false }, realtime });
      clients.push(client);
      return client;
    },
    // A test control of the backend: PUT /__test/<path> with a JSON body.
    async control(path, body) {
      const r = await fetch(`${found.url}/__test/${path}`, { method: 'PUT', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
      if (!r.ok) throw new Error(`test control ${path}: ${r.status}`);
      return r.json();
    },
    // Closes every client's socket (none reconnects), then ends the backend.
    async stop() {
      await Promise.all(clients.map((c) => c.removeAllChannels()));
      for (const c of clients) c.realtime.disconnect();
      return new Promise((resolve) => {
        if (child.exitCode !== null) return resolve();
        child.once('exit', () => resolve());
        child.kill('SIGTERM');
      });
    },
  };
}
