// Requests over HTTP without a browser, for where hundreds are needed.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { request } from 'node:http';
import { PASSWORD } from './device.mjs';

const ESCAPED = '`&= \n\'%/$#+';
const escape = (value) => encodeURIComponent(String(value).replace(/[`&= \n'%/$#+]/g, (c) => '`' + 'ABCDEFGHIJK'[ESCAPED.indexOf(c)]));
const REFERENCES = { '&apos;': "'", '&amp;': '&', '&#13;': '\r' };

const valuesOf = ({ body }) => Object.fromEntries([...body.toString().matchAll(/<input id=hc(\S+) type=hidden value='([^']*)'>/g)]
  .map(([, key, value]) => [key, value.replace(/&(apos|amp|#13);/g, (reference) => REFERENCES[reference])]));

/** "SessionId=..." as the reply sets it, which is the only place that has the session's id; "" for none. */
export const sessionCookieOf = ({ headers }) =>
  (headers['set-cookie'] ?? []).map((line) => line.split(';')[0]).find((cookie) => /^SessionId=./.test(cookie)) ?? '';

export class Client {
  cookie = '';
  number = 1000;

  constructor(device) {
    this.port = device.port;
  }

  /** `path` goes out as it stands. With a body it is a POST. Like the interface's scripts, it marks its requests. */
  send(path, body, headers = { 'x-requested-with': 'XMLHttpRequest' }) {
    return new Promise((resolve, reject) => {
      const method = body === undefined ? 'GET' : 'POST';
      request({ host: '127.0.0.1', port: this.port, path, method, agent: false, headers: { cookie: this.cookie, ...headers } }, (response) => {
        response.toArray().then((pieces) => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(pieces) }), reject);
      }).on('error', reject).end(body);
    });
  }

  async logIn(password = PASSWORD) {
    this.cookie = `UserName=admin; Password=${createHash('md5').update(password).digest('hex')}`;
    const reply = await this.send(`/manage/?id=8&RefRand=${++this.number}`, 'Operation=CreateSession');
    this.cookie = sessionCookieOf(reply);
    assert.ok(this.cookie, 'the log-in failed');
    return this;
  }

  /** The view after a post repeats its request number, and so shows its one-shot results. */
  get = async (path) => valuesOf(await this.send(`/manage/?${path}&RefRand=${this.number++}`));

  async post(path, pairs, operation = 'Submit') {
    const body = Object.entries({ Operation: operation, ...pairs }).map(([name, value]) => `${name}=${escape(value)}`).join('&');
    return valuesOf(await this.send(`/manage/?${path}&RefRand=${++this.number}`, body));
  }

  fragment = (path, name) => this.post(path, { DivName: name }, 'GetDivContent');

  async postFile(path, parameters, name, data) {
    const boundary = 'boundary-5f0c1b7e9a';
    const body = Buffer.concat([
      `--${boundary}\r\nContent-Disposition: form-data; name="parameters"\r\n\r\n${parameters}\r\n--${boundary}\r\n`,
      `Content-Disposition: form-data; name="file"; filename="${name}"\r\nContent-Type: application/octet-stream\r\n\r\n`,
      data, `\r\n--${boundary}--\r\n`].map((piece) => Buffer.from(piece)));
    const headers = { 'content-type': `multipart/form-data; boundary=${boundary}`, 'x-requested-with': 'XMLHttpRequest' };
    return valuesOf(await this.send(`/manage/?${path}&RefRand=${++this.number}`, body, headers));
  }

  upload = (path, kind, name, data) => this.postFile(path, `&Operation=Upload&DestUpFile=${kind}&`, name, data);
}
