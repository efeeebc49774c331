// The hosted backend's official JavaScript client against kelvra-backend, as a web or
// script client would use it: the auth round trip, table reads with filters, a
// procedure, the error forms, and realtime (Postgres changes with a filter, broadcast,
// presence, a token that expires) in both protocol versions, 2.0.0 being the library's
// default.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from './backend.mjs';
import { Feed } from './feed.mjs';

const PASSWORD = 'senha-forte-123';
let backend;
let people = 0;

before(async () => {
  backend = await startBackend();
});

after(async () => {
  await backend?.stop();
});

// A signed-up, signed-in student with a client of its own.
async function student(vsn) {
  const client = backend.client(vsn);
  const email = `aluno${++people}@exemplo.com`;
  const { data, error } = await client.auth.signUp({ email, password: PASSWORD });
  assert.equal(error, null);
  assert.ok(data.session, 'sign-ups are confirmed at once');
  return { client, email, user: data.user, session: data.session };
}

// Subscribes and resolves on SUBSCRIBED; every later status goes to the feed.
function subscribed(channel, statuses = new Feed('channel status')) {
  return new Promise((resolve, reject) => {
    let settled = false;
    channel.subscribe((status, err) => {
      if (settled) return statuses.push({ status, err });
      settled = true;
      if (status === 'SUBSCRIBED') resolve(statuses);
      else reject(new Error(`subscribe ended ${status}: ${err?.message}`));
    });
  });
}

// The join refusal's message.
function refused(channel) {
  return new Promise((resolve, reject) => {
    channel.subscribe((status, err) => {
      if (status === 'SUBSCRIBED') reject(new Error('the join was accepted'));
      else resolve({ status, message: err?.message ?? '' });
    });
  });
}

describe('auth', () => {
  test('sign-up, sign-in, user, refresh and sign-out round trip', async () => {
    const { client, email, user } = await student();
    const signedIn = await client.auth.signInWithPassword({ email, password: PASSWORD });
    assert.equal(signedIn.error, null);
    assert.equal(signedIn.data.user.id, user.id);

    const me = await client.auth.getUser();
    assert.equal(me.data.user.email, email);

    const before = signedIn.data.session;
    const refreshed = await client.auth.refreshSession({ refresh_token: before.refresh_token });
    assert.equal(refreshed.error, null);
    assert.notEqual(refreshed.data.session.refresh_token, before.refresh_token);

    // A refresh token works once: used again, it ends the whole session.
    const reused = await backend.client().auth.refreshSession({ refresh_token: before.refresh_token });
    assert.ok(reused.error);
    assert.equal(reused.error.status, 400);

    assert.equal((await client.auth.signOut()).error, null);
    const wrong = await backend.client().auth.signInWithPassword({ email, password: 'outra-senha' });
    assert.equal(wrong.error.code, 'invalid_credentials');
  });
});

describe('tables and procedures', () => {
  test('selects with filters, order and a single row', async () => {
    const db = backend.client();
    const south = await db.from('states').select('sigla, nome').eq('regiao_nome', 'Sul').order('nome');
    assert.equal(south.error, null);
    assert.deepEqual(south.data, [
      { sigla: 'PR', nome: 'Paraná' },
      { sigla: 'RS', nome: 'Rio Grande do Sul' },
      { sigla: 'SC', nome: 'Santa Catarina' },
    ]);
    const some = await db.from('states').select('sigla').in('sigla', ['AC', 'SP', 'ZZ']).ilike('nome', '%a%').order('sigla');
    assert.deepEqual(some.data, [{ sigla: 'AC' }, { sigla: 'SP' }]);
    const one = await db.from('states').select('nome').eq('sigla', 'MG').single();
    assert.deepEqual(one.data, { nome: 'Minas Gerais' });
    const counted = await db.from('states').select('*', { count: 'exact', head: true });
    assert.equal(counted.count, 27);
  });

  test('a procedure answers its rows', async () => {
    const { client } = await student();
    const years = await client.rpc('get_enem_available_years');
    assert.equal(years.error, null);
    assert.ok(years.data.length > 0);
    const list = years.data.map((r) => r.year);
    assert.deepEqual(list, [...list].sort((a, b) => b - a), 'newest first');
  });

  test('unknown procedures and tables get the hosted error forms', async () => {
    const db = backend.client();
    const noProcedure = await db.rpc('nao_existe', { p_x: 1 });
    assert.equal(noProcedure.error.code, 'PGRST202');
    const noTable = await db.from('nao_existe').select('*');
    assert.equal(noTable.error.code, 'PGRST205');
  });
});

