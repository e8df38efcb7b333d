// What an X display shows, read straight from the X server over its local socket:
// a screenshot tool started a few times a second would take one of the machine's
// two cores away from the program being timed.
import { createConnection } from 'node:net';
import { crc32, deflateSync } from 'node:zlib';

const GET_IMAGE = 73;
const Z_PIXMAP = 2;

export class XScreen {
  /** Connects to a display such as ":99" of a server that takes local clients without a cookie (Xvfb). */
  static async connect(display) {
    const s = new XScreen();
    s.socket = createConnection(`/tmp/.X11-unix/X${display.replace(/^:/, '').split('.')[0]}`);
    s.buffer = Buffer.alloc(0);
    s.waiting = null;
    s.socket.on('data', (chunk) => {
      s.buffer = Buffer.concat([s.buffer, chunk]);
      s.waiting?.();
    });
    s.socket.on('close', () => {
      s.closed = true;
      s.waiting?.();
    });
    await new Promise((done, failed) => s.socket.once('connect', done).once('error', failed));
    s.socket.on('error', () => {});
    // Little-endian, protocol 11.0, no authorisation.
    const hello = Buffer.alloc(12);
    hello.write('l', 0);
    hello.writeUInt16LE(11, 2);
    s.socket.write(hello);
    const head = await s.read(8);
    const setup = await s.read(head.readUInt16LE(6) * 4);
    if (head[0] !== 1) throw new Error(`the X server refused the connection: ${setup.toString('latin1').trim()}`);
    const vendor = setup.readUInt16LE(16);
    const formats = setup[21];
    const screen = 32 + Math.ceil(vendor / 4) * 4 + 8 * formats;
    s.root = setup.readUInt32LE(screen);
    s.width = setup.readUInt16LE(screen + 20);
    s.height = setup.readUInt16LE(screen + 22);
    return s;
  }

  async read(n) {
    while (this.buffer.length < n) {
      if (this.closed) throw new Error('the X server closed the connection');
      await new Promise((done) => { this.waiting = done; });
    }
    this.waiting = null;
    const out = this.buffer.subarray(0, n);
    this.buffer = this.buffer.subarray(n);
    return out;
  }

  /** The pixels of a rectangle of the screen, four bytes each (blue, green, red, unused). */
  async pixels({ x, y, width, height }) {
    const request = Buffer.alloc(20);
    request[0] = GET_IMAGE;
    request[1] = Z_PIXMAP;
    request.writeUInt16LE(5, 2);
    request.writeUInt32LE(this.root, 4);
    request.writeInt16LE(x, 8);
    request.writeInt16LE(y, 10);
    request.writeUInt16LE(width, 12);
    request.writeUInt16LE(height, 14);
    request.writeUInt32LE(0xffffffff, 16);
    this.socket.write(request);
    const head = await this.read(32);
    if (head[0] !== 1) throw new Error(`the X server answered GetImage with error ${head[1]}`);
    return this.read(head.readUInt32LE(4) * 4);
  }

  /** How many different colours a rectangle of the screen shows, counted up to `limit`. */
  async colours(rect, limit = Infinity) {
    const data = await this.pixels(rect);
    const seen = new Set();
    for (let i = 0; i < data.length && seen.size < limit; i += 4) seen.add(data.readUInt32LE(i) & 0xffffff);
    return seen.size;
  }

  /** A rectangle of the screen as a PNG file's bytes. */
  async png(rect) {
    const data = await this.pixels(rect);
    const rows = Buffer.alloc((rect.width * 3 + 1) * rect.height);
    for (let y = 0, o = 0; y < rect.height; y++) {
      rows[o++] = 0;
      for (let x = 0; x < rect.width; x++) {
        const i = (y * rect.width + x) * 4;
        rows[o++] = data[i + 2];
        rows[o++] = data[i + 1];
        rows[o++] = data[i];
      }
    }
    const chunk = (type, body) => {
      const head = Buffer.alloc(8);
      head.writeUInt32BE(body.length, 0);
      head.write(type, 4, 'latin1');
      const crc = Buffer.alloc(4);
      crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
      return Buffer.concat([head, body, crc]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(rect.width, 0);
    header.writeUInt32BE(rect.height, 4);
    // Eight bits a channel, true colour, no interlace.
    header.set([8, 2, 0, 0, 0], 8);
    return Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
      chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0)),
    ]);
  }

  close() {
    this.socket.destroy();
  }
}
