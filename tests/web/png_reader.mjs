// A small PNG reader for the tests: every chunk with its CRC checked, and the picture of an
// 8-bit indexed PNG (the filters of rows included) as its colour indices and 8-bit colour table.
import zlib from 'node:zlib';

const kSignature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = bytes => {
  let c = 0xffffffff;
  for (const byte of bytes) c = kCrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};

// The chunks of a PNG file in order, as { type, data }; throws on a bad signature, a chunk that
// runs past the end, a wrong CRC or bytes after IEND.
export function pngChunks(bytes) {
  const file = Buffer.from(bytes);
  if (!file.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG signature');
  const chunks = [];
  for (let at = 8; ;) {
    if (at + 12 > file.length) throw new Error(`chunk at ${at} runs past the end`);
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    if (at + 12 + length > file.length) throw new Error(`${type} at ${at} runs past the end`);
    const data = file.subarray(at + 8, at + 8 + length);
    if (crc32(file.subarray(at + 4, at + 8 + length)) !== file.readUInt32BE(at + 8 + length)) throw new Error(`${type}: wrong CRC`);
    chunks.push({ type, data });
    at += 12 + length;
    if (type === 'IEND') {
      if (at !== file.length) throw new Error(`${file.length - at} bytes after IEND`);
      return chunks;
    }
  }
}

// { width, height, pixels (one index a byte), palette (r, g, b bytes), chunks } of an 8-bit
// indexed, non-interlaced PNG.
export function readIndexedPng(bytes) {
  const chunks = pngChunks(bytes);
  const header = chunks[0];
  if (header.type !== 'IHDR') throw new Error('IHDR is not first');
  const width = header.data.readUInt32BE(0), height = header.data.readUInt32BE(4);
  const [depth, colorType, compression, filter, interlace] = header.data.subarray(8, 13);
  if (depth !== 8 || colorType !== 3 || compression || filter || interlace)
    throw new Error(`not an 8-bit indexed PNG: depth ${depth}, colour type ${colorType}, interlace ${interlace}`);
  const palette = chunks.find(chunk => chunk.type === 'PLTE')?.data;
  if (!palette) throw new Error('no PLTE');
  const firstData = chunks.findIndex(chunk => chunk.type === 'IDAT');
  if (chunks.findIndex(chunk => chunk.type === 'PLTE') > firstData) throw new Error('PLTE after IDAT');
  const rows = zlib.inflateSync(Buffer.concat(chunks.filter(chunk => chunk.type === 'IDAT').map(chunk => chunk.data)));
  if (rows.length !== height * (width + 1)) throw new Error(`${rows.length} bytes of rows, ${height * (width + 1)} expected`);
  const pixels = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const type = rows[y * (width + 1)];
    const row = rows.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    const out = pixels.subarray(y * width, (y + 1) * width);
    const up = y ? pixels.subarray((y - 1) * width, y * width) : Buffer.alloc(width);
    for (let x = 0; x < width; ++x) {
      const a = x ? out[x - 1] : 0, b = up[x], c = x ? up[x - 1] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][type];
      if (predictor === undefined) throw new Error(`row ${y}: filter type ${type}`);
      out[x] = (row[x] + predictor) & 0xff;
    }
  }
  return { width, height, pixels, palette, chunks };
}