for (const vsn of [undefined, '1.0.0']) {
  const version = vsn ?? '2.0.0 (the default)';

  describe(`realtime, protocol ${version}`, () => {
    test('filtered Postgres changes: insert, update and delete of the matching row only', async () => {
      const { client, user } = await student(vsn);
      const changes = new Feed('change');
      const channel = client
        .channel(`atividades-${people}`)
        .on('postgres_changes', { event: '*', schema: 'public', table: 'user_activities', filter: 'key=eq.revisao' }, changes.listener);
      await subscribed(channel);

      const activity = { key: 'revisao', label: 'Revisão', icon_name: 'book', color_hex: '#336699' };
      assert.equal((await client.from('user_activities').insert(activity)).error, null);
      assert.equal((await client.from('user_activities').insert({ ...activity, key: 'leitura', label: 'Leitura' })).error, null);
      assert.equal((await client.from('user_activities').update({ label: 'Revisão geral' }).eq('key', 'revisao')).error, null);
      assert.equal((await client.from('user_activities').delete().eq('key', 'revisao')).error, null);

      const inserted = await changes.next();
      assert.equal(inserted.eventType, 'INSERT');
      assert.equal(inserted.new.label, 'Revisão');
      assert.equal(inserted.new.user_id, user.id);
      const updated = await changes.next();
      assert.equal(updated.eventType, 'UPDATE');
      assert.equal(updated.new.label, 'Revisão geral');
      const deleted = await changes.next();
      assert.equal(deleted.eventType, 'DELETE');
      assert.deepEqual(deleted.old, { user_id: user.id, key: 'revisao' });
      // Changes come in commit order: the other key's insert would have come by now.
      assert.deepEqual(changes.items, []);
      await client.removeAllChannels();
    });

    test('broadcast reaches the other members, the sender only when it asks, with acks, and over REST', async () => {
      const topic = `sala-${people++}`;
      const ana = backend.client(vsn);
      const bruno = backend.client(vsn);
      const toAna = new Feed('broadcast to Ana');
      const toBruno = new Feed('broadcast to Bruno');
      const anaChannel = ana.channel(topic, { config: { broadcast: { self: true, ack: true } } }).on('broadcast', { event: 'lance' }, toAna.listener);
      const brunoChannel = bruno.channel(topic).on('broadcast', { event: 'lance' }, toBruno.listener);
      await subscribed(anaChannel);
      await subscribed(brunoChannel);

      assert.equal(await brunoChannel.send({ type: 'broadcast', event: 'lance', payload: { de: 'Bruno', casa: 3 } }), 'ok');
      assert.deepEqual((await toAna.next()).payload, { de: 'Bruno', casa: 3 });
      // Acknowledged: the promise settles on the server's reply.
      assert.equal(await anaChannel.send({ type: 'broadcast', event: 'lance', payload: { de: 'Ana', casa: 5 } }), 'ok');
      assert.deepEqual((await toBruno.next()).payload, { de: 'Ana', casa: 5 });
      assert.deepEqual((await toAna.next()).payload, { de: 'Ana', casa: 5 }, 'Ana asked for her own');
      assert.deepEqual(toBruno.items, [], 'Bruno did not ask for his own');

      // Over REST, from a client that never joined.
      const outsider = backend.client(vsn).channel(topic);
      assert.deepEqual(await outsider.httpSend('lance', { de: 'fora', casa: 1 }), { success: true });
      assert.deepEqual((await toAna.next()).payload, { de: 'fora', casa: 1 });
      assert.deepEqual((await toBruno.next()).payload, { de: 'fora', casa: 1 });
      const posted = await fetch(`${backend.url}/realtime/v1/api/broadcast`, {
        method: 'POST',
        headers: { apikey: backend.key, 'content-type': 'application/json' },
        body: JSON.stringify({ messages: [{ topic, event: 'lance', payload: { de: 'lista', casa: 2 } }] }),
      });
      assert.equal(posted.status, 202);
      assert.deepEqual((await toBruno.next()).payload, { de: 'lista', casa: 2 });
      await Promise.all([ana.removeAllChannels(), bruno.removeAllChannels()]);
    });

    test('private channels take signed-in members only', async () => {
      const topic = `privada-${people++}`;
      const anonymous = backend.client(vsn);
      const refusal = await refused(anonymous.channel(topic, { config: { private: true } }));
      assert.equal(refusal.status, 'CHANNEL_ERROR');
      assert.match(refusal.message, /permissions/);
      await anonymous.removeAllChannels(); // no retries of the refused join

      const { client } = await student(vsn);
      const heard = new Feed('private broadcast');
      const channel = client.channel(topic, { config: { private: true } }).on('broadcast', { event: 'aviso' }, heard.listener);
      await subscribed(channel);
      const sender = await student(vsn);
      const fromRest = sender.client.channel(topic, { config: { private: true } });
      assert.deepEqual(await fromRest.httpSend('aviso', { texto: 'só membros' }), { success: true });
      assert.deepEqual((await heard.next()).payload, { texto: 'só membros' });
      await client.removeAllChannels();
    });

    test('presence: state on join, diffs on track, untrack and a closed socket', async () => {
      const topic = `presenca-${people++}`;
      const ana = backend.client(vsn);
      const bruno = backend.client(vsn);
      const seenByAna = new Feed('presence sync for Ana');
      const anaChannel = ana.channel(topic, { config: { presence: { key: 'ana' } } });
      anaChannel.on('presence', { event: 'sync' }, () => seenByAna.push(anaChannel.presenceState()));
      await subscribed(anaChannel);
      assert.equal(await anaChannel.track({ nome: 'Ana' }), 'ok');

      // Bruno joins after Ana tracked: the state he receives has her in it.
      const seenByBruno = new Feed('presence sync for Bruno');
      const brunoChannel = bruno.channel(topic, { config: { presence: { key: 'bruno' } } });
      brunoChannel.on('presence', { event: 'sync' }, () => seenByBruno.push(brunoChannel.presenceState()));
      await subscribed(brunoChannel);
      const first = await seenByBruno.next((s) => 'ana' in s);
      assert.equal(first.ana[0].nome, 'Ana');
      assert.equal(await brunoChannel.track({ nome: 'Bruno' }), 'ok');
      const both = await seenByAna.next((s) => 'ana' in s && 'bruno' in s);
      assert.equal(both.bruno[0].nome, 'Bruno');

      assert.equal(await brunoChannel.untrack(), 'ok');
      await seenByAna.next((s) => !('bruno' in s) && 'ana' in s);
      assert.equal(await brunoChannel.track({ nome: 'Bruno' }), 'ok');
      await seenByAna.next((s) => 'bruno' in s);

      // Bruno's socket closes: he leaves everyone's state.
      bruno.realtime.disconnect();
      const left = await seenByAna.next((s) => !('bruno' in s));
      assert.deepEqual(Object.keys(left), ['ana']);
      await ana.removeAllChannels();
    });

    test('a token that expires closes the channel and drops its presence', async () => {
      const topic = `expira-${people++}`;
      const { client } = await student(vsn);
      const watcher = backend.client(vsn); // nobody's channel: no token to expire
      const seen = new Feed('presence sync');
      const watching = watcher.channel(topic);
      watching.on('presence', { event: 'sync' }, () => seen.push(watching.presenceState()));
      await subscribed(watching);

      const channel = client.channel(topic, { config: { presence: { key: 'aluno' } } });
      channel.on('presence', { event: 'sync' }, () => {});
      const statuses = await subscribed(channel);
      assert.equal(await channel.track({ nome: 'Aluno' }), 'ok');
      await seen.next((s) => 'aluno' in s);

      // The server's clock moves past the token's hour; the next sweep ends the channel.
      await backend.control('clock', { advance_ms: 3601 * 1000 });
      try {
        assert.equal((await statuses.next()).status, 'CLOSED');
        await seen.next((s) => !('aluno' in s));
      } finally {
        await backend.control('clock', { reset: true });
      }
      await Promise.all([client.removeAllChannels(), watcher.removeAllChannels()]);
    });
  });
}
